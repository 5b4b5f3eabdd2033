#pragma once
// The station's sounds. In a noisy plant the operator hears an error before
// reading it, so a message may come with the error sound: "Erro.wav" in the
// station's work folder, or the system beep when that file, or any audio
// device, is missing. A sound never blocks and never fails a screen.
#include <QString>
#include <functional>

#include "forms/Dialogs.h"

namespace kavro::ui {

// The error sound (both names are used by the screens).
void SomErro();
void TocaSomErro();
// The error sound or the success sound ("ok.wav").
void TocaSom(Sound sound);
// The system beep.
void Bipe();

// The file of a sound in `pasta`, its name matched without case (the
// plant's files were named in any case); empty when there is no such
// regular file.
QString localizaArquivoSom(const QString& pasta, const QString& nome);

// The folder the sound files are looked up in: the one set below, else the
// work folder of the installation's settings (the default one when the
// settings cannot be read).
QString pastaSons();

// ---- for tests and diagnostics
// A folder of one's own instead of the settings' (a null string: back to
// the settings).
void definePastaSons(const QString& pasta);
// Called instead of the system beep (QApplication::beep makes no sound
// without a display); nullptr: the system beep again.
void defineGanchoBipe(std::function<void()> gancho);
// Plays files even when the system reports no audio device (Qt then plays
// into nothing), so the asynchronous path can be exercised anywhere.
void defineTocaSemDispositivo(bool toca);
// Sounds started and not yet finished.
int sonsTocando();
// Stops and releases every sound still playing.
void paraSons();

}  // namespace kavro::ui
