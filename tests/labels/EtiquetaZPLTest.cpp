// Template labels on a real database, sent to a printer layer that records
// what reaches each port.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "labels/Impressora.h"
#include "labels/U_EtiquetaZPL.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::etiquetas;
using kavro::test::TestDatabase;

namespace {

// One record per enviaDados call, keeping the port and the text exactly as passed.
struct Enviado {
  QString porta, dados;
};

// Records every send instead of printing. Opening a text channel always throws the open-port
// error, so these tests pass only while the label path goes through enviaDados.
class ImpressoraGravadora : public Impressora {
 public:
  // Kept in call order; tests clear it between cases so each check sees only its own sends.
  std::vector<Enviado> enviados;
  std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) override {
    throw Error(MsgAbrirPorta(porta));
  }
  void enviaDados(const QString& dados, const QString& porta) override { enviados.push_back({porta, dados}); }
};

class EtiquetaModelo : public ::testing::Test {
 protected:
  // The superuser builds a trigger that adds one usos_layout row each time an update leaves a
  // layout's data_utilizacao non-null, so usos() counts the label code's use stamps. The label
  // code itself runs on the operator's connection attached to db, which is why INSERT is granted
  // to PUBLIC.
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    // Installed before any print so every send lands in gravadora; TearDown removes it again.
    setImpressora(&gravadora);
    // every stamp of a layout's use, counted
    for (const char* sql : {
             "CREATE TABLE public.usos_layout (id bigint)",
             "CREATE FUNCTION public.conta_uso() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "IF NEW.data_utilizacao IS NOT NULL THEN INSERT INTO public.usos_layout VALUES (NEW.id_layout_exp); "
             "END IF; RETURN NEW; END $$",
             "CREATE TRIGGER conta_uso AFTER UPDATE ON kavro_ven.layout_exp FOR EACH ROW "
             "EXECUTE FUNCTION public.conta_uso()",
             "GRANT INSERT ON public.usos_layout TO PUBLIC"})
      su->exec(QString::fromLatin1(sql));
  }
  // Clears the printer pointer so no later test reaches this fixture's gravadora, and drops the
  // ClientName that the resolution test sets.
  void TearDown() override {
    setImpressora(nullptr);
    qunsetenv("ClientName");
  }
  // Adds a template layout (novo_layout = 1) with one ZPL code per resolution, in the order 203,
  // 300 and 600 dpi; the last two default to empty.
  void layout(double id, const QString& sql, const QString& z203, const QString& z300 = {}, const QString& z600 = {}) {
    su->exec(QStringLiteral("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, novo_layout, sql, "
                            "layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) "
                            "VALUES (:id, 'MODELO', 1, :sql, :z1, :z2, :z3)"),
             {{"id", id}, {"sql", sql}, {"z1", z203}, {"z2", z300}, {"z3", z600}});
  }
  // Number of use stamps recorded for layout id by the trigger built in SetUp.
  int usos(double id) {
    return su->exec(QStringLiteral("SELECT count(*) FROM public.usos_layout WHERE id = :id"), {{"id", id}})
        .value(0, 0)
        .toInt();
  }
  // Only the texts of the sends, in the order they were sent.
  QStringList textos() const {
    QStringList out;
    for (const auto& e : gravadora.enviados) out << e.dados;
    return out;
  }
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ImpressoraGravadora gravadora;
};

TEST_F(EtiquetaModelo, PlaceholdersAreFilledOnlyWhenWrittenInTheColumnsOwnSpelling) {
  struct Caso {
    const char* modelo;
    const char* esperado;
  } casos[] = {
      {"^FD<<LOTE>>^FS^FD<<LOTE>>^FS", "^FDL-7^FS^FDL-7^FS"},      // twice: both
      {"^FD<<lote>>^FS", "^FD<<lote>>^FS"},                        // lower case only: untouched
      {"^FD<<LOTE>>^FS^FD<<lote>>^FS", "^FDL-7^FS^FDL-7^FS"},      // both spellings once one is exact
      {"^FD<<UNICODE NOME>>^FS", "^FDçã€^FS"},                     // hexadecimal UTF-16
      {"^FD<<PESO>>|<<VAZIO>>|<<DATA>>^FS", "^FD12.5||03/02/2026^FS"},
  };
  // One row whose columns feed the placeholders: a NULL column fills as empty text, the date
  // prints as day/month/year and the numeric 12.5 prints as is.
  const QString sql = QStringLiteral(
      "SELECT 'L-7' AS lote, 'e700e300ac20' AS nome, 12.5 AS peso, NULL AS vazio, DATE '2026-02-03' AS data");
  // Each case gets a fresh layout, 901 to 905, so earlier templates never interfere.
  double id = 900;
  for (const auto& c : casos) {
    layout(++id, sql, QString::fromUtf8(c.modelo));
    gravadora.enviados.clear();
    // Resolution "1" picks the 203 dpi code; no parameters and no fixed query, so the layout's own
    // SQL runs.
    EXPECT_TRUE(ImprimirEtiquetaZPL({}, QStringLiteral("tcp://zebra:9100"), {}, QStringLiteral("1"), id, db));
    ASSERT_EQ(gravadora.enviados.size(), 1u) << c.modelo;
    EXPECT_EQ(gravadora.enviados[0].dados, QString::fromUtf8(c.esperado)) << c.modelo;
    EXPECT_EQ(gravadora.enviados[0].porta, "tcp://zebra:9100");
  }
}

// The query yields o = 2 then o = 1, both above MINIMO = 0, so two labels, B then A, and two
// stamps. The parameter is named "minimo" yet still binds :MINIMO.
TEST_F(EtiquetaModelo, EveryRowIsOneLabelAndOneStampInRowOrder) {
  layout(910, QStringLiteral("SELECT x AS caixa FROM (VALUES (2, 'B'), (1, 'A')) v(o, x) WHERE o > :MINIMO ORDER BY o DESC"),
         QStringLiteral("^XA^FD<<CAIXA>>^FS^XZ"));
  TParametrosEtiquetaList lista;
  lista.Add({QStringLiteral("minimo"), 0, tdInteger});
  ImprimirEtiquetaZPL(lista, QStringLiteral("GENERIC"), {}, QStringLiteral("1"), 910, db);
  EXPECT_EQ(textos(), QStringList({"^XA^FDB^FS^XZ", "^XA^FDA^FS^XZ"}));
  EXPECT_EQ(usos(910), 2);
}

// The third argument is a query that replaces the layout's SQL: the label shows FIXA, not DO
// LAYOUT.
TEST_F(EtiquetaModelo, TheFixedQueryReplacesTheLayoutsOwn) {
  layout(911, QStringLiteral("SELECT 'DO LAYOUT' AS t"), QStringLiteral("<<T>>"));
  ImprimirEtiquetaZPL({}, QStringLiteral("PRN"), QStringLiteral("SELECT 'FIXA' AS t"), QStringLiteral("1"), 911, db);
  EXPECT_EQ(textos(), QStringList({"FIXA"}));
}

// Resolution "4" matches none of the three codes: nothing is sent, yet each of the two rows is
// still stamped and the call still returns true.
TEST_F(EtiquetaModelo, AnUnknownResolutionPrintsNothingAndStillStampsEachRow) {
  layout(912, QStringLiteral("SELECT 1 AS n UNION ALL SELECT 2"), QStringLiteral("^XA^XZ"));
  EXPECT_TRUE(ImprimirEtiquetaZPL({}, QStringLiteral("GENERIC"), {}, QStringLiteral("4"), 912, db));
  EXPECT_TRUE(gravadora.enviados.empty());
  EXPECT_EQ(usos(912), 2);
}

// An empty resolution argument makes the code read the station's setting, found by ClientName.
// "demo" finds the DEMO row set to '3' and prints the 600 dpi code; a station with no row prints
// the 203 dpi code.
TEST_F(EtiquetaModelo, TheStationsResolutionChoosesTheCodeAndAStationWithoutSettingGets203) {
  layout(913, QStringLiteral("SELECT 1 AS n"), QStringLiteral("203"), QStringLiteral("300"), QStringLiteral("600"));
  su->exec(QStringLiteral("UPDATE kavro_pcp.parametro_balanca SET resolucao_impressora_zebra = '3' "
                          "WHERE codigo_empresa = 1 AND estacao = 'DEMO'"));
  qputenv("ClientName", "demo");
  ImprimirEtiquetaZPL({}, QStringLiteral("PRN"), {}, {}, 913, db);
  qputenv("ClientName", "ESTACAO-SEM-BALANCA");
  ImprimirEtiquetaZPL({}, QStringLiteral("PRN"), {}, {}, 913, db);
  EXPECT_EQ(textos(), QStringList({"600", "203"}));
}

TEST_F(EtiquetaModelo, ConfigurationFaultsStopBeforeAnythingIsSent) {
  // Blank SQL of three spaces is reported as empty.
  layout(920, QStringLiteral("   "), QStringLiteral("X"));
  // The 300 dpi code is one space and the 600 dpi code is empty; both are refused when their
  // resolution is asked for.
  layout(921, QStringLiteral("SELECT 1 AS n"), QStringLiteral("X"), QStringLiteral(" "));
  // :DIA has no entry in the list, while LOTE does.
  layout(922, QStringLiteral("SELECT :LOTE AS lote, :DIA AS dia"), QStringLiteral("X"));
  // QTD is declared tdInteger but holds "doze", so conversion fails.
  layout(923, QStringLiteral("SELECT :QTD AS q"), QStringLiteral("X"));
  // Without novo_layout this layout is reported as not found, exactly like the missing 919.
  su->exec(QStringLiteral("INSERT INTO kavro_ven.layout_exp (id_layout_exp, sql, layout_etiqueta) "
                          "VALUES (924, 'SELECT 1', 'X')"));  // not a template layout
  TParametrosEtiquetaList lista;
  lista.Add({QStringLiteral("LOTE"), QStringLiteral("0012"), tdString});
  lista.Add({QStringLiteral("QTD"), QStringLiteral("doze"), tdInteger});
  struct Caso {
    double id;
    QString resolucao, mensagem;
  } casos[] = {
      {919, "1", "Layout Etiqueta (919) não localizado. Por favor verifique."},
      {924, "1", "Layout Etiqueta (924) não localizado. Por favor verifique."},
      {920, "1", "O campo Comando SQL do Layout Etiqueta (920) está vazio. Por favor verifique."},
      {921, "2", "O campo Código ZPL 300 dpi do Layout Etiqueta (921) está vazio. Por favor verifique."},
      {921, "3", "O campo Código ZPL 600 dpi do Layout Etiqueta (921) está vazio. Por favor verifique."},
      {922, "1", "Parâmetro (DIA) informado no SQL do Layout de Etiqueta (922) não previsto na Rotina de Impressão"},
      {923, "1", "Atenção Problemas no parâmetro QTD com valor doze e tipo de dados 3"},
  };
  for (const auto& c : casos) {
    try {
      ImprimirEtiquetaZPL(lista, QStringLiteral("PRN"), {}, c.resolucao, c.id, db);
      ADD_FAILURE() << "no error for layout " << c.id;
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), c.mensagem);
    }
  }
  // Every fault is raised before any send, and layout 922, whose SQL could run, is never stamped.
  EXPECT_TRUE(gravadora.enviados.empty());
  EXPECT_EQ(usos(922), 0);
}

TEST_F(EtiquetaModelo, ATypedParameterReachesTheQueryWithItsType) {
  layout(930, QStringLiteral("SELECT to_char(CAST(:DATA_ABATE AS timestamp), 'YYYY-MM-DD') AS d, CAST(:PESO AS numeric) * 2 AS p, CAST(:ID AS bigint) + 1 AS i"),
         QStringLiteral("<<D>> <<P>> <<I>>"));
  TParametrosEtiquetaList lista;
  lista.Add({QStringLiteral("Data_Abate"), QStringLiteral("05/01/2026"), tdDateTime});
  lista.Add({QStringLiteral("PESO"), 1.25, tdFloat});
  lista.Add({QStringLiteral("ID"), 41.0, tdInteger});
  ImprimirEtiquetaZPL(lista, QStringLiteral("PRN"), {}, QStringLiteral("1"), 930, db);
  EXPECT_EQ(textos(), QStringList({"2026-01-05 2.5 42"}));
}

// The lookup ignores case, even for non-ASCII letters, returns the first match when a name repeats
// ("Lote" with 1, not "LOTE" with 2) and returns nullptr for an unknown name.
TEST(ParametrosEtiqueta, GetParamFindsTheFirstRecordOfTheNameWithoutCase) {
  TParametrosEtiquetaList lista;
  lista.Add({QStringLiteral("Lote"), 1, tdInteger});
  lista.Add({QStringLiteral("LOTE"), 2, tdInteger});
  lista.Add({QStringLiteral("produção"), 3, tdInteger});
  ASSERT_NE(lista.GetParam(QStringLiteral("lote")), nullptr);
  EXPECT_EQ(lista.GetParam(QStringLiteral("lote"))->valor.toInt(), 1);
  ASSERT_NE(lista.GetParam(QStringLiteral("PRODUÇÃO")), nullptr);
  EXPECT_EQ(lista.GetParam(QStringLiteral("DIA")), nullptr);
}

// Letters that Latin-1 has keep their Latin-1 byte, signs such as the euro, dashes and curly
// quotes get their own codes, and a character with no code becomes '?'.
TEST(CodigoWindows1252, TheTableCoversTheLettersLatin1HasNot) {
  EXPECT_EQ(TextoWindows1252(QString::fromUtf8("Ação €5 – “x” Œ")),
            QByteArray("A\xe7\xe3o \x80" "5 \x96 \x93x\x94 \x8c"));
  EXPECT_EQ(TextoWindows1252(QString::fromUtf8("日")), QByteArray("?"));
}

// ---------------------------------------------------------------- label files

class ArquivoEtiqueta : public ::testing::Test {
 protected:
  // Writes the bytes unchanged to etiqueta.txt in the temporary directory, replacing any earlier
  // content, and returns its path.
  QString arquivo(const QByteArray& conteudo) {
    const QString p = dir.filePath(QStringLiteral("etiqueta.txt"));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return p;
  }
  QTemporaryDir dir;
  QStringList mensagens;
  // Collects each message the code under test shows, so tests can check them in order.
  std::function<void(const QString&)> mostra = [this](const QString& m) { mensagens << m; };
};

// Text channels record the opened port; ports starting with '/' fail to open, and writes fail
// while falhaEscrita is set. enviaDados stores "port|text".
class ImpressoraArquivo : public Impressora {
 public:
  QStringList abertas;
  QString destino;
  QStringList linhas;
  bool falhaEscrita = false;
  std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) override {
    abertas << porta;
    if (porta.startsWith(u'/')) throw Error(MsgAbrirPorta(porta));
    struct Canal : CanalImpressao {
      ImpressoraArquivo* i;
      void escreveLinha(const QString& l) override {
        if (i->falhaEscrita) throw Error(MsgEnviarDados());
        i->linhas << l;
      }
      void fecha() override {}
    };
    auto c = std::make_unique<Canal>();
    c->i = this;
    return c;
  }
  void enviaDados(const QString& dados, const QString& porta) override { linhas << porta + u'|' + dados; }
};

// EnviaArquivoPorta returns false when the file went out and true on any problem. The file's CRLF
// and LF breaks are removed, giving one line, and the byte 0xE7 arrives as ç.
TEST_F(ArquivoEtiqueta, TheFileGoesAsOneLineAndEveryProblemIsShownAndFlagged) {
  ImpressoraArquivo imp;
  setImpressora(&imp);
  const QString f = arquivo("^XA\r\n^FDA\xe7o^FS\n^XZ\r\n");
  // PRN is opened as TSPRN through a text channel; generic goes through enviaDados and never opens
  // a channel.
  EXPECT_FALSE(EnviaArquivoPorta(f, QStringLiteral("PRN"), mostra));  // PRN: the station's printer
  EXPECT_FALSE(EnviaArquivoPorta(f, QStringLiteral("generic"), mostra));
  EXPECT_EQ(imp.abertas, QStringList({"TSPRN"}));
  EXPECT_EQ(imp.linhas, QStringList({QString::fromUtf8("^XA^FDAço^FS^XZ"), QString::fromUtf8("generic|^XA^FDAço^FS^XZ")}));
  EXPECT_TRUE(mensagens.isEmpty());

  // A missing file returns true but shows no message.
  EXPECT_TRUE(EnviaArquivoPorta(dir.filePath("nao-existe.txt"), QStringLiteral("PRN"), mostra));
  EXPECT_TRUE(mensagens.isEmpty());
  EXPECT_TRUE(EnviaArquivoPorta(f, QStringLiteral("/sem/acesso"), mostra));
  imp.falhaEscrita = true;
  EXPECT_TRUE(EnviaArquivoPorta(f, QStringLiteral("LPT1"), mostra));
  EXPECT_EQ(mensagens, QStringList({"Problemas ao abrir a porta /sem/acesso da impressora !",
                                    "Problemas ao enviar dados para a impressora !"}));
  setImpressora(nullptr);
}

// With no printer layer installed, text made only of blanks and line breaks returns quietly, while
// any other text fails to open the port.
TEST(ImpressoraPadrao, WithoutThePrintingLayerEveryPortIsRefusedButBlankTextOpensNothing) {
  EXPECT_NO_THROW(EnviaDadosImpressora(QStringLiteral("  \r\n "), QStringLiteral("TSPRN")));
  try {
    EnviaDadosImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("TSPRN"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Problemas ao abrir conexão com a porta TSPRN da impressora !");
  }
}

}  // namespace
