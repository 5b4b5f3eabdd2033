// The operator's keys and buttons: the weighing indicator (F1), the
// function keys, the key table and the commands that open the dialogs of
// other features.
#include <QCoreApplication>
#include <QFile>

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/leitura/PalletSessao.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Texts here are looked up under the detail screen's translation context, the same context
  // Auxiliares.cpp and Confirmacao.cpp use, so one set of translations covers all of them.
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

using namespace sessao;

// Turns the weighing indicator b_Liga on or off. A call that asks for the state it already has
// returns at once, so a repeated call neither deletes the scale file again nor resets the weight
// box.
void PesagemDesossaDetalhe::ligaIndicador(bool ligado) {
  Controle& liga = c(QStringLiteral("b_Liga"));
  if (liga.marcado == ligado) return;
  liga.marcado = ligado;
  // Confirm is enabled on both paths only when the weight is typed (ChkPesagemManual) or the scale
  // works by request and reply (protocoloBalancaPrix 1); otherwise this leaves Confirm disabled.
  const bool so = c(QStringLiteral("ChkPesagemManual")).marcado || parametroPeriferico.protocoloBalancaPrix == 1;
  if (ligado) {
    focaSePuder(QStringLiteral("Edit2"));
    c(QStringLiteral("B_Confirma")).habilitado = so;
    // When the indicator turns on, the file named by arquivo_balanca is deleted if it exists, so
    // the reading starts without the previous weighing's file.
    if (!arquivo_balanca.isEmpty() && QFile::exists(arquivo_balanca)) QFile::remove(arquivo_balanca);
  } else {
    // When the indicator turns off, the weight shows the negative total tare. With a tare of 1.25,
    // Edit2 holds -1.25 and reads "-1.250", Label22 reads "-1.250" in red, and Label8 reads
    // "0.000".
    const double total = taraTotal();
    Controle& peso = c(QStringLiteral("Edit2"));
    peso.texto = QStringLiteral("-") + fmt3(total);
    peso.valor = -total;
    c(QStringLiteral("Label22")).texto = fmt3(-total);
    c(QStringLiteral("Label22")).cor = Cor::Vermelho;
    c(QStringLiteral("Label8")).texto = QStringLiteral("0.000");
    c(QStringLiteral("B_Confirma")).habilitado = so;
    // Without Nova_Pesagem, confirmaGrava records nothing unless the weighing is manual, so a
    // weight left from before cannot be confirmed after the indicator goes off.
    estado().Nova_Pesagem = false;
  }
}

// The F1 key path. It toggles through SpeedButton10Click, and if the caption now reads "open" (the
// weighing was closed), the 3-second re-enable timer and the scale answer still awaited are both
// dropped.
void PesagemDesossaDetalhe::F1PeloOperador() {
  SpeedButton10Click();
  // A weighing the operator closed stays closed: the request-reply scale's
  // pending reopen (after a refusal) and its awaited answer are dropped.
  if (c(QStringLiteral("SpeedButton10")).texto == captionAbrir()) {
    esperaRequisicao_.stop();
    dispositivos_.aguardaResposta(false);
  }
}

// Three numbered steps. Step 1 refuses to open. Step 2 opens, but only from the "open" caption in
// modo_ 0 or 3. Step 3 closes in every other case, including a press in modo_ 1 or 2 while the
// caption still reads "open".
void PesagemDesossaDetalhe::SpeedButton10Click() {
  // 1
  if (modo_ != 1 && numero(utiliza_controle_producao) != 1 &&
      texto(entrada(QStringLiteral("SITUACAO"))) == QLatin1String("A")) {
    // The lot is closed (SITUACAO "A") with modo_ not 1 and utiliza_controle_producao not 1. Every
    // control and every mode flag is disabled and only B_Sair is left enabled, so the screen can
    // only be left.
    caixa(Tr::tr("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "), MsgKind::Warning);
    for (auto& [nome, x] : controles_) x.habilitado = false;
    for (bool& h : modoHabilitado) h = false;
    c(QStringLiteral("B_Sair")).habilitado = true;
    return;
  }
  Controle& f1 = c(QStringLiteral("SpeedButton10"));
  // Example: with the caption "F1-Abrir" and modo_ 2 this test fails, so the click goes to step 3
  // and closes the indicator instead of opening it.
  if (f1.texto == captionAbrir() && (modo_ == 0 || modo_ == 3)) {
    // 2
    ligaIndicador(true);
    f1.texto = captionEncerrar();
    f1.cor = Cor::Vermelho;
    estado().Pesando = true;
    return;
  }
  // 3
  ligaIndicador(false);
  f1.texto = captionAbrir();
  f1.cor = Cor::Verde;
  estado().Pesando = false;
  // The hook rail box is offered again after a close in modo_ 0 or 3, or in modo_ 1 when manual
  // weighing is permitted. Its spin box is enabled only while the box is checked.
  if (modo_ == 0 || modo_ == 3 || (modo_ == 1 && pesagemManualPermitida())) {
    c(QStringLiteral("cbGancheira")).habilitado = true;
    c(QStringLiteral("SpinGancheira")).habilitado = c(QStringLiteral("cbGancheira")).marcado;
  }
  // In modo_ 1 or with manual weighing, the weight is typed. The weight box becomes editable,
  // Confirm is enabled and F1 itself is disabled. A checked hook rail is applied again through
  // cbGancheiraClick(false).
  if (modo_ == 1 || c(QStringLiteral("ChkPesagemManual")).marcado) {
    c(QStringLiteral("Edit2")).somenteLeitura = false;
    c(QStringLiteral("B_Confirma")).habilitado = true;
    f1.habilitado = false;
    focaSePuder(QStringLiteral("Edit2"));
    if (c(QStringLiteral("cbGancheira")).marcado) cbGancheiraClick(false);
  }
}

// Unlike SpeedButton10Click, this always closes and touches nothing but the indicator, the caption
// and Pesando. The field keys call it before they move the focus. F7 does not call it.
void PesagemDesossaDetalhe::fechaIndicadorF1() {
  ligaIndicador(false);
  Controle& f1 = c(QStringLiteral("SpeedButton10"));
  f1.texto = captionAbrir();
  f1.cor = Cor::Verde;
  // With the indicator off no scale message may reach the weight.
  estado().Pesando = false;
}

void PesagemDesossaDetalhe::F2() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("Edit3"));
}
void PesagemDesossaDetalhe::F3() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("DBLookupComboBox1"));
}
void PesagemDesossaDetalhe::F4() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("DBLookupComboBox2"));
}
void PesagemDesossaDetalhe::F6() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("DBLookupComboBox3"));
}
void PesagemDesossaDetalhe::F7() { focaSePuder(QStringLiteral("Edit2")); }
void PesagemDesossaDetalhe::F11() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("Edit4"));
}


// Returns whether the key was taken. Nothing is taken while SITUACAO is "A". A function key whose
// button is hidden or disabled still counts as taken and still triggers avisa; only keys outside
// this table return false.
bool PesagemDesossaDetalhe::teclaPressionada(int key, Qt::KeyboardModifiers mods, const QString& focado) {
  if (texto(entrada(QStringLiteral("SITUACAO"))) == QLatin1String("A")) return false;
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const bool shift = mods.testFlag(Qt::ShiftModifier);
  auto pode = [this](const char* botao) {
    const Controle& b = c(QLatin1String(botao));
    return b.visivel && b.habilitado;
  };
  bool agiu = true;
  // Ctrl+F2 and Ctrl+F3 go to the lot and product fields directly when those fields can take focus
  // and are editable; otherwise they act as plain F2 and F3.
  if (ctrl && key == Qt::Key_F2) {
    if (podeFocar(QStringLiteral("Edit4")) && !c(QStringLiteral("Edit4")).somenteLeitura)
      focaSePuder(QStringLiteral("Edit4"));
    else if (pode("SpeedButton9"))
      F2();
  } else if (ctrl && key == Qt::Key_F3) {
    if (podeFocar(QStringLiteral("Edit3")) && !c(QStringLiteral("Edit3")).somenteLeitura)
      focaSePuder(QStringLiteral("Edit3"));
    else if (pode("SpeedButton8"))
      F3();
  } else if (ctrl && shift && (key == Qt::Key_E || (key == Qt::Key_5 && mods.testFlag(Qt::KeypadModifier)) ||
                               key == Qt::Key_Clear)) {
    // The typed bar code is accepted only in modo_ 2 or 3, and it goes through chegadaLeitor
    // exactly as a reader packet would. A cancelled or blank entry is ignored.
    if (modo_ == 2 || modo_ == 3) {
      const std::optional<QString> lido = dialogs().inputBox(Tr::tr("Entrada da Desossa - Código de Barras"),
                                                             Tr::tr("Código de Barras:"), QString());
      if (lido && !lido->trimmed().isEmpty()) chegadaLeitor(*lido);
    }
  } else if (key == Qt::Key_F1) {
    if (pode("SpeedButton10")) F1PeloOperador();
  } else if (key == Qt::Key_F2) {
    if (pode("SpeedButton9")) F2();
  } else if (key == Qt::Key_F3) {
    // F3 can do two things. After the product button, the field that had focus before the key
    // (focado) also runs its own search button, and for Edit6 only btnOp's visibility is checked.
    if (pode("SpeedButton8")) F3();
    if (focado == QLatin1String("Edit4") && pode("SpeedButton12")) SpeedButton12Click();
    if (focado == QLatin1String("Edit3") && pode("SpeedButton1")) SpeedButton1Click();
    if (focado == QLatin1String("Edit6") && c(QStringLiteral("btnOp")).visivel) btnOpClick();
  } else if (key == Qt::Key_F4) {
    if (pode("SpeedButton7")) F4();
  } else if (key == Qt::Key_F5) {
    if (pode("B_Confirma")) B_ConfirmaClick(OrigemConfirmacao::Tecla);
  } else if (key == Qt::Key_F6) {
    if (pode("SpeedButton6")) F6();
  } else if (key == Qt::Key_F7) {
    if (pode("SpeedButton5")) F7();
  } else if (key == Qt::Key_F8) {
    if (pode("SpeedButton4")) SpeedButton4Click(true);
  } else if (key == Qt::Key_F9) {
    if (pode("SpeedButton2")) SpeedButton2Click();
  } else if (key == Qt::Key_F10 && alt) {
    if (pode("btnEstornarEtiquetas")) btnEstornarEtiquetasClick();
  } else if (key == Qt::Key_F10) {
    if (pode("SpeedButton11")) SpeedButton11Click();
  } else if (key == Qt::Key_F11) {
    if (pode("SpeedButton13")) F11();
  } else if (key == Qt::Key_F12 && alt) {
    if (pode("b_parar") && c(QStringLiteral("pnlParar")).visivel) b_pararClick();
  } else if (key == Qt::Key_F12) {
    // F12 toggles CheckBox2, the label field switch, only while that switch is visible and
    // enabled.
    if (c(QStringLiteral("CheckBox2")).visivel && c(QStringLiteral("CheckBox2")).habilitado)
      CheckBox2Click(!c(QStringLiteral("CheckBox2")).marcado);
  } else {
    agiu = false;
  }
  if (agiu) avisa();
  return agiu;
}

// Checked, the label field Edit6 is enabled with the window colour and receives focus. Unchecked,
// its text is cleared and it is disabled and greyed. Notification is left to the caller, such as
// teclaPressionada.
void PesagemDesossaDetalhe::CheckBox2Click(bool marcado) {
  Controle& f12 = c(QStringLiteral("CheckBox2"));
  f12.marcado = marcado;
  Controle& etq = c(QStringLiteral("Edit6"));
  if (marcado) {
    etq.habilitado = true;
    etq.cor = Cor::Janela;
    focaSePuder(QStringLiteral("Edit6"));
  } else {
    etq.texto.clear();
    etq.habilitado = false;
    etq.cor = Cor::FaceBotao;
  }
}

void PesagemDesossaDetalhe::CheckBox1Click(bool marcado) {
  c(QStringLiteral("CheckBox1")).marcado = marcado;
  avisa();
}


// An open weighing (caption "close") is closed through step 3 before the stoppage is started with
// the selected order's ID_TABELA_PCP.
void PesagemDesossaDetalhe::b_pararClick() {
  if (c(QStringLiteral("SpeedButton10")).texto == captionEncerrar()) SpeedButton10Click();
  parada_->setIdTabelaPCP(numero(ordemSelecionada(QStringLiteral("ID_TABELA_PCP"))));
  parada_->ativaParadaProducao();
}

void PesagemDesossaDetalhe::B_ConfLeitorClick() {
  // Only a reader of type "S" (in any case) with a port object can be configured here; otherwise
  // nothing happens and nothing is notified.
  if (parametroPeriferico.TipoLeitor.toUpper() != QLatin1String("S") || !portas_) return;
  portas_->configuraLeitor(parametroPeriferico);
  avisa();
}

void PesagemDesossaDetalhe::b_ImpressoraClick() {
  if (mostraImpressora) mostraImpressora();
}

void PesagemDesossaDetalhe::btnRetornarMateriaPrimaClick() {
  // The reader and scale ports are closed while the return screen runs. Afterwards the serial
  // reader is reopened unless the terminal has no serial port, and in modo_ 0 or 3 cmbBalancaClick
  // sets the scale up again.
  if (portas_) {
    portas_->fechaLeitor();
    portas_->fechaBalanca();
  }
  if (mostraRetornoMateriaPrima) mostraRetornoMateriaPrima();
  if (parametroPeriferico.TerminalSemPortaSerial == 0) AbrirLeitorSerial();
  if (modo_ == 0 || modo_ == 3) cmbBalancaClick();
  avisa();
}

void PesagemDesossaDetalhe::B_CarregarGRFClick() {
  // IN list 99 is rebuilt from scratch: FpLayout, then each row's ID_LAYOUT_EXP, then the line's
  // entry-label layout. The GRF dialog then works with that list. The loop leaves
  // Q_EtiquetasMaterial on its last row.
  LimpaClausulaIn(99, db_);
  InsereClausulaIn(99, FpLayout, db_);
  for (int i = 0; i < Q_EtiquetasMaterial.recordCount(); ++i) {
    Q_EtiquetasMaterial.setRecNo(i);
    InsereClausulaIn(99, numero(Q_EtiquetasMaterial.fieldValue(QStringLiteral("ID_LAYOUT_EXP"))), db_);
  }
  InsereClausulaIn(99, numero(linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"))), db_);
  if (mostraCarregarGrf) mostraCarregarGrf();
}

void PesagemDesossaDetalhe::B_SairClick() {
  if (fechar) fechar();
}

void PesagemDesossaDetalhe::btnOpClick() {
  pallet_->btnOpClick();
  avisa();
}

}  // namespace kavro
