/*
 * Keeps one process-wide list of destruction notes, each instance name tagged ":limpa" or
 * ":PENDENTE" by whether its reference was cleared.
 */
#include "module/Lifecycle.h"

namespace kavro {

QStringList& registroDestruicoes() {
  static QStringList log;
  return log;
}

void notaDestruicao(const QString& instancia, bool referenciaLimpa) {
  registroDestruicoes() << instancia + (referenciaLimpa ? QStringLiteral(":limpa") : QStringLiteral(":PENDENTE"));
}

}  // namespace kavro
