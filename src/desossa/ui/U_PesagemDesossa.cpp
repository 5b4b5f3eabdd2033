#include "desossa/ui/U_PesagemDesossa.h"

#include <QDebug>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"

namespace kavro::ui {

TF_PesagemDesossa* F_PesagemDesossa = nullptr;

TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent) : QDialog(parent) {
  setWindowTitle(texto(QStringLiteral("Entrada Produção"), QStringLiteral("Entrada Producción"),
                       QStringLiteral("Production Entry")));
  idioma = idiomaAtivo();
  empresa = EmpresaAtual();
  nomeEmpresa = NomeEmpresa(empresa);
  estacao = NomeEstacao();
  usuario = UsuarioBanco();

  QFont big = font();
  big.setPointSize(14);
  setFont(big);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(texto(QStringLiteral("Empresa:"), QStringLiteral("Empresa:"), QStringLiteral("Company:")),
               new QLabel(QStringLiteral("%1 - %2").arg(empresa).arg(nomeEmpresa), this));
  form->addRow(texto(QStringLiteral("Estação:"), QStringLiteral("Estación:"), QStringLiteral("Station:")),
               new QLabel(estacao, this));
  form->addRow(texto(QStringLiteral("Usuário:"), QStringLiteral("Usuario:"), QStringLiteral("User:")),
               new QLabel(usuario, this));
  layout->addLayout(form);
  auto* sair = new QPushButton(texto(QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")), this);
  connect(sair, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(sair, 0, Qt::AlignRight);
  resize(640, 360);

  qInfo().noquote() << QStringLiteral("kavro: %1 aberta: idioma=%2 empresa=%3 (%4) estacao=%5 usuario=%6")
                           .arg(windowTitle()).arg(idioma).arg(empresa).arg(nomeEmpresa, estacao, usuario);
}

TF_PesagemDesossa::~TF_PesagemDesossa() {
  if (F_PesagemDesossa == this) F_PesagemDesossa = nullptr;
}

void TF_PesagemDesossa::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kavro::ui
