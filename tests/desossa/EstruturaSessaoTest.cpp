// The shape of the source tree: the lower layers (database, devices,
// labels) never include a screen, and no file of the screens' rules grows
// past what a newcomer can read (the widgets under ui/ are not counted).
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#ifndef KAVRO_DIRETORIO_FONTES
#error "KAVRO_DIRETORIO_FONTES must name the module's src folder"
#endif

namespace kavro::test {
namespace {

// Built from the build's define, which is expected to carry no trailing slash, since relativo
// strips exactly its length plus one separator.
const QString kFontes = QStringLiteral(KAVRO_DIRETORIO_FONTES);
constexpr int kLimiteLinhas = 1000;

// A line that includes a header of the screens' folder.
bool incluiTela(const QString& linha) {
  // Needs optional blanks, '#', include, an opening < or ", then any number of "../" before
  // "desossa/"; so "#include \"../desossa/X.h\"" matches, while a comment naming desossa/ fails at
  // the leading '#', and "foo/desossa/" fails because desossa/ must follow the quote or a "../".
  static const QRegularExpression re(QStringLiteral(R"(^\s*#\s*include\s*[<"](\.\./)*desossa/)"));
  return re.match(linha).hasMatch();
}

QStringList fontesEm(const QString& pasta) {
  QStringList r;
  // Walks subfolders too, keeping only .h and .cpp files.
  QDirIterator it(kFontes + u'/' + pasta, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) r << it.next();
  // Sorted so the failure listings come out in a stable order.
  r.sort();
  return r;
}

QStringList linhasDe(const QString& arquivo) {
  QFile f(arquivo);
  // A file that cannot be opened counts as one line and matches no include.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {QStringLiteral("<unreadable>")};
  QStringList r;
  QTextStream in(&f);
  while (!in.atEnd()) r << in.readLine();
  return r;
}

// For example, with kFontes "/x/src", "/x/src/desossa/A.cpp" becomes "desossa/A.cpp".
QString relativo(const QString& arquivo) { return arquivo.mid(kFontes.size() + 1); }

TEST(EstruturaSessao, TheIncludeCheckSeesEveryFormOfAScreenInclude) {
  struct Caso {
    const char* linha;
    bool tela;
  };
  const Caso casos[] = {
      {"#include \"desossa/PesagemDesossaDetalhe.h\"", true},
      {"#include <desossa/ui/U_PesagemDesossaDetalhe.h>", true},
      {"  #  include \"desossa/sessao/Auxiliares.h\"", true},
      {"#include \"../desossa/PesagemDesossaLista.h\"", true},
      {"#include \"devices/InterfacePortasSessao.h\"", false},
      {"#include \"labels/SessaoEtiquetas.h\"", false},
      {"// the session (desossa/PesagemDesossaDetalhe.h) implements it", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(incluiTela(QString::fromUtf8(c.linha)), c.tela) << c.linha;
}

TEST(EstruturaSessao, LowerLayersNeverIncludeAScreen) {
  QStringList violacoes;
  int arquivos = 0;
  for (const char* camada : {"database", "devices", "labels"}) {
    const QStringList fontes = fontesEm(QString::fromLatin1(camada));
    EXPECT_FALSE(fontes.isEmpty()) << "no sources under " << camada;
    arquivos += fontes.size();
    for (const QString& arquivo : fontes) {
      const QStringList linhas = linhasDe(arquivo);
      // Line numbers are reported 1-based (i + 1).
      for (int i = 0; i < linhas.size(); ++i)
        if (incluiTela(linhas[i]))
          violacoes << relativo(arquivo) + u':' + QString::number(i + 1) + QStringLiteral(": ") + linhas[i].trimmed();
    }
  }
  // Guards against a walk that found almost nothing and so would pass vacuously.
  EXPECT_GT(arquivos, 10);
  EXPECT_TRUE(violacoes.isEmpty()) << violacoes.join(u'\n').toStdString();
}

TEST(EstruturaSessao, NoFileOfTheScreensRulesGrowsPastTheCap) {
  QStringList longos;
  const QStringList fontes = fontesEm(QStringLiteral("desossa"));
  ASSERT_FALSE(fontes.isEmpty());
  bool viuSessao = false;
  for (const QString& arquivo : fontes) {
    const QString nome = relativo(arquivo);
    // Widgets under ui/ are left out of the cap.
    if (nome.contains(QStringLiteral("/ui/"))) continue;
    // Proves the walk reached the session's main file, so a wrong source folder cannot pass
    // silently.
    viuSessao |= nome == QLatin1String("desossa/PesagemDesossaDetalhe.cpp");
    const qsizetype n = linhasDe(arquivo).size();
    // A file of exactly 1000 lines passes; 1001 is listed.
    if (n > kLimiteLinhas) longos << nome + QStringLiteral(": ") + QString::number(n) + QStringLiteral(" lines");
  }
  EXPECT_TRUE(viuSessao);
  EXPECT_TRUE(longos.isEmpty()) << "above " << kLimiteLinhas << " lines:\n" << longos.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kavro::test
