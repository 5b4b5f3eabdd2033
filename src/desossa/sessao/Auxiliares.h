#pragma once
// Helpers the weighing session's units share: the number formats of the
// scale displays and the message boxes of the weighing screens.
#include <QString>
#include <QVariant>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"

namespace kavro {
struct Controle;
}

namespace kavro::sessao {


// "0.000" (never "-0.000") and "0000.000".
QString fmt3(double v);
QString fmt4x3(double v);
// A display's or a box's text as a number ("." for decimals, "," ignored;
// 0 when it is no number).
double numeroTexto(const QString& texto);
// The value a box of that many decimals keeps.
double arredondaCasas(double v, int casas);
// A column value as a number (null: 0) or as text (null: empty).
double numero(const QVariant& v);
QString texto(const QVariant& v);

// An OK box captioned by its kind.
void caixa(const QString& texto, MsgKind tipo);
// The weighing screens' panel with the message as its caption and only "&Ok <F5>".
void painel(const QString& texto, int tamanho);
// A yes/no question whose default answer is no.
bool pergunta(const QString& texto);

// A column of the employee's row (no row: 0).
double campoFuncionario(const TQuery& q, const char* coluna);
// The balance-beam tare box keeps three decimals.
void defineTaraBalancim(Controle& x, double v);

}  // namespace kavro::sessao
