#pragma once
// Scale messages: the station's scale parameters as one record, and the
// configurable message parser TBalanca that the generic reading routine
// (routine "G") and the return weighing drive. Weights are kilograms.
//
// Every text here is the message as the port delivered it, one character
// per byte (the port layer decodes with Latin-1), so positions count bytes
// exactly as the scale sends them. Numbers always use "." as the decimal
// separator, the convention the weighing screens force.
#include <QString>

namespace kavro::db {
class Result;
}

namespace kavro::devices {

// Text helpers with the semantics the scale layouts were written against.

// The `quantidade` characters from the 1-based `inicio`; a start below 1
// counts from 1, a start past the end or a negative count gives "".
QString copia(const QString& texto, int inicio, int quantidade);
// The character at the 1-based position as a one-character text, "" when
// the position is outside the text.
QString caracterEm(const QString& texto, int posicao);
// A decimal number with "." as separator, optional sign and exponent,
// spaces allowed around it (nowhere else). False for anything else and for
// values out of range, so no scale text can produce an infinite weight.
bool converteReal(const QString& texto, double* valor);
// The characters 0 to 9 of the text, in order.
QString somenteNumeros(const QString& texto);

// The shape of the frames a scale has been sending: a text the layout
// builds from a frame's length and the places of the marks in its weight
// field. A byte lost or added on the line changes the shape; the scale
// itself changes it only for good (another item's layout, a reading that
// needs one more digit). So a frame of another shape is taken as damaged
// until the scale has sent kQuadrosParaMudar frames in a row of that new
// shape: the last of them is taken and the new shape becomes the scale's.
// The first frame seen gives the shape.
class FormaQuadros {
 public:
  static constexpr int kQuadrosParaMudar = 3;
  // True when a frame of this shape may be taken.
  bool aceita(const QString& forma);
  // A frame refused for another reason: the run of a new shape, if any,
  // starts again (three in a row means three in a row).
  void interrompe();
  void esquece();
  const QString& forma() const { return forma_; }

 private:
  QString forma_;
  QString nova_;
  int vezesNova_ = 0;
};

// A weight or sequence field as the layouts fill it: digits, blanks around
// them, at most one "," and two "." (a thousands mark and a decimal point,
// or a decimal point the layout does not expect). False, and the value
// untouched, for anything else. The marks are dropped, not read: the
// layout's decimal places give the scale of the number.
bool numeroDoCampo(QString campo, double* valor);
// The field with every digit and blank as "9" and the marks where they are:
// "012.50" and " 99.10" have the same mask.
QString mascaraDoCampo(const QString& campo);

// Scale parameters of a station row (kavro_pcp.parametro_balanca) and of
// one of its scale items (parametro_balanca_item, joined with the model in
// kavro_pcp.balanca). The query that joins them decides which of the item
// and station columns wins; this record just reads the row by column name.
// A column the row lacks, or a null, keeps the initial value, so the same
// loader serves the list's station row and the session's item row.
struct ParametrosBalanca {
  bool parametrizado = false;  // a row was loaded
  // model name: nome_modelo_balanca, else the station's balanca; upper case
  QString balanca;
  // the station's balanca column as stored: the fixed routine compares it
  // with the model names exactly as the list row holds it
  QString balancaEstacao;
  QString tipoRotinaBalanca = QStringLiteral("G");  // rotina, upper case
  int tempoEspera = 0;                              // sleep, milliseconds
  QString caracterEstab;                            // first character of caracter_estab
  QString caracterEstabColuna;                      // caracter_estab as stored
  QString caracterOsc;                              // first character of caracter_zerada
  int tamanhoBuffer = 0;
  int tamanhoString = 0;   // length of the weight field
  int numeroDecimais = 0;  // implied decimals of the weight field
  int caracterInicio = 0;  // inicio_string: character code, 0 = none
  int caracterFim = 0;     // fim_string
  int posicoesInicioPeso = 0;
  int posicoesInicioEstab = 0;
  int quantidadeVerificacaoPeso = 0;
  double variacaoVerificacaoPeso = 0;  // read as an integer
  int utilizaEstabilizacaoBalanca = 1;
  int comandoLeituraPrix = 0;    // comando_leitura_balanca: character code of the read request
  int protocoloBalancaPrix = 0;  // protocolo_captura_peso: 1 = request-reply scale
  int formaEnvioPeso = 0;
  int posicaoInicioIndicadorPesagem = 0;  // posicao_inicio_seq_pesagem
  int tamanhoIndicadorPesagem = 0;        // tamanho_seq_pesagem
  QString balancaComunicacao;             // comunicacao: "S" serial, "I" TCP

  bool requisicaoResposta() const { return protocoloBalancaPrix == 1; }

  static ParametrosBalanca daLinha(const db::Result& resultado, int linha = 0);
};

// The configurable parser. Its previous-weight fields persist from message
// to message; nothing resets them except a new weighing sequence number.
// Fields carry the names the scale set-up screens and the parameter rows
// use, without the old F prefix.
class TBalanca {
 public:
  TBalanca() = default;

  // What the weighing screen copies from the selected scale item. Buffer
  // length, sequence numbers and the bracketed protocol stay off: the
  // screen always reads the fixed layout. The shape of the frames is
  // learnt again from the new item's scale.
  void configura(const ParametrosBalanca& item);

  // Parses one message; afterwards Peso, PesoEstavel and StringProcessada
  // hold the result. A message that is not a whole frame of the layout
  // (quadroInteiro) is no reading: StringProcessada is false, the previous
  // result stays and nothing that counts readings (repetitions, the
  // bracketed confirmations, sequence numbers) sees it.
  void processarString(const QString& stringBalanca);
  // A whole frame of the layout in use: the weight field (and the sequence
  // field of numbered weighings) inside the frame, holding a number made of
  // digits and blanks with the marks the scale always prints; brackets at
  // both ends for the bracketed protocol; and the shape of the frames the
  // scale has been sending (FormaQuadros). Only processarString should call
  // it: a frame of a new shape counts towards adopting that shape.
  bool quadroInteiro(const QString& mensagem);
  // Accumulates serial chunks and cuts one fixed-length message behind the
  // start character; "" while none is complete.
  QString geraStringLeitura(const QString& pedaco);

  double obterPeso(const QString& mensagem);
  double obterSequenciaPesagem(const QString& mensagem);
  double obterPesoProtocolo2(const QString& mensagem);
  QString obterCaracterEstabilizacao(const QString& mensagem) const;
  double fatorCasasDecimais() const;

  int PosicaoCaracterEstabilizacao = 0;  // 1-based, in the message as received
  QString CaracterPesoEstavel;
  int PosicaoInicioPeso = 0;  // 1-based
  int TamanhoPeso = 0;
  int CasasDecimaisPeso = 0;
  int UtilizaEstabilizacaoBalanca = 0;  // 1 = stability character, 0 = repetition
  int QuantidadeVerificacoesPeso = 0;
  double PesoAnterior = 0;
  double PesoAnteriorChecagem = 0;
  double Peso = 0;
  bool PesoEstavel = false;
  bool StringProcessada = false;
  bool PesoEstavelAnterior = false;
  bool UtilizaProtocoloPrt1 = false;  // request-reply: every accepted reading is stable
  int ProtocoloCapturaPeso = 0;       // 2 = bracketed "[...]" messages, 0 = fixed layout
  QString StringSerial;
  int CaracterInicioString = 0;  // character code
  int TamanhoBuffer = 0;         // 0 = any length
  int FormaEnvioPeso = 0;        // 1 = the scale numbers its weighings
  int PosicaoInicioIndicadorPesagem = 0;
  int TamanhoIndicadorPesagem = 0;
  int QuantidadeVezesPesoVerificado = 0;
  int QuantidadeChecagemPeso = 0;
  double vSeqPesagemAnterior = 0;

  // The shape of the frames this scale has been sending, and for the
  // bracketed protocol the way it writes the "U" of a settling weight.
  FormaQuadros Forma;
  FormaQuadros FormaInstavel;

 private:
  void mantemResultadoAnterior();
};

}  // namespace kavro::devices
