/*
 * Keeps a hook's label reading summary: each row read is appended with its reading order, three
 * zero-padded counters are refreshed and mudou tells the window to repaint. Showing it again
 * clears the result and applies the reader state, which can hold the manual box ticked. A typed
 * label goes to the installed reading handler under a guard against reentry, with a QPointer check
 * because the handler may free the summary. It ends only through OK, once enough labels are read,
 * or Cancel, each emitting fechou; any other close is refused with a message until then.
 */
#include "desossa/ResumoLeituraEtiquetas.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "desossa/leitura/ClassificacaoEtiqueta.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::ResumoLeituraEtiquetas)
};
}  // namespace

namespace {

constexpr int kFonte = 20;

// Three digits, zero-filled: 7 gives "007", while 1234 keeps its four digits.
QString contador(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

}  // namespace

QString textoLeituraIncompleta(int lidas, int esperadas) {
  return Tr::tr("Foram lidas %1 etiquetas. Porém foi informado %2 peças na gancheira!\nCancele a operação ou "
                "complete a leitura!")
      .arg(QString::number(lidas), QString::number(esperadas));
}

QString textoFechamentoRecusado() {
  return Tr::tr(
      "Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair desse tela!");
}

// The counters are filled at once, so the window reads "000" before any piece count is set.
ResumoLeituraEtiquetas::ResumoLeituraEtiquetas(QObject* parent) : QObject(parent) { AtualizaResumoEtiquetas(); }

bool ResumoLeituraEtiquetas::contem(const QString& codigo) const {
  return std::any_of(linhas_.begin(), linhas_.end(),
                     [&](const EtiquetaLidaGancheira& l) { return l.codbarEtiqueta == codigo; });
}

const EtiquetaLidaGancheira& ResumoLeituraEtiquetas::acrescenta(EtiquetaLidaGancheira linha) {
  // Numbered from the count before appending: with two rows read the new one gets 3; any
  // idEtiqueta passed in is overwritten.
  linha.idEtiqueta = lidas() + 1;
  linhas_.push_back(std::move(linha));
  AtualizaResumoEtiquetas();
  return linhas_.back();
}

void ResumoLeituraEtiquetas::AtualizaResumoEtiquetas() {
  lblGancheira = contador(qtd_registros);
  lblLidas = contador(lidas());
  lblRestantes = contador(restantes());
  emit mudou();
}

void ResumoLeituraEtiquetas::mostra() {
  if (!visivel_) {
    visivel_ = true;
    // shown again after it ended, it must end again through OK or Cancel
    resultado_ = Resultado::Nenhum;
    FormShow();
  }
  emit mudou();
}

void ResumoLeituraEtiquetas::esconde() {
  if (!visivel_) return;
  visivel_ = false;
  emit mudou();
}

ResumoLeituraEtiquetas::EstadoLeitor ResumoLeituraEtiquetas::estado() const {
  // With no estadoLeitor installed the defaults apply (not typing), so FormShow leaves the manual
  // box free.
  return estadoLeitor ? estadoLeitor() : EstadoLeitor{};
}

void ResumoLeituraEtiquetas::pedeFoco(const QString& nome) {
  foco = nome;
  // The counter grows even for the same name, so a repeated request still moves the focus.
  ++pedidoFoco;
}

void ResumoLeituraEtiquetas::marcaManual(bool marcado) {
  cbCodBarManual.marcado = marcado;
  edtCodBarManual.habilitado = marcado;
  if (marcado) pedeFoco(QStringLiteral("edtCodBarManual"));
  else edtCodBarManual.texto.clear();
  emit mudou();
}

void ResumoLeituraEtiquetas::FormShow() {
  const EstadoLeitor e = estado();
  if (e.digitando && leitura::modoLeitor(e.modo) && e.leitorTeclado) {
    marcaManual(true);
    cbCodBarManual.habilitado = false;
  } else {
    cbCodBarManual.habilitado = true;
  }
  emit mudou();
}

void ResumoLeituraEtiquetas::FormKeyDownF12() {
  // a box held ticked stays ticked, whatever key asks otherwise
  if (!cbCodBarManual.habilitado) return;
  marcaManual(!cbCodBarManual.marcado);
}

void ResumoLeituraEtiquetas::cbCodBarManualClick(bool marcado) {
  if (!cbCodBarManual.habilitado) {
    emit mudou();  // the window shows the box as it stays
    return;
  }
  marcaManual(marcado);
}

void ResumoLeituraEtiquetas::edtCodBarManualChange(const QString& texto) { edtCodBarManual.texto = texto; }

void ResumoLeituraEtiquetas::edtCodBarManualExit() {
  const QString codigo = leitura::aparaCodigo(edtCodBarManual.texto);
  // the reading's messages take the focus from the edit: that is no
  // second label
  if (codigo.isEmpty() || lendo_ || !LerCodigoBarraAcumulado) return;
  const int antes = lidas();
  QPointer<ResumoLeituraEtiquetas> vivo(this);
  // a copy: the reading may free this summary, and the handler with it
  const auto ler = LerCodigoBarraAcumulado;
  lendo_ = true;
  try {
    ler(codigo);
  } catch (...) {
    if (vivo) lendo_ = false;
    throw;
  }
  // the label may have completed the hook, and the weighing freed the summary
  if (!vivo) return;
  lendo_ = false;
  // An unchanged size means the label was refused; its text stays in the edit to be corrected.
  if (lidas() == antes) {
    emit mudou();
    return;
  }
  edtCodBarManual.texto.clear();
  const EstadoLeitor e = estado();
  if (edtCodBarManual.habilitado && cbCodBarManual.marcado && leitura::modoLeitor(e.modo) && e.leitorTeclado)
    pedeFoco(QStringLiteral("edtCodBarManual"));
  emit mudou();
}

void ResumoLeituraEtiquetas::encerra(Resultado r) {
  // The result is set before the signals, so a handler of fechou sees it and FormCloseQuery lets
  // the window close.
  resultado_ = r;
  visivel_ = false;
  emit mudou();
  emit fechou(r);
}

void ResumoLeituraEtiquetas::SpeedButton2Click() {
  // With 3 pieces and 2 read the message names both counts and the summary stays; with 0 pieces
  // any count ends confirmed.
  if (lidas() < qtd_registros) {
    MostraMensagem(textoLeituraIncompleta(lidas(), qtd_registros), kFonte);
    return;
  }
  encerra(Resultado::OK);
}

void ResumoLeituraEtiquetas::SpeedButton1Click() { encerra(Resultado::Cancelado); }

bool ResumoLeituraEtiquetas::FormCloseQuery() {
  if (resultado_ != Resultado::Nenhum) return true;
  MostraMensagem(textoFechamentoRecusado(), kFonte);
  return false;
}

}  // namespace kavro
