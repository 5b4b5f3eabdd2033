#pragma once
#include "forms/Dialogs.h"

namespace kavro::ui {

// Shows the module's messages on screen: errors in the error dialog, the
// rest in a large-type message box that stays on top.
class WidgetDialogs : public DialogService {
 public:
  int message(const MessageRequest& request) override;
  void beep() override;
};

}  // namespace kavro::ui
