// The second-copy dialog's checks: the box must still be in stock and not
// allotted, and a reason that exists must be given.
#include <gtest/gtest.h>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "labels/Impressao2Via.h"
#include "support/TestDatabase.h"

namespace kavro::test {
namespace {

// Each test gets a fresh TestDatabase. The superuser seeds product 9401 and two of its boxes. The
// dialog works through db, which is bound to the operator's connection, so its reads and the user
// name it shows are the operator's.
class Impressao2Via : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    // The dialog's messages and sounds go to the scripted service, so tests read them as lists.
    // TearDown unhooks it before the fixture member is destroyed.
    setDialogService(&dialogos);
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material)"
             " SELECT 9401, '941', 'ACEM TESTE', codigo_material FROM kavro_mat.material LIMIT 1");
    // Box 940101 has expedido 0 and so is in stock. Box 940102 has expedido 1, which makes it the
    // refused box. The weights here feed the details test: peso 1234.5 and tara 1.25.
    su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, tara_total,"
             " quantidade, usuario_criacao, data_producao, expedido)"
             " VALUES (940101, '000940101', 9401, 1234.5, 1.25, 3, 'operador', '2026-12-01', 0),"
             "        (940102, '000940102', 9401, 10, 0, 1, 'operador', '2026-12-01', 1)");
  }
  void TearDown() override { setDialogService(nullptr); }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs dialogos;
};

TEST_F(Impressao2Via, ABoxInStockShowsItsDetailsWithTheOkSound) {
  etiquetas::Impressao2Via d(db);
  d.idLoteEntrada = 940101.0;
  ASSERT_TRUE(d.mostra());
  QStringList vistos;
  for (const auto& x : d.detalhes) vistos << x.titulo + "=" + x.valor;
  // Traced from the seeded row: Peso Líquido is the stored peso 1234.5, Tara is 1.25, and Peso
  // Bruto is their sum 1235.75. All three are shown with three decimals and a thousands comma.
  // Product code 941 is padded to 00941, Lote is empty because none was seeded, and the date is
  // shown day first.
  EXPECT_EQ(vistos, (QStringList{"Produto=00941 - ACEM TESTE", "Lote=", "Quantidade=3", "Peso Bruto=1,235.750",
                                 "Tara=1.250", "Peso Líquido=1,234.500", "Usuário=operador",
                                 "Data de Produção=01/12/2026", "Número de Série=000940101"}));
  EXPECT_EQ(dialogos.sounds(), std::vector<Sound>{Sound::Success});
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

// A box that left stock (or does not exist) closes the dialog after the
// message: nothing to print here.
TEST_F(Impressao2Via, ABoxThatLeftStockIsRefused) {
  // 940102 was expedited and 999999 was never inserted. Both give the same message and a false
  // result.
  for (double id : {940102.0, 999999.0}) {
    // Cleared on each pass, so the texts hold only this box's message.
    dialogos.clear();
    etiquetas::Impressao2Via d(db);
    d.idLoteEntrada = id;
    EXPECT_FALSE(d.mostra());
    EXPECT_EQ(dialogos.texts(), QStringList{"Número de Etiqueta inexistente ou já expedida!\nCaso a etiqueta for "
                                            "expedida, utilize a reimpressão."});
  }
}

TEST_F(Impressao2Via, OkNeedsAReasonThatExists) {
  const QString obrigatorio = "É obrigatório informar o motivo da 2ª Via da Etiqueta!";
  const QString naoLocalizado = "Motivo Impressão 2ª Via não Localizado!";
  struct Caso {
    QString motivo;
    bool ok;
    QString mensagem, descricao;
  };
  // An empty reason and "0" both count as not given. 999 and "abc" count as codes that do not
  // exist. " 2 " is accepted with its spaces, so the input is trimmed before lookup. The
  // descriptions come from reason rows the test database already holds.
  const Caso casos[] = {{"", false, obrigatorio, ""},         {"0", false, obrigatorio, ""},
                        {"999", false, naoLocalizado, ""},    {"abc", false, naoLocalizado, ""},
                        {" 2 ", true, "", "ETIQUETA ILEGIVEL"}, {"1", true, "", "ETIQUETA DANIFICADA"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motivo.toStdString());
    dialogos.clear();
    etiquetas::Impressao2Via d(db);
    d.idLoteEntrada = 940101.0;
    d.edtMotivo = c.motivo;
    EXPECT_EQ(d.confirma(), c.ok);
    EXPECT_EQ(dialogos.texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    EXPECT_EQ(d.descricaoMotivo, c.descricao);
  }
  // a code that does not exist is refused until a valid one is given
  etiquetas::Impressao2Via d(db);
  // This dialog never gets a box id; only the reason check is exercised. A refused code leaves the
  // dialog usable, and a later valid code is confirmed and returned as a number.
  d.edtMotivo = "77";
  EXPECT_FALSE(d.confereMotivo());
  d.edtMotivo = "3";
  EXPECT_TRUE(d.confirma());
  EXPECT_EQ(d.motivo(), 3.0);
}

}  // namespace
}  // namespace kavro::test
