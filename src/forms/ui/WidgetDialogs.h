#pragma once
#include "forms/Dialogs.h"

namespace kavro::ui {

// Shows the module's messages on screen: errors in the error dialog, the
// large-type messages in the station's own dialogs (the standard message,
// the weighing panel), the rest in a large-type message box that stays on
// top; plays the station's sounds and asks for passwords in the password
// dialogs.
class WidgetDialogs : public DialogService {
 public:
  int message(const MessageRequest& request) override;
  void beep() override;
  void playSound(Sound sound) override;
  ReleaseLogin loginLiberacao(TDatabase& db) override;
  UserCheck verificaSenha(TDatabase& db) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override;
};

}  // namespace kavro::ui
