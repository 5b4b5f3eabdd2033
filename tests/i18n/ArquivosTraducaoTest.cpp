// The translation files under translations/: every entry finished for its
// language with its source's placeholders, key names and mnemonic, and the
// files in step with the sources (lupdate over them adds and drops nothing).
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "i18n/ArquivosTs.h"

using kavro::test::ArquivoTs;
using kavro::test::defeito;
using kavro::test::EntradaTs;
using kavro::test::leTs;

namespace {

// The repository root comes from the compile-time macro KAVRO_DIRETORIO_RAIZ. The four files cover
// Spanish and English for screens and for messages.
const QString kRaiz = QStringLiteral(KAVRO_DIRETORIO_RAIZ);
const QStringList kArquivos{"kavro_telas_es.ts", "kavro_telas_en.ts", "kavro_mensagens_es.ts", "kavro_mensagens_en.ts"};

QString caminho(const QString& arquivo) { return kRaiz + QStringLiteral("/translations/") + arquivo; }

// Parses a TS document held in a string rather than a file.
ArquivoTs leTexto(const QString& ts) {
  QXmlStreamReader xml(ts);
  return leTs(xml);
}

// Builds a one-context, one-message TS document. Source and translation are HTML-escaped, so "&&"
// is written as "&amp;&amp;" and reads back as the same text. The type attribute is written only
// when tipo is non-empty.
QString umaEntrada(const QString& fonte, const QString& traducao, const QString& tipo = {}) {
  const QString atributo = tipo.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(tipo);
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"en\">"
             "<context><name>Ctx</name><message><source>%1</source><translation%3>%2</translation></message>"
             "</context></TS>")
      .arg(fonte.toHtmlEscaped(), traducao.toHtmlEscaped(), atributo);
}

}  // namespace

// The checker itself on one entry at a time: what a translator gets wrong.
TEST(ArquivosTraducao, TheCheckerTellsEachKindOfFault) {
  struct Caso {
    QString fonte, traducao, tipo;
    bool aceita;
  };
  // Reordered placeholders pass because marcasFixas sorts the marks: "Box %2 of %1" yields [%1
  // %2], as the source does, while "Box %1 of %1" yields [%1 %1] and fails.
  const Caso casos[] = {
      {"Pesagem da O.P. %1", "Weighing of P.O. %1", "", true},
      {"Pesagem da O.P. %1", "Weighing of P.O. %1", "unfinished", false},
      {"Pesagem da O.P. %1", "Weighing of P.O. %1", "vanished", false},
      {"Pesagem da O.P. %1", "", "", false},
      {"Pesagem da O.P. %1", "Weighing of P.O.", "", false},            // placeholder lost
      {"Caixa %1 de %2", "Box %2 of %1", "", true},                   // reordered is fine
      {"Caixa %1 de %2", "Box %1 of %1", "", false},                  // one placeholder twice
      {"&Confirmar", "&Confirm", "", true},
      {"&Confirmar", "Confirm", "", false},                           // mnemonic lost
      {"Peso && Tara", "Weight && Tare", "", true},                   // a plain ampersand
      {"Estornar (F5)", "Reverse (F6)", "", false},                   // key renamed
      {"Liberar (Alt+F10)", "Release (Alt+F10)", "", true},
      {"Liberar (Alt+F10)", "Release (Alt+F11)", "", false},
  };
  for (const Caso& c : casos) {
    // Checks that the source survives escaping and reading before judging the entry with defeito.
    const ArquivoTs a = leTexto(umaEntrada(c.fonte, c.traducao, c.tipo));
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_EQ(a.entradas.size(), 1);
    EXPECT_EQ(a.entradas[0].fonte, c.fonte);
    EXPECT_EQ(defeito(a.entradas[0]).isEmpty(), c.aceita)
        << c.fonte.toStdString() << " -> " << c.traducao.toStdString() << " [" << c.tipo.toStdString() << "]";
  }
}

TEST(ArquivosTraducao, EveryEntryIsFinishedInItsLanguage) {
  for (const QString& nome : kArquivos) {
    SCOPED_TRACE(nome.toStdString());
    ASSERT_TRUE(QFile::exists(caminho(nome)));
    const ArquivoTs a = leTs(caminho(nome));
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    // For "kavro_telas_es.ts", the part after the last '_' is "es.ts" and the part before its '.'
    // is "es". The file's language attribute must start with that.
    const QString sufixo = nome.section(u'_', -1).section(u'.', 0, 0);
    EXPECT_TRUE(a.idioma.startsWith(sufixo)) << a.idioma.toStdString();
    EXPECT_FALSE(a.entradas.isEmpty());
    int defeitos = 0;
    for (const EntradaTs& e : a.entradas) {
      const QString d = defeito(e);
      if (d.isEmpty()) continue;
      // Only the first 40 faulty entries are reported one by one; the total is still checked
      // below.
      if (++defeitos <= 40)
        ADD_FAILURE() << "[" << e.contexto.toStdString() << "] \"" << e.fonte.toStdString() << "\": " << d.toStdString();
    }
    EXPECT_EQ(defeitos, 0);
  }
}

// The translated program must not drift from its files: lupdate run over
// the sources into a copy of translations/ finds no text the files lack
// and none they keep for a source that is gone.
TEST(ArquivosTraducao, TheFilesAreInStepWithTheSources) {
  // lupdate writes into a temporary copy, so the repository's files are never altered by the test.
  QTemporaryDir copia;
  ASSERT_TRUE(copia.isValid());
  for (const QString& nome : kArquivos)
    if (QFile::exists(caminho(nome))) ASSERT_TRUE(QFile::copy(caminho(nome), copia.filePath(nome)));
  QProcess lupdate;
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  // Runs the project script over the copy with the lupdate given by KAVRO_LUPDATE. It waits up to
  // 90 seconds and needs exit code 0, printing the merged output otherwise.
  lupdate.start(kRaiz + QStringLiteral("/scripts/traducoes"),
                {QStringLiteral("--into"), copia.path(), QStringLiteral("--lupdate"), QStringLiteral(KAVRO_LUPDATE)});
  ASSERT_TRUE(lupdate.waitForFinished(90000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
  for (const QString& nome : kArquivos) {
    SCOPED_TRACE(nome.toStdString());
    QSet<QString> antes, depois;
    // Entries are compared by chave(), which joins context, source and comment. Keys only in the
    // updated copy are texts the file lacks, and keys only in the original are texts whose source
    // is gone.
    for (const EntradaTs& e : leTs(caminho(nome)).entradas) antes.insert(e.chave());
    const ArquivoTs atualizado = leTs(copia.filePath(nome));
    ASSERT_TRUE(atualizado.erro.isEmpty()) << atualizado.erro.toStdString();
    for (const EntradaTs& e : atualizado.entradas) depois.insert(e.chave());
    const auto mostra = [](const QSet<QString>& chaves) {
      QStringList l;
      // The \x1f separator inside each key is shown as " | ", and each list is capped at 30 sorted
      // keys followed by an ellipsis.
      for (const QString& k : chaves) l << QString(k).replace(u'\x1f', QStringLiteral(" | "));
      l.sort();
      if (l.size() > 30) l = l.mid(0, 30) << QStringLiteral("…");
      return l.join(u'\n').toStdString();
    };
    EXPECT_TRUE((depois - antes).isEmpty()) << "texts in the sources the file lacks (scripts/traducoes, then fill them):\n"
                                           << mostra(depois - antes);
    EXPECT_TRUE((antes - depois).isEmpty()) << "texts the file keeps whose source is gone (scripts/traducoes):\n"
                                           << mostra(antes - depois);
  }
}
