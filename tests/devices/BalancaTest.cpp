// Scale messages: the configurable parser and the two reading routines,
// driven by the layouts the plant's scales really send.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "database/Errors.h"
#include "devices/LeituraBalanca.h"
#include "devices/U_RotinaBalanca.h"
#include "support/TestDatabase.h"

using namespace kavro::devices;

// Readable failures for the texts the screen is told.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest picks up these PrintTo overloads when it prints a failed expectation, so QString and
// QStringList values show as readable text and a list's entries appear joined by " | " instead of
// as raw bytes.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(" | ").toStdString() << '}'; }

namespace {

// The ASCII start-of-text and end-of-text control characters, which the TOLEDO and LIDER frames
// below begin and end with.
const QString STX = QString(QChar(2));
const QString ETX = QString(QChar(3));

// ---------------------------------------------------------------------------
// Text helpers

TEST(BalancaTexto, ConverteRealAceitaSoNumeroDecimalComPonto) {
  // Each case pairs a text with whether converteReal must accept it and, if so, the number it must
  // yield; the refused cases cover a decimal comma, inner blanks, a leading tab, empty or
  // sign-only text, an exponent with no digits, inf/nan, overflow and hex.
  struct Caso {
    const char* texto;
    bool ok;
    double valor;
  };
  const Caso casos[] = {
      {"12.5", true, 12.5},   {"  12.5 ", true, 12.5}, {"-3", true, -3},     {"+4.", true, 4},
      {".25", true, 0.25},    {"1E3", true, 1000},     {"12,5", false, 0},  {"1 2", false, 0},
      {"", false, 0},         {"   ", false, 0},       {"-", false, 0},     {"1E", false, 0},
      {"inf", false, 0},      {"nan", false, 0},       {"1E999", false, 0}, {"0x10", false, 0},
      {"\t12", false, 0},
  };
  // Every case starts from a fresh sentinel of -99, so a refused text that wrote anything into the
  // output would show up as a changed value.
  for (const Caso& c : casos) {
    double v = -99;
    EXPECT_EQ(converteReal(QString::fromLatin1(c.texto), &v), c.ok) << c.texto;
    if (c.ok) EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    else EXPECT_EQ(v, -99) << "a refused text must not touch the value: " << c.texto;
  }
}

// copia takes a 1-based start and a count: copia("ABCDEF", 2, 3) starts at 'B' and yields "BCD";
// start 0 acts like start 1, a count past the end stops at the end, and a start past the end or a
// negative count give an empty string.
TEST(BalancaTexto, CopiaContaDeUmEToleraLimites) {
  EXPECT_EQ(copia("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(copia("ABCDEF", 0, 2), "AB");
  EXPECT_EQ(copia("ABCDEF", 5, 10), "EF");
  EXPECT_EQ(copia("ABCDEF", 7, 1), "");
  EXPECT_EQ(copia("ABCDEF", 2, -1), "");
  // caracterEm is 1-based as well: index 3 of "ABC" is "C", while 0 and 4 fall outside the text
  // and yield an empty string rather than failing.
  EXPECT_EQ(caracterEm("ABC", 3), "C");
  EXPECT_EQ(caracterEm("ABC", 4), "");
  EXPECT_EQ(caracterEm("ABC", 0), "");
}

// ---------------------------------------------------------------------------
// obterPeso: the weight field of the fixed layout

TEST(TBalancaPeso, CampoDePesoDoLayoutFixo) {
  // Each case is a raw message and the weight obterPeso must return for it, where kPrevio stands
  // for the previous weight left in place because the field could not be read.
  struct Caso {
    QString mensagem;
    double esperado;  // kPrevio: the previous weight stays
  };
  // Any value the valid messages cannot produce works here, so a case that returns it shows that
  // the field was refused rather than misread.
  const double kPrevio = 7.5;
  const std::vector<Caso> casos = {
      {"X012345K", 12.345},
      {"X01,234K", 1.234},
      {"X-1234K", kPrevio},      // a sign in the field
      {"\r\nX012345K", 12.345},  // line breaks do not count in positions
      {"X 12.34K", 1.234},       // blanks and the decimal point are dropped
      {"X1.2.34K", 0.01234},     // a second point is read as the decimal point
      {"X12a345K", kPrevio},
      {"X1,2,34K", kPrevio},     // two commas
      {"X1.2.3.K", kPrevio},     // three points
      {"X1 2345K", kPrevio},     // a blank inside the number
      {"X", kPrevio},            // no field at all
      {"X      K", kPrevio},     // a blank field
  };
  for (const Caso& c : casos) {
    // A new TBalanca per case keeps one message's outcome from leaking into the next; the field
    // starts at 1-based position 2 and is 6 characters wide, so "X012345K" gives "012345", which
    // with 3 decimals becomes 12.345.
    TBalanca b;
    b.PosicaoInicioPeso = 2;
    b.TamanhoPeso = 6;
    b.CasasDecimaisPeso = 3;
    b.PesoAnterior = kPrevio;
    EXPECT_DOUBLE_EQ(b.obterPeso(c.mensagem), c.esperado) << c.mensagem.toStdString();
  }
}

// ---------------------------------------------------------------------------
// processarString: message sequences and their results

struct Leitura {
  QString mensagem;
  double peso;
  bool estavel;
  bool processada;
};

// A scenario is a setup applied to a fresh TBalanca followed by the messages it receives in order,
// so each expectation depends on every message before it.
struct Cenario {
  const char* nome;
  std::function<void(TBalanca&)> configura;
  std::vector<Leitura> leituras;
};

// The weight sits at 1-based positions 2 through 7 with three decimals and the stability flag at
// position 8, which must be "S"; in "X012345S" that reads as 12.345 and stable.
void layoutX(TBalanca& b) {
  b.PosicaoInicioPeso = 2;
  b.TamanhoPeso = 6;
  b.CasasDecimaisPeso = 3;
  b.PosicaoCaracterEstabilizacao = 8;
  b.CaracterPesoEstavel = "S";
}

// Within a scenario one TBalanca handles every message, so counters such as repeated-reading
// checks, the sequence number and the expected frame shape carry over from message to message.
TEST(TBalancaProcessarString, SequenciasDeMensagens) {
  const std::vector<Cenario> cenarios = {
      {"caracter de estabilidade",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 1; },
       {{"X012345S", 12.345, true, true},
        {"X012350M", 12.350, false, true},
        {"X012350S", 12.350, true, true},
        // a letter in the weight field is a damaged frame: no reading, the
        // previous result stays whatever its stability character says
        {"X0A2345S", 12.350, true, false},
        {"X0A2345M", 12.350, true, false},
        // the stability character lost: one byte shorter than the scale sends
        {"X012400", 12.350, true, false},
        {"X012400M", 12.400, false, true}}},
      {"repeticao: estavel na quarta leitura igual",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 3; },
       {{"X012345S", 12.345, false, true},
        {"X012345S", 12.345, false, true},
        {"X012345S", 12.345, false, true},
        {"X012345S", 12.345, true, true},
        {"X012345M", 12.345, true, true},  // the character means nothing here
        {"X012346S", 12.346, false, true}}},
      {"sem caracter e sem repeticao nunca estabiliza",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 0; },
       {{"X012345S", 12.345, false, true}, {"X012345S", 12.345, false, true}, {"X012345S", 12.345, false, true}}},
      {"requisicao-resposta: toda leitura aceita e estavel",
       [](TBalanca& b) {
         // Turning on UtilizaProtocoloPrt1 with no stability flag and no repeat count still marks
         // each accepted reading stable, even though every message carries "M" at the stability
         // position.
         layoutX(b);
         b.UtilizaEstabilizacaoBalanca = 0;
         b.QuantidadeVerificacoesPeso = 0;
         b.UtilizaProtocoloPrt1 = true;
       },
       {{"X012345M", 12.345, true, true}, {"X000500M", 0.5, true, true}}},
      {"tamanho de mensagem fixo",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 1; b.TamanhoBuffer = 8; },
       {{"X012345S", 12.345, true, true},
        {"X01234", 12.345, true, false},         // short: previous result
        {"X020000MS999", 20.0, false, true},     // long: cut to 8, so "M" decides
        {"X030000S", 30.0, true, true}}},
      {"sequencia de pesagem: numero novo da zero estavel",
       [](TBalanca& b) {
         // Only the weight's width and decimals are set here; with FormaEnvioPeso 1 and the
         // weighing number at position 1, the first frame of a new number reads as a stable zero
         // and only the next frame carries the weight.
         b.UtilizaEstabilizacaoBalanca = 1;
         b.TamanhoPeso = 6;
         b.CasasDecimaisPeso = 3;
         b.FormaEnvioPeso = 1;
         b.PosicaoInicioIndicadorPesagem = 1;
       },
       {{"0001 012345", 0.0, true, true},
        {"0001 012345", 12.345, true, true},
        // two bytes longer than the frames the scale has been sending
        {"0001 012500\r\n", 12.345, true, false},
        {"0001 012500", 12.5, true, true},
        {"0002 013000", 0.0, true, true},
        {"0002 013000", 13.0, true, true},
        // an unreadable number is a damaged frame: neither a new weighing
        // nor a weight
        {"00X2 014000", 13.0, true, false},
        {"0002 014000", 14.0, true, true}}},
      {"protocolo entre colchetes: terceira leitura igual",
       [](TBalanca& b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
       {{"[12.500]", 0.0, false, false},
        {"[12.500]", 0.0, false, false},
        {"[12.500]", 12.5, true, true},
        {"[12.500]\r\n", 12.5, true, true},
        {"[12.5.00]", 12.5, false, false},  // malformed: previous weight, never stable
        {"[[12.500]", 12.5, false, false},
        {"[12.500]]", 12.5, false, false},
        {"[1U2.500]", 12.5, false, false},
        {"[UU12.500]", 12.5, false, false},
        {"[13.000]", 12.5, false, false},  // a new value needs its confirmations again
        {"[13.000]", 12.5, false, false},
        {"[13.000]", 13.0, true, true}}},
      {"protocolo entre colchetes: U marca peso instavel",
       [](TBalanca& b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
       {{"[U 12.500]", 0.0, false, false},
        {"[U 12.500]", 0.0, false, false},
        {"[U 12.500]", 12.5, false, true},
        {"[-0.500]", 12.5, false, false}}},
  };
  // Each scenario starts from a fresh TBalanca, and after every message the test checks weight,
  // stability and acceptance, labelled with the scenario name, the message's 1-based index and its
  // text.
  for (const Cenario& c : cenarios) {
    TBalanca b;
    c.configura(b);
    int i = 0;
    for (const Leitura& l : c.leituras) {
      b.processarString(l.mensagem);
      const std::string onde = std::string(c.nome) + " #" + std::to_string(++i) + " " + l.mensagem.toStdString();
      // An absolute tolerance of 1e-9 absorbs the rounding of values such as 12.350 that come from
      // scaling by powers of ten.
      EXPECT_NEAR(b.Peso, l.peso, 1e-9) << onde;
      EXPECT_EQ(b.PesoEstavel, l.estavel) << onde;
      EXPECT_EQ(b.StringProcessada, l.processada) << onde;
    }
  }
}

// configura copies the station parameters into the TBalanca; with two decimals "X012345M" reads as
// 123.45, and protocoloBalancaPrix 1 makes it stable despite the "M".
TEST(TBalancaProcessarString, ConfiguraCopiaOItemDaBalanca) {
  ParametrosBalanca p;
  p.posicoesInicioEstab = 8;
  p.caracterEstab = "S";
  p.posicoesInicioPeso = 2;
  p.tamanhoString = 6;
  p.numeroDecimais = 2;
  p.utilizaEstabilizacaoBalanca = 1;
  p.quantidadeVerificacaoPeso = 4;
  p.protocoloBalancaPrix = 1;
  p.tamanhoBuffer = 9;
  p.formaEnvioPeso = 1;
  TBalanca b;
  b.configura(p);
  b.processarString("X012345M");
  EXPECT_DOUBLE_EQ(b.Peso, 123.45);
  EXPECT_TRUE(b.PesoEstavel) << "request-reply readings are stable";
  // the screen never switches on buffer length or sequence numbers
  EXPECT_EQ(b.TamanhoBuffer, 0);
  // Although the parameters ask for 9 and 1, configura leaves TamanhoBuffer, FormaEnvioPeso and
  // ProtocoloCapturaPeso at 0, while the verification count of 4 is copied as given.
  EXPECT_EQ(b.FormaEnvioPeso, 0);
  EXPECT_EQ(b.ProtocoloCapturaPeso, 0);
  EXPECT_EQ(b.QuantidadeVerificacoesPeso, 4);
}

// ---------------------------------------------------------------------------
// geraStringLeitura

TEST(TBalancaGeraString, CortaMensagemAposCaracterInicial) {
  // With CaracterInicioString 2 and TamanhoBuffer 0 a message is the 25 characters after the start
  // character; the pieces go to geraStringLeitura in order, only the last call's result is kept,
  // and StringSerial is whatever stays buffered.
  const QString vinteCinco = "0123456789ABCDEFGHIJKLMNO";
  struct Caso {
    const char* nome;
    int tamanhoBuffer;
    QStringList pedacos;
    QString ultimoResultado;
    QString restoNoBuffer;
  };
  const std::vector<Caso> casos = {
      {"ruido, inicio e 25 caracteres", 0, {"ab", STX + vinteCinco}, vinteCinco, ""},
      {"em pedacos", 0, {"ab" + STX, "0123456789", "ABCDEFGHIJKLMNO"}, vinteCinco, ""},
      {"ainda curto", 0, {"ab" + STX + "0123"}, "", "ab" + STX + "0123"},
      {"sobra depois da mensagem", 0, {STX + vinteCinco + "Z" + STX}, vinteCinco, "Z" + STX},
      {"incompleta: descarta o que vem antes do inicio", 0, {"abcdefghijklmnopqrstuvw" + STX + "01"}, "",
       STX + "01"},
      {"sem caracter inicial", 0, {QString(30, 'x')}, "", QString(30, 'x')},
      {"tamanho do item", 5, {"x" + STX + "12345678"}, "12345", "678"},
  };
  // The cases cover noise in front of the start character, a message split over several calls, a
  // message still too short, leftover bytes after a complete message, the text before a start
  // character being dropped while the message is still incomplete, no start character at all, and
  // a TamanhoBuffer of 5 that cuts "12345678" to "12345" and leaves "678".
  for (const Caso& c : casos) {
    TBalanca b;
    b.CaracterInicioString = 2;
    b.TamanhoBuffer = c.tamanhoBuffer;
    QString r;
    for (const QString& p : c.pedacos) r = b.geraStringLeitura(p);
    EXPECT_EQ(r, c.ultimoResultado) << c.nome;
    EXPECT_EQ(b.StringSerial, c.restoNoBuffer) << c.nome;
  }
}

// Thirty chunks of 37 characters are 1110 bytes of noise with no start character, yet the buffer
// holds only the last 200, and a message that arrives after them is still found.
TEST(TBalancaGeraString, RuidoSemInicioNaoPassaDe200) {
  TBalanca b;
  b.CaracterInicioString = 2;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(b.geraStringLeitura(QString(37, QChar('0' + i % 10))), "");
  EXPECT_EQ(b.StringSerial.size(), 200);
  // a message after the noise is still found
  EXPECT_EQ(b.geraStringLeitura(STX + "0123456789012345678901234"), "0123456789012345678901234");
}

// ---------------------------------------------------------------------------
// The reading routines and the screen

class TelaGravada : public ReceptorPeso {
 public:
  QStringList log;
  double pesoGrade = 0;
  std::function<void()> aoConfirmar;

  // The colour is used as an index into the names, in the order verde, amarelo, vermelho, and both
  // gross and net go through formataPesoBalanca so the lines match the three-decimal text the
  // screen shows.
  void mostraPeso(const PesoLido& p) override {
    static const char* cores[] = {"verde", "amarelo", "vermelho"};
    log << QString("mostra %1/%2 %3 %4")
               .arg(formataPesoBalanca(p.bruto), formataPesoBalanca(p.liquido), p.estavel ? "estavel" : "instavel",
                    cores[static_cast<int>(p.cor)]);
  }
  void habilitaConfirma(bool h) override { log << (h ? "F5 on" : "F5 off"); }
  void ofertaPeso(double v) override { log << "oferta " + formataPesoBalanca(v); }
  // confirmaAutomatico logs "auto" before it runs the hook, so a hook that throws or reenters
  // still leaves "auto" as a line in the log.
  void confirmaAutomatico() override {
    log << "auto";
    if (aoConfirmar) aoConfirmar();
  }
  void marcaF12Manual(bool m) override { log << (m ? "F12 on" : "F12 off"); }
  void confirmaRespostaBalanca() override { log << "resposta"; }
  void erroLeitura(const QString& m) override { log << "erro " + m; }
  // A test can set pesoGrade to stand for the weight on the grid's current line, which the routine
  // compares against when it has to check for a new weighing.
  double pesoLinhaAtualGrade() override { return pesoGrade; }

  // Returns what has been logged so far and clears it, so each check sees only the calls made
  // after the previous one.
  QStringList toma() {
    QStringList r = log;
    log.clear();
    return r;
  }
};

// The model name goes into both model fields, and the stability character is the first character
// of the column's text, so "SX" would give "S".
ParametrosBalanca estacao(const QString& modelo, int inicio, int fim, const QString& estab) {
  ParametrosBalanca p;
  p.balancaEstacao = modelo;
  p.balanca = modelo;
  p.caracterInicio = inicio;
  p.caracterFim = fim;
  p.caracterEstabColuna = estab;
  p.caracterEstab = estab.left(1);
  return p;
}

// Start and end codes 2 and 13 are the STX above and the carriage return that closes each TOLEDO
// frame, and LIDER ends on code 3, the ETX; a frame with no start character, an end before the
// start, or an unreadable digit logs nothing, and an unknown model only turns F5 off.
TEST(LeituraFixa, UmQuadroDeCadaModelo) {
  struct Caso {
    const char* nome;
    ParametrosBalanca estacao;
    int decimais;
    QString mensagem;
    QStringList esperado;
  };
  // DIGITRON is set up with start code 0 and its stability flag at position 1, so frames such as
  // "E012345\r" that lack a start character are still read.
  ParametrosBalanca digitron = estacao("DIGITRON", 0, 13, "E");
  digitron.posicoesInicioEstab = 1;
  digitron.posicoesInicioPeso = 2;
  digitron.tamanhoString = 6;
  const std::vector<Caso> casos = {
      {"TOLEDO estavel", estacao("TOLEDO", 2, 13, " "), 3, STX + "A C012345000000\r",
       {"mostra 12.345/12.345 estavel verde", "F5 off"}},
      {"TOLEDO em movimento", estacao("TOLEDO", 2, 13, " "), 3, STX + "AMC012345000000\r",
       {"mostra 12.345/12.345 instavel amarelo", "F5 off"}},
      {"TOLEDO sem caracter inicial", estacao("TOLEDO", 2, 13, " "), 3, "A C012345000000\r", {}},
      {"TOLEDO com o fim antes do inicio", estacao("TOLEDO", 2, 13, " "), 3, "\r" + STX + "A C012345", {}},
      // a damaged frame changes nothing, not even the arming
      {"TOLEDO peso ilegivel", estacao("TOLEDO", 2, 13, " "), 3, STX + "AMC01?345000000\r", {}},
      {"LIDER", estacao("LIDER", 2, 3, "E"), 0, STX + " 12,345E" + ETX, {"mostra 12.345/12.345 estavel verde", "F5 off"}},
      {"LIDER: a ultima mensagem completa do texto", estacao("LIDER", 2, 3, "E"), 0,
       STX + " 10,000E" + ETX + STX + " 12,345I" + ETX + STX + " 1",
       {"mostra 12.345/12.345 instavel amarelo", "F5 off"}},
      {"DIGITRON sem caracter inicial", digitron, 3, "E012345\r", {"mostra 12.345/12.345 estavel verde", "F5 off"}},
      {"DIGITRON instavel", digitron, 2, "M001250\r", {"mostra 12.500/12.500 instavel amarelo", "F5 off"}},
      {"modelo desconhecido", estacao("FILIZOLA", 2, 13, "S"), 3, STX + "S012345\r", {"F5 off"}},
  };
  for (const Caso& c : casos) {
    TelaGravada tela;
    LeituraBalanca leitura(tela);
    leitura.defineEstacaoPadrao(c.estacao, c.decimais);
    // A weighing must be open for any frame to be read, and 0.5 kg is the minimum weight; every
    // case also expects the state's Linha to be left empty afterwards.
    leitura.estado().Pesando = true;
    leitura.estado().PesoMinimoBalanca = 0.5;
    leitura.LeituraFixa(c.mensagem);
    EXPECT_EQ(tela.toma(), c.esperado) << c.nome;
    EXPECT_TRUE(leitura.estado().Linha.isEmpty()) << c.nome;
  }
}

// Pesando is left unset while Nova_Pesagem is false, and a moving TOLEDO frame then neither logs
// anything nor arms the screen again.
TEST(LeituraFixa, ComAPesagemFechadaNadaAcontece) {
  TelaGravada tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
  leitura.estado().Nova_Pesagem = false;
  leitura.LeituraFixa(STX + "AMC012345000000\r");
  EXPECT_TRUE(tela.log.isEmpty());
  EXPECT_FALSE(leitura.estado().Nova_Pesagem);
}

// The display tare and the two tares are set so that 25.000 gross shows 23.500 net; the first
// stable frame is only shown, the second matching one is offered, turns F5 on and confirms
// automatically, and the hook then disarms, so the third only shows.
TEST(LeituraFixa, DuasLeiturasEstaveisIguaisOferecemUmaVez) {
  TelaGravada tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
  EstadoPesagem& e = leitura.estado();
  e.Pesando = true;
  e.Nova_Pesagem = true;
  e.valorTaraDisplay = -1.5;
  e.taraCarretilha = 1.0;
  e.taraBalancim = 0.5;
  e.pesagemAutomatica = true;
  tela.aoConfirmar = [&] { e.Nova_Pesagem = false; };  // a confirmation disarms the screen
  const QString vinteCinco = STX + "A C025000000000\r";

  leitura.LeituraFixa(vinteCinco);
  EXPECT_EQ(tela.toma(), QStringList({"mostra 25.000/23.500 estavel verde", "F5 off"}));
  leitura.LeituraFixa(vinteCinco);
  EXPECT_EQ(tela.toma(), QStringList({"mostra 25.000/23.500 estavel verde", "oferta 23.500", "F5 on", "auto"}));
  EXPECT_DOUBLE_EQ(e.Peso_Gravar, 23.5);
  leitura.LeituraFixa(vinteCinco);
  EXPECT_EQ(tela.toma(), QStringList({"mostra 25.000/23.500 estavel verde", "F5 off"}));

  // taken off: an unstable or near-zero reading arms again
  leitura.LeituraFixa(STX + "AMC000100000000\r");
  EXPECT_TRUE(e.Nova_Pesagem);
  tela.toma();
  leitura.LeituraFixa(vinteCinco);
  leitura.LeituraFixa(vinteCinco);
  EXPECT_TRUE(tela.toma().contains("auto"));
}

// After the unstable frame resets the comparison, a single 2 kg stable frame finds nothing equal
// to match; only the second equal frame gets the automatic confirmation.
TEST(LeituraFixa, UmaUnicaLeituraDeDoisQuilosNaoBasta) {
  // the comparison restarts with values no reading can match
  TelaGravada tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
  EstadoPesagem& e = leitura.estado();
  e.Pesando = true;
  e.Nova_Pesagem = true;
  e.pesagemAutomatica = true;
  leitura.LeituraFixa(STX + "AMC000100000000\r");  // unstable: restart
  tela.toma();
  const QString doisQuilos = STX + "A C002000000000\r";
  leitura.LeituraFixa(doisQuilos);
  EXPECT_FALSE(tela.toma().contains("auto"));
  leitura.LeituraFixa(doisQuilos);
  EXPECT_TRUE(tela.toma().contains("auto"));
}

// 25.000, 25.010 and 25.020 are stable but no two in a row are equal, so none of them is offered.
TEST(LeituraFixa, DuasLeiturasDiferentesNaoOferecem) {
  TelaGravada tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
  leitura.estado().Pesando = true;
  leitura.estado().Nova_Pesagem = true;
  for (const char* peso : {"025000", "025010", "025020"}) leitura.LeituraFixa(STX + "A C" + peso + "000000\r");
  EXPECT_FALSE(tela.log.join('|').contains("oferta"));
}

// With no automatic weighing, after two equal stable frames F12 stays on only when the mode is 2
// or 3, F12 was marked manually and the reader type is "L"; any other combination logs "F12 off"
// and clears f12Manual.
TEST(LeituraFixa, SemAutomaticaLeitorTecladoMarcaF12) {
  struct Caso {
    int modo;
    bool f12;
    QString tipoLeitor;
    QString esperado;
  };
  const std::vector<Caso> casos = {
      {3, true, "L", "F12 on"}, {2, true, "L", "F12 on"}, {3, true, "S", "F12 off"},
      {0, true, "L", "F12 off"}, {3, false, "L", "F12 off"},
  };
  for (const Caso& c : casos) {
    TelaGravada tela;
    LeituraBalanca leitura(tela);
    leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
    EstadoPesagem& e = leitura.estado();
    e.Pesando = e.Nova_Pesagem = true;
    e.modo = c.modo;
    e.f12Manual = c.f12;
    e.tipoLeitor = c.tipoLeitor;
    leitura.LeituraFixa(STX + "A C025000000000\r");
    leitura.LeituraFixa(STX + "A C025000000000\r");
    EXPECT_EQ(tela.log.last(), c.esperado) << c.modo << c.f12 << c.tipoLeitor.toStdString();
    EXPECT_EQ(e.f12Manual, c.esperado == "F12 on");
  }
}

// The generic routine with a scale that marks stable readings with "S".
struct Generica {
  TelaGravada tela;
  LeituraBalanca leitura{tela};
  Generica(int sleep = 0, int protocolo = 0) {
    ParametrosBalanca item;
    item.tipoRotinaBalanca = "G";
    item.posicoesInicioEstab = 8;
    item.caracterEstab = "S";
    item.posicoesInicioPeso = 2;
    item.tamanhoString = 6;
    item.numeroDecimais = 3;
    item.utilizaEstabilizacaoBalanca = 1;
    item.tempoEspera = sleep;
    item.protocoloBalancaPrix = protocolo;
    leitura.selecionaBalanca(item);
    leitura.estado().Pesando = true;
  }
};

// Gross 12.000 minus 2.000 of tare shows 10.000 net, and only the stable frame is offered; at
// 11.000 the screen stays disarmed because the load is still on, 2.500 is at or below the 3 kg
// minimum and rearms, and at 2.000 the net of 0.000 falls under the minimum and is shown in red.
TEST(LeituraGenerica, EstavelOfereceLiquidoEInstavelRearma) {
  Generica g;
  EstadoPesagem& e = g.leitura.estado();
  e.Nova_Pesagem = true;
  e.valorTaraDisplay = -2.0;
  e.taraCarretilha = 1.5;
  e.taraRecipiente = 0.5;
  e.pesagemAutomatica = true;
  e.PesoMinimoBalanca = 3;
  g.tela.aoConfirmar = [&] { e.Nova_Pesagem = false; };

  g.leitura.LeituraGenerica("X012000M");
  EXPECT_EQ(g.tela.toma(), QStringList({"mostra 12.000/10.000 instavel amarelo", "F5 off"}));
  g.leitura.LeituraGenerica("X012000S");
  EXPECT_EQ(g.tela.toma(), QStringList({"mostra 12.000/10.000 estavel verde", "oferta 10.000", "F5 on", "auto"}));
  g.leitura.LeituraGenerica("X012000S");
  EXPECT_EQ(g.tela.toma(), QStringList({"mostra 12.000/10.000 estavel verde", "F5 off"}));
  // still loaded and moving: stays disarmed
  g.leitura.LeituraGenerica("X011000M");
  EXPECT_FALSE(e.Nova_Pesagem);
  // emptied: at or below the minimum weight the next stable weight is new
  g.leitura.LeituraGenerica("X002500M");
  EXPECT_EQ(g.tela.toma().last(), "F5 off");
  EXPECT_TRUE(e.Nova_Pesagem);
  // below the minimum the net is red
  EXPECT_EQ(g.tela.log.size(), 0);
  g.leitura.LeituraGenerica("X002000M");
  EXPECT_EQ(g.tela.toma().first(), "mostra 2.000/0.000 instavel vermelho");
}

// Each case starts armed from the generic fixture, so only the condition it changes decides
// whether a stable 12.000 frame is offered.
TEST(LeituraGenerica, CondicoesDaOferta) {
  struct Caso {
    const char* nome;
    std::function<void(EstadoPesagem&, TelaGravada&)> prepara;
    QString mensagem;
    bool ofertado;
  };
  // An offer needs the screen armed and a net that is not negative; with stock version 2 in mode 3
  // it also needs the message bar visible or movement type "L". After a label it needs a weight
  // different from the grid line, and 12.004 against 12.000 counts as the same.
  const std::vector<Caso> casos = {
      {"armado", [](EstadoPesagem&, TelaGravada&) {}, "X012000S", true},
      {"desarmado", [](EstadoPesagem& e, TelaGravada&) { e.Nova_Pesagem = false; }, "X012000S", false},
      {"liquido negativo", [](EstadoPesagem& e, TelaGravada&) { e.valorTaraDisplay = -13; }, "X012000S", false},
      {"versao 2, modo 3, sem barra", [](EstadoPesagem& e, TelaGravada&) { e.versaoControleEstoque = 2; e.modo = 3; },
       "X012000S", false},
      {"versao 2, modo 3, barra visivel",
       [](EstadoPesagem& e, TelaGravada&) { e.versaoControleEstoque = 2; e.modo = 3; e.barraMensagemVisivel = true; },
       "X012000S", true},
      {"versao 2, modo 3, movimentacao L",
       [](EstadoPesagem& e, TelaGravada&) { e.versaoControleEstoque = 2; e.modo = 3; e.vFormaMovimentacao = "L"; },
       "X012000S", true},
      {"versao 2, modo 0", [](EstadoPesagem& e, TelaGravada&) { e.versaoControleEstoque = 2; }, "X012000S", true},
      {"depois de etiqueta: mesmo peso da ultima pesagem",
       [](EstadoPesagem& e, TelaGravada& t) { e.v_validar_nova_pesagem = true; t.pesoGrade = 12.004; }, "X012000S",
       false},
      {"depois de etiqueta: peso diferente",
       [](EstadoPesagem& e, TelaGravada& t) { e.v_validar_nova_pesagem = true; t.pesoGrade = 11.0; }, "X012000S",
       true},
  };
  for (const Caso& c : casos) {
    Generica g;
    g.leitura.estado().Nova_Pesagem = true;
    c.prepara(g.leitura.estado(), g.tela);
    g.leitura.LeituraGenerica(c.mensagem);
    // "oferta -1.000" is also accepted so that an offer in the negative-net case, where 12.000
    // plus the -13 display tare gives -1.000, would be caught too; after every case
    // v_validar_nova_pesagem is expected to be clear again.
    EXPECT_EQ(g.tela.log.contains("oferta 12.000") || g.tela.log.contains("oferta -1.000"), c.ofertado) << c.nome;
    EXPECT_FALSE(g.leitura.estado().v_validar_nova_pesagem) << c.nome;
  }
}

// A kavro::Error thrown while confirming becomes an error line with the routine's prefix and
// disarms the screen; a kavro::Abort also disarms it but logs nothing after "auto".
TEST(LeituraGenerica, ErroNaConfirmacaoViraCaixaDeErroEDesarma) {
  Generica g;
  EstadoPesagem& e = g.leitura.estado();
  e.Nova_Pesagem = true;
  e.pesagemAutomatica = true;
  g.tela.aoConfirmar = [] { throw kavro::Error("sem ordem"); };
  g.leitura.LeituraGenerica("X012000S");
  EXPECT_EQ(g.tela.log.last(), QString::fromUtf8("erro Erro na Rotina de Pesagem Genérica. Erro:sem ordem"));
  EXPECT_FALSE(e.Nova_Pesagem);

  // a refusal that has already spoken stays silent
  Generica h;
  h.leitura.estado().Nova_Pesagem = true;
  h.leitura.estado().pesagemAutomatica = true;
  h.tela.aoConfirmar = [] { throw kavro::Abort(); };
  h.leitura.LeituraGenerica("X012000S");
  EXPECT_EQ(h.tela.log.last(), "auto");
  EXPECT_FALSE(h.leitura.estado().Nova_Pesagem);
}

// With the weighing closed a serial frame is dropped on arrival, while a TCP frame still drives
// the rearm check: 3.000 stays above the 2 kg minimum, 2.000 arms, the recipient tare is ignored,
// and nothing is shown.
TEST(LeituraGenerica, TcpComPesagemFechadaSoRearma) {
  Generica g;
  EstadoPesagem& e = g.leitura.estado();
  e.Pesando = false;
  e.PesoMinimoBalanca = 2;
  e.taraRecipiente = 5;  // the recipient is not on the scale with the weighing closed
  EXPECT_EQ(g.leitura.chegada("X003000S", LeituraBalanca::Origem::Serial), std::nullopt);
  g.leitura.chegada("X003000S", LeituraBalanca::Origem::Tcp);
  EXPECT_FALSE(e.Nova_Pesagem);
  g.leitura.chegada("X002000S", LeituraBalanca::Origem::Tcp);
  EXPECT_TRUE(e.Nova_Pesagem);
  EXPECT_TRUE(g.tela.log.isEmpty());
}

// With a 150 ms wait the first serial frame returns the wait to schedule, and a TCP frame that
// arrives meanwhile is queued without a new timer. Each executaPendente handles the oldest frame
// and returns the next wait, or nullopt when the queue is empty.
TEST(LeituraBalancaEspera, MensagensEsperamOSleepEmOrdem) {
  Generica g(150);
  EstadoPesagem& e = g.leitura.estado();
  e.Nova_Pesagem = true;
  EXPECT_EQ(g.leitura.chegada("X001000M", LeituraBalanca::Origem::Serial), 150);
  EXPECT_EQ(g.leitura.chegada("X002000M", LeituraBalanca::Origem::Tcp), std::nullopt) << "the running wait covers it";
  EXPECT_TRUE(g.tela.log.isEmpty()) << "nothing is parsed before its wait";
  EXPECT_EQ(g.leitura.executaPendente(), 150);
  EXPECT_EQ(g.tela.toma().first(), "mostra 1.000/1.000 instavel amarelo");
  EXPECT_EQ(g.leitura.executaPendente(), std::nullopt);
  EXPECT_EQ(g.tela.toma().first(), "mostra 2.000/2.000 instavel amarelo");
  EXPECT_FALSE(g.leitura.temPendente());

  // a closed weighing drops serial packets at arrival
  e.Pesando = false;
  EXPECT_EQ(g.leitura.chegada("X001000M", LeituraBalanca::Origem::Serial), std::nullopt);
  EXPECT_FALSE(g.leitura.temPendente());
}

// With no wait the frame is handled at arrival; request-reply readings are stable even with "M",
// and only a serial arrival adds the trailing "resposta" after the routine.
TEST(LeituraBalancaEspera, SemSleepTrataNaChegadaERespostaConfirmaDepois) {
  Generica g(0, 1);
  g.leitura.estado().Nova_Pesagem = true;
  EXPECT_EQ(g.leitura.chegada("X012000M", LeituraBalanca::Origem::Serial), std::nullopt);
  // request-reply: the reading is stable, F5 stays on, and the answer
  // confirms after the routine
  EXPECT_EQ(g.tela.toma(), QStringList({"mostra 12.000/12.000 estavel verde", "oferta 12.000", "F5 on", "F12 off",
                                        "resposta"}));
  g.leitura.chegada("X012000M", LeituraBalanca::Origem::Tcp);
  EXPECT_FALSE(g.tela.toma().contains("resposta")) << "only the serial answer confirms";
}

// A frame that arrives from inside the confirmation hook is only queued; it is handled after the
// outer call ends, so the zero reading that follows logs "F5 off" last and arms the screen again.
TEST(LeituraBalancaEspera, MensagemQueChegaDuranteAConfirmacaoEsperaSuaVez) {
  Generica g;
  EstadoPesagem& e = g.leitura.estado();
  e.Nova_Pesagem = true;
  e.pesagemAutomatica = true;
  bool dentro = false;
  g.tela.aoConfirmar = [&] {
    e.Nova_Pesagem = false;
    dentro = true;
    EXPECT_EQ(g.leitura.chegada("X000000M", LeituraBalanca::Origem::Serial), std::nullopt);
    EXPECT_EQ(g.tela.log.last(), "auto") << "not handled inside the confirmation";
    dentro = false;
  };
  g.leitura.chegada("X012000S", LeituraBalanca::Origem::Serial);
  EXPECT_FALSE(dentro);
  EXPECT_EQ(g.tela.log.last(), "F5 off");
  EXPECT_TRUE(e.Nova_Pesagem) << "the empty scale that followed arms again";
}

// The fixed routine ("F") handles each frame as it arrives and ignores the configured 500 ms wait.
TEST(LeituraBalancaEspera, RotinaFixaNaoEspera) {
  TelaGravada tela;
  LeituraBalanca leitura(tela);
  ParametrosBalanca item;
  item.tipoRotinaBalanca = "F";
  item.tempoEspera = 500;
  leitura.selecionaBalanca(item);
  leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
  leitura.estado().Pesando = true;
  EXPECT_EQ(leitura.chegada(STX + "AMC012345000000\r", LeituraBalanca::Origem::Serial), std::nullopt);
  EXPECT_EQ(tela.log.first(), "mostra 12.345/12.345 instavel amarelo");
}

// ---------------------------------------------------------------------------
// Damaged frames: one byte lost, added or changed on the line, in every
// layout the station reads. The scale has been sending a moving 26.624 kg;
// no damaged frame may show, offer, arm or count anything.

// The checksum a TOLEDO scale appends after CR, computed here on its own.
QChar checksumToledoDe(const QString& quadro) {
  int soma = 0;
  for (const QChar c : quadro) soma += c.unicode();
  return QChar((128 - (soma & 0x7F)) & 0x7F);
}

// campo is 0-based, while the parameters' positions are 1-based: in STX+"M026624"+ETX the weight
// starts at index 2 and at parameter position 3.
struct Layout {
  const char* nome;
  std::function<void(LeituraBalanca&)> configura;
  QString inteiro;           // a whole frame of a moving 26.624 kg
  int campo, largura;        // 0-based start and width of the weight field in it
  int quadrosParaVoltar = 1; // whole frames until the reading is back
};

// Every layout here carries the same moving 26.624 kg in its own frame shape, from the
// configurable parser and the fixed TOLEDO, LIDER and DIGITRON routines, so the damaged-frame test
// covers each path a station can read through.
std::vector<Layout> layouts() {
  ParametrosBalanca generico;
  generico.tipoRotinaBalanca = "G";
  generico.caracterEstab = "S";
  generico.numeroDecimais = 3;
  generico.utilizaEstabilizacaoBalanca = 1;
  generico.tamanhoString = 6;
  // Copies the generic parameters by value and sets the stability position, the weight position
  // and the stability character for one layout.
  auto item = [generico](int posEstab, int posPeso, const char* estab = "S") {
    ParametrosBalanca p = generico;
    p.posicoesInicioEstab = posEstab;
    p.posicoesInicioPeso = posPeso;
    p.caracterEstab = estab;
    return p;
  };
  // Selects the fixed routine and then sets the station model with three decimals; the order
  // matters because the station is defined after the routine has been chosen.
  auto fixa = [](ParametrosBalanca estacao) {
    return [estacao](LeituraBalanca& l) {
      ParametrosBalanca rotina;
      rotina.tipoRotinaBalanca = "F";
      l.selecionaBalanca(rotina);
      l.defineEstacaoPadrao(estacao, 3);
    };
  };
  // In "M 026624\r" the "M" is at 1-based position 1 and the six weight digits start at position
  // 3, which is index 2 in campo.
  ParametrosBalanca digitron = estacao("DIGITRON", 0, 13, "S");
  digitron.posicoesInicioEstab = 1;
  digitron.posicoesInicioPeso = 3;
  digitron.tamanhoString = 6;
  // Starting at index 4 the frame carries "026624", the weight field, followed by six zeros and
  // the carriage return.
  const QString toledo = STX + "0M0026624000000\r";
  return {
      {"configuravel: STX, estabilidade, seis digitos, ETX",
       [item](LeituraBalanca& l) { l.selecionaBalanca(item(2, 3)); }, STX + "M026624" + ETX, 2, 6},
      // One lost byte (the motion flag) used to turn this frame into a
      // stable 266.240 kg: the blank that follows takes the flag's place
      // and the tare's first digit ends the weight.
      {"bytes de estado: STX, A, movimento, C, peso, tara, CR",
       [item](LeituraBalanca& l) { l.selecionaBalanca(item(3, 5, " ")); }, STX + "AM 026624000000\r", 4, 6},
      {"pesagens numeradas",
       [item](LeituraBalanca& l) {
         // The weighing-number settings belong to the TBalanca itself, so they are set after
         // selecionaBalanca has configured it.
         l.selecionaBalanca(item(0, 0));
         l.balanca().FormaEnvioPeso = 1;
         l.balanca().PosicaoInicioIndicadorPesagem = 1;
       },
       "0012 026624", 5, 6},
      {"colchetes",
       [generico](LeituraBalanca& l) {
         // The bracketed protocol is also set directly on the TBalanca; its layout needs three
         // whole frames to be read again because each value must be confirmed three times.
         l.selecionaBalanca(generico);
         l.balanca().ProtocoloCapturaPeso = 2;
       },
       "[U 26.624]", 3, 6, 3},
      {"TOLEDO", fixa(estacao("TOLEDO", 2, 13, " ")), toledo, 4, 6},
      {"TOLEDO com checksum", fixa(estacao("TOLEDO", 2, 13, " ")), toledo + checksumToledoDe(toledo), 4, 6},
      {"LIDER", fixa(estacao("LIDER", 2, 3, "E")), STX + "026624I" + ETX, 1, 6},
      {"DIGITRON", fixa(digitron), "M 026624\r", 2, 6},
  };
}

// One damaged variant of a frame, together with the text that names what was changed.
struct Danificado {
  QString descricao;
  QString quadro;
};

// Every frame one byte away from the whole one: each byte lost, a digit or
// a blank added inside the frame (bytes outside a frame's delimiters belong
// to no frame), each weight character replaced by something that is not a
// digit, and for a frame with a checksum a wrong checksum and a changed
// digit under the old one.
std::vector<Danificado> danificados(const Layout& l) {
  std::vector<Danificado> r;
  const QString& q = l.inteiro;
  // Each variant deletes exactly one byte, from the first byte through the last.
  for (int i = 0; i < q.size(); ++i) r.push_back({QString("sem o byte %1").arg(i), QString(q).remove(i, 1)});
  // Inserts start before byte 1 and stop before the last byte, so every inserted '7' or blank
  // lands inside the delimiters.
  for (int i = 1; i < q.size(); ++i)
    for (const QChar c : {QChar('7'), QChar(' ')})
      r.push_back({QString("'%1' antes do byte %2").arg(c).arg(i), QString(q).insert(i, c)});
  for (int i = l.campo; i < l.campo + l.largura; ++i)
    for (const QChar c : {QChar('A'), QChar('-'), QChar('.'), QChar('?')}) {
      // A replacement equal to the character already there would leave the frame whole, so it is
      // skipped.
      if (q.at(i) == c) continue;
      QString d = q;
      d[i] = c;
      r.push_back({QString("'%1' no byte %2 do peso").arg(c).arg(i), d});
    }
  // Only a layout whose name says "checksum" gets the two checksum variants; the wrong checksum
  // adds one to the last character, masked to seven bits, so it always differs from the right one.
  if (QString(l.nome).contains("checksum")) {
    QString errado = q;
    errado[q.size() - 1] = QChar((q.back().unicode() + 1) & 0x7F);
    r.push_back({"checksum errado", errado});
    QString digito = q;
    // Index campo+1 is the '2' of "026624" in the TOLEDO frame; turning it into '8' leaves the old
    // checksum in place.
    digito[l.campo + 1] = QChar('8');
    r.push_back({"digito trocado sob o checksum antigo", digito});
  }
  return r;
}

// Shows each control character as \x and two hex digits, so a trace names a lost STX or CR instead
// of printing it raw.
QString mostra(const QString& d) {
  QString r;
  for (const QChar c : d) r += c.unicode() < 32 ? QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0')) : QString(c);
  return r;
}

// Each damaged frame gets a fresh screen and reader with four whole frames in front of it; the
// first three are discarded and the fourth must show 26.624.
TEST(QuadrosDanificados, NenhumQuadroDanificadoViraLeituraEmNenhumLayout) {
  int casos = 0;
  for (const Layout& l : layouts()) {
    for (const Danificado& d : danificados(l)) {
      SCOPED_TRACE(std::string(l.nome) + ": " + d.descricao.toStdString() + " " + mostra(d.quadro).toStdString());
      TelaGravada tela;
      LeituraBalanca leitura(tela);
      l.configura(leitura);
      EstadoPesagem& e = leitura.estado();
      e.Pesando = true;
      e.PesoMinimoBalanca = 0.5;
      // the scale has been sending whole frames
      for (int i = 0; i < 3; ++i) leitura.chegada(l.inteiro, LeituraBalanca::Origem::Serial);
      tela.toma();
      leitura.chegada(l.inteiro, LeituraBalanca::Origem::Serial);
      const QStringList leituraInteira = tela.toma();
      ASSERT_FALSE(leituraInteira.isEmpty());
      ASSERT_TRUE(leituraInteira.first().startsWith("mostra 26.624/26.624 ")) << leituraInteira.first().toStdString();
      // Disarming before the damaged frame lets the test see whether that frame arms the screen
      // again.
      e.Nova_Pesagem = false;  // the unit on the scale was already recorded
      const TBalanca antes = leitura.balanca();
      const EstadoPesagem estadoAntes = e;

      leitura.chegada(d.quadro, LeituraBalanca::Origem::Serial);
      EXPECT_EQ(tela.toma(), QStringList()) << "a damaged frame showed something";
      EXPECT_FALSE(e.Nova_Pesagem) << "a damaged frame armed the screen";
      EXPECT_EQ(e.Peso_Gravar, estadoAntes.Peso_Gravar);
      EXPECT_EQ(e.nPeso1, estadoAntes.nPeso1);
      EXPECT_EQ(e.nPeso2, estadoAntes.nPeso2);
      EXPECT_EQ(e.contador, estadoAntes.contador);
      const TBalanca& b = leitura.balanca();
      EXPECT_FALSE(b.StringProcessada);
      // the bracketed protocol's confirmations restart on any other value
      if (b.ProtocoloCapturaPeso == 0) {
        EXPECT_EQ(b.Peso, antes.Peso);
        EXPECT_EQ(b.PesoEstavel, antes.PesoEstavel);
        EXPECT_EQ(b.PesoAnterior, antes.PesoAnterior);
        EXPECT_EQ(b.QuantidadeVezesPesoVerificado, antes.QuantidadeVezesPesoVerificado);
        EXPECT_EQ(b.vSeqPesagemAnterior, antes.vSeqPesagemAnterior);
      }

      // the next whole frames read exactly as before
      e.Nova_Pesagem = estadoAntes.Nova_Pesagem;
      // Whole frames are sent again until something is shown, at most quadrosParaVoltar of them,
      // and what they show must match the reading taken before the damage.
      for (int i = 0; i < l.quadrosParaVoltar && tela.log.isEmpty(); ++i)
        leitura.chegada(l.inteiro, LeituraBalanca::Origem::Serial);
      EXPECT_EQ(tela.toma(), leituraInteira);
      ++casos;
    }
  }
  // Checks that the generator really produced a large set of cases across all layouts, so an empty
  // or shrunken list cannot pass unnoticed.
  EXPECT_GT(casos, 300);
}

// A fresh TBalanca reads the whole moving frame as 26.624 unstable; the frame missing its motion
// flag is one byte short, is refused, and leaves both the weight and its instability as they were.
TEST(QuadrosDanificados, UmByteAMenosNaoViraPesoEstavelDeDezVezesMais) {
  // The frame of the status-byte layout above, as the line delivered it
  // with its motion flag lost.
  TBalanca b;
  ParametrosBalanca p;
  p.posicoesInicioEstab = 3;
  p.caracterEstab = " ";
  p.posicoesInicioPeso = 5;
  p.tamanhoString = 6;
  p.numeroDecimais = 3;
  p.utilizaEstabilizacaoBalanca = 1;
  b.configura(p);
  b.processarString(STX + "AM 026624000000\r");
  EXPECT_DOUBLE_EQ(b.Peso, 26.624);
  EXPECT_FALSE(b.PesoEstavel);
  b.processarString(STX + "A 026624000000\r");
  EXPECT_FALSE(b.StringProcessada);
  EXPECT_DOUBLE_EQ(b.Peso, 26.624);
  EXPECT_FALSE(b.PesoEstavel);
}

// With a count of 3 the fourth equal whole frame becomes stable: frames 1 to 3 and 6 are the four,
// while the damaged fourth and fifth neither count nor reset the run.
TEST(QuadrosDanificados, AEstabilidadeSoContaQuadrosInteiros) {
  struct Caso {
    const char* nome;
    std::function<void(TBalanca&)> configura;
    QStringList quadros;
    std::vector<bool> estavel;  // after each frame
  };
  const std::vector<Caso> casos = {
      // four equal readings make a stable weight: the damaged ones in
      // between neither count as the same reading nor break the run
      {"repeticao",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 3; },
       {"X012345M", "X012345M", "X012345M", "X01?345M", "X01234M", "X012345M", "X012345M"},
       {false, false, false, false, false, true, true}},
      {"repeticao: um byte a mais nao e a segunda leitura igual",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 1; },
       {"X012345M", "X0123459M", "X012345M"},
       {false, false, true}},
      // the stability character of a damaged frame does not make the
      // weight stable
      {"caracter de estabilidade",
       [](TBalanca& b) { layoutX(b); b.UtilizaEstabilizacaoBalanca = 1; },
       {"X012345M", "X01?345S", "X0 2345S", "X012345M"},
       {false, false, false, false}},
  };
  // The weight must stay 12.345 after every frame in every case, so no damaged frame may change it
  // either.
  for (const Caso& c : casos) {
    TBalanca b;
    c.configura(b);
    for (int i = 0; i < c.quadros.size(); ++i) {
      b.processarString(c.quadros[i]);
      EXPECT_EQ(b.PesoEstavel, c.estavel[i]) << c.nome << " #" << i << " " << c.quadros[i].toStdString();
      EXPECT_DOUBLE_EQ(b.Peso, 12.345) << c.nome << " #" << i;
    }
  }
}

TEST(QuadrosDanificados, UmQuadroDanificadoNaoRearmaOItemJaRegistrado) {
  // A TOLEDO unit was recorded and stays on the scale; a damaged frame in
  // between used to count as an empty scale and offer the unit again.
  TelaGravada tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao("TOLEDO", 2, 13, " "), 3);
  EstadoPesagem& e = leitura.estado();
  e.Pesando = e.Nova_Pesagem = e.pesagemAutomatica = true;
  int confirmacoes = 0;
  tela.aoConfirmar = [&] {
    ++confirmacoes;
    e.Nova_Pesagem = false;
  };
  const QString estavel = STX + "0 0025000000000\r";
  for (const QString& q : {estavel, estavel, STX + "0 002?000000000\r", STX + "0 00250000000\r", estavel, estavel,
                           estavel})
    leitura.LeituraFixa(q);
  EXPECT_EQ(confirmacoes, 1);
  EXPECT_FALSE(e.Nova_Pesagem);
}

TEST(QuadrosDanificados, ONovoFormatoDaBalancaValeNoTerceiroQuadro) {
  // A scale that changes its frames for good (another layout, one digit
  // more) is followed after three frames in a row of the new shape; a
  // different frame now and then never is.
  TBalanca b;
  layoutX(b);
  b.UtilizaEstabilizacaoBalanca = 1;
  b.processarString("X012345S");
  ASSERT_TRUE(b.StringProcessada);
  struct Passo {
    const char* quadro;
    bool tomado;
    double peso;
  };
  const std::vector<Passo> passos = {
      {"X012345S\r\n", false, 12.345}, {"X012345S", true, 12.345},     {"X012346S\r\n", false, 12.345},
      {"X012347S\r\n", false, 12.345}, {"X012348S\r\n", true, 12.348}, {"X012349S\r\n", true, 12.349},
      {"X012350S", false, 12.349},     {"X012351S", false, 12.349},     {"X01?352S", false, 12.349},
      // the damaged frame broke the run: three in a row again
      {"X012353S", false, 12.349},     {"X012354S", false, 12.349},     {"X012355S", true, 12.355},
  };
  for (const Passo& p : passos) {
    b.processarString(p.quadro);
    EXPECT_EQ(b.StringProcessada, p.tomado) << mostra(p.quadro).toStdString();
    EXPECT_DOUBLE_EQ(b.Peso, p.peso) << mostra(p.quadro).toStdString();
  }
}

// Each scale keeps the decimal mark it has been sending: a point or comma in the usual place is
// read, one that moves is refused, and for a digits-only scale a point is refused while a leading
// blank still reads.
TEST(QuadrosDanificados, AMarcaDecimalQueABalancaSempreEnviaContinuaValendo) {
  // Scales that print their decimal point read as they always did; a point
  // where the scale never prints one is damage.
  struct Caso {
    const char* nome;
    QStringList quadros;
    QList<double> pesos;  // -1: not taken
  };
  const std::vector<Caso> casos = {
      {"ponto decimal", {"X12.345S", "X12.350S", "X1.2345S"}, {12.345, 12.35, -1}},
      {"virgula decimal", {"X12,345S", "X02,000S", "X120345S"}, {12.345, 2.0, -1}},
      {"so digitos", {"X012345S", "X01.345S", "X 12345S"}, {12.345, -1, 12.345}},
  };
  for (const Caso& c : casos) {
    TBalanca b;
    layoutX(b);
    b.UtilizaEstabilizacaoBalanca = 1;
    for (int i = 0; i < c.quadros.size(); ++i) {
      b.processarString(c.quadros[i]);
      EXPECT_EQ(b.StringProcessada, c.pesos[i] >= 0) << c.nome << " " << c.quadros[i].toStdString();
      if (c.pesos[i] >= 0) EXPECT_DOUBLE_EQ(b.Peso, c.pesos[i]) << c.nome << " " << c.quadros[i].toStdString();
    }
  }
}

// Three decimals with no thousands separator; -0.0001 rounds to zero and prints without a minus
// sign.
TEST(FormataPeso, TresCasasSemMilhar) {
  EXPECT_EQ(formataPesoBalanca(1234.5), "1234.500");
  EXPECT_EQ(formataPesoBalanca(-0.25), "-0.250");
  EXPECT_EQ(formataPesoBalanca(-0.0001), "0.000");
}

// ---------------------------------------------------------------------------
// The parameters as the screens read them from the database

TEST(ParametrosBalancaLinha, LeColunasPorNomeENulosMantemPadrao) {
  // Runs against a real database and builds one station row by hand in a SELECT, so each column's
  // conversion can be checked by name.
  KAVRO_REQUIRE_DB();
  kavro::test::TestDatabase tdb;
  auto db = tdb.superuser();
  const kavro::db::Result r = db->exec(
      "SELECT 'toledo'::varchar AS balanca, NULL::varchar AS nome_modelo_balanca, 'g'::char(1) AS rotina,"
      "       250 AS sleep, 'SX'::varchar AS caracter_estab, 2::smallint AS inicio_string, 13::smallint AS fim_string,"
      "       2::smallint AS posicoes_peso, 6::smallint AS tamanho_string, 8::smallint AS posicoes_estab,"
      "       NULL::smallint AS numero_decimais, NULL::smallint AS utiliza_estabilizacao_balanca,"
      "       3::smallint AS quantidade_verificacao_peso, 0.6::numeric(15,3) AS variacao_verificacao_peso,"
      "       1::smallint AS protocolo_captura_peso, 80::smallint AS comando_leitura_balanca,"
      "       1::smallint AS forma_envio_peso, 4::smallint AS posicao_inicio_seq_pesagem,"
      "       'I'::char(1) AS comunicacao");
  // daLinha reads the columns by name: the model is upper-cased for balanca but kept as given for
  // balancaEstacao, the routine letter is upper-cased, and the stability character is the column's
  // first character.
  const ParametrosBalanca p = ParametrosBalanca::daLinha(r);
  EXPECT_TRUE(p.parametrizado);
  EXPECT_EQ(p.balanca, "TOLEDO");
  EXPECT_EQ(p.balancaEstacao, "toledo");
  EXPECT_EQ(p.tipoRotinaBalanca, "G");
  EXPECT_EQ(p.tempoEspera, 250);
  EXPECT_EQ(p.caracterEstab, "S");
  EXPECT_EQ(p.caracterEstabColuna, "SX");
  EXPECT_EQ(p.caracterInicio, 2);
  EXPECT_EQ(p.caracterFim, 13);
  EXPECT_EQ(p.posicoesInicioPeso, 2);
  EXPECT_EQ(p.tamanhoString, 6);
  EXPECT_EQ(p.posicoesInicioEstab, 8);
  // A NULL number of decimals reads as 0, while a NULL stability flag keeps the record's initial
  // 1, so NULLs do not all behave alike.
  EXPECT_EQ(p.numeroDecimais, 0);
  EXPECT_EQ(p.utilizaEstabilizacaoBalanca, 1) << "null keeps the record's initial value";
  EXPECT_EQ(p.quantidadeVerificacaoPeso, 3);
  // 0.6 is read as 1, and protocol 1 turns on request-reply.
  EXPECT_EQ(p.variacaoVerificacaoPeso, 1);
  EXPECT_TRUE(p.requisicaoResposta());
  EXPECT_EQ(p.comandoLeituraPrix, 80);
  EXPECT_EQ(p.formaEnvioPeso, 1);
  EXPECT_EQ(p.posicaoInicioIndicadorPesagem, 4);
  EXPECT_EQ(p.tamanhoIndicadorPesagem, 0) << "a column the row lacks keeps the initial value";
  EXPECT_EQ(p.balancaComunicacao, "I");

  // A query that returns no row leaves the record unconfigured, with the routine "G" and the
  // stability flag 1 as its initial values.
  const ParametrosBalanca vazio = ParametrosBalanca::daLinha(db->exec("SELECT 1 AS sleep WHERE false"));
  EXPECT_FALSE(vazio.parametrizado);
  EXPECT_EQ(vazio.tipoRotinaBalanca, "G");
  EXPECT_EQ(vazio.utilizaEstabilizacaoBalanca, 1);
}

}  // namespace
