#include "desossa/leitura/CorteCaixa.h"

#include <algorithm>

#include "desossa/leitura/ClassificacaoEtiqueta.h"

namespace kavro::leitura {

namespace {

const CampoLayout* campo(const QList<CampoLayout>& layout, QLatin1String nome) {
  for (const CampoLayout& c : layout)
    if (c.coluna.trimmed().compare(nome, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace

int chaveLayout(const QString& codigo) { return static_cast<int>(aparaCodigo(codigo).size()); }

CaixaCortada cortaCaixa(const QString& bruto, const QList<CampoLayout>& layout, bool comFabrica) {
  const CampoLayout* numero = campo(layout, QLatin1String("NUMERO_CAIXA"));
  if (!numero) return {};
  // the layout tables hold small positive numbers; anything else must not
  // wrap around into a cut of another part of the code
  qint64 tamanho = std::max(0, numero->qtdDigitos);
  if (comFabrica)
    if (const CampoLayout* fabrica = campo(layout, QLatin1String("CODIGO_FABRICA")))
      tamanho += std::max(0, fabrica->qtdDigitos);
  tamanho = std::min<qint64>(tamanho, 1 << 20);
  const QString codigo = aparaCodigo(bruto);
  const qint64 inicio = std::max(1, numero->posicao) - 1;
  CaixaCortada r;
  r.tamanhoEsperado = static_cast<int>(tamanho);
  if (inicio < codigo.size()) r.numeroCaixa = codigo.mid(inicio, tamanho);
  return r;
}

}  // namespace kavro::leitura
