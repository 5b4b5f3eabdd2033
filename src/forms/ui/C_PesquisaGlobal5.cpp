#include "forms/ui/C_PesquisaGlobal5.h"

#include "module/Lifecycle.h"

namespace kavro::ui {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* p) : QDialog(p) { setWindowTitle(QStringLiteral("Pesquisa")); }
TF_PesquisaGlobal::~TF_PesquisaGlobal() { notaDestruicao(QStringLiteral("F_PesquisaGlobal"), F_PesquisaGlobal != this); }
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* p) : QDialog(p) { setWindowTitle(QStringLiteral("Pesquisa")); }
TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { notaDestruicao(QStringLiteral("F_PesquisaGlobal2"), F_PesquisaGlobal2 != this); }
TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* p) : QDialog(p) { setWindowTitle(QStringLiteral("Pesquisa")); }
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { notaDestruicao(QStringLiteral("F_PesquisaGlobal5"), F_PesquisaGlobal5 != this); }
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* p) : QDialog(p) { setWindowTitle(QStringLiteral("Pesquisa")); }
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
  notaDestruicao(QStringLiteral("F_PesquisaGlobal5Report"), F_PesquisaGlobal5Report != this);
}

}  // namespace kavro::ui
