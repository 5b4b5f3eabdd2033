#pragma once
// Qt has no hook for exceptions that escape an event handler, so every
// handler of the module's screens runs through guarded(), which hands what
// escapes to the installed handler (the error dialog). A silent Abort stops
// quietly; without a handler the error is logged.
#include <exception>
#include <functional>

namespace kavro {

using ErrorHandler = std::function<void(const std::exception&)>;

void setErrorHandler(ErrorHandler handler);
bool errorHandlerInstalled();
void handleException(std::exception_ptr error);

template <typename F>
void guarded(F&& handler) {
  try {
    handler();
  } catch (...) {
    handleException(std::current_exception());
  }
}

}  // namespace kavro
