#include "devices/LeituraBalanca.h"

#include <QCoreApplication>
#include <cmath>

#include "database/Errors.h"

namespace kavro::devices {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Dispositivos)
};
}  // namespace

namespace {

double arredonda2(double v) { return std::round(v * 100.0) / 100.0; }

// 1-based position of the first c in the text, 0 when absent.
int posicao(QChar c, const QString& texto) { return static_cast<int>(texto.indexOf(c) + 1); }

QChar caracterDoCodigo(int codigo) { return QChar(char16_t(codigo & 0xFFFF)); }

// A fixed-width field of digits, blank-padded: a number and nothing else.
bool digitosEBrancos(const QString& campo) {
  double v = 0;
  for (const QChar c : campo)
    if (c != QLatin1Char(' ') && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
  return converteReal(campo, &v);
}

bool soQuebras(const QString& texto) {
  for (const QChar c : texto)
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) return false;
  return true;
}

}  // namespace

QString formataPesoBalanca(double peso) {
  QString t = QString::number(peso, 'f', 3);
  if (t == QLatin1String("-0.000")) t = QStringLiteral("0.000");
  return t;
}

QString extraiEntreDelimitadores(const QString& texto, QChar inicio, QChar fim) {
  // A stream can hold a message cut at its start and several whole ones:
  // the last whole one is the current reading.
  QString resto = texto;
  QString resultado;
  for (;;) {
    const qsizetype f = resto.indexOf(fim);
    if (f < 0) break;
    const qsizetype i = resto.left(f).lastIndexOf(inicio);
    if (i >= 0) resultado = resto.mid(i + 1, f - i - 1);
    resto.remove(0, f + 1);
  }
  return resultado;
}

void LeituraBalanca::selecionaBalanca(const ParametrosBalanca& item) {
  item_ = item;
  if (item.tipoRotinaBalanca == QLatin1String("G")) balanca_.configura(item);
}

void LeituraBalanca::defineEstacaoPadrao(const ParametrosBalanca& linhaLista, int numeroDecimaisLista) {
  estacao_ = linhaLista;
  numeroDecimaisLista_ = numeroDecimaisLista;
  formaFixa_.esquece();
}

bool checksumToledo(const QString& quadro, QChar checksum) {
  // The 7-bit two's complement of the sum of every character from STX to
  // CR: the sum with the checksum added is a multiple of 128.
  unsigned soma = checksum.unicode();
  for (const QChar c : quadro) soma += c.unicode();
  return (soma & 0x7F) == 0;
}

std::optional<int> LeituraBalanca::chegada(const QString& mensagem, Origem origem) {
  if (origem == Origem::Serial && !estado_.Pesando) return std::nullopt;
  const bool generica = item_.tipoRotinaBalanca == QLatin1String("G");
  const int espera = generica ? std::max(0, item_.tempoEspera) : 0;
  const bool ocioso = fila_.empty() && !tratando_;
  fila_.push_back(Entrada{mensagem, origem, generica, espera});
  if (!ocioso) return std::nullopt;
  return drena(false);
}

std::optional<int> LeituraBalanca::executaPendente() { return drena(true); }

std::optional<int> LeituraBalanca::drena(bool cabecaEsperou) {
  if (tratando_) return std::nullopt;
  while (!fila_.empty()) {
    if (fila_.front().esperaMs > 0 && !cabecaEsperou) return fila_.front().esperaMs;
    const Entrada entrada = fila_.front();
    fila_.pop_front();
    cabecaEsperou = false;
    tratando_ = true;
    try {
      trata(entrada);
    } catch (...) {
      tratando_ = false;
      throw;
    }
    tratando_ = false;
  }
  return std::nullopt;
}

void LeituraBalanca::trata(const Entrada& entrada) {
  if (entrada.generica)
    LeituraGenerica(entrada.mensagem);
  else
    LeituraFixa(entrada.mensagem);
  if (entrada.origem == Origem::Serial && item_.requisicaoResposta()) receptor_.confirmaRespostaBalanca();
}

bool LeituraBalanca::confirmaSoManual() const { return estado_.pesagemManual || item_.requisicaoResposta(); }

double LeituraBalanca::somaTaras() const {
  return estado_.taraCarretilha + estado_.taraGancheira + estado_.taraRecipiente + estado_.taraBalancim;
}

void LeituraBalanca::reiniciaComparacao() {
  // The stations reset to 1, 2 and 3 kg, so a first stable reading of
  // exactly 2 kg matched the "previous" one and was offered after a single
  // reading. Values no scale reading can take keep the rule: two stable
  // readings in a row with the same weight.
  estado_.contador = 0;
  estado_.nPeso1 = -1;
  estado_.nPeso2 = -2;
  estado_.nPeso3 = -3;
}

void LeituraBalanca::oferta() {
  receptor_.ofertaPeso(estado_.Peso_Gravar);
  receptor_.habilitaConfirma(true);
  if (estado_.pesagemAutomatica) {
    receptor_.confirmaAutomatico();
    return;
  }
  // A keyboard-wedge reader types the next label into the screen: with a
  // weight waiting, the screen takes it as the manual entry.
  if ((estado_.modo == 2 || estado_.modo == 3) && estado_.f12Manual && estado_.tipoLeitor == QLatin1String("L"))
    estado_.leitor_usb = true;
  estado_.f12Manual = estado_.leitor_usb;
  receptor_.marcaF12Manual(estado_.leitor_usb);
}

void LeituraBalanca::ofereceOuNao(bool ofertado) {
  if (ofertado)
    oferta();
  else
    receptor_.habilitaConfirma(confirmaSoManual());
}

void LeituraBalanca::LeituraGenerica(const QString& mensagem) {
  try {
    balanca_.processarString(mensagem);
    // A frame the parser did not take shows, offers and arms nothing.
    if (!balanca_.StringProcessada) return;
    const double bruto = balanca_.Peso;
    EstadoPesagem& e = estado_;
    if (!e.Pesando) {
      // Only a TCP scale gets here: it keeps talking with the weighing
      // closed, and an empty scale arms the next weighing.
      const double liquido = bruto - (e.taraCarretilha + e.taraGancheira + e.taraBalancim);
      if (!e.Nova_Pesagem && liquido <= e.PesoMinimoBalanca) e.Nova_Pesagem = true;
      return;
    }
    if (balanca_.PesoEstavel) {
      const double liquido = bruto - std::abs(e.valorTaraDisplay);
      receptor_.mostraPeso(PesoLido{bruto, liquido, true, liquido < 0 ? CorPeso::Vermelho : CorPeso::Verde});
      if (bruto > 0) {
        e.Peso_Gravar = liquido;
        if (e.v_validar_nova_pesagem) {
          // After a label read the scale may still carry the unit just
          // recorded: the same weight again is not a new unit.
          e.Nova_Pesagem = arredonda2(liquido) != arredonda2(receptor_.pesoLinhaAtualGrade());
          e.v_validar_nova_pesagem = false;
        }
      }
      const bool ofertado = e.Nova_Pesagem && liquido > 0 &&
                            (e.versaoControleEstoque != 2 || e.barraMensagemVisivel || e.modo != 3 ||
                             e.vFormaMovimentacao == QLatin1String("L"));
      ofereceOuNao(ofertado);
    } else {
      const double liquido = bruto - somaTaras();
      receptor_.mostraPeso(PesoLido{bruto, liquido, false, bruto >= e.PesoMinimoBalanca ? CorPeso::Amarelo : CorPeso::Vermelho});
      // The unit was taken off: the next stable weight is a new one.
      if (!e.Nova_Pesagem && (liquido <= 1 || liquido <= e.PesoMinimoBalanca)) e.Nova_Pesagem = true;
      receptor_.habilitaConfirma(confirmaSoManual());
    }
  } catch (const Abort&) {
    // The confirmation has already told the operator why it stopped.
    estado_.Nova_Pesagem = false;
  } catch (const std::exception& erro) {
    receptor_.erroLeitura(Tr::tr("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(erro.what()));
    estado_.Nova_Pesagem = false;
  }
}

void LeituraBalanca::LeituraFixa(const QString& mensagem) {
  EstadoPesagem& e = estado_;
  if (!e.Pesando) return;
  struct LimpaLinha {
    QString& linha;
    ~LimpaLinha() { linha.clear(); }
  } limpa{e.Linha};
  e.Linha = mensagem;

  const QString& modelo = estacao_.balancaEstacao;
  const bool digitron = modelo == QLatin1String("DIGITRON");
  const QChar cIni = caracterDoCodigo(estacao_.caracterInicio);
  const QChar cFim = caracterDoCodigo(estacao_.caracterFim);
  const int ini = posicao(cIni, mensagem);
  const int fim = posicao(cFim, mensagem);
  if (!(fim > ini && (ini > 0 || digitron))) return formaFixa_.interrompe();

  // Each model's frame must be whole before anything of it is read: a
  // damaged frame changes nothing on the screen, not even the arming.
  QString estab, pesoTexto;
  if (modelo == QLatin1String("TOLEDO")) {
    // STX, three status characters, weight and tare of six digits each,
    // CR, and the checksum when the scale sends one.
    const QString depois = mensagem.mid(fim);
    const bool comChecksum = !depois.isEmpty() &&
                             checksumToledo(mensagem.mid(ini - 1, fim - ini + 1), depois.at(0)) &&
                             soQuebras(depois.mid(1));
    if (fim - ini != 16 || !digitosEBrancos(copia(mensagem, ini + 4, 6)) || (!comChecksum && !soQuebras(depois)))
      return formaFixa_.interrompe();
    // A scale sends its checksum with every frame or with none: a frame
    // that lost it is as damaged as one whose checksum fails.
    if (!formaFixa_.aceita(comChecksum ? QStringLiteral("TOLEDO+CS") : QStringLiteral("TOLEDO"))) return;
    estab = caracterEm(mensagem, ini + 2);
    pesoTexto = copia(copia(mensagem, ini + 4, fim - ini - 2), 1, 6);
  } else if (modelo == QLatin1String("LIDER")) {
    const QString m = extraiEntreDelimitadores(mensagem, cIni, cFim);
    estab = m.right(1);
    pesoTexto = estab.isEmpty() ? QString() : m.left(m.indexOf(estab));
    // The weight and its decimal comma, in the length the scale has been
    // sending.
    double v = 0;
    if (!numeroDoCampo(pesoTexto, &v)) return formaFixa_.interrompe();
    if (!formaFixa_.aceita(QString::number(m.size()) + QLatin1Char('|') + mascaraDoCampo(pesoTexto))) return;
    pesoTexto.replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (digitron) {
    estab = caracterEm(mensagem, estacao_.posicoesInicioEstab);
    const QString m = copia(mensagem, ini, fim - 1);
    const QString campo = copia(m, estacao_.posicoesInicioPeso, estacao_.tamanhoString);
    // The routine keeps only the digits of the field: anything but digits,
    // blanks and the scale's decimal mark there is damage, not a weight.
    double v = 0;
    if (!numeroDoCampo(campo, &v)) return formaFixa_.interrompe();
    if (!formaFixa_.aceita(QString::number(fim - std::max(ini, 1)) + QLatin1Char('|') + mascaraDoCampo(campo)))
      return;
    pesoTexto = somenteNumeros(campo.trimmed());
  }

  const bool estavel = estab == estacao_.caracterEstabColuna;
  double bruto = 0;
  bool numero = converteReal(pesoTexto.trimmed(), &bruto);
  if (numero) {
    bruto /= std::pow(10.0, numeroDecimaisLista_);
    numero = std::isfinite(bruto);
    if (!numero) bruto = 0;
  }
  if (numero) {
    const CorPeso cor = bruto < e.PesoMinimoBalanca ? CorPeso::Vermelho : (estavel ? CorPeso::Verde : CorPeso::Amarelo);
    receptor_.mostraPeso(PesoLido{bruto, bruto - somaTaras(), estavel, cor});
  }

  if (!estavel) {
    receptor_.habilitaConfirma(confirmaSoManual());
    reiniciaComparacao();
    e.Nova_Pesagem = true;
    return;
  }
  // A reading that is not a number counts as an empty scale.
  const double pesoEstavel = numero ? bruto : 0;
  if (pesoEstavel < 1) {
    reiniciaComparacao();
    e.Nova_Pesagem = true;
    receptor_.habilitaConfirma(confirmaSoManual());
  }
  if (pesoEstavel > 0) {
    e.Peso_Gravar = pesoEstavel - std::abs(e.valorTaraDisplay);
    e.contador += 1;
    if (e.contador == 1) {
      e.nPeso1 = pesoEstavel;
    } else {
      e.nPeso2 = pesoEstavel;
      e.contador = 0;
    }
    // Two stable readings in a row with the same value.
    ofereceOuNao(e.Nova_Pesagem && e.Peso_Gravar > 0 && e.nPeso1 > 0 && e.nPeso1 == e.nPeso2);
  }
}

}  // namespace kavro::devices
