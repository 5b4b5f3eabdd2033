#include <QApplication>
#include <gtest/gtest.h>

#include "labels/FilaImpressao.h"

namespace {

// Labels a test queued go out, and their answers run, before the next test
// starts: an answer is never shown to another test's dialogs.
class FilaOciosaEntreTestes : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { kavro::etiquetas::FilaImpressao::esperaOciosa(); }
};

}  // namespace

int main(int argc, char** argv) {
  // Widgets need a platform; tests never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FilaOciosaEntreTestes);
  return RUN_ALL_TESTS();
}
