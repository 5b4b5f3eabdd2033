#include "devices/U_RotinaBalanca.h"

#include <QRegularExpression>
#include <QVariant>
#include <cmath>

#include "database/Connection.h"

namespace kavro::devices {

namespace {

// Scales end their messages with CR and/or LF; field positions of the
// weight and the sequence number are counted without them.
QString semQuebras(QString texto) {
  texto.remove(QLatin1Char('\r'));
  texto.remove(QLatin1Char('\n'));
  return texto;
}

void removePrimeiro(QString& texto, QChar c) {
  const qsizetype i = texto.indexOf(c);
  if (i >= 0) texto.remove(i, 1);
}

bool digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A field the scale fills with digits, blanks and at most one "," and two
// "." (a thousands mark and the decimal point, or a decimal point the
// layout does not expect): anything else is a message we cannot trust.
bool campoNumerico(QString campo) {
  removePrimeiro(campo, QLatin1Char('.'));
  campo.remove(QLatin1Char(' '));
  return campo == somenteNumeros(campo);
}

}  // namespace

bool numeroDoCampo(QString campo, double* valor) {
  removePrimeiro(campo, QLatin1Char(','));
  removePrimeiro(campo, QLatin1Char('.'));
  double v = 0;
  if (!campoNumerico(campo) || !converteReal(campo, &v)) return false;
  *valor = v;
  return true;
}

QString mascaraDoCampo(const QString& campo) {
  QString m = campo;
  for (QChar& c : m)
    if (digito(c) || c == QLatin1Char(' ')) c = QLatin1Char('9');
  return m;
}

bool FormaQuadros::aceita(const QString& forma) {
  if (forma_.isEmpty() || forma == forma_) {
    forma_ = forma;
    nova_.clear();
    vezesNova_ = 0;
    return true;
  }
  if (forma == nova_) {
    ++vezesNova_;
  } else {
    nova_ = forma;
    vezesNova_ = 1;
  }
  if (vezesNova_ < kQuadrosParaMudar) return false;
  forma_ = forma;
  nova_.clear();
  vezesNova_ = 0;
  return true;
}

void FormaQuadros::interrompe() {
  nova_.clear();
  vezesNova_ = 0;
}

void FormaQuadros::esquece() {
  forma_.clear();
  nova_.clear();
  vezesNova_ = 0;
}

QString copia(const QString& texto, int inicio, int quantidade) {
  if (inicio < 1) inicio = 1;
  if (quantidade <= 0 || inicio > texto.size()) return {};
  return texto.mid(inicio - 1, quantidade);
}

QString caracterEm(const QString& texto, int posicao) {
  if (posicao < 1 || posicao > texto.size()) return {};
  return QString(texto.at(posicao - 1));
}

bool converteReal(const QString& texto, double* valor) {
  qsizetype i = 0, n = texto.size();
  while (i < n && texto.at(i) == QLatin1Char(' ')) ++i;
  while (n > i && texto.at(n - 1) == QLatin1Char(' ')) --n;
  const qsizetype inicio = i;
  if (i < n && (texto.at(i) == QLatin1Char('+') || texto.at(i) == QLatin1Char('-'))) ++i;
  int digitos = 0;
  while (i < n && digito(texto.at(i))) ++i, ++digitos;
  if (i < n && texto.at(i) == QLatin1Char('.')) {
    ++i;
    while (i < n && digito(texto.at(i))) ++i, ++digitos;
  }
  if (digitos == 0) return false;
  if (i < n && (texto.at(i) == QLatin1Char('e') || texto.at(i) == QLatin1Char('E'))) {
    ++i;
    if (i < n && (texto.at(i) == QLatin1Char('+') || texto.at(i) == QLatin1Char('-'))) ++i;
    int expoente = 0;
    while (i < n && digito(texto.at(i))) ++i, ++expoente;
    if (expoente == 0) return false;
  }
  if (i != n) return false;
  bool ok = false;
  const double v = texto.mid(inicio, n - inicio).toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *valor = v;
  return true;
}

QString somenteNumeros(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (const QChar c : texto)
    if (digito(c)) r.append(c);
  return r;
}

ParametrosBalanca ParametrosBalanca::daLinha(const db::Result& resultado, int linha) {
  ParametrosBalanca p;
  if (linha < 0 || linha >= resultado.rowCount()) return p;
  p.parametrizado = true;
  auto valor = [&](const char* coluna) -> QVariant {
    const int c = resultado.columnIndex(QLatin1String(coluna));
    if (c < 0 || resultado.isNull(linha, c)) return {};
    return resultado.value(linha, c);
  };
  auto inteiro = [&](const char* coluna, int& destino) {
    const QVariant v = valor(coluna);
    if (v.isValid()) destino = static_cast<int>(std::lround(v.toDouble()));
  };
  auto texto = [&](const char* coluna) { return valor(coluna).toString(); };

  const QString modelo = texto("nome_modelo_balanca");
  p.balancaEstacao = texto("balanca");
  p.balanca = (modelo.isEmpty() ? p.balancaEstacao : modelo).toUpper();
  if (const QString r = texto("rotina"); !r.isEmpty()) p.tipoRotinaBalanca = r.toUpper();
  inteiro("sleep", p.tempoEspera);
  p.caracterEstabColuna = texto("caracter_estab");
  p.caracterEstab = p.caracterEstabColuna.left(1);
  p.caracterOsc = texto("caracter_zerada").left(1);
  inteiro("tamanho_buffer", p.tamanhoBuffer);
  inteiro("tamanho_string", p.tamanhoString);
  inteiro("numero_decimais", p.numeroDecimais);
  inteiro("inicio_string", p.caracterInicio);
  inteiro("fim_string", p.caracterFim);
  inteiro("posicoes_peso", p.posicoesInicioPeso);
  inteiro("posicoes_estab", p.posicoesInicioEstab);
  inteiro("quantidade_verificacao_peso", p.quantidadeVerificacaoPeso);
  int variacao = 0;
  inteiro("variacao_verificacao_peso", variacao);
  p.variacaoVerificacaoPeso = variacao;
  inteiro("utiliza_estabilizacao_balanca", p.utilizaEstabilizacaoBalanca);
  inteiro("comando_leitura_balanca", p.comandoLeituraPrix);
  inteiro("protocolo_captura_peso", p.protocoloBalancaPrix);
  inteiro("forma_envio_peso", p.formaEnvioPeso);
  inteiro("posicao_inicio_seq_pesagem", p.posicaoInicioIndicadorPesagem);
  inteiro("tamanho_seq_pesagem", p.tamanhoIndicadorPesagem);
  p.balancaComunicacao = texto("comunicacao");
  return p;
}

void TBalanca::configura(const ParametrosBalanca& item) {
  PosicaoCaracterEstabilizacao = item.posicoesInicioEstab;
  CaracterPesoEstavel = item.caracterEstab;
  PosicaoInicioPeso = item.posicoesInicioPeso;
  TamanhoPeso = item.tamanhoString;
  CasasDecimaisPeso = item.numeroDecimais;
  UtilizaEstabilizacaoBalanca = item.utilizaEstabilizacaoBalanca;
  QuantidadeVerificacoesPeso = item.quantidadeVerificacaoPeso;
  UtilizaProtocoloPrt1 = item.protocoloBalancaPrix == 1;
  Forma.esquece();
  FormaInstavel.esquece();
}

double TBalanca::fatorCasasDecimais() const { return std::pow(10.0, CasasDecimaisPeso); }

double TBalanca::obterPeso(const QString& mensagem) {
  double v = 0;
  if (!numeroDoCampo(copia(semQuebras(mensagem), PosicaoInicioPeso, TamanhoPeso), &v)) return PesoAnterior;
  const double peso = v / fatorCasasDecimais();
  return std::isfinite(peso) ? peso : PesoAnterior;
}

QString TBalanca::obterCaracterEstabilizacao(const QString& mensagem) const {
  return caracterEm(mensagem, PosicaoCaracterEstabilizacao);
}

double TBalanca::obterSequenciaPesagem(const QString& mensagem) {
  const QString m = semQuebras(mensagem);
  // The sequence field runs up to and including the first blank after its
  // start; the weight field follows it.
  TamanhoIndicadorPesagem = static_cast<int>(copia(m, PosicaoInicioIndicadorPesagem, m.size()).indexOf(QLatin1Char(' ')) + 1);
  PosicaoInicioPeso = PosicaoInicioIndicadorPesagem + TamanhoIndicadorPesagem;
  double v = 0;
  if (!numeroDoCampo(copia(m, PosicaoInicioIndicadorPesagem, TamanhoIndicadorPesagem), &v)) return vSeqPesagemAnterior;
  return v;
}

double TBalanca::obterPesoProtocolo2(const QString& mensagem) {
  QString m = semQuebras(mensagem);
  removePrimeiro(m, QLatin1Char('['));
  removePrimeiro(m, QLatin1Char(']'));
  // "." is already the decimal separator we convert with.
  PesoEstavel = !m.isEmpty() && (m.at(0) == QLatin1Char('-') || digito(m.at(0)));
  if (m.startsWith(QLatin1Char('U'))) m.remove(0, 1);
  double peso = 0;
  if (!converteReal(m, &peso)) return PesoAnterior;
  if (peso == PesoAnterior)
    ++QuantidadeVezesPesoVerificado;
  else
    QuantidadeVezesPesoVerificado = 0;
  if (UtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < QuantidadeVerificacoesPeso) PesoEstavel = false;
  if (UtilizaEstabilizacaoBalanca == 0 && QuantidadeVerificacoesPeso == 0) PesoEstavel = false;
  PesoAnterior = Peso;
  return peso;
}

void TBalanca::mantemResultadoAnterior() {
  Peso = PesoAnterior;
  PesoEstavel = PesoEstavelAnterior;
}

bool TBalanca::quadroInteiro(const QString& mensagem) {
  if (ProtocoloCapturaPeso == 2) {
    // "[", "U" and its blanks while the weight settles, the number, "]",
    // line breaks after it. The length follows the weight, so the shape is
    // the number of decimals; the blanks after "U" are the scale's own and
    // are learnt apart, since the "U" comes and goes.
    static const QRegularExpression colchetes(
        QStringLiteral("^\\[(U *)?-?([0-9]*)(\\.([0-9]*))?\\][\\r\\n]*$"));
    const QRegularExpressionMatch q = colchetes.match(mensagem);
    if (!q.hasMatch() || q.captured(2).size() + q.captured(4).size() == 0) {
      Forma.interrompe();
      FormaInstavel.interrompe();
      return false;
    }
    if (!Forma.aceita(QStringLiteral("[%1]").arg(q.captured(4).size()))) {
      FormaInstavel.interrompe();
      return false;
    }
    return q.captured(1).isEmpty() || FormaInstavel.aceita(q.captured(1));
  }
  const QString m = semQuebras(mensagem);
  int inicioPeso = PosicaoInicioPeso;
  if (FormaEnvioPeso == 1) {
    // The sequence field runs up to its blank (as obterSequenciaPesagem
    // reads it) and holds digits only.
    const int tamanho = static_cast<int>(copia(m, PosicaoInicioIndicadorPesagem, m.size()).indexOf(QLatin1Char(' ')) + 1);
    const QString sequencia = copia(m, PosicaoInicioIndicadorPesagem, tamanho).trimmed();
    if (sequencia.isEmpty() || somenteNumeros(sequencia) != sequencia) {
      Forma.interrompe();
      return false;
    }
    inicioPeso = PosicaoInicioIndicadorPesagem + tamanho;
  }
  // The field may end past the frame (some items give it more length than
  // the scale sends); it must start inside it and hold a number.
  const QString campo = copia(m, inicioPeso, TamanhoPeso);
  double v = 0;
  if (!numeroDoCampo(campo, &v)) {
    Forma.interrompe();
    return false;
  }
  // The whole frame as received: a line break lost or added moves the
  // stability character, which is counted with them.
  return Forma.aceita(QString::number(mensagem.size()) + QLatin1Char('|') + mascaraDoCampo(campo));
}

void TBalanca::processarString(const QString& stringBalanca) {
  StringProcessada = false;
  QString mensagem = stringBalanca;
  if (TamanhoBuffer > 0) {
    if (mensagem.size() < TamanhoBuffer) return mantemResultadoAnterior();
    mensagem.truncate(TamanhoBuffer);
  }
  // A damaged frame (one byte lost moves every field after it) reads as a
  // plausible weight often enough: it is no reading at all, and it does not
  // count for stability.
  if (!quadroInteiro(mensagem)) return mantemResultadoAnterior();

  if (FormaEnvioPeso == 1) {
    const double sequencia = obterSequenciaPesagem(mensagem);
    if (sequencia != vSeqPesagemAnterior) {
      // A new weighing number: the scale went back to zero in between,
      // whatever the messages we missed said.
      PesoAnterior = Peso;
      PesoEstavel = true;
      Peso = 0;
      QuantidadeVezesPesoVerificado = 0;
      StringProcessada = true;
      vSeqPesagemAnterior = sequencia;
      return;
    }
  }

  if (ProtocoloCapturaPeso == 2) {
    QString copiaMensagem = mensagem;
    removePrimeiro(copiaMensagem, QLatin1Char('['));
    removePrimeiro(copiaMensagem, QLatin1Char(']'));
    if (copiaMensagem.contains(QLatin1Char('[')) || copiaMensagem.contains(QLatin1Char(']'))) return mantemResultadoAnterior();
    removePrimeiro(copiaMensagem, QLatin1Char('.'));
    if (copiaMensagem.contains(QLatin1Char('.'))) return mantemResultadoAnterior();
    if (copiaMensagem.indexOf(QLatin1Char('U')) > 0) return mantemResultadoAnterior();
    removePrimeiro(copiaMensagem, QLatin1Char('U'));
    if (copiaMensagem.contains(QLatin1Char('U'))) return mantemResultadoAnterior();
    StringProcessada = true;
    Peso = obterPesoProtocolo2(mensagem);

    // These scales repeat a reading while it settles: only the third equal
    // reading in a row is taken.
    if (Peso == PesoAnteriorChecagem)
      ++QuantidadeChecagemPeso;
    else
      QuantidadeChecagemPeso = 0;
    PesoAnteriorChecagem = Peso;
    if (QuantidadeChecagemPeso >= 2) {
      StringProcessada = true;
    } else {
      mantemResultadoAnterior();
      StringProcessada = false;
    }
    return;
  }

  Peso = obterPeso(mensagem);
  if (Peso == PesoAnterior)
    ++QuantidadeVezesPesoVerificado;
  else
    QuantidadeVezesPesoVerificado = 0;
  if (FormaEnvioPeso == 1) {
    PesoEstavel = true;
  } else if (UtilizaEstabilizacaoBalanca == 1) {
    const QString c = obterCaracterEstabilizacao(mensagem);
    PesoEstavel = !c.isEmpty() && c == CaracterPesoEstavel;
  } else {
    PesoEstavel = UtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= QuantidadeVerificacoesPeso;
  }
  if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0) PesoEstavel = false;
  if (UtilizaProtocoloPrt1) PesoEstavel = true;
  PesoAnterior = Peso;
  PesoEstavelAnterior = PesoEstavel;
  StringProcessada = true;
}

QString TBalanca::geraStringLeitura(const QString& pedaco) {
  StringSerial += pedaco;
  const int n = TamanhoBuffer > 0 ? TamanhoBuffer : 25;
  QString resultado;
  if (StringSerial.size() >= n) {
    const qsizetype a = StringSerial.indexOf(QChar(char16_t(CaracterInicioString & 0xFFFF))) + 1;
    if (a > 0) {
      const QString t = StringSerial.mid(a, n);
      if (t.size() < n) {
        // Keep the start of the incomplete message for the next chunk.
        StringSerial.remove(0, a - 1);
      } else {
        resultado = t;
        StringSerial.remove(0, a + n);
      }
    }
  }
  // A line full of noise and no start character must not grow for ever.
  if (StringSerial.size() > 200) StringSerial = StringSerial.right(200);
  return resultado;
}

}  // namespace kavro::devices
