#include "forms/Mensagens.h"

#include "forms/Dialogs.h"

namespace kavro {

void MostraMensagemPadrao(const QString& text, int fontSize, bool playSound) {
  MessageRequest request;
  request.style = MessageStyle::Padrao;
  // texts are often built with a trailing line break; it would only push
  // the message off the dialog's centre
  request.text = text.trimmed();
  request.fontSize = fontSize;
  request.errorSound = playSound;
  request.buttons = BtnOk;
  request.defaultButton = BtnOk;
  dialogs().message(request);
}

void MostraMensagem(const QString& text, int fontSize) {
  MessageRequest request;
  request.style = MessageStyle::Painel;
  request.text = text;
  request.fontSize = fontSize;
  request.buttons = BtnOk;
  request.defaultButton = BtnOk;
  dialogs().message(request);
}

}  // namespace kavro
