// The reading summary of a hook of several carcass quarters, as the session
// keeps it: made on the hook's first traceability label and shown by the
// window, fed by every label read while it is up, freed after the weighing
// (or, cancelled, at the next label read).
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/leitura/LeituraSessao.h"

namespace kavro {

ResumoLeituraEtiquetas& PesagemDesossaDetalhe::abreResumoLeitura() {
  if (resumo_) return *resumo_;
  resumo_ = new ResumoLeituraEtiquetas(this);
  // a label typed in the summary is read as any other label
  resumo_->LerCodigoBarraAcumulado = [this](const QString& codigo) {
    leituraSessao_->LerCodigoBarraAcumulado(codigo);
    avisa();
  };
  resumo_->estadoLeitor = [this] {
    ResumoLeituraEtiquetas::EstadoLeitor e;
    e.digitando = c(QStringLiteral("CheckBox2")).marcado;
    e.modo = static_cast<leitura::ModoEntrada>(modo_);
    e.leitorTeclado = parametroPeriferico.TipoLeitor.trimmed().toUpper() == QLatin1String("L");
    return e;
  };
  // Cancelled, the hook's labels are no longer a read: nothing of them may
  // be weighed, and the next label starts a new hook.
  connect(resumo_, &ResumoLeituraEtiquetas::fechou, this, [this](ResumoLeituraEtiquetas::Resultado r) {
    if (r != ResumoLeituraEtiquetas::Resultado::Cancelado) return;
    LeuEtiquetaRastreabilidade = false;
    estado().Pesando = false;
    estado().Nova_Pesagem = false;
    CodBarra.clear();
    c(QStringLiteral("Edit6")).texto.clear();
    c(QStringLiteral("Edit6")).habilitado = true;
    avisa();
  });
  if (mostraResumoLeitura) mostraResumoLeitura(*resumo_);
  return *resumo_;
}

void PesagemDesossaDetalhe::liberaResumoLeitura() {
  if (!resumo_) return;
  ResumoLeituraEtiquetas* r = resumo_;
  resumo_ = nullptr;
  r->esconde();
  // a typed label may be read from inside one of the summary's handlers
  r->deleteLater();
}

bool PesagemDesossaDetalhe::pesagemPorResumo() const {
  return resumo_ && resumo_->resultado() != ResumoLeituraEtiquetas::Resultado::Cancelado && modo_ == 3 &&
         c(QStringLiteral("cbGancheira")).marcado && c(QStringLiteral("SpinGancheira")).valor > 1;
}

}  // namespace kavro
