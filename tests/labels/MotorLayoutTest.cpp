// Register/field label layouts on a real database: the composed label query
// gives the lines the plant's printers always received, and the session's
// two labels print, refuse or fail the way the operator is told.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "desossa/SessaoPesagemFixture.h"
#include "labels/FilaImpressao.h"
#include "labels/Impressora.h"
#include "labels/MotorLayout.h"
#include "support/Etiqueta.h"
#include "support/TestDatabase.h"

namespace kavro::test {
namespace {

using etiquetas::CampoLayout;

// Every line each port received, and how often a port was closed.
class ImpressoraGravada : public etiquetas::Impressora {
 public:
  // Every channel writes into its owner's single list of lines and counts its closing there,
  // whatever the port.
  class Canal : public etiquetas::CanalImpressao {
   public:
    explicit Canal(ImpressoraGravada& dono) : dono_(dono) {}
    void escreveLinha(const QString& linha) override { dono_.linhas << linha; }
    void fecha() override { ++dono_.fechados; }

   private:
    ImpressoraGravada& dono_;
  };
  // The port is recorded before the refusal is thrown, so a refused opening still appears in
  // portas.
  std::unique_ptr<etiquetas::CanalImpressao> abreTexto(const QString& porta) override {
    portas << porta;
    if (!recusa.isEmpty()) throw Error(recusa);
    return std::make_unique<Canal>(*this);
  }
  void enviaDados(const QString&, const QString&) override {}

  QStringList portas, linhas;
  int fechados = 0;
  QString recusa;  // when set, every opening fails with it
};

// One field row. registro is the register's order in the layout, and fixo makes that register
// fixed-width. A null tamanho or formato is stored as SQL NULL.
struct Campo {
  int registro;
  bool fixo;
  QString tipo;  // "V", "U" or a constant's kind
  QString conteudo;
  QString formato = {};
  QVariant tamanho = {};
};

// Writes a layout with its registers and fields.
void gravaLayout(db::Connection& su, int id, const QString& sql, const std::vector<Campo>& campos,
                 const QString& ativo = "S") {
  su.exec("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, sql) VALUES (:i, :d, :a, :s)",
          {{"i", id}, {"d", QString("LAYOUT TESTE %1").arg(id)}, {"a", ativo}, {"s", sql}});
  int ordem = 0;
  for (const Campo& c : campos) {
    // Register ids are derived from the layout, for example layout 501 register 2 gives 50102. ON
    // CONFLICT DO NOTHING means a register shared by several fields is inserted once, with its
    // first field's fixo.
    const int registro = id * 100 + c.registro;
    su.exec("INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
            " VALUES (:r, :i, :o, :f) ON CONFLICT DO NOTHING",
            {{"r", registro}, {"i", id}, {"o", c.registro}, {"f", c.fixo ? 1 : 0}});
    // ordem counts across the whole layout, not per register, so fields keep the order of the
    // vector.
    su.exec("INSERT INTO kavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)"
            " VALUES (:r, :o, :t, :fm, :w, :c)",
            {{"r", registro}, {"o", ++ordem}, {"t", c.tipo}, {"fm", c.formato.isNull() ? QVariant() : QVariant(c.formato)},
             {"w", c.tamanho}, {"c", c.conteudo}});
  }
}

class MotorLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    etiquetas::setImpressora(&impressora);
  }
  void TearDown() override { etiquetas::setImpressora(nullptr); }

  // Reads back the layout's stored query and prints it to port "PRN". It returns the lines
  // written, so callers can check them against what the printer got.
  QStringList imprime(int id, const db::Params& p = {}) {
    const QString sql = host->exec("SELECT sql FROM kavro_ven.layout_exp WHERE id_layout_exp = :i", {{"i", id}})
                            .value(0, 0)
                            .toString();
    return etiquetas::imprimeLayout(db, id, sql, p, "PRN");
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ImpressoraGravada impressora;
};

TEST_F(MotorLayout, LayoutsGiveTheirLines) {
  struct Caso {
    const char* nome;
    QString sql;
    std::vector<Campo> campos;
    QStringList linhas;
  };
  // Traced: 'xyz' padded to 6 gives "xyz   ". 'abcdefghij' cut to 6 gives "abcdef". 1234.5 as
  // 9G990D00 gives "1.234,50", padded to 10. The FM formats add no padding. In register 3, width 5
  // still yields "^XZ" because each line is trimmed at its ends.
  const std::vector<Caso> casos = {
      {"only constants: one line per register, trimmed at both ends",
       "SELECT 1 AS um",
       {{1, false, "C", "^XA"}, {2, false, "C", "  ^FO10,10"}, {2, false, "C", "^FDX^FS  "}, {3, true, "C", "^XZ", {}, 5}},
       {"^XA", "^FO10,10^FDX^FS", "^XZ"}},
      {"fixed register: constant, string padded to its width, constant",
       "SELECT CAST('xyz' AS varchar(20)) AS valor",
       {{1, true, "C", "AB", {}, 2}, {1, true, "V", "valor", {}, 6}, {1, true, "C", "C", {}, 1}},
       {"ABxyz   C"}},
      {"fixed register: a longer string is cut to its width",
       "SELECT CAST('abcdefghij' AS text) AS valor",
       {{1, true, "C", "AB", {}, 2}, {1, true, "V", "valor", {}, 6}, {1, true, "C", "C", {}, 1}},
       {"ABabcdefC"}},
      {"number with decimal comma and thousands point, trimmed then padded",
       "SELECT CAST(1234.5 AS numeric(12,3)) AS peso",
       {{1, true, "V", "peso", "9G990D00", 10}, {1, true, "C", "|", {}, 1}},
       {"1.234,50  |"}},
      {"double precision and integer columns format the same way",
       "SELECT CAST(1234.5 AS double precision) AS d, 98765 AS i",
       {{1, false, "V", "d", "FM9G990D00"}, {1, false, "C", " "}, {1, false, "V", "i", "FM999G999"}},
       {"1.234,50 98.765"}},
      {"a date in a fixed register that is not the label's first field stays on its line",
       "SELECT DATE '2026-12-15' AS data_producao",
       {{1, false, "C", "^XA"}, {2, true, "C", "D:", {}, 2}, {2, true, "V", "data_producao", "DD/MM/YYYY", 10},
        {2, true, "C", "!", {}, 1}, {3, false, "C", "^XZ"}},
       {"^XA", "D:15/12/2026!", "^XZ"}},
      {"no fields: one empty line per row",
       "SELECT n FROM generate_series(1, 2) n",
       {},
       {"", ""}},
      {"only columns of unsupported types: one empty line per row",
       "SELECT true AS ativo, CAST('\\x01' AS bytea) AS b FROM generate_series(1, 2) n",
       {{1, false, "V", "ativo"}, {2, false, "V", "b"}},
       {"", ""}},
      {"a constant with a single quote reaches the printer unchanged",
       "SELECT 1 AS um",
       {{1, false, "C", "^FDO'BRIEN''S^FS"}, {2, true, "C", "D'A", {}, 4}, {2, true, "C", "B", {}, 1}},
       {"^FDO'BRIEN''S^FS", "D'A B"}},
      {"two rows: the lines of the first, then those of the second",
       "SELECT * FROM (VALUES (1, 'um'), (2, 'dois')) AS t (n, nome) ORDER BY n",
       {{1, false, "V", "nome"}, {2, false, "C", "--"}},
       {"um", "--", "dois", "--"}},
      {"null values print as nothing",
       "SELECT CAST(NULL AS text) AS nome, CAST(NULL AS numeric) AS peso",
       {{1, false, "C", "["}, {1, false, "V", "nome"}, {1, false, "V", "peso", "990D0"}, {1, false, "C", "]"}},
       {"[]"}},
      {"a field whose name carries double quotes cannot break out of its identifier",
       "SELECT 1 AS \"a\"\"b\"",
       {{1, false, "V", "a\"b", "9"}},
       {"1"}},
  };
  // Each case gets its own layout id, from 501 on, so registers and fields never collide.
  int id = 500;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    gravaLayout(*su, ++id, c.sql, c.campos);
    impressora.linhas.clear();
    const QStringList escritas = imprime(id);
    EXPECT_EQ(escritas, c.linhas);
    EXPECT_EQ(impressora.linhas, c.linhas);
  }
  // Each print closes its port exactly once.
  EXPECT_EQ(impressora.fechados, static_cast<int>(casos.size()));
}

TEST_F(MotorLayout, FailuresCloseThePortAndCarryTheirText) {
  // The layout asks for a column "dois" that the query lacks. The Error's text must name it.
  gravaLayout(*su, 601, "SELECT 1 AS um", {{1, false, "V", "dois"}});
  try {
    imprime(601);
    FAIL() << "a missing column printed";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("dois")) << e.message().toStdString();
  }
  // the server folds unquoted names: the layout must name them as the server does
  gravaLayout(*su, 602, "SELECT 1 AS um", {{1, false, "V", "UM", "9"}});
  // The query's column is folded to "um", so a field named "UM" fails at the server.
  EXPECT_THROW(imprime(602), db::DbError);
  // a value the layout's query does not ask for
  gravaLayout(*su, 603, "SELECT CAST(:ID_ORDEM_PRODUCAO AS numeric) AS ordem", {{1, false, "V", "ordem", "9"}});
  // Called with ID_ORDEM_PRODUCAO and DIA, the print fails with an Error. Called with the
  // lower-case name alone, it binds 7 and prints it.
  EXPECT_THROW(imprime(603, {{"ID_ORDEM_PRODUCAO", 1.0}, {"DIA", "1"}}), Error);
  EXPECT_EQ(imprime(603, {{"id_ordem_producao", 7.0}}), QStringList{"7"});
  EXPECT_EQ(impressora.linhas, QStringList{"7"});
  // composed before the port is opened: the failures opened nothing
  EXPECT_EQ(impressora.portas, QStringList{"PRN"});
  EXPECT_EQ(impressora.fechados, 1);
}

TEST_F(MotorLayout, FreeNumbersKeepTheirSignPositionUntilTheLineIsTrimmed) {
  // inner blanks of a free register survive; only the line's ends are cut
  gravaLayout(*su, 611, "SELECT CAST(-2.5 AS numeric) AS a, CAST(3 AS numeric) AS b",
              {{1, false, "V", "a", "90D0"}, {1, false, "V", "b", "90D0"}});
  // Only blanks at the line's ends are cut, so the two blanks between -2,5 and 3,0 remain.
  EXPECT_EQ(imprime(611), QStringList{"-2,5  3,0"});
}

TEST(MontaCampoLayout, ExpressionsOfTheTwoComposers) {
  // The codes beside each kind are given only as data. The two composers are driven by the kind.
  const etiquetas::TiposColunas colunas = {{"nome", 25, db::ColumnKind::String},
                                           {"peso", 1700, db::ColumnKind::Number},
                                           {"obs", 3802, db::ColumnKind::LongText}};
  auto campo = [](int r, bool fixo, QString tipo, QString conteudo, QString formato = {}, QVariant w = {},
                  bool elimina = false) {
    CampoLayout c;
    c.ordemRegistro = r;
    c.fixo = fixo;
    c.tipo = tipo;
    c.conteudo = conteudo;
    c.formato = formato;
    c.tamanho = w;
    c.eliminaEspacoVazio = elimina;
    return c;
  };
  QString sessao;
  // The plain composer trims the formatted value and pads it to the width with RPAD. A "U" field
  // becomes the quoted constant 'nome', and a long-text column adds nothing. Each alias is X plus
  // the register's order.
  etiquetas::MontaCampoLayout(sessao, campo(1, true, "V", "peso", "9G990D00", 10), colunas);
  etiquetas::MontaCampoLayout(sessao, campo(2, false, "U", "nome"), colunas);  // a constant here
  etiquetas::MontaCampoLayout(sessao, campo(2, false, "V", "obs"), colunas);   // long text: nothing
  EXPECT_EQ(sessao,
            "SELECT RPAD(TRIM(kavro.to_char(\"peso\", '9G990D00', 'NLS_NUMERIC_CHARACTERS='',.''')), 10) AS X1"
            ", 'nome' AS X2");

  QString pedido;
  bool unicode = false;
  // The second composer, with elimina set, trims without padding, including the constant 'AB'. A
  // "U" field on long text selects the column, aliases it X2UNICODE and raises the unicode flag.
  etiquetas::MontaCampoLayoutTesteira(pedido, campo(1, true, "V", "peso", "9G990D00", 10, true), colunas, unicode);
  etiquetas::MontaCampoLayoutTesteira(pedido, campo(1, true, "C", "AB", {}, 5, true), colunas, unicode);
  EXPECT_FALSE(unicode);
  etiquetas::MontaCampoLayoutTesteira(pedido, campo(2, false, "U", "obs"), colunas, unicode);
  EXPECT_TRUE(unicode);
  EXPECT_EQ(pedido,
            "SELECT TRIM(kavro.to_char(\"peso\", '9G990D00', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X1"
            ", TRIM('AB') AS X1, \"obs\" AS X2UNICODE");

  // With nothing selected it selects a NULL LINHA. The query loses its trailing semicolon and is
  // wrapped as layout_dados, with a newline before the closing parenthesis.
  EXPECT_EQ(etiquetas::consultaEtiqueta({}, "SELECT 1 AS a;"), "SELECT NULL LINHA FROM (SELECT 1 AS a\n) layout_dados");
}

TEST_F(MotorLayout, UnicodeLabelIsOneTextWithItsFieldsDecoded) {
  // "Aç" as UTF-16 code units in hexadecimal, low byte first
  gravaLayout(*su, 621, "SELECT CAST('4100E700' AS text) AS nome, 'x' AS outro",
              {{1, false, "C", "^FD"}, {1, false, "U", "nome"}, {1, false, "C", "^FS"}, {2, false, "V", "outro"}});
  const QString sql = "SELECT CAST('4100E700' AS text) AS nome, 'x' AS outro";
  const auto colunas = host->describe(sql);
  // Builds the same selection the printing path builds, using fields read from the database for
  // layout 621.
  const db::Result campos = host->exec(etiquetas::sqlCamposLayout(true), {{"id_layout_exp", 621.0}});
  QString selecao;
  bool unicode = false;
  for (int i = 0; i < campos.rowCount(); ++i)
    etiquetas::MontaCampoLayoutTesteira(selecao, CampoLayout::deLinha(campos, i), colunas, unicode);
  ASSERT_TRUE(unicode);
  // The Unicode label comes back as one text: the decoded "Aç" sits between ^FD and ^FS, and
  // register 2's "x" follows with no line break.
  EXPECT_EQ(etiquetas::textoUnicode(host->exec(etiquetas::consultaEtiqueta(selecao, sql))), QString::fromUtf8("^FDAç^FSx"));
}

// ------------------------------------------------------------------ the session's labels

class EtiquetasDaSessao : public SessaoPesagem {
 protected:
  // The recording printer is installed after the session's setup and removed before its teardown.
  void SetUp() override {
    SessaoPesagem::SetUp();
    etiquetas::setImpressora(&impressora);
  }
  void TearDown() override {
    etiquetas::setImpressora(nullptr);
    SessaoPesagem::TearDown();
  }
  // An item without a sale order: the order's destination is the internal
  // market (destination 1, layout 2).
  void mercadoInterno() {
    su->exec("INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade)"
             " VALUES (91011, :t, 9101, 10)",
             {{"t", kTabela}});
  }
  // Sets the production line's entry label layout, with the barcode lookup flag set to 1.
  void linhaComLayout(const QVariant& layout) {
    su->exec("UPDATE kavro_pcp.linha_producao SET id_layout_etq_entrada_desossa = :y, localiza_op_said_prod_codbarra = 1"
             " WHERE id_linha_producao = :l",
             {{"y", layout}, {"l", kLinha}});
  }
  etiquetas::EtiquetasSessao& etiquetasDe(PesagemDesossaDetalhe& s) {
    // Reopened for kOrdem so the destination reflects rows the test has just inserted.
    s.Q_VerificaDestino.close();
    s.Q_VerificaDestino.setParam("id_ordem_producao", double(kOrdem));
    s.Q_VerificaDestino.open();
    s.portaImpressora = "PRN";
    // the session prints only after a recording: one, with its box
    PesagemDesossaDetalhe::PesagemGravada g;
    g.numero = 1;
    g.numeroCaixa = "0000000001";
    s.ultimasGravadas = {g};
    scripted.clear();
    // A fixed date is used, so the labels show PRODUCAO: 01/12/2026. Each call replaces the
    // previous labels object.
    et = std::make_unique<etiquetas::EtiquetasSessao>(db, s, [] { return QDate(2026, 12, 1); });
    return *et;
  }
  // The session's labels go out on the port's worker: what reached the
  // printer is looked at once the queue is idle.
  void imprimeDestino(etiquetas::EtiquetasSessao& e) {
    e.ImprimeEtiquetaDestinoAbate();
    etiquetas::FilaImpressao::esperaOciosa();
  }
  void imprimeLinha(etiquetas::EtiquetasSessao& e) {
    e.ImprimeEtiquetaLinhaProducao();
    etiquetas::FilaImpressao::esperaOciosa();
  }
  // A weighing recorded on the station's own connection, as the
  // confirmation records it.
  qint64 pesaNaEstacao(double peso) {
    // The returned id, zero-padded to ten digits, is the box number the demo labels print in their
    // barcode.
    const qint64 id = host
        ->exec("INSERT INTO kavro_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso,"
               " sequencial_produto, nome_terminal) VALUES (nextval('kavro_pec.sq_pesagem_desossa'), :o, 1, :p, 9101,"
               " 'DEMO') RETURNING id_pesagem_desossa",
               {{"o", kOrdem}, {"p", peso}})
        .value(0, 0)
        .toLongLong();
    // the label of the session's weighing is composed on the label
    // thread's connection: it is told which weighing
    if (sessao && !sessao->ultimasGravadas.empty()) sessao->ultimasGravadas.back().idPesagemDesossa = id;
    return id;
  }

  ImpressoraGravada impressora;
  std::unique_ptr<etiquetas::EtiquetasSessao> et;
};

TEST_F(EtiquetasDaSessao, MissingLayoutsAreConfigurationMessages) {
  auto& s = abre();
  auto& e = etiquetasDe(s);
  imprimeDestino(e);
  // No layouts are seeded, so both labels give configuration messages. erroUSB stays down, no port
  // is opened, and the message is shown at font size 15.
  EXPECT_TRUE(s.v_erro);
  EXPECT_FALSE(s.erroUSB);
  s.v_erro = false;
  imprimeLinha(e);
  EXPECT_TRUE(s.v_erro);
  EXPECT_EQ(mensagens(), (QStringList{"É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!",
                                      "É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"}));
  ASSERT_EQ(scripted.shown().size(), 2u);
  EXPECT_EQ(scripted.shown()[0].request.fontSize, 15);
  EXPECT_TRUE(impressora.portas.isEmpty());
}

// The keyboard-wedge reader waits for the next label after a refused one
// only in the reader modes with "F12 - Manual " checked.
TEST_F(EtiquetasDaSessao, RefusalRaisesTheReaderFlagOnlyForAManualWedgeReader) {
  struct Caso {
    int modo;
    bool manual;
    const char* leitor;
    bool erroUSB;
  };
  // Only modes 2 and 3, with the manual box checked and reader "L" or "l", raise erroUSB. Mode 0,
  // an unchecked box or reader "S" do not. The line has no layout, so v_erro is raised in every
  // case.
  const Caso casos[] = {{2, true, "L", true}, {3, true, "l", true}, {0, true, "L", false},
                        {2, false, "L", false}, {2, true, "S", false}};
  auto& s = abre();
  auto& e = etiquetasDe(s);
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.modo << c.manual << c.leitor);
    s.modoHabilitado[c.modo] = true;
    s.escolheModo(c.modo);
    ASSERT_EQ(s.modo(), c.modo);
    s.parametroPeriferico.TipoLeitor = c.leitor;
    s.c("CheckBox2").marcado = c.manual;
    s.v_erro = s.erroUSB = false;
    imprimeLinha(e);
    EXPECT_TRUE(s.v_erro);
    EXPECT_EQ(s.erroUSB, c.erroUSB);
  }
}

TEST_F(EtiquetasDaSessao, InactiveLayoutsNameTheirIdOrDescription) {
  mercadoInterno();
  linhaComLayout(1);
  // The destination's layout, 2, is named by its id. The line's layout, 1, is named by its
  // description.
  su->exec("UPDATE kavro_ven.layout_exp SET ativo = 'N' WHERE id_layout_exp IN (1, 2)");
  auto& s = abre();
  auto& e = etiquetasDe(s);
  imprimeDestino(e);
  imprimeLinha(e);
  EXPECT_EQ(mensagens(), (QStringList{"O Layout (2) encontra-se inativo! Por favor, verifique!",
                                      "O Layout (Etiqueta caixa carne bovina) encontra-se inativo! Por favor, verifique!"}));
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(impressora.portas.isEmpty());
}

TEST_F(EtiquetasDaSessao, DemoLayoutsPrintTheBoxLabelInZpl) {
  mercadoInterno();
  linhaComLayout(1);
  auto& s = abre();
  auto& e = etiquetasDe(s);
  // 12.345 kg prints as "12,345    KG". The box number is the weighing id padded to ten digits.
  const qint64 id = pesaNaEstacao(12.345);
  const QString caixa = QString::number(id).rightJustified(10, '0');
  const QStringList esperadas = {
      "^XA^CI27^PW800^LL600",
      "^FO40,30^A0N,44,44^FDCONTRAFILE TESTE^FS",
      "^FO40,90^A0N,28,28^FDCODIGO: 89101^FS",
  };

  imprimeDestino(e);
  ASSERT_FALSE(s.v_erro) << mensagens().join('\n').toStdString();
  QStringList destino = impressora.linhas;
  EXPECT_EQ(destino.mid(0, 3), esperadas);
  EXPECT_TRUE(destino.contains("^FO40,210^A0N,28,28^FDPRODUCAO: 01/12/2026^FS"));
  EXPECT_TRUE(destino.contains("^FO40,260^A0N,50,50^FDPESO LIQ.: 12,345    KG^FS")) << destino.join('\n').toStdString();
  EXPECT_TRUE(destino.contains("^FO40,380^BY3^BCN,120,Y,N,N^FD" + caixa + "^FS")) << destino.join('\n').toStdString();
  EXPECT_EQ(destino.last(), "^XZ");
  // After the print no select list is left behind.
  EXPECT_TRUE(e.TempSQL.isEmpty());

  impressora.linhas.clear();
  imprimeLinha(e);
  const QStringList linha = impressora.linhas;
  EXPECT_EQ(linha.mid(0, 3), esperadas);
  EXPECT_TRUE(linha.contains("^FO40,380^BY3^BCN,120,Y,N,N^FD" + caixa + "^FS")) << linha.join('\n').toStdString();
  // The line label shares the destination label's first lines but has no "DIA:" line.
  EXPECT_FALSE(linha.join('\n').contains("DIA:"));
  EXPECT_EQ(impressora.portas, (QStringList{"PRN", "PRN"}));
  EXPECT_EQ(impressora.fechados, 2);
  EXPECT_TRUE(mensagens().isEmpty());
}

// The destination label as the printer draws it: its barcode scans back to
// the box number.
TEST_F(EtiquetasDaSessao, DemoLabelsBarcodeScansToTheBoxNumber) {
  // Skipped where no ZPL renderer or barcode reader is available.
  if (auto m = semRenderizador(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
  if (auto m = semLeitorDeCodigos(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
  mercadoInterno();
  auto& s = abre();
  auto& e = etiquetasDe(s);
  const qint64 id = pesaNaEstacao(22.5);
  imprimeDestino(e);
  ASSERT_FALSE(impressora.linhas.isEmpty());
  QTemporaryDir dir;
  const QString png = dir.filePath("mercado_interno.png");
  const QString erro = renderizaZpl((impressora.linhas.join("\r\n") + "\r\n").toLatin1(), png);
  ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(decodificaCodigos(png), QStringList{QString::number(id).rightJustified(10, '0')});
}

TEST_F(EtiquetasDaSessao, AFailedLabelIsToldNamingTheBoxAndLeavesNoSelectList) {
  mercadoInterno();
  auto& s = abre();
  auto& e = etiquetasDe(s);
  // the weighing of the label does not exist: composed on the label
  // thread's connection, currval of its query was never drawn there
  e.ImprimeEtiquetaDestinoAbate();
  // TempSQL is already empty when the call returns, before the queue has run.
  EXPECT_TRUE(e.TempSQL.isEmpty());
  etiquetas::FilaImpressao::esperaOciosa();
  // composed first: a label that cannot be composed opens no port
  EXPECT_TRUE(impressora.portas.isEmpty());
  EXPECT_EQ(impressora.fechados, 0);
  EXPECT_TRUE(impressora.linhas.isEmpty());
  ASSERT_EQ(mensagens().size(), 1);
  EXPECT_TRUE(mensagens()[0].startsWith("Etiqueta da caixa 0000000001 (destino) não impressa: "))
      << mensagens()[0].toStdString();
  EXPECT_TRUE(mensagens()[0].endsWith("\nA pesagem está gravada.\nImprimir novamente?"));
}

// A confirmation that recorded nothing has no box to label: no label, no
// message, whatever the layouts say.
TEST_F(EtiquetasDaSessao, NothingRecordedPrintsNothing) {
  auto& s = abre();
  // without layouts (which would be configuration messages), then with the
  // destination's layout in place
  for (bool configurado : {false, true}) {
    SCOPED_TRACE(configurado);
    if (configurado) mercadoInterno();
    auto& e = etiquetasDe(s);
    // With no recorded weighing, neither label is queued, whether or not layouts exist.
    s.ultimasGravadas.clear();
    imprimeDestino(e);
    imprimeLinha(e);
    EXPECT_TRUE(impressora.portas.isEmpty());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('\n').toStdString();
    EXPECT_FALSE(s.v_erro);
  }
}

// The call queues the label and returns; what the port refused comes back
// on the session's thread naming the box, also once the labels' owner is
// gone.
TEST_F(EtiquetasDaSessao, APortFailureIsToldLaterNamingTheBox) {
  mercadoInterno();
  linhaComLayout(1);
  auto& s = abre();
  auto& e = etiquetasDe(s);
  pesaNaEstacao(10.0);
  const QString recusa = "Problemas ao abrir conexão com a porta PRN da impressora !";
  // Every opening now throws this text. Both labels still record their port before failing.
  impressora.recusa = recusa;
  e.ImprimeEtiquetaDestinoAbate();
  e.ImprimeEtiquetaLinhaProducao();
  // The calls only queue the labels. Messages arrive after the worker has run.
  EXPECT_TRUE(mensagens().isEmpty()) << "nothing is told on the session's thread before the label thread has";
  etiquetas::FilaImpressao::esperaOciosa();
  EXPECT_EQ(impressora.portas, (QStringList{"PRN", "PRN"}));
  EXPECT_EQ(mensagens(), (QStringList{"Etiqueta da caixa 0000000001 (destino) não impressa: " + recusa +
                                          "\nA pesagem está gravada.\nImprimir novamente?",
                                      "Etiqueta da caixa 0000000001 (linha) não impressa: " + recusa +
                                          "\nA pesagem está gravada.\nImprimir novamente?"}));
  ASSERT_EQ(scripted.shown().size(), 2u);
  EXPECT_EQ(scripted.shown()[0].request.fontSize, 15);
  EXPECT_FALSE(s.v_erro) << "the weighing was not refused";

  // the session's own hook gets the port, the label and the printer's words
  std::vector<etiquetas::ResultadoImpressao> falhas;
  e.aoFalhar = [&](const etiquetas::ResultadoImpressao& r) { falhas.push_back(r); };
  // With no box number, the label is named by the weighing number instead. The hook receives the
  // failure, including the job id of the last label.
  s.ultimasGravadas[0].numeroCaixa.clear();
  s.ultimasGravadas[0].numero = 7;
  imprimeLinha(e);
  ASSERT_EQ(falhas.size(), 1u);
  EXPECT_EQ(falhas[0].porta, "PRN");
  EXPECT_EQ(falhas[0].etiqueta, "pesagem 7 (linha)");
  EXPECT_EQ(falhas[0].erro, recusa);
  EXPECT_EQ(falhas[0].id, e.ultimoTrabalho);

  // closed before the printer gave up: the standard message still tells it
  scripted.clear();
  e.ImprimeEtiquetaDestinoAbate();
  // The labels object is destroyed before its job fails. The hook is not called, and the standard
  // message still names the weighing.
  et.reset();
  etiquetas::FilaImpressao::esperaOciosa();
  EXPECT_EQ(falhas.size(), 1u);
  EXPECT_EQ(mensagens(), QStringList{"Etiqueta da pesagem 7 (destino) não impressa: " + recusa +
                                     "\nA pesagem está gravada.\nImprimir novamente?"});
}

}  // namespace
}  // namespace kavro::test
