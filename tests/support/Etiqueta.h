#pragma once
// Labels as a person at the line sees them: the ZPL the station sends is
// rendered to a PNG offline (tools/zpl-render, a pinned npm package that
// scripts/test installs) and its barcodes are read back with zbarimg, the
// way a reader at the next station would scan them.
//
//   if (auto m = kavro::test::semRenderizador(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
//   QString erro = kavro::test::renderizaZpl(zpl, png);   // empty on success
//   QStringList codigos = kavro::test::decodificaCodigos(png);
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kavro::test {

namespace etiqueta_detalhe {

// Rendering loads a WebAssembly build of several megabytes; generous, so a
// loaded machine is not taken for a hung tool.
inline constexpr int kLimiteMs = 60000;

inline QString executavelNode() {
  QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (node.isEmpty()) node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
  return node;
}

// The tool lives in the source tree: found from this header's own path,
// which the build gives as the absolute path of the include directory.
inline QString scriptRenderizador() {
  const QString env = qEnvironmentVariable("KAVRO_ZPL_RENDER");
  if (!env.isEmpty()) return env;
  const QDir suporte = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
  return QDir::cleanPath(suporte.filePath(QStringLiteral("../../tools/zpl-render/render.mjs")));
}

// What a finished process left behind, for a failure message.
inline QString relato(QProcess& p) {
  QString texto = QString::fromUtf8(p.readAllStandardError()).trimmed();
  if (texto.isEmpty()) texto = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return texto;
}

}  // namespace etiqueta_detalhe

// Why labels cannot be rendered here (empty when they can): node or the
// tool's npm package is not installed.
inline QString semRenderizador() {
  if (etiqueta_detalhe::executavelNode().isEmpty())
    return QStringLiteral("node is not installed (scripts/test installs nodejs)");
  const QFileInfo script(etiqueta_detalhe::scriptRenderizador());
  if (!script.isFile()) return QStringLiteral("the ZPL renderer is missing: ") + script.filePath();
  if (!QFileInfo::exists(script.dir().filePath(QStringLiteral("node_modules/zpl-renderer-js/package.json"))))
    return QStringLiteral("zpl-renderer-js is not installed in ") + script.path() +
           QStringLiteral(" (scripts/test runs npm ci there)");
  return {};
}

// Why barcodes cannot be read here (empty when they can).
inline QString semLeitorDeCodigos() {
  if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
    return QStringLiteral("zbarimg is not installed (scripts/test installs zbar-tools)");
  return {};
}

// Renders one ZPL label to `png` (4 x 3 inch stock at 8 dots/mm unless
// `opcoes` says otherwise, e.g. {"--width", "4", "--height", "6"}).
// Returns what went wrong, or an empty string when the PNG was written.
inline QString renderizaZpl(const QByteArray& zpl, const QString& png, const QStringList& opcoes = {}) {
  if (QString motivo = semRenderizador(); !motivo.isEmpty()) return motivo;
  QDir().mkpath(QFileInfo(png).absolutePath());
  QFile::remove(png);  // a PNG left by an earlier run must not pass for this one
  QProcess p;
  p.start(etiqueta_detalhe::executavelNode(),
          QStringList{etiqueta_detalhe::scriptRenderizador(), QStringLiteral("-"), png} + opcoes);
  if (!p.waitForStarted()) return QStringLiteral("node did not start: ") + p.errorString();
  p.write(zpl);
  p.closeWriteChannel();
  if (!p.waitForFinished(etiqueta_detalhe::kLimiteMs)) {
    p.kill();
    p.waitForFinished();
    return QStringLiteral("the ZPL renderer did not finish");
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    const QString texto = etiqueta_detalhe::relato(p);
    return texto.isEmpty() ? QStringLiteral("the ZPL renderer failed with exit code %1").arg(p.exitCode()) : texto;
  }
  if (!QFileInfo(png).isFile()) return QStringLiteral("the ZPL renderer wrote no image at ") + png;
  return {};
}

// Every barcode zbarimg reads in the image, as its raw data, in the order
// it reports them; empty when there is none. What went wrong (zbarimg
// missing, unreadable image) goes to `erro` when given.
inline QStringList decodificaCodigos(const QString& png, QString* erro = nullptr) {
  const auto falha = [&](const QString& m) {
    if (erro) *erro = m;
    return QStringList{};
  };
  if (erro) erro->clear();
  if (QString motivo = semLeitorDeCodigos(); !motivo.isEmpty()) return falha(motivo);
  QProcess p;
  // --raw: the data as encoded, no "CODE-128:" prefix; zbarimg exits 4
  // when the image holds no barcode, which is an answer, not a failure.
  p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("--nodbus"), png});
  if (!p.waitForStarted()) return falha(QStringLiteral("zbarimg did not start: ") + p.errorString());
  if (!p.waitForFinished(etiqueta_detalhe::kLimiteMs)) {
    p.kill();
    p.waitForFinished();
    return falha(QStringLiteral("zbarimg did not finish"));
  }
  if (p.exitStatus() != QProcess::NormalExit) return falha(QStringLiteral("zbarimg crashed"));
  const QByteArray saida = p.readAllStandardOutput();
  if (p.exitCode() == 4) return {};
  if (p.exitCode() != 0) {
    const QString texto = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return falha(QStringLiteral("zbarimg failed (exit code %1): %2").arg(p.exitCode()).arg(texto));
  }
  QStringList codigos;
  for (const QByteArray& linha : saida.split('\n')) {
    const QByteArray codigo = linha.endsWith('\r') ? linha.chopped(1) : linha;
    if (!codigo.isEmpty()) codigos << QString::fromUtf8(codigo);
  }
  return codigos;
}

}  // namespace kavro::test
