#pragma once
// The station's large-type messages. The operator stands away from the
// screen, wears gloves and works in noise: messages come in big type, stay
// on top and may sound the error sound. Screens call these; what shows them
// is the dialog seam (the windows on screen, a script in tests).
#include <QString>

namespace kavro {

// Type size of a message when the caller leaves it to the dialog (points).
constexpr int kFonteMensagem = 20;

// The standard message dialog with only "Ok": the text trimmed, in
// `fontSize` points (0: kFonteMensagem), with the error sound when asked.
void MostraMensagemPadrao(const QString& text, int fontSize = 0, bool playSound = true);

// The borderless panel of the weighing screens, the text on its own line
// layout; it always sounds the error sound.
void MostraMensagem(const QString& text, int fontSize = 0);

}  // namespace kavro
