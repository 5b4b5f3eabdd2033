#pragma once
// The running instances of a program, as "&Logoff" of the stop control
// ends them. On a shared terminal server every operator runs the same host
// program, so only the instances of one real user are ever looked at: one
// operator's logoff never ends another operator's session.
#include <QList>
#include <QString>

namespace kavro {

// Processes whose program file has the name of `programa` (compared in
// upper case, by name or by full path) and whose real user is `uid`.
QList<qint64> instanciasDoPrograma(const QString& programa, uint uid);

// Asks those processes to end (SIGTERM), all but `exceto`; how many were
// asked.
int encerraInstancias(const QString& programa, uint uid, qint64 exceto);

// The logoff itself: every other instance of this process's program run by
// this process's real user, then this process.
void encerraAplicacaoDoUsuario();

}  // namespace kavro
