#pragma once
// What the session does with a refused label: the message, the dialog that
// carries it, and what becomes of the reader entry and of a running
// hook-rail loop. The rules decide; the session shows and resets.
#include <QString>

namespace kavro::leitura {

// The entry modes of the weighing session, by the index of its radio group.
enum class ModoEntrada { Balanca = 0, Manual = 1, Leitor = 2, LeitorBalanca = 3 };

inline bool modoLeitor(ModoEntrada m) { return m == ModoEntrada::Leitor || m == ModoEntrada::LeitorBalanca; }

enum class FormaMensagem {
  MultiLinha,  // the weighing screens' message panel, text on its own lines (MostraMensagem)
  Painel,      // the standard large-type message with only "Ok" (MostraMensagemPadrao)
  Informacao,  // a plain information box
};

// What follows the message.
enum class Desfecho {
  // error sound; erroUSB when a keyboard-wedge reader types into the
  // label edit in a reader mode; the loop mark when `marcaGancheira`; in
  // typing mode the label edit enabled, cleared and focused and the code
  // cleared; v_erro.
  Falha,
  // the label edit and the code cleared, the edit enabled, the weighing
  // inputs cleared (LimpaDados), the product cleared when read-only, v_erro.
  ReinicioLeitor,
  // the label edit enabled, cleared and focused when it can be, the code
  // cleared.
  ReinicioEtiqueta,
  // error sound, erroUSB, v_erro: the reader entry stays as it is.
  SomErroUsb,
  // v_erro only (the message dialog sounds by itself where it does).
  SoErro,
};

struct Recusa {
  QString texto;
  FormaMensagem forma = FormaMensagem::MultiLinha;
  int fonte = 20;
  Desfecho desfecho = Desfecho::Falha;
  // the refusal fails a running hook-rail loop (erroEtqGancheira): the
  // whole rail is rolled back
  bool marcaGancheira = false;
  // the focus goes to the product (Edit3) instead of the label edit
  bool focoProduto = false;

  bool operator==(const Recusa&) const = default;
};

}  // namespace kavro::leitura
