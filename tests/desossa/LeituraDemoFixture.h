#pragma once
// The demo plant's reading line at the test's station: TENDAL REPROCESSO 1
// (line 4) reads box labels in "Leitor" on order 4011, whose raw material is
// the hindquarter (product 18). Boxes and hook rails of a test's own are
// made in the shape of the demo's (db/demo/0008).
#include <gtest/gtest.h>

#include "RastreabilidadeDemoFixture.h"

namespace kavro::test {

class LeituraDemo : public EstacoesDemo {
 protected:
  static constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;

  void SetUp() override {
    SessaoPesagem::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    permissoes(Permissoes{1, 1, 1});
    operadorNaLinha(kLinhaLeitor);
  }

  // Stock boxes like the demo's box 950001001: nine characters of company 1
  // ("9", a one-digit series, four digits of the box from 1, factory "001"),
  // ids from idBase + 1, on the hook rail given if any.
  QStringList criaCaixas(int idBase, int serie, int quantas, const QVariant& gancheira = {}, int primeira = 1) {
    su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
             " data_producao, data_validade, data_abate, codigo_almoxarifado, id_endereco_almoxarifado, id_gancheira,"
             " id_pallet, id_parametro_lote, especie_movimento, codigo_sif, origem, producao, liberado, bloqueado)"
             " SELECT CAST(:base AS bigint) + g - CAST(:p AS int) + 1, '9' || CAST(:serie AS text) || lpad(g::text, 4, '0') || '001', L.sequencial_produto, 50 + g / 8.0,"
             " L.quantidade, L.data_producao, L.data_validade, L.data_abate, L.codigo_almoxarifado,"
             " L.id_endereco_almoxarifado, CAST(:gancheira AS bigint), NULL, L.id_parametro_lote, L.especie_movimento,"
             " L.codigo_sif, L.origem, L.producao, L.liberado, L.bloqueado"
             " FROM kavro_pcp.lote_entrada L, generate_series(CAST(:p AS int), CAST(:p AS int) + CAST(:n AS int) - 1) g WHERE L.id_lote_entrada = 9501",
             {{"base", idBase}, {"serie", QString::number(serie)}, {"n", quantas}, {"gancheira", gancheira}, {"p", primeira}});
    QStringList codigos;
    for (int g = primeira; g < primeira + quantas; ++g) 
      codigos << QString("9%1%2").arg(serie).arg(g, 4, 10, QChar('0')) + "001";
    return codigos;
  }
  void criaGancheira(qint64 id) {
    su->exec("INSERT INTO kavro_pcp.gancheira (id_gancheira, codigo_empresa, data_montagem, usuario_montagem)"
             " VALUES (:g, 1, current_date + interval '5 hours', 'supervisor')",
             {{"g", id}});
  }

  // The session of one station on the reading order, on its own database.
  static std::unique_ptr<PesagemDesossaDetalhe> abreEstacao(TDatabase& base, PesagemDesossaLista& l, PortasSessao& p) {
    return abreEstacaoEm(base, l, p, kLinhaLeitor, kOrdemLeitor, 2, "not in reader mode");
  }
};

}  // namespace kavro::test
