#include "desossa/ui/U_PesagemDesossaDetalhe.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desossa/ui/U_PesagemDesossa.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

TF_PesagemDesossaDetalhe* F_PesagemDesossaDetalhe = nullptr;

TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Detalhes Entrada Produção"));
  aplicaFonteEstacao(this, 14);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  if (F_PesagemDesossa) {
    const PesagemDesossaLista& l = F_PesagemDesossa->lista;
    form->addRow(QStringLiteral("Linha:"), new QLabel(l.linha(QStringLiteral("DESCRICAO")).toString(), this));
    form->addRow(QStringLiteral("O. P.:"), new QLabel(l.ordem(QStringLiteral("ID_TABELA_PCP")).toString(), this));
    form->addRow(QStringLiteral("Produto:"), new QLabel(l.ordem(QStringLiteral("CODIGO_PRODUTO")).toString() + QStringLiteral(" - ") +
                                                            l.ordem(QStringLiteral("DESCRICAO_PRODUTO")).toString(), this));
    form->addRow(QStringLiteral("Data:"), new QLabel(l.data.toString(QStringLiteral("dd/MM/yyyy")), this));
    form->addRow(QStringLiteral("Terminal:"), new QLabel(l.AliasTerminal.isEmpty() ? l.NomeTerminal : l.AliasTerminal, this));
  }
  layout->addLayout(form);
  auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
  connect(sair, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(sair, 0, Qt::AlignRight);
  resize(900, 560);
}

TF_PesagemDesossaDetalhe::~TF_PesagemDesossaDetalhe() {
  if (F_PesagemDesossaDetalhe == this) F_PesagemDesossaDetalhe = nullptr;
}

void TF_PesagemDesossaDetalhe::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kavro::ui
