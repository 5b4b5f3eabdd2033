/*
 * Screens for weighing a raw-material return and for reversing it, plus the hookup that opens them
 * from the weighing session. TF_PesagemDesossaRetorno is a view over a PesagemDesossaRetorno held
 * by reference. Widget signals and function keys write model fields or call its methods through
 * comando, which runs the call under guarded and then re-renders; the model's `mudou` callback
 * re-renders too. renderizando_ keeps the change signals that render itself fires from writing
 * back into the model. TF_PesagemDesossaRetornoEstorno works the same way over the reversal state.
 * ligaRetornoMateriaPrima installs a session callback that builds the model and the screen on the
 * stack, lends them the session's scale and reader, and restores both when the modal screen
 * closes.
 */
#include "desossa/ui/U_PesagemDesossaRetorno.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/sessao/Dispositivos.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "devices/LeituraBalanca.h"
#include "devices/portas/PortasSessao.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/StationStyle.h"
#include "labels/ui/U_Impressao2Via.h"

namespace kavro::ui {

namespace {

// Label helper using the station font; the size defaults to 14 points.
QLabel* rotulo(const QString& t, QWidget* pai, int pontos = 14) {
  auto* l = new QLabel(t, pai);
  aplicaFonteEstacao(l, pontos);
  return l;
}

// A null value gives an empty cell; anything else is shown as a dd/MM/yyyy date.
QString textoData(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// ---------------------------------------------------------------- return screen

TF_PesagemDesossaRetorno::TF_PesagemDesossaRetorno(PesagemDesossaRetorno& r, QWidget* parent)
    : QDialog(parent), retorno(r) {
  setObjectName(QStringLiteral("F_PesagemDesossaRetorno"));
  setWindowTitle(tr("Pesagem Retorno de Matéria-Prima"));
  resize(1100, 700);
  auto* corpo = new QVBoxLayout(this);
  auto* botoes = new QHBoxLayout;
  // Its caption comes from captionF1 on every render.
  btnAbrir = new QPushButton(this);
  btnConfirma = new QPushButton(tr("<F5> - &Confirma"), this);
  btn2Via = new QPushButton(tr("F10-2ª Via"), this);
  btnEstorno = new QPushButton(tr("Ctrl+F2-&E&storno"), this);
  // The buttons take no focus and are not auto-default, so Enter in an edit never presses one and
  // clicking one does not pull focus out of the fields.
  for (QPushButton* b : {btnAbrir, btnConfirma, btn2Via, btnEstorno}) {
    aplicaFonteEstacao(b, 14);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(b);
  }
  corpo->addLayout(botoes);
  lblStatus = rotulo(tr("Pesagem Desativada"), this, 20);
  corpo->addWidget(lblStatus);
  auto* campos = new QGridLayout;
  edtProduto = new QLineEdit(this);
  edtProduto->setObjectName(QStringLiteral("edtProduto"));
  lblDescricaoProduto = rotulo(QString(), this);
  chkManual = new QCheckBox(tr("<F6>Etiqueta:"), this);
  chkManual->setFocusPolicy(Qt::NoFocus);
  edtEtiqueta = new QLineEdit(this);
  edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
  edtTara = new QLineEdit(this);
  edtPecas = new QSpinBox(this);
  // A return is always at least one piece.
  edtPecas->setRange(1, 9999);
  chkAutomatica = new QCheckBox(tr("Pesagem Automática"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{edtProduto, edtEtiqueta, edtTara, edtPecas, chkManual, chkAutomatica})
    aplicaFonteEstacao(w, 16);
  campos->addWidget(rotulo(tr("Produto:"), this), 0, 0);
  campos->addWidget(edtProduto, 0, 1);
  campos->addWidget(lblDescricaoProduto, 0, 2);
  campos->addWidget(chkManual, 1, 0);
  campos->addWidget(edtEtiqueta, 1, 1);
  campos->addWidget(rotulo(tr("Tara <F8>:"), this), 2, 0);
  campos->addWidget(edtTara, 2, 1);
  campos->addWidget(rotulo(tr("Peças:"), this), 3, 0);
  campos->addWidget(edtPecas, 3, 1);
  campos->addWidget(chkAutomatica, 3, 2);
  corpo->addLayout(campos);
  auto* pesos = new QHBoxLayout;
  lblBruto = rotulo(QString(), this, 28);
  lblTara = rotulo(QString(), this, 28);
  lblLiquido = rotulo(QString(), this, 28);
  for (QLabel* l : {lblBruto, lblTara, lblLiquido}) pesos->addWidget(l);
  corpo->addLayout(pesos);
  lblAguardando = rotulo(tr("Aguardando Pesagem..."), this, 16);
  corpo->addWidget(lblAguardando);
  // The six columns are filled by render from Q_PesagemRetorno.
  grade = new QTableWidget(0, 6, this);
  grade->setObjectName(QStringLiteral("grdRetorno"));
  grade->setHorizontalHeaderLabels({tr("Número Caixa"), tr("Produto"), tr("Produção"),
                                    tr("Validade"), tr("Peso Retornado"), tr("Peças")});
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->horizontalHeader()->setStretchLastSection(true);
  grade->setFocusPolicy(Qt::NoFocus);
  corpo->addWidget(grade, 1);
  lblMensagem = rotulo(QString(), this, 14);
  lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
  corpo->addWidget(lblMensagem);

  // Every button action goes through comando, so errors are routed and the screen re-renders
  // afterwards.
  connect(btnAbrir, &QPushButton::clicked, this, [this] { comando([this] { retorno.abreFechaPesagem(); }); });
  connect(btnConfirma, &QPushButton::clicked, this, [this] {
    // Confirm checks the model's flag again instead of relying on the button being disabled.
    if (retorno.confirmaHabilitado) comando([this] { retorno.confirma(); });
  });
  connect(btn2Via, &QPushButton::clicked, this, [this] { comando([this] { retorno.segundaVia(); }); });
  connect(btnEstorno, &QPushButton::clicked, this, [this] { comando([this] { retorno.estorno(); }); });
  connect(chkManual, &QCheckBox::clicked, this, [this] { comando([this] { retorno.alternaManual(); }); });
  // toggled also fires when render calls setChecked, so renderizando_ stops that echo.
  // valueChanged below is guarded the same way.
  connect(chkAutomatica, &QCheckBox::toggled, this, [this](bool v) {
    if (!renderizando_) retorno.automatica = v;
  });
  connect(edtPecas, &QSpinBox::valueChanged, this, [this](int v) {
    if (!renderizando_) retorno.pecas = v;
  });
  // editingFinished fires on Enter and on focus loss. saiProduto runs only when the text differs
  // from the model's, so leaving an unchanged field does not validate it again.
  connect(edtProduto, &QLineEdit::editingFinished, this, [this] {
    if (renderizando_ || edtProduto->text() == retorno.edtProduto) return;
    comando([this] {
      retorno.edtProduto = edtProduto->text();
      retorno.saiProduto();
    });
  });
  // The label is taken only on Enter, not when the edit loses focus.
  connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] {
    comando([this] {
      retorno.edtEtiqueta = edtEtiqueta->text();
      retorno.saiEtiqueta();
    });
  });
  // The tara is parsed in the C locale. "1.5" gives 1.500, while "1,5" fails and leaves the
  // model's tara as it was. render then rewrites the field from the model with three decimals
  // either way.
  connect(edtTara, &QLineEdit::editingFinished, this, [this] {
    if (renderizando_) return;
    bool ok = false;
    const double t = edtTara->text().trimmed().toDouble(&ok);
    if (ok) retorno.tara = t;
    render();
  });
  // The chosen row is stored so that render can select it again after rebuilding the grid.
  connect(grade, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
    if (!renderizando_) retorno.linhaGrade = linha;
  });
  // The model calls back into this screen whenever it changes on its own, for example on scale
  // readings.
  retorno.mudou = [this] { render(); };
  render();
}

// The model can outlive this screen, so its callback is cleared before the screen goes away.
TF_PesagemDesossaRetorno::~TF_PesagemDesossaRetorno() { retorno.mudou = nullptr; }

void TF_PesagemDesossaRetorno::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // FormShow runs only on the first show, not each time the dialog is shown again.
  if (mostrada_) return;
  mostrada_ = true;
  comando([this] { retorno.FormShow(); });
}

// render runs after guarded returns, so the screen reflects whatever state the call left,
// including after a routed error.
void TF_PesagemDesossaRetorno::comando(const std::function<void()>& f) {
  guarded(f);
  render();
}

void TF_PesagemDesossaRetorno::render() {
  // Raised for the whole render, so that signals fired by the setters below are ignored by the
  // handlers.
  renderizando_ = true;
  const PesagemDesossaRetorno& r = retorno;
  btnAbrir->setText(r.captionF1());
  // The open/close button is red while a weighing is open and green while it is closed.
  btnAbrir->setStyleSheet(r.pesagemAberta ? QStringLiteral("color: red") : QStringLiteral("color: green"));
  lblStatus->setVisible(!r.pesagemAberta);
  const auto peso = [](double v) { return QString::number(v, 'f', 3); };
  lblBruto->setText(r.pesagemAberta ? tr("Peso Bruto\n") + peso(r.pesoBruto) : QString());
  // The tara is shown with a minus sign because it is subtracted from the gross weight.
  lblTara->setText(r.pesagemAberta ? tr("Tara\n-") + QString::number(r.tara, 'f', 3) : QString());
  lblLiquido->setText(r.pesagemAberta ? tr("Líquido\n") + peso(r.pesoLiquido) : QString());
  lblLiquido->setStyleSheet(QStringLiteral("color: lime; background: black"));
  if (edtProduto->text() != r.edtProduto) edtProduto->setText(r.edtProduto);
  edtProduto->setReadOnly(!r.pesagemAberta);
  lblDescricaoProduto->setText(r.descricaoProduto);
  chkManual->setChecked(r.manual);
  if (edtEtiqueta->text() != r.edtEtiqueta) edtEtiqueta->setText(r.edtEtiqueta);
  // The label field can be typed in only in manual mode with the weighing open.
  edtEtiqueta->setReadOnly(!(r.manual && r.pesagemAberta));
  edtTara->setText(QString::number(r.tara, 'f', 3));
  edtTara->setEnabled(r.taraHabilitada);
  edtPecas->setVisible(r.pesagemAberta);
  edtPecas->setValue(r.pecas);
  chkAutomatica->setEnabled(r.automaticaHabilitada);
  chkAutomatica->setChecked(r.automatica);
  btnConfirma->setEnabled(r.confirmaHabilitado);
  lblAguardando->setVisible(r.aguardandoPesagem);
  lblMensagem->setText(r.mensagem);
  TQuery& g = retorno.Q_PesagemRetorno;
  const int n = g.recordCount();
  grade->setRowCount(n);
  for (int i = 0; i < n; ++i) {
    g.setRecNo(i);
    const QString cols[] = {
        g.fieldValue(QStringLiteral("NUMERO_CAIXA")).toString(),
        g.fieldValue(QStringLiteral("CODIGO_PRODUTO")).toString() + QStringLiteral(" - ") +
            g.fieldValue(QStringLiteral("DESCRICAO")).toString(),
        textoData(g.fieldValue(QStringLiteral("DATA_PRODUCAO"))),
        textoData(g.fieldValue(QStringLiteral("DATA_VALIDADE"))),
        QLocale(QLocale::English).toString(g.fieldValue(QStringLiteral("PESO_RETORNO")).toDouble(), 'f', 3),
        QLocale(QLocale::English).toString(g.fieldValue(QStringLiteral("QTDE_PECAS_RETORNO")).toDouble(), 'f', 0)};
    for (int c = 0; c < 6; ++c) grade->setItem(i, c, new QTableWidgetItem(cols[c]));
  }
  // The row is selected only when the stored index lies in the new row range.
  if (r.linhaGrade >= 0 && r.linhaGrade < n) grade->selectRow(r.linhaGrade);
  renderizando_ = false;
}

void TF_PesagemDesossaRetorno::pesquisaProduto() {
  // The search needs the shared search form and an open weighing; otherwise F3 does nothing.
  if (!F_PesquisaGlobal5 || !retorno.pesagemAberta) return;
  QVariant escolhido;
  // Lists each product weighed in the orders of the current order's PCP table. The id is sent as a
  // number and converted by kavro.numero_para_id.
  const QString sql = QStringLiteral(
      "SELECT DISTINCT P.codigo_produto AS \"Código\", P.descricao AS \"Descrição\" FROM kavro_pec.pesagem_desossa PD"
      " JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto"
      " JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao"
      " WHERE O.id_tabela_pcp = kavro.numero_para_id(CAST(:ID_TABELA_PCP AS numeric))");
  // A false result means the search was cancelled, and nothing changes.
  if (!F_PesquisaGlobal5->Open(sql, 1, escolhido, QStringLiteral("Código"), pgWordSearch, 1, 2,
                               {{QStringLiteral("ID_TABELA_PCP"),
                                 retorno.lista().ordem(QStringLiteral("ID_TABELA_PCP")).toDouble()}}))
    return;
  // The chosen code goes through saiProduto, the same path as a code typed by hand.
  retorno.edtProduto = escolhido.toString();
  retorno.saiProduto();
}

void TF_PesagemDesossaRetorno::pesquisaEtiqueta() {
  if (!F_PesquisaGlobal5 || !retorno.pesagemAberta) return;
  // The label search filters by product code, so a product must be entered first.
  if (retorno.edtProduto.trimmed().isEmpty()) {
    MessageRequest m;
    m.caption = tr("Atenção");
    m.kind = MsgKind::Warning;
    m.text = tr("É Necessário Informar o Produto!");
    dialogs().message(m);
    return;
  }
  QVariant escolhido;
  // Lists the lots weighed in the current order for that product, each with the weight already
  // returned from it (0 when there is none yet).
  const QString sql = QStringLiteral(
      "SELECT LE.numero_caixa AS \"Serial\", LE.data_producao AS \"Data Produção\", LE.data_validade AS"
      " \"Data Validade\", PD.peso AS \"Peso\", COALESCE((SELECT sum(R.peso_retorno) FROM"
      " kavro_pec.entrada_desossa_retorno R WHERE R.id_lote_entrada_lido = LE.id_lote_entrada), 0) AS \"Peso Retornado\""
      " FROM kavro_pec.pesagem_desossa PD JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = PD.id_lote_entrada"
      " JOIN kavro_ven.produto P ON P.sequencial_produto = LE.sequencial_produto"
      " WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))"
      " AND P.codigo_produto = :CODIGO_PRODUTO");
  if (!F_PesquisaGlobal5->Open(sql, 1, escolhido, QStringLiteral("Serial"), pgWordSearch, 1, 1,
                               {{QStringLiteral("ID_ORDEM_PRODUCAO"),
                                 retorno.lista().ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toDouble()},
                                {QStringLiteral("CODIGO_PRODUTO"), retorno.edtProduto.trimmed()}}))
    return;
  // The chosen serial is handled like a label typed and confirmed with Enter.
  retorno.edtEtiqueta = escolhido.toString();
  retorno.saiEtiqueta();
}

void TF_PesagemDesossaRetorno::keyPressEvent(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  switch (e->key()) {
    // F1 acts only while the open/close button is enabled.
    case Qt::Key_F1: if (btnAbrir->isEnabled()) comando([this] { retorno.abreFechaPesagem(); }); return;
    case Qt::Key_F2:
      // Ctrl+F2 starts a reversal; a plain F2 only moves focus to the label field.
      if (ctrl) comando([this] { retorno.estorno(); });
      else edtEtiqueta->setFocus();
      return;
    case Qt::Key_F3:
      // F3 searches according to the focused field and does nothing elsewhere.
      if (edtProduto->hasFocus()) comando([this] { pesquisaProduto(); });
      else if (edtEtiqueta->hasFocus()) comando([this] { pesquisaEtiqueta(); });
      return;
    case Qt::Key_F5: if (retorno.confirmaHabilitado) comando([this] { retorno.confirma(); }); return;
    case Qt::Key_F6: comando([this] { retorno.alternaManual(); }); return;
    case Qt::Key_F8: edtTara->setFocus(); return;
    case Qt::Key_F10: if (btn2Via->isVisible()) comando([this] { retorno.segundaVia(); }); return;
    default: break;
  }
  // Any other key goes to QDialog, where Esc rejects the dialog.
  QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- reversal

TF_PesagemDesossaRetornoEstorno::TF_PesagemDesossaRetornoEstorno(PesagemDesossaRetorno& retorno, QWidget* parent)
    : QDialog(parent), estado(retorno) {
  setObjectName(QStringLiteral("F_PesagemDesossaRetornoEstorno"));
  setWindowTitle(tr("Estorno Pesagem"));
  auto* corpo = new QVBoxLayout(this);
  auto* forma = new QGroupBox(tr("Forma de Entrada"), this);
  auto* lf = new QHBoxLayout(forma);
  rbLeitor = new QRadioButton(tr("Leitor"), forma);
  rbManual = new QRadioButton(tr("Manual"), forma);
  lf->addWidget(rbLeitor);
  lf->addWidget(rbManual);
  corpo->addWidget(forma);
  auto* qual = new QHBoxLayout;
  rbUltima = new QRadioButton(tr("<F2> Última Pesagem"), this);
  rbEtiqueta = new QRadioButton(tr("<F3> Etiqueta"), this);
  qual->addWidget(rbUltima);
  qual->addWidget(rbEtiqueta);
  corpo->addLayout(qual);
  edtEtiqueta = new QLineEdit(this);
  aplicaFonteEstacao(edtEtiqueta, 16);
  corpo->addWidget(edtEtiqueta);
  auto* detalhes = new QGroupBox(this);
  auto* gd = new QGridLayout(detalhes);
  lblProduto = rotulo(QString(), detalhes, 12);
  lblProducao = rotulo(QString(), detalhes, 12);
  lblValidade = rotulo(QString(), detalhes, 12);
  lblPecas = rotulo(QString(), detalhes, 12);
  lblPeso = rotulo(QString(), detalhes, 12);
  int i = 0;
  // The texts are marked for translation under this class's context, so tr(t) in the loop finds
  // them at run time.
  for (auto [t, l] : std::initializer_list<std::pair<const char*, QLabel*>>{{QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaRetornoEstorno", "Produto"), lblProduto},
                                                                            {QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaRetornoEstorno", "Data Produção"), lblProducao},
                                                                            {QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaRetornoEstorno", "Data Validade"), lblValidade},
                                                                            {QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaRetornoEstorno", "Peças Etiqueta"), lblPecas},
                                                                            {QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaRetornoEstorno", "Peso Etiqueta"), lblPeso}}) {
    gd->addWidget(rotulo(tr(t), detalhes, 12), i, 0);
    gd->addWidget(l, i++, 1);
  }
  corpo->addWidget(detalhes);
  auto* bl = new QHBoxLayout;
  btnOK = new QPushButton(tr("&OK"), this);
  btnCancelar = new QPushButton(tr("<F4> &Cancelar"), this);
  btnOK->setAutoDefault(false);
  bl->addStretch();
  bl->addWidget(btnOK);
  bl->addWidget(btnCancelar);
  corpo->addLayout(bl);
  // After each click the radios are rendered again from the model, so a choice the model does not
  // take is undone on screen.
  connect(rbLeitor, &QRadioButton::clicked, this, [this] { guarded([this] { estado.formaEntrada(true); }); render(); });
  connect(rbManual, &QRadioButton::clicked, this, [this] { guarded([this] { estado.formaEntrada(false); }); render(); });
  connect(rbUltima, &QRadioButton::clicked, this, [this] { guarded([this] { estado.F2(); }); render(); });
  connect(rbEtiqueta, &QRadioButton::clicked, this, [this] { guarded([this] { estado.F3(); }); render(); });
  connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] {
    guarded([this] {
      estado.edtEtiqueta = edtEtiqueta->text();
      estado.saiEtiqueta();
    });
    render();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { confirma(); });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  render();
}

// The reader option appears only when it is offered. The choice between "last weighing" and
// "label" is enabled only in manual entry.
void TF_PesagemDesossaRetornoEstorno::render() {
  rbLeitor->setVisible(estado.leitorOferecido);
  rbLeitor->setChecked(estado.leitor);
  rbManual->setChecked(!estado.leitor);
  rbUltima->setEnabled(!estado.leitor);
  rbEtiqueta->setEnabled(!estado.leitor);
  rbUltima->setChecked(estado.ultimaPesagem);
  rbEtiqueta->setChecked(!estado.ultimaPesagem);
  if (edtEtiqueta->text() != estado.edtEtiqueta) edtEtiqueta->setText(estado.edtEtiqueta);
  edtEtiqueta->setReadOnly(!estado.campoEditavel);
  lblProduto->setText(estado.produto);
  lblProducao->setText(estado.dataProducao);
  lblValidade->setText(estado.dataValidade);
  lblPecas->setText(estado.pecas);
  lblPeso->setText(estado.peso);
  btnOK->setEnabled(estado.okHabilitado);
}

// The typed label is taken only when the field is editable. The dialog closes only when ok()
// returns true; otherwise it stays open showing the model's state.
void TF_PesagemDesossaRetornoEstorno::confirma() {
  bool feito = false;
  if (estado.campoEditavel) estado.edtEtiqueta = edtEtiqueta->text();
  guarded([&] { feito = estado.ok(); });
  render();
  if (feito) accept();
}

void TF_PesagemDesossaRetornoEstorno::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F2: guarded([this] { estado.F2(); }); render(); return;
    case Qt::Key_F3: guarded([this] { estado.F3(); }); render(); return;
    case Qt::Key_F4: reject(); return;
    case Qt::Key_F5: confirma(); return;  // even while OK is disabled
    // F8 is consumed here and does nothing.
    case Qt::Key_F8: return;
    default: break;
  }
  QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- from the session

void ligaRetornoMateriaPrima(QWidget* janela, PesagemDesossaDetalhe* sessao, PortasSessaoEstacao* portas) {
  // Runs each time the session asks for the return screen. It does nothing if the weighing window
  // is gone or the weighing form does not exist.
  sessao->mostraRetornoMateriaPrima = [janela = QPointer<QWidget>(janela), sessao, portas] {
    if (!janela || !F_PesagemDesossa) return;
    EntradaRetorno e;
    e.tara = sessao->taraTotal();
    e.periferico = sessao->parametroPeriferico;
    e.balanca = paraLeitura(sessao->parametroPeriferico);
    e.portaImpressora = sessao->portaImpressora;
    // The model and the screen live on this callback's stack. The screen is declared after the
    // model, so it is destroyed first and its destructor clears mudou while the model still
    // exists.
    PesagemDesossaRetorno retorno(dataBase(), F_PesagemDesossa->lista, e);
    TF_PesagemDesossaRetorno tela(retorno, janela);
    // The second-copy dialog (after the release login), the reversal dialog.
    retorno.mostraSegundaVia = [&retorno, &tela](double lote) -> std::optional<double> {
      TF_Impressao2Via d(retorno.db(), &tela);
      d.idLoteEntrada = lote;
      if (d.exec() != QDialog::Accepted) return std::nullopt;
      return d.estado.motivo();
    };
    retorno.mostraEstorno = [&retorno, &tela] {
      TF_PesagemDesossaRetornoEstorno d(retorno, &tela);
      d.exec();
    };
    // The scale and the reader are the return screen's while it is open.
    std::function<void(const QString&, devices::LeituraBalanca::Origem)> balancaAntes;
    std::function<void(const QString&)> leitorAntes;
    if (portas) {
      balancaAntes = portas->aoMensagemBalanca;
      leitorAntes = portas->aoCodigoLeitor;
      // Each scale message goes to the model, then the screen re-renders.
      portas->aoMensagemBalanca = [&retorno, &tela](const QString& m, devices::LeituraBalanca::Origem) {
        guarded([&] { retorno.chegadaBalanca(m); });
        tela.render();
      };
      portas->aoCodigoLeitor = [&retorno, &tela](const QString& c) {
        guarded([&] { retorno.leituraLeitor(c); });
        tela.render();
      };
      // Captures `e` by reference; `e` lives in this callback's frame until exec returns.
      retorno.leitorSerial = [portas, &e](bool abre) {
        if (abre) portas->abreLeitor(e.periferico);
        else portas->fechaLeitor();
      };
      retorno.enviaComandoBalanca = [portas](const QByteArray& c) { portas->enviaComandoBalanca(c); };
      // The scale is connected here only when the terminal flag is 0. The scale index is found
      // from the session's chosen scale item in qryBalanca and stays 0 when no item is chosen or
      // the item is not found.
      if (e.periferico.TerminalSemPortaSerial == 0) {
        const QVariant item = sessao->c(QStringLiteral("cmbBalanca")).chave;
        int indice = 0;
        if (!item.isNull() && sessao->qryBalanca.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item))
          indice = sessao->qryBalanca.fieldValue(QStringLiteral("INDICE")).toInt();
        guarded([&] { portas->conectaBalanca(e.periferico, indice, item); });
      }
    }
    // The destructor runs however this callback ends, including by exception. It closes the scale
    // and the reader and puts back the saved handlers. Since it is declared last, it runs before
    // the screen and the model are destroyed, so no port callback can reach them afterwards.
    struct Restaura {
      PortasSessaoEstacao* p;
      std::function<void(const QString&, devices::LeituraBalanca::Origem)>& b;
      std::function<void(const QString&)>& l;
      ~Restaura() {
        if (!p) return;
        p->fechaBalanca();
        p->fechaLeitor();
        p->aoMensagemBalanca = b;
        p->aoCodigoLeitor = l;
      }
    } restaura{portas, balancaAntes, leitorAntes};
    // Blocks until the return screen closes; the ports stay lent to it until then.
    tela.exec();
  };
}

}  // namespace kavro::ui
