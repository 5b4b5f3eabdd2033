/*
 * Provides the fallback dialog service, which logs each message and answers with its default
 * button, and the global switch that installs another. It also holds the base-class defaults for
 * password and input dialogs, which confirm nobody and read as cancelled. ScriptedDialogs answers
 * from its queues and records every request it is shown. dialogs() returns the installed service,
 * or the logging one when none is installed or after setDialogService(nullptr).
 */
#include "forms/Dialogs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include "forms/LoginCheck.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Formularios)
};
}  // namespace

namespace {

class LogDialogs : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    // A warning in the log stands in for the dialog, and the default button is answered, so
    // callers carry on as if the operator accepted it.
    qWarning().noquote() << "kavro:" << r.caption << "-" << r.text;
    return r.defaultButton;
  }
};

LogDialogs g_log;
DialogService* g_service = nullptr;

}  // namespace

// A service that overrides none of these never confirms a login or a user, and every input box
// reads as cancelled.
ReleaseLogin DialogService::loginLiberacao(TDatabase&) { return {}; }
UserCheck DialogService::verificaSenha(TDatabase&) { return {}; }
std::optional<QString> DialogService::inputBox(const QString&, const QString&, const QString&) { return std::nullopt; }

// The cast gives both branches of the conditional the same type.
DialogService& dialogs() { return g_service ? *g_service : static_cast<DialogService&>(g_log); }
void setDialogService(DialogService* service) { g_service = service; }
bool dialogServiceInstalled() { return g_service != nullptr; }

// Each message takes one queued answer; an empty queue gives the default button. With the queue
// [BtnYes], two messages are answered Yes and then their default. The error sound is recorded for
// errorSound and for every Painel message.
int ScriptedDialogs::message(const MessageRequest& request) {
  int answer = request.defaultButton;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({request, answer});
  if (request.errorSound || request.style == MessageStyle::Painel) sounds_.push_back(Sound::Error);
  return answer;
}

// The prompt is recorded as shown, answered Ok, whether or not a text is queued; the initial text
// is ignored.
std::optional<QString> ScriptedDialogs::inputBox(const QString& caption, const QString& prompt, const QString&) {
  MessageRequest shown;
  shown.caption = caption;
  shown.text = prompt;
  shown_.push_back({shown, BtnOk});
  if (texts_.empty()) return std::nullopt;
  auto text = texts_.front();
  texts_.pop_front();
  return text;
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& s : shown_) out << s.request.text;
  return out;
}

// Only one credential entry is taken, with no retry after a refusal; an empty queue or a queued
// Cancel leaves the login unconfirmed.
ReleaseLogin ScriptedDialogs::loginLiberacao(TDatabase& db) {
  ReleaseLogin result;
  if (credentials_.empty()) return result;
  const auto typed = credentials_.front();
  credentials_.pop_front();
  if (!typed) return result;
  return confereLoginLiberacao(db, typed->first, typed->second);
}

UserCheck ScriptedDialogs::verificaSenha(TDatabase& db) {
  // The dialog stays open after a refused pair: every queued attempt is
  // tried until one is accepted or the operator cancels.
  while (!credentials_.empty()) {
    const auto typed = credentials_.front();
    credentials_.pop_front();
    if (!typed) return {};
    UserCheck check = confereVerificaSenha(db, typed->first, typed->second);
    if (check.conectou) return check;
    MessageRequest refused;
    refused.caption = QStringLiteral("Login");
    refused.text = Tr::tr("Senha e usuário não combinam !");
    refused.kind = MsgKind::Error;
    // The refusal goes through message(), so it takes a queued answer and appears in shown().
    message(refused);
  }
  return {};
}

}  // namespace kavro
