#include "forms/ui/Sons.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSet>
#include <QSoundEffect>
#include <QUrl>

#include "database/InstallationSettings.h"
#include "database/U_Datamodule_Library.h"

namespace kavro::ui {

namespace {

std::function<void()> g_gancho;
QString g_pasta;  // null: the installation's work folder
bool g_semDispositivo = false;
// Each effect lives until it has played (or failed): a local one would be
// destroyed, and silenced, as soon as the caller returns.
QSet<QSoundEffect*> g_tocando;

QString nomeArquivo(Sound sound) {
  return sound == Sound::Success ? QStringLiteral("ok.wav") : QStringLiteral("Erro.wav");
}

// Forgets a finished effect; false when it was already forgotten.
bool encerra(QSoundEffect* effect) {
  if (!g_tocando.remove(effect)) return false;
  effect->disconnect();
  effect->deleteLater();
  return true;
}

void toca(const QString& arquivo) {
  if (!g_semDispositivo && QMediaDevices::audioOutputs().isEmpty()) {
    Bipe();
    return;
  }
  auto* effect = new QSoundEffect(qApp);
  g_tocando.insert(effect);
  // Loading and playing happen in the background; the screen goes on.
  QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
    if (effect->status() == QSoundEffect::Error && encerra(effect)) Bipe();
  });
  QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
    if (!effect->isPlaying()) encerra(effect);
  });
  effect->setSource(QUrl::fromLocalFile(arquivo));
  if (g_tocando.contains(effect)) effect->play();
}

}  // namespace

QString localizaArquivoSom(const QString& pasta, const QString& nome) {
  if (pasta.isEmpty() || nome.isEmpty()) return QString();
  const QDir dir(pasta);
  // a FIFO or a device under the sound's name is not a sound: opening it
  // could wait forever
  const QFileInfo exact(dir.filePath(nome));
  if (exact.isFile()) return exact.absoluteFilePath();
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo& entry : entries)
    if (entry.fileName().compare(nome, Qt::CaseInsensitive) == 0 && entry.isFile()) return entry.absoluteFilePath();
  return QString();
}

QString pastaSons() {
  if (!g_pasta.isNull()) return g_pasta;
  // the settings the module read once at load; never the file again
  if (DataModule_Library) return DataModule_Library->Database1.settings().workDir;
  return InstallationSettings{}.workDir;
}

void Bipe() {
  try {
    if (g_gancho) g_gancho();
    else if (qApp) QApplication::beep();
  } catch (...) {
  }
}

void TocaSom(Sound sound) {
  if (!qApp) return;
  try {
    const QString arquivo = localizaArquivoSom(pastaSons(), nomeArquivo(sound));
    if (arquivo.isEmpty()) Bipe();
    else toca(arquivo);
  } catch (...) {
    // a sound is never worth failing the screen that asked for it
  }
}

void SomErro() { TocaSom(Sound::Error); }
void TocaSomErro() { TocaSom(Sound::Error); }

void definePastaSons(const QString& pasta) { g_pasta = pasta; }
void defineGanchoBipe(std::function<void()> gancho) { g_gancho = std::move(gancho); }
void defineTocaSemDispositivo(bool toca) { g_semDispositivo = toca; }
int sonsTocando() { return static_cast<int>(g_tocando.size()); }

void paraSons() {
  const QSet<QSoundEffect*> tocando = g_tocando;
  g_tocando.clear();
  for (QSoundEffect* effect : tocando) {
    effect->disconnect();
    effect->stop();
    delete effect;
  }
}

}  // namespace kavro::ui
