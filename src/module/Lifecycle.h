#pragma once
// A trace of the module's singletons being destroyed, so that a test can
// see the order and that each global reference was cleared beforehand.
#include <QStringList>

namespace kavro {

void notaDestruicao(const QString& instancia, bool referenciaLimpa);
QStringList& registroDestruicoes();

}  // namespace kavro
