// Small helpers the session's units share: number formats of the scale
// displays and the message boxes of the weighing screens.
#include "desossa/sessao/Auxiliares.h"

#include <QCoreApplication>
#include <cmath>

#include "desossa/sessao/Controle.h"
#include "forms/Dialogs.h"

namespace kavro::sessao {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

QString fmt3(double v) {
  QString t = QString::number(v, 'f', 3);
  if (t == QLatin1String("-0.000")) t = QStringLiteral("0.000");
  return t;
}

// "0000.000": the integer part padded to four digits after the sign.
QString fmt4x3(double v) {
  QString t = fmt3(std::abs(v));
  const qsizetype ponto = t.indexOf(u'.');
  while (ponto >= 0 && t.indexOf(u'.') < 4) t.prepend(u'0');
  return (v < 0 && fmt3(v) != QLatin1String("0.000")) ? QStringLiteral("-") + t : t;
}

// The weighing screens write numbers with "." for decimals and never a
// thousands separator on the scale displays.
double numeroTexto(const QString& texto) {
  QString t = texto.trimmed();
  t.remove(u',');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

// The value a one-decimal (or three-decimal) box keeps.
double arredondaCasas(double v, int casas) {
  const double f = std::pow(10.0, casas);
  return std::round(v * f) / f;
}

double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

void caixa(const QString& texto, MsgKind tipo) {
  MessageRequest r;
  r.caption = tipo == MsgKind::Error ? Tr::tr("Erro")
              : tipo == MsgKind::Warning ? Tr::tr("Atenção")
                                         : Tr::tr("Informação");
  r.text = texto;
  r.kind = tipo;
  r.buttons = BtnOk;
  r.defaultButton = BtnOk;
  dialogs().message(r);
}

// The panel layout of the weighing screens with the message as its caption
// and only "&Ok <F5>".
void painel(const QString& texto, int tamanho) {
  MessageRequest r;
  r.style = MessageStyle::Painel;
  r.panelCaption = texto;
  r.text = texto;
  r.fontSize = tamanho;
  r.buttons = BtnOk;
  r.defaultButton = BtnOk;
  dialogs().message(r);
}

bool pergunta(const QString& texto) {
  MessageRequest r;
  r.caption = Tr::tr("Confirmação");
  r.text = texto;
  r.kind = MsgKind::Confirmation;
  r.buttons = BtnYes | BtnNo;
  r.defaultButton = BtnNo;
  return dialogs().message(r) == BtnYes;
}

double campoFuncionario(const TQuery& q, const char* coluna) {
  if (!q.active() || q.eof()) return 0;
  return numero(q.fieldValue(QLatin1String(coluna)));
}

void defineTaraBalancim(Controle& x, double v) {
  x.valor = arredondaCasas(v, 3);
  x.texto = fmt3(x.valor);
}

}  // namespace kavro::sessao
