// Scale lines carry noise, cut messages and whatever a misconfigured scale
// sends. Whatever arrives, the parser must not crash or hang, must never
// produce an infinite weight, and a malformed message must never become a
// new weight; a frame it does not take counts for nothing (repetitions,
// sequence numbers); a frame of another length than the last one taken is
// taken only as the third in a row of that length; the fixed routine must
// only offer a weight that two framed readings in a row showed as stable.
//
// Input: 8 configuration bytes, then messages separated by 0xFE.
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "devices/LeituraBalanca.h"
#include "devices/U_RotinaBalanca.h"

using namespace kavro::devices;

#define EXIGE(cond)                                                    \
  do {                                                                 \
    if (!(cond)) {                                                     \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                    \
    }                                                                  \
  } while (0)

namespace {

enum Modo { CaracterEstab, Repeticao, Colchetes, Sequencia, Modos };

struct Tela : ReceptorPeso {
  std::optional<PesoLido> mostrado;
  bool chamado = false;
  bool ofertou = false;
  void mostraPeso(const PesoLido& p) override {
    EXIGE(std::isfinite(p.bruto) && std::isfinite(p.liquido));
    mostrado = p;
    chamado = true;
  }
  void habilitaConfirma(bool) override { chamado = true; }
  void ofertaPeso(double v) override {
    EXIGE(std::isfinite(v));
    ofertou = true;
  }
  void confirmaAutomatico() override {}
  void marcaF12Manual(bool) override {}
  void confirmaRespostaBalanca() override {}
  void erroLeitura(const QString&) override {}
  double pesoLinhaAtualGrade() override { return 0; }
};

int conta(const QString& s, char c) { return static_cast<int>(s.count(QLatin1Char(c))); }

bool campoMalFormado(const QString& mensagem, const TBalanca& b) {
  QString m = mensagem;
  m.remove(QLatin1Char('\r'));
  m.remove(QLatin1Char('\n'));
  const QString campo = copia(m, b.PosicaoInicioPeso, b.TamanhoPeso);
  for (const QChar c : campo)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(' ') && c != QLatin1Char(',') && c != QLatin1Char('.'))
      return true;
  return false;
}

bool colchetesMalFormados(const QString& m) {
  return conta(m, '[') > 1 || conta(m, ']') > 1 || conta(m, '.') > 1 || conta(m, 'U') > 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t* cfg = data;
  const Modo modo = static_cast<Modo>(cfg[0] % Modos);

  TBalanca b;
  b.PosicaoInicioPeso = cfg[1] % 16;
  b.TamanhoPeso = cfg[2] % 16;
  b.CasasDecimaisPeso = cfg[3] % 7;
  b.PosicaoCaracterEstabilizacao = cfg[4] % 16;
  b.CaracterPesoEstavel = QString(QLatin1Char(char(cfg[4] >= 128 ? 'S' : ' ')));
  b.QuantidadeVerificacoesPeso = cfg[5] % 5;
  b.UtilizaEstabilizacaoBalanca = modo == Repeticao ? 0 : 1;
  b.ProtocoloCapturaPeso = modo == Colchetes ? 2 : 0;
  b.FormaEnvioPeso = modo == Sequencia ? 1 : 0;
  b.PosicaoInicioIndicadorPesagem = cfg[1] % 4;
  b.TamanhoBuffer = (cfg[6] & 0x80) ? cfg[6] % 32 : 0;
  b.CaracterInicioString = cfg[7] % 4 + 1;

  static const char* modelos[] = {"TOLEDO", "LIDER", "DIGITRON", "OUTRA"};
  ParametrosBalanca estacao;
  estacao.balancaEstacao = QString::fromLatin1(modelos[cfg[7] % 4]);
  estacao.caracterInicio = cfg[6] % 4 + 1;
  estacao.caracterFim = cfg[5] % 2 ? 13 : 3;
  estacao.caracterEstabColuna = b.CaracterPesoEstavel;
  estacao.posicoesInicioEstab = cfg[4] % 16;
  estacao.posicoesInicioPeso = cfg[1] % 16;
  estacao.tamanhoString = cfg[2] % 16;
  Tela tela;
  LeituraBalanca leitura(tela);
  leitura.defineEstacaoPadrao(estacao, cfg[3] % 7);
  std::optional<double> estavelAnterior;  // stable weight the last framed reading showed
  qsizetype tomado = -1;                   // length of the last frame taken (fixed layouts)
  qsizetype antes1 = -1, antes2 = -1;      // lengths of the two frames before this one

  size_t i = 8;
  while (i <= size) {
    size_t fim = i;
    while (fim < size && data[fim] != 0xFE) ++fim;
    const QString msg = QString::fromLatin1(reinterpret_cast<const char*>(data + i), static_cast<qsizetype>(fim - i));
    i = fim + 1;

    // processarString
    const double pesoAntes = b.Peso, anteriorAntes = b.PesoAnterior;
    const bool estavelAnteriorAntes = b.PesoEstavelAnterior;
    const int repeticoesAntes = b.QuantidadeVezesPesoVerificado;
    const double sequenciaAntes = b.vSeqPesagemAnterior;
    b.processarString(msg);
    EXIGE(std::isfinite(b.Peso));
    const bool curta = b.TamanhoBuffer > 0 && msg.size() < b.TamanhoBuffer;
    const QString efetiva = b.TamanhoBuffer > 0 ? msg.left(b.TamanhoBuffer) : msg;
    if (modo != Colchetes && !curta) {
      if (!b.StringProcessada) {
        EXIGE(b.Peso == anteriorAntes && b.PesoAnterior == anteriorAntes);
        EXIGE(b.PesoEstavel == estavelAnteriorAntes && b.PesoEstavelAnterior == estavelAnteriorAntes);
        EXIGE(b.QuantidadeVezesPesoVerificado == repeticoesAntes && b.vSeqPesagemAnterior == sequenciaAntes);
      } else {
        if (tomado >= 0 && efetiva.size() != tomado) EXIGE(antes1 == efetiva.size() && antes2 == efetiva.size());
        tomado = efetiva.size();
      }
      antes2 = antes1;
      antes1 = efetiva.size();
    }
    if (curta) {
      EXIGE(!b.StringProcessada);
      EXIGE(b.Peso == anteriorAntes);
    } else if ((modo == CaracterEstab || modo == Repeticao) && campoMalFormado(efetiva, b)) {
      EXIGE(b.Peso == pesoAntes && b.Peso == anteriorAntes);
    } else if (modo == Colchetes && colchetesMalFormados(efetiva)) {
      EXIGE(!b.StringProcessada);
      EXIGE(b.Peso == pesoAntes || b.Peso == anteriorAntes);
      EXIGE(b.PesoEstavel == estavelAnteriorAntes);
    }

    // geraStringLeitura
    const QString cortada = b.geraStringLeitura(msg);
    EXIGE(cortada.isEmpty() || cortada.size() == (b.TamanhoBuffer > 0 ? b.TamanhoBuffer : 25));
    EXIGE(b.StringSerial.size() <= 200);

    // the fixed routine, always armed so that any offer can happen
    leitura.estado().Pesando = true;
    leitura.estado().Nova_Pesagem = true;
    tela.mostrado.reset();
    tela.chamado = tela.ofertou = false;
    leitura.LeituraFixa(msg);
    EXIGE(leitura.estado().Linha.isEmpty());
    if (tela.ofertou) {
      EXIGE(tela.mostrado && tela.mostrado->estavel);
      // every offer is backed by the stable reading just before it
      EXIGE(estavelAnterior && *estavelAnterior == tela.mostrado->bruto);
    }
    if (tela.chamado)
      estavelAnterior = tela.mostrado && tela.mostrado->estavel ? std::optional<double>(tela.mostrado->bruto) : std::nullopt;
  }
  return 0;
}
