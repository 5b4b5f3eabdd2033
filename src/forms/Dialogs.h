#pragma once
// Every message box, question and sound of the module's screens goes
// through this seam, so tests answer dialogs and see what was shown
// without a display.
#include <QString>
#include <deque>
#include <vector>

namespace kavro {

enum class MsgKind { Information, Warning, Error, Confirmation };

enum MsgButton : int { BtnOk = 1, BtnCancel = 2, BtnYes = 4, BtnNo = 8, BtnAbort = 16, BtnRetry = 32, BtnIgnore = 64 };

struct MessageRequest {
  QString caption;
  QString text;
  MsgKind kind = MsgKind::Information;
  int buttons = BtnOk;
  int defaultButton = BtnOk;
  int fontSize = 0;  // 0: the dialog's own
  QString technical;  // the raw text behind an error shown in the error dialog
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows a message and returns the button pressed.
  virtual int message(const MessageRequest& request) = 0;
  virtual void beep() {}
};

// The service in use. Until a user interface installs one, messages go to
// the log and are answered with their default button.
DialogService& dialogs();
void setDialogService(DialogService* service);  // nullptr: back to the log
bool dialogServiceInstalled();

// For tests: answers from a queue (the default button when it runs dry)
// and keeps what was shown.
class ScriptedDialogs : public DialogService {
 public:
  struct Shown {
    MessageRequest request;
    int answer;
  };
  void queueAnswer(int button) { answers_.push_back(button); }
  int message(const MessageRequest& request) override;
  void beep() override { ++beeps_; }
  const std::vector<Shown>& shown() const { return shown_; }
  int beeps() const { return beeps_; }
  void clear() { shown_.clear(); answers_.clear(); beeps_ = 0; }

 private:
  std::deque<int> answers_;
  std::vector<Shown> shown_;
  int beeps_ = 0;
};

}  // namespace kavro
