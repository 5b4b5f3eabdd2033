#pragma once
// Drives a modal dialog from a test: the dialog is run by the code under
// test, so the test acts on it from a timer once it is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kavro::test {

// Acts on the modal dialog of type T once `chamada` shows it. A dialog the
// action leaves open is closed, as a failure, so the test never hangs.
template <class T>
void noDialogo(const std::function<void(T*)>& acao, const std::function<void()>& chamada) {
  bool feito = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    if (feito || !d || !d->isVisible()) return;
    feito = true;
    poll.stop();
    acao(d);
    if (d->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      d->close();
    }
  });
  poll.start();
  chamada();
  poll.stop();
  EXPECT_TRUE(feito) << "no dialog was shown";
}

}  // namespace kavro::test
