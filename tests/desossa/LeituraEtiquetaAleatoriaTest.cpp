// Whatever a reader sends, through a real session in "Leitor" on the demo
// plant: the session never throws out of the read, and the only weighings
// written are of stock boxes the code itself names (a pallet label names
// the boxes on its pallet); no other box, pallet or hook rail changes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "LeituraDemoFixture.h"
#include "desossa/leitura/ClassificacaoEtiqueta.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// Codes a reader, a person or a damaged label gives: the demo's own codes
// and their near misses, every prefix the rules look at, the lengths the
// layouts key on, control characters, NULs and text that is not ASCII.
QStringList codigosGerados() {
  QStringList l{
      "", " ", "\r\n", QString(QChar(0)), "G", "P", "O", "R", "OP", "RP", "G ", "P-1", "G99", "G3", "G0",
      "G-2", "G999999999999999999", "P1", "P0", "P 1", "OP00000010100001001", "RP00000010100001001",
      "OP000000401000090001", "R000000000123411", "R0000000001234A3", "R00000000012341", "000103001",
      "950004001", "950006001", "950007001", "950008001", "950011001", "999999001", "95000100", "9500010011",
      "950001001 ", "\x02" "950001001\x03", "95000l001", "950002001009001059450141226000",
      "950002001009001059450141226", QStringLiteral("9500ç1001"), QStringLiteral("G١٢٣"), QString(4096, u'9'),
      "950003001",  // in stock, of another family than the order's
  };
  std::mt19937 gerador(20261215);
  const QString alfabeto = QStringLiteral("GPORgpr0123456789012345678901234567890 \t\r\n-.ç");
  const QStringList reais{"950001001", "950003001", "950021001", "950031001", "950011001", "G2", "P1",
                          "950002001009001059450141226000"};
  std::uniform_int_distribution<int> tamanho(0, 36), letra(0, int(alfabeto.size()) - 1), byte(1, 0xFFFF),
      sorte(0, 9), real(0, int(reais.size()) - 1);
  for (int i = 0; i < 300; ++i) {
    QString c;
    if (sorte(gerador) < 4) {
      // a real code damaged: a character changed, cut or added
      c = reais[real(gerador)];
      const int k = std::uniform_int_distribution<int>(0, int(c.size()) - 1)(gerador);
      switch (sorte(gerador) % 3) {
        case 0:
          c[k] = alfabeto.at(letra(gerador));
          break;
        case 1:
          c.truncate(k);
          break;
        default:
          c.insert(k, alfabeto.at(letra(gerador)));
      }
    } else {
      const int n = tamanho(gerador);
      for (int k = 0; k < n; ++k) c += sorte(gerador) == 0 ? QChar(char16_t(byte(gerador))) : alfabeto.at(letra(gerador));
    }
    l << c;
  }
  return l;
}

}  // namespace

class LeituraEtiquetaAleatoria : public LeituraDemo {
 protected:
  // Every row of a table as text, by its key.
  std::map<qint64, QString> linhas(const char* tabela, const char* chave) {
    const db::Result r = su->exec(QString("SELECT %2, T::text FROM %1 T").arg(tabela, chave));
    std::map<qint64, QString> m;
    for (int i = 0; i < r.rowCount(); ++i) m[r.value(i, 0).toLongLong()] = r.value(i, 1).toString();
    return m;
  }
  qint64 ultimaPesagem() {
    return su->exec("SELECT coalesce(max(id_pesagem_desossa), 0) FROM kavro_pec.pesagem_desossa").value(0, 0).toLongLong();
  }
  // A hook rail still up: reading it weighs its boxes, rightly.
  bool gancheiraMontada(const QString& id) {
    return su->exec("SELECT 1 FROM kavro_pcp.gancheira WHERE data_desmontagem IS NULL"
                    " AND id_gancheira = kavro.numero_para_id(kavro.texto_para_numero(CAST(:g AS text)))",
                    {{"g", id}})
               .rowCount() > 0;
  }
};

TEST_F(LeituraEtiquetaAleatoria, RandomCodesWriteNothingButTheStockBoxesTheyName) {
  lista = std::make_unique<PesagemDesossaLista>(db);
  sessao = abreEstacao(db, *lista, portas);
  sessao->mostraMensagemPesagem = [](const QString&, int) {};
  const auto caixasAntes = linhas("kavro_pcp.lote_entrada", "id_lote_entrada");
  const auto palletsAntes = linhas("kavro_pcp.pallet", "id_pallet");
  const auto gancheirasAntes = linhas("kavro_pcp.gancheira", "id_gancheira");
  const qint64 primeira = ultimaPesagem();
  std::set<qint64> emEstoque;
  std::map<qint64, qint64> palletDe;
  {
    const db::Result r = su->exec("SELECT id_lote_entrada, id_pallet, cancelado FROM kavro_pcp.lote_entrada");
    for (int i = 0; i < r.rowCount(); ++i) {
      if (r.value(i, 2).toInt() == 0) emEstoque.insert(r.value(i, 0).toLongLong());
      if (!r.value(i, 1).isNull()) palletDe[r.value(i, 0).toLongLong()] = r.value(i, 1).toLongLong();
    }
  }

  std::set<qint64> pesadas;  // boxes weighed by a code that names them
  int lidas = 0;
  for (const QString& codigo : codigosGerados()) {
    const leitura::EtiquetaClassificada e = leitura::classificaEtiqueta(codigo);
    if (e.tipo == leitura::TipoEtiqueta::Gancheira && gancheiraMontada(e.idGancheira)) continue;
    SCOPED_TRACE(codigo.left(60).toStdString());
    ++lidas;
    const qint64 ultima = ultimaPesagem();
    EXPECT_NO_THROW(sessao->chegadaLeitor(codigo));
    const db::Result novas = su->exec(
        "SELECT L.id_lote_entrada, L.numero_caixa FROM kavro_pec.pesagem_desossa PD"
        " LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE PD.id_pesagem_desossa > :u",
        {{"u", ultima}});
    for (int i = 0; i < novas.rowCount(); ++i) {
      const qint64 caixa = novas.value(i, 0).toLongLong();
      const QString numero = novas.value(i, 1).toString();
      ASSERT_FALSE(numero.isEmpty()) << "a weighing of no box";
      // a pallet label names the boxes on the pallet
      const bool doPallet = e.tipo == leitura::TipoEtiqueta::Pallet && palletDe.count(caixa) &&
                            QString::number(palletDe.at(caixa)) == e.idPallet;
      EXPECT_TRUE(e.codigo.contains(numero) || doPallet)
          << "weighed box " << numero.toStdString() << " the code does not name";
      EXPECT_TRUE(emEstoque.count(caixa)) << "weighed a box out of stock: " << numero.toStdString();
      EXPECT_TRUE(pesadas.insert(caixa).second) << "box weighed twice: " << numero.toStdString();
    }
  }
  EXPECT_GT(lidas, 300);
  // the stock boxes among the codes were weighed: the check above is not idle
  for (qint64 id : {9501, 9502}) EXPECT_TRUE(pesadas.count(id)) << id;

  // boxes: only the weighed ones changed, and a pallet only when one of its
  // boxes was weighed (its other boxes leave it)
  std::set<qint64> desmontados;
  for (qint64 id : pesadas)
    if (palletDe.count(id)) desmontados.insert(palletDe.at(id));
  const auto caixasDepois = linhas("kavro_pcp.lote_entrada", "id_lote_entrada");
  ASSERT_EQ(caixasDepois.size(), caixasAntes.size());
  for (const auto& [id, antes] : caixasAntes)
    if (!pesadas.count(id) && !(palletDe.count(id) && desmontados.count(palletDe.at(id))))
      EXPECT_EQ(caixasDepois.at(id), antes) << "box " << id << " changed";
  EXPECT_EQ(linhas("kavro_pcp.gancheira", "id_gancheira"), gancheirasAntes);
  for (const auto& [id, antes] : linhas("kavro_pcp.pallet", "id_pallet"))
    if (!desmontados.count(id)) EXPECT_EQ(antes, palletsAntes.at(id)) << "pallet " << id << " changed";
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_pesagem_desossa > :p", {{"p", primeira}})
                .value(0, 0)
                .toInt(),
            static_cast<int>(pesadas.size()));
}
