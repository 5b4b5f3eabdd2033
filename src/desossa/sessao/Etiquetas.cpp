// The labels after a recording: what the label engine reads from the
// session and tells it back. The engine composes and queues the labels; the
// session only answers with the weighing, the destination, the slaughter
// register and the station's printer port.
#include "desossa/PesagemDesossaDetalhe.h"

namespace kavro {

namespace {
QVariant campoDaConsulta(const TQuery& q, const QString& campo) {
  if (!q.active() || q.eof()) return {};
  return q.fieldValue(campo);
}
}  // namespace

std::optional<etiquetas::SessaoEtiquetas::PesagemEtiquetada> PesagemDesossaDetalhe::ultimaPesagemGravada() const {
  if (ultimasGravadas.empty()) return std::nullopt;
  const PesagemGravada& g = ultimasGravadas.back();
  return PesagemEtiquetada{g.numero, g.numeroCaixa, g.idPesagemDesossa};
}

QVariant PesagemDesossaDetalhe::campoDestino(const QString& campo) const {
  return campoDaConsulta(Q_VerificaDestino, campo);
}

QVariant PesagemDesossaDetalhe::campoRegistroAbate(const QString& campo) const {
  return campoDaConsulta(Q_RegistroAbate, campo);
}

void PesagemDesossaDetalhe::etiquetaRecusada() {
  v_erro = true;
  if (c(QStringLiteral("CheckBox2")).marcado && (modo() == 2 || modo() == 3) &&
      parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("L"))
    erroUSB = true;
}

void PesagemDesossaDetalhe::instalaImpressaoEtiquetas(std::function<void()> destino, std::function<void()> linha) {
  imprimeEtiquetaDestino = std::move(destino);
  imprimeEtiquetaLinha = std::move(linha);
}

}  // namespace kavro
