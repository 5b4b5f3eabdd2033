#include "forms/ErrorRouter.h"

#include <QDebug>

#include "database/Errors.h"

namespace kavro {

namespace {
ErrorHandler& current() {
  static ErrorHandler h;
  return h;
}
}  // namespace

void setErrorHandler(ErrorHandler handler) { current() = std::move(handler); }
bool errorHandlerInstalled() { return static_cast<bool>(current()); }

void handleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Abort&) {
  } catch (const std::exception& e) {
    if (current()) {
      try {
        current()(e);
      } catch (const std::exception& inner) {
        // the handler itself failed (connection lost while translating)
        qCritical().noquote() << "kavro:" << QString::fromUtf8(inner.what());
      }
    } else {
      qCritical().noquote() << "kavro:" << QString::fromUtf8(e.what());
    }
  } catch (...) {
    qCritical() << "kavro: unknown exception";
  }
}

}  // namespace kavro
