/*
 * Routes an exception that escapes a guarded() handler to one process-wide handler. A silent Abort
 * is dropped. Any other std::exception goes to the handler, or to the log when there is none. When
 * the handler itself throws, both errors are logged and shown in a plain dialog. Exceptions not
 * derived from std::exception are only logged.
 */
#include "forms/ErrorRouter.h"

#include <QCoreApplication>
#include <QDebug>

#include "database/Errors.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Formularios)
};
}  // namespace

namespace {
// This is shown only when a user interface is installed, since the log already has the text.
// Anything thrown while showing it is swallowed, because this already runs on an error path.
void mostraSemTratador(const std::exception& e, const std::exception* falhaDoTratador) {
  if (!dialogServiceInstalled()) return;
  try {
    MessageRequest request;
    request.caption = Tr::tr("Mensagem");
    request.text = QString::fromUtf8(e.what());
    if (falhaDoTratador) request.technical = QString::fromUtf8(falhaDoTratador->what());
    request.kind = MsgKind::Error;
    dialogs().message(request);
  } catch (...) {
  }
}

// A function-local static is built on first use, so installing a handler does not depend on static
// initialisation order.
ErrorHandler& current() {
  static ErrorHandler h;
  return h;
}
}  // namespace

void setErrorHandler(ErrorHandler handler) { current() = std::move(handler); }
bool errorHandlerInstalled() { return static_cast<bool>(current()); }

void handleException(std::exception_ptr error) {
  try {
    // The exception is rethrown so the catch clauses can sort it by type.
    std::rethrow_exception(error);
  } catch (const Abort&) {
  } catch (const std::exception& e) {
    if (current()) {
      try {
        current()(e);
      } catch (const std::exception& inner) {
        // The handler itself failed: the operator still reads what happened.
        qCritical().noquote() << "kavro:" << QString::fromUtf8(inner.what());
        mostraSemTratador(e, &inner);
      }
    } else {
      qCritical().noquote() << "kavro:" << QString::fromUtf8(e.what());
    }
  } catch (...) {
    qCritical() << "kavro: unknown exception";
  }
}

}  // namespace kavro
