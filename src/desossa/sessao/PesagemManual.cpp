// Manual weighing: an employee allowed to weigh by hand types the weight
// (and, by quantity, the pieces) and the weighing is confirmed on leaving
// the field.

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/sessao/Auxiliares.h"

namespace kavro {

using namespace sessao;

// The check state is stored whatever happens. The manual controls change only for an employee
// whose PESAGEM_DESOSSA_LEITOR is 1; for anyone else the box toggles but the scale stays in
// charge.
void PesagemDesossaDetalhe::ChkPesagemManualClick(bool marcado) {
  Controle& chk = c(QStringLiteral("ChkPesagemManual"));
  chk.marcado = marcado;
  if (campoFuncionario(Q_Funcionario, "PESAGEM_DESOSSA_LEITOR") != 1) {
    avisa();
    return;
  }
  aplicaPesagemManual();
  avisa();
}

// Switches between a typed weight (field editable, confirm on, indicator off, scale panel hidden,
// not weighing) and the scale (the reverse of each).
void PesagemDesossaDetalhe::aplicaPesagemManual() {
  const bool marcado = c(QStringLiteral("ChkPesagemManual")).marcado;
  if (marcado) {
    c(QStringLiteral("Edit2")).somenteLeitura = false;
    c(QStringLiteral("B_Confirma")).habilitado = true;
    ligaIndicador(false);
    c(QStringLiteral("Panel9")).visivel = false;
    estado().Pesando = false;
  } else {
    c(QStringLiteral("Edit2")).somenteLeitura = true;
    ligaIndicador(true);
    c(QStringLiteral("B_Confirma")).habilitado = false;
    c(QStringLiteral("Panel9")).visivel = true;
    estado().Pesando = true;
  }
}

// PermiteGravar is cleared before confirming so that, when the confirmation does not allow the
// save, the field goes back to the weight shown in Label19. For example, a rejected 12.5 becomes
// whatever Label19 displays. A USB reader then gets its field enabled and focused for the next
// label.
void PesagemDesossaDetalhe::Edit2Exit() {
  if (c(QStringLiteral("ChkPesagemManual")).marcado && c(QStringLiteral("Edit2")).valor > 0) {
    estado().Peso_Gravar = c(QStringLiteral("Edit2")).valor;
    PermiteGravar = false;
    B_ConfirmaClick(OrigemConfirmacao::SaidaPeso);
    if (!PermiteGravar) {
      c(QStringLiteral("Edit2")).texto = c(QStringLiteral("Label19")).texto;
      c(QStringLiteral("Edit2")).valor = numeroDoDisplay(QStringLiteral("Label19"));
    }
    if (leitor_usb()) {
      c(QStringLiteral("Edit6")).habilitado = true;
      focaSePuder(QStringLiteral("Edit6"));
    }
  }
  // Re-applied because the confirmation may have changed the controls the manual mode needs.
  if (campoFuncionario(Q_Funcionario, "PESAGEM_DESOSSA_LEITOR") == 1 && c(QStringLiteral("ChkPesagemManual")).marcado)
    aplicaPesagemManual();
}

void PesagemDesossaDetalhe::nEdtQtdManualExit() {
  // Only the manual-quantity mode 1 confirms here, and only when both the weight and the piece
  // count are positive.
  if (modo_ == 1 && c(QStringLiteral("Edit2")).valor > 0 && c(QStringLiteral("nEdtQtdManual")).valor > 0) {
    estado().Peso_Gravar = c(QStringLiteral("Edit2")).valor;
    B_ConfirmaClick(OrigemConfirmacao::SaidaQuantidade);
  }
}

}  // namespace kavro
