#pragma once
// Every message box, question, password prompt and sound of the module's
// screens goes through this seam, so tests answer dialogs (next answer,
// next typed user and password) and see what was shown, without a display.
#include <QList>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace kavro {

class TDatabase;

enum class MsgKind { Information, Warning, Error, Confirmation };

enum MsgButton : int { BtnOk = 1, BtnCancel = 2, BtnYes = 4, BtnNo = 8, BtnAbort = 16, BtnRetry = 32, BtnIgnore = 64 };

// Which of the station's dialogs carries the message.
enum class MessageStyle {
  Box,      // a standard message box
  Padrao,   // the standard message dialog in large type (MostraMensagemPadrao)
  Painel,   // the borderless stay-on-top panel of the weighing screens (TF_Mensagem)
};

struct MessageDetail {
  QString label;  // "Produto:", "Número Caixa:", ...
  QString value;
};

struct MessageRequest {
  QString caption;
  QString text;
  MsgKind kind = MsgKind::Information;
  int buttons = BtnOk;
  int defaultButton = BtnOk;
  int fontSize = 0;      // 0: the dialog's own
  QString technical;     // the raw text behind an error shown in the error dialog
  MessageStyle style = MessageStyle::Box;
  bool errorSound = false;  // play the error sound when shown
  // Painel only: a caption on the panel (the message alone), or the line
  // layout with a title and weighing details.
  QString panelCaption;
  QString panelTitle;
  QList<MessageDetail> details;
};

enum class Sound { Error, Success };

// Release login: the person named confirmed with the database's password.
struct ReleaseLogin {
  bool conected = false;
  QString username;
  qint64 userCode = 0;
};

// User check before a second copy: stays open until the pair is accepted
// or the operator cancels.
struct UserCheck {
  bool conectou = false;
  QString usuario;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows a message and returns the button pressed.
  virtual int message(const MessageRequest& request) = 0;
  virtual void beep() {}
  // Never blocks and never fails the caller.
  virtual void playSound(Sound) {}
  virtual ReleaseLogin loginLiberacao(TDatabase& db);
  virtual UserCheck verificaSenha(TDatabase& db);
  // An input box: the text typed, or nothing when cancelled.
  virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial);
};

// The service in use. Until a user interface installs one, messages go to
// the log and are answered with their default button.
DialogService& dialogs();
void setDialogService(DialogService* service);  // nullptr: back to the log
bool dialogServiceInstalled();

// For tests: answers from a queue (the default button when it runs dry),
// typed credentials from a queue (checked for real against the database),
// and a record of what was shown and played.
class ScriptedDialogs : public DialogService {
 public:
  struct Shown {
    MessageRequest request;
    int answer;
  };
  void queueAnswer(int button) { answers_.push_back(button); }
  // The next user and password typed into a password dialog; nullopt: Cancel.
  void queueCredentials(std::optional<std::pair<QString, QString>> credentials) { credentials_.push_back(credentials); }
  // The next text typed into an input box; nullopt: Cancel.
  void queueText(std::optional<QString> text) { texts_.push_back(std::move(text)); }

  int message(const MessageRequest& request) override;
  void beep() override { ++beeps_; }
  void playSound(Sound s) override { sounds_.push_back(s); }
  ReleaseLogin loginLiberacao(TDatabase& db) override;
  UserCheck verificaSenha(TDatabase& db) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override;

  const std::vector<Shown>& shown() const { return shown_; }
  const std::vector<Sound>& sounds() const { return sounds_; }
  int beeps() const { return beeps_; }
  QStringList texts() const;
  void clear() {
    shown_.clear();
    answers_.clear();
    credentials_.clear();
    texts_.clear();
    sounds_.clear();
    beeps_ = 0;
  }

 private:
  std::deque<int> answers_;
  std::deque<std::optional<std::pair<QString, QString>>> credentials_;
  std::deque<std::optional<QString>> texts_;
  std::vector<Shown> shown_;
  std::vector<Sound> sounds_;
  int beeps_ = 0;
};

}  // namespace kavro
