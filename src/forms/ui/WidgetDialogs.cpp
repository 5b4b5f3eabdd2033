#include "forms/ui/WidgetDialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "forms/ui/U_Erro.h"

namespace kavro::ui {

int WidgetDialogs::message(const MessageRequest& r) {
  if (!r.technical.isEmpty() && F_Erro) {
    F_Erro->exec();
    return BtnOk;
  }
  QMessageBox box;
  box.setWindowTitle(r.caption.isEmpty() ? QStringLiteral("Mensagem") : r.caption);
  box.setText(r.text);
  box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
  QFont f = box.font();
  f.setPointSize(r.fontSize > 0 ? r.fontSize : 14);
  box.setFont(f);
  switch (r.kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::Information);
  }
  struct Map { int ours; QMessageBox::StandardButton qt; };
  static const Map map[] = {{BtnOk, QMessageBox::Ok}, {BtnCancel, QMessageBox::Cancel}, {BtnYes, QMessageBox::Yes},
                            {BtnNo, QMessageBox::No}, {BtnAbort, QMessageBox::Abort}, {BtnRetry, QMessageBox::Retry},
                            {BtnIgnore, QMessageBox::Ignore}};
  QMessageBox::StandardButtons buttons;
  for (const auto& m : map)
    if (r.buttons & m.ours) buttons |= m.qt;
  box.setStandardButtons(buttons);
  for (const auto& m : map)
    if (r.defaultButton == m.ours) box.setDefaultButton(m.qt);
  const int pressed = box.exec();
  for (const auto& m : map)
    if (pressed == m.qt) return m.ours;
  return r.defaultButton;
}

void WidgetDialogs::beep() { QApplication::beep(); }

}  // namespace kavro::ui
