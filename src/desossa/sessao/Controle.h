#pragma once
// A control of the weighing screen as the session keeps it: the window
// renders it, the session's units read and change it by name.
#include <QString>
#include <QVariant>

namespace kavro {

// Background of edit boxes and the font colour of captions and displays.
enum class Cor { Padrao, Janela, FaceBotao, Verde, Vermelho, Amarelo };

struct Controle {
  bool visivel = true;
  bool habilitado = true;
  bool somenteLeitura = false;
  bool marcado = false;  // check boxes, the indicator b_Liga
  QString texto;         // caption of buttons and labels, text of edits
  Cor cor = Cor::Padrao;
  double valor = 0;      // numeric boxes and the piece count
  double minimo = 0, maximo = 0;
  QVariant chave;        // lookups: key of the selected row (null: none)
};

}  // namespace kavro
