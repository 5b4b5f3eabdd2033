#include "forms/Dialogs.h"

#include <QDebug>

namespace kavro {

namespace {

class LogDialogs : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    qWarning().noquote() << "kavro:" << r.caption << "-" << r.text;
    return r.defaultButton;
  }
};

LogDialogs g_log;
DialogService* g_service = nullptr;

}  // namespace

DialogService& dialogs() { return g_service ? *g_service : static_cast<DialogService&>(g_log); }
void setDialogService(DialogService* service) { g_service = service; }
bool dialogServiceInstalled() { return g_service != nullptr; }

int ScriptedDialogs::message(const MessageRequest& request) {
  int answer = request.defaultButton;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({request, answer});
  return answer;
}

}  // namespace kavro
