#include "module/ui/Module.h"

#include <QCoreApplication>
#include <QApplication>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "database/U_Datamodule_Library.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/U_Erro.h"
#include "forms/ui/WidgetDialogs.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "module/ModuleClock.h"

namespace kavro::ui {

namespace {

bool g_loaded = false;
WidgetDialogs g_widgetDialogs;
etiquetas::ImpressoraEstacao g_impressora;

// A host without a Qt application of its own gets one from the module, so
// that the module's windows have an application to belong to.
void garanteAplicacao() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kavro-desossa";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

void proibeDespejoDeMemoria() {
  struct rlimit nenhum {};
  ::setrlimit(RLIMIT_CORE, &nenhum);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

// The error dialog asks the server for the wording; before it exists (or
// when it could not be created) the operator still reads the message.
void mostraErroSemTraducao(const std::exception& e) {
  MessageRequest request;
  request.caption = QCoreApplication::translate("kavro::ui::Module", "Mensagem");
  request.text = QString::fromUtf8(e.what());
  request.kind = MsgKind::Error;
  dialogs().message(request);
}

template <typename T>
void destroi(T*& reference) {
  T* object = reference;
  reference = nullptr;  // a late access finds no reference, not a dead object
  delete object;
}

}  // namespace

bool bibliotecaCarregada() { return g_loaded; }

void instalaServicos() {
  // Dialogs and the error dialog work whichever export the host calls first.
  if (!dialogServiceInstalled()) setDialogService(&g_widgetDialogs);
  if (!errorHandlerInstalled())
    setErrorHandler([](const std::exception& e) {
      if (F_Erro) F_Erro->Translate(nullptr, e);
      else mostraErroSemTraducao(e);
    });
}

void carregaBiblioteca() {
  if (g_loaded) return;
  // The process holds the station's database password and whatever a
  // person types in the release dialogs: no core file may carry them away.
  proibeDespejoDeMemoria();
  garanteAplicacao();
  F_PesquisaGlobal = new TF_PesquisaGlobal;
  F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
  F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
  F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
  F_Erro = new TF_Erro;
  DataModule_Library = new TDataModule_Library;
  etiquetas::setImpressora(&g_impressora);
  g_loaded = true;
  instalaServicos();
}

void exportaSemExcecao(const std::function<void()>& trabalho) noexcept {
  try {
    trabalho();
  } catch (...) {
    // nothing crosses into the host: the error dialog tells the operator
    try {
      instalaServicos();
    } catch (...) {
    }
    handleException(std::current_exception());
  }
}

void dbSync(PGconn* handle) {
  carregaBiblioteca();

  TDatabase& db = DataModule_Library->Database1;
  db.close();
  db.attachHandle(handle);
  const QString lines = LeParametrosSessao(db);
  db.detach();
  db.setParams(lines.isEmpty() ? QStringList() : lines.split(u'\n'));
  db.attachHandle(handle);
  DataModule_Library->siLangDispatcher_Main.setActiveLanguage(idiomaDosParametros(db.params()));
}

void exFPesagemDesossa(bool modal) {
  carregaBiblioteca();
  F_PesagemDesossa = new TF_PesagemDesossa;
  if (!modal) {
    F_PesagemDesossa->setAttribute(Qt::WA_DeleteOnClose);
    F_PesagemDesossa->show();
    return;
  }
  struct Release {
    ~Release() { destroi(F_PesagemDesossa); }
  } release;
  const QDateTime servidor = DataHoraServidor();
  if (!relogiosConferem(relogioLocal(), servidor)) {
    MessageRequest warning;
    warning.caption = QCoreApplication::translate("kavro::ui::Module", "Atenção");
    warning.text = QCoreApplication::translate("kavro::ui::Module", "Data/hora do servidor é muito diferente do computador local.");
    warning.kind = MsgKind::Warning;
    dialogs().message(warning);
    return;
  }
  F_PesagemDesossa->exec();
}

void libExit() {
  if (!g_loaded) return;
  // background labels still printing finish first (their messages are not
  // shown any more): they must not outlive the printing layer and dialogs
  etiquetas::ThreadEtiqueta::encerra();
  destroi(F_PesquisaGlobal);
  destroi(F_PesquisaGlobal2);
  destroi(F_PesquisaGlobal5);
  destroi(F_PesquisaGlobal5Report);
  destroi(F_Erro);
  destroi(DataModule_Library);
  // the host's own windows go back to Qt's texts once the module is gone
  removeTraducaoQt();
  setErrorHandler({});
  if (dialogServiceInstalled() && &dialogs() == &g_widgetDialogs) setDialogService(nullptr);
  g_loaded = false;
}

}  // namespace kavro::ui
