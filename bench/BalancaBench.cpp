// Scale parsing throughput. A scale sends 5 to 20 messages a second and the
// screen thread parses each one: this shows how far from that limit each
// layout is, in messages per second.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "devices/LeituraBalanca.h"
#include "devices/U_RotinaBalanca.h"
#include "devices/portas/Portas.h"

using namespace kavro::devices;

namespace {

// STX and ETX as one-character strings, glued around the payloads below to build framed messages.
const QString STX = QString(QChar(2));
const QString ETX = QString(QChar(3));

// A weight settling on the scale: moving, then the same reading repeated.
QStringList mensagens(const QString& antes, const QStringList& pesos, const QString& depois) {
  QStringList r;
  for (const QString& p : pesos) r << antes + p + depois;
  return r;
}
// Eight readings: two moving values, the same value four times, an empty scale, then a new weight.
// Cycling through them repeats the settling pattern every eight messages.
const QStringList kPesos = {"012345", "012360", "012350", "012350", "012350", "012350", "000000", "025000"};

// Feeds the messages round-robin, one per iteration. DoNotOptimize on Peso keeps the parse from
// being dropped. The kIsRate counter divides iterations by elapsed seconds, so it reads as
// messages per second.
void roda(benchmark::State& state, TBalanca& b, const QStringList& msgs) {
  qsizetype i = 0;
  for (auto _ : state) {
    b.processarString(msgs[i]);
    benchmark::DoNotOptimize(b.Peso);
    if (++i == msgs.size()) i = 0;
  }
  state.counters["mensagens/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LayoutFixoCaracterEstab(benchmark::State& state) {
  TBalanca b;
  b.PosicaoInicioPeso = 2;
  b.TamanhoPeso = 6;
  b.CasasDecimaisPeso = 3;
  b.PosicaoCaracterEstabilizacao = 8;
  b.CaracterPesoEstavel = "S";
  b.UtilizaEstabilizacaoBalanca = 1;
  // Counting from 1, "X012345S" puts the six weight digits at positions 2 to 7 and the stability
  // 'S' at 8, which matches the settings above.
  roda(state, b, mensagens("X", kPesos, "S\r\n"));
}
BENCHMARK(BM_LayoutFixoCaracterEstab);

void BM_LayoutFixoRepeticao(benchmark::State& state) {
  TBalanca b;
  b.PosicaoInicioPeso = 2;
  b.TamanhoPeso = 6;
  b.CasasDecimaisPeso = 3;
  b.UtilizaEstabilizacaoBalanca = 0;
  b.QuantidadeVerificacoesPeso = 3;
  // With no stability character, kPesos still holds four 012350 in a row, so a run of three equal
  // readings occurs once per cycle.
  roda(state, b, mensagens("X", kPesos, "\r\n"));
}
BENCHMARK(BM_LayoutFixoRepeticao);

void BM_SequenciaPesagem(benchmark::State& state) {
  TBalanca b;
  b.TamanhoPeso = 6;
  b.CasasDecimaisPeso = 3;
  b.UtilizaEstabilizacaoBalanca = 1;
  b.FormaEnvioPeso = 1;
  b.PosicaoInicioIndicadorPesagem = 1;
  // Two sequences, "0001 " and "0002 ", give 16 messages per cycle, so the indicator changes
  // halfway through.
  QStringList msgs = mensagens("0001 ", kPesos, "\r\n") + mensagens("0002 ", kPesos, "\r\n");
  roda(state, b, msgs);
}
BENCHMARK(BM_SequenciaPesagem);

void BM_ProtocoloColchetes(benchmark::State& state) {
  TBalanca b;
  b.ProtocoloCapturaPeso = 2;
  b.UtilizaEstabilizacaoBalanca = 1;
  // Some messages carry "U " before the number and others do not, so both shapes are parsed.
  roda(state, b, {"[U 12.345]", "[U 12.360]", "[12.350]", "[12.350]", "[12.350]", "[12.350]", "[0.000]", "[25.000]"});
}
BENCHMARK(BM_ProtocoloColchetes);

void BM_GeraStringLeitura(benchmark::State& state) {
  TBalanca b;
  b.CaracterInicioString = 2;
  // chunks as a serial port hands them over: a message in two pieces
  const QStringList pedacos = {STX + "0123456789", "ABCDEFGHIJKLMNO\r\n"};
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.geraStringLeitura(pedacos[i]));
    if (++i == pedacos.size()) i = 0;
  }
  // Each message takes two iterations (two chunks), hence the division by 2.
  state.counters["mensagens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GeraStringLeitura);

// Only mostraPeso and ofertaPeso touch soma. That gives the screen calls an effect that survives
// the loop; every other callback is empty.
struct TelaMuda : ReceptorPeso {
  double soma = 0;
  void mostraPeso(const PesoLido& p) override { soma += p.bruto; }
  void habilitaConfirma(bool) override {}
  void ofertaPeso(double v) override { soma += v; }
  void confirmaAutomatico() override {}
  void marcaF12Manual(bool) override {}
  void confirmaRespostaBalanca() override {}
  void erroLeitura(const QString&) override {}
  double pesoLinhaAtualGrade() override { return 0; }
};

void rodaFixa(benchmark::State& state, const ParametrosBalanca& estacao, int decimais, const QStringList& msgs) {
  TelaMuda tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao, decimais);
  // The reading state is marked as weighing before the loop, so every message is fed with a
  // weighing open.
  leitura.estado().Pesando = true;
  qsizetype i = 0;
  for (auto _ : state) {
    leitura.LeituraFixa(msgs[i]);
    if (++i == msgs.size()) i = 0;
  }
  benchmark::DoNotOptimize(tela.soma);
  state.counters["mensagens/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

ParametrosBalanca estacao(const char* modelo, int inicio, int fim, const char* estab) {
  ParametrosBalanca p;
  p.balancaEstacao = QString::fromLatin1(modelo);
  p.caracterInicio = inicio;
  p.caracterFim = fim;
  p.caracterEstabColuna = QString::fromLatin1(estab);
  return p;
}

void BM_FixaToledo(benchmark::State& state) {
  // A frame here is STX + "A C" + six weight digits + "000000\r".
  rodaFixa(state, estacao("TOLEDO", 2, 13, " "), 3, mensagens(STX + "A C", kPesos, "000000\r"));
}
BENCHMARK(BM_FixaToledo);

void BM_FixaLider(benchmark::State& state) {
  // Four frames end in 'I' or 'E' before ETX; 'E' is the configured stability column character.
  rodaFixa(state, estacao("LIDER", 2, 3, "E"), 0,
           {STX + " 12,345I" + ETX, STX + " 12,350E" + ETX, STX + " 12,350E" + ETX, STX + " 25,000E" + ETX});
}
BENCHMARK(BM_FixaLider);

void BM_FixaDigitron(benchmark::State& state) {
  // Start character 0; stability and weight positions are given explicitly instead.
  ParametrosBalanca p = estacao("DIGITRON", 0, 13, "E");
  p.posicoesInicioEstab = 1;
  p.posicoesInicioPeso = 2;
  p.tamanhoString = 6;
  rodaFixa(state, p, 3, mensagens("E", kPesos, "\r"));
}
BENCHMARK(BM_FixaDigitron);

void BM_RotinaGenerica(benchmark::State& state) {
  TelaMuda tela;
  LeituraBalanca leitura(tela);
  ParametrosBalanca item;
  item.posicoesInicioEstab = 8;
  item.caracterEstab = "S";
  item.posicoesInicioPeso = 2;
  item.tamanhoString = 6;
  item.numeroDecimais = 3;
  // Unlike rodaFixa, the item is chosen with selecionaBalanca and messages enter through chegada
  // with a serial origin.
  leitura.selecionaBalanca(item);
  leitura.estado().Pesando = true;
  const QStringList msgs = mensagens("X", kPesos, "S\r\n");
  qsizetype i = 0;
  for (auto _ : state) {
    leitura.chegada(msgs[i], LeituraBalanca::Origem::Serial);
    if (++i == msgs.size()) i = 0;
  }
  benchmark::DoNotOptimize(tela.soma);
  state.counters["mensagens/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotinaGenerica);

// A line that never sends the stop character (a wrong setting, another
// protocol): 10 MB through the scale's packet framer, in the chunks a port
// hands over. The framer keeps at most one packet's worth and searches each
// character once, so the time grows with the stream, not with its square.
void BM_FramerDezMegaSemFim(benchmark::State& state) {
  // 10 MiB in range(0)-byte chunks: 163840 calls with 64-byte chunks, 2560 with 4096-byte chunks.
  const qsizetype total = 10 * 1024 * 1024;
  const QByteArray pedaco(state.range(0), '7');
  qsizetype maior = 0;
  for (auto _ : state) {
    kavro::TComDataPacket pacote;
    pacote.StartString = STX;
    pacote.StopString = ETX;
    // A single STX opens a packet. Every later byte is '7', so no ETX ever closes it.
    pacote.alimentar(QByteArray("\x02"));
    for (qsizetype lido = 0; lido < total; lido += pedaco.size()) {
      pacote.alimentar(pedaco);
      // Largest buffer seen across all iterations, reported as buffer_max, so unbounded growth
      // would show.
      maior = std::max(maior, pacote.tamanhoBuffer());
    }
  }
  // Each iteration pushes 10 MB, so iterations × 10 as a rate is MB per second.
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10, benchmark::Counter::kIsRate);
  state.counters["buffer_max"] = static_cast<double>(maior);
}
// Each Arg becomes state.range(0), the chunk size.
BENCHMARK(BM_FramerDezMegaSemFim)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
