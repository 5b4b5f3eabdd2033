// The device feed: the scale item chosen and its port opened, the reader
// port, the scale's readings handed to the reading state (and dropped while
// a dialog is up), a request-reply scale asked and answered, the scale that
// goes away and comes back, and what the reading state asks of the screen.

#include <QCoreApplication>

#include "desossa/sessao/Dispositivos.h"

#include "desossa/sessao/Controle.h"
#include "devices/InterfacePortasSessao.h"
#include "devices/Rotinas.h"
#include "desossa/sessao/Auxiliares.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

using namespace sessao;

devices::ParametrosBalanca paraLeitura(const TParametrizacaoPeriferico& p) {
  devices::ParametrosBalanca b;
  b.parametrizado = p.Parametrizado;
  b.balanca = p.Balanca;
  b.balancaEstacao = p.Balanca;
  b.tipoRotinaBalanca = p.TipoRotinaBalanca.isEmpty() ? QStringLiteral("G") : p.TipoRotinaBalanca;
  b.tempoEspera = p.TempoEspera;
  b.caracterEstab = p.CaracterEstab;
  b.caracterEstabColuna = p.CaracterEstab;
  b.caracterOsc = p.CaracterOsc;
  b.tamanhoBuffer = p.TamanhoBuffer;
  b.tamanhoString = p.TamanhoString;
  b.numeroDecimais = p.NumeroDecimais;
  b.caracterInicio = p.CaracterInicio;
  b.caracterFim = p.CaracterFim;
  b.posicoesInicioPeso = p.PosicoesInicioPeso;
  b.posicoesInicioEstab = p.PosicoesInicioEstab;
  b.quantidadeVerificacaoPeso = p.QuantidadeVerificacaoPeso;
  b.variacaoVerificacaoPeso = p.VariacaoVerificacaoPeso;
  b.utilizaEstabilizacaoBalanca = p.UtilizaEstabilizacaoBalanca;
  b.comandoLeituraPrix = p.ComandoLeituraPrix;
  b.protocoloBalancaPrix = p.protocoloBalancaPrix;
  b.formaEnvioPeso = p.FormaEnvioPeso;
  b.posicaoInicioIndicadorPesagem = p.PosicaoInicioIndicadorPesagem;
  b.tamanhoIndicadorPesagem = p.TamanhoIndicadorPesagem;
  b.balancaComunicacao = p.balancaComunicacao;
  return b;
}

Dispositivos::Dispositivos(TelaDispositivos& tela, TDatabase& db, PortasSessao* portas, devices::LeituraBalanca& leitura,
                           TParametrizacaoPeriferico& periferico)
    : tela_(tela), db_(db), portas_(portas), leitura_(leitura), periferico_(periferico) {
  esperaLeitura_.setSingleShot(true);
  QObject::connect(&esperaLeitura_, &QTimer::timeout, [this] {
    if (leituraDuranteDialogo()) return;
    tela_.sincronizaEstado();
    programaLeitura(leitura_.executaPendente());
    tela_.avisa();
  });
  devolveBarra_.setSingleShot(true);
}

bool Dispositivos::leitorSerial() const { return periferico_.TipoLeitor.toUpper() == QLatin1String("S"); }

void Dispositivos::cancelaLeituras() {
  esperaLeitura_.stop();
  leitura_.descartaPendentes();
}

void Dispositivos::AbrirLeitorSerial() {
  if (leitorSerial() && portas_) portas_->abreLeitor(periferico_);
}

void Dispositivos::DescartaNulosLeitor() {
  if (!leitorSerial() || !portas_) return;
  try {
    if (portas_->leitorConectado()) portas_->descartaNulosLeitor(true);
  } catch (...) {
  }
}

void Dispositivos::LimpaBufferLeitor() {
  if (!leitorSerial() || !portas_) return;
  try {
    if (portas_->leitorConectado()) {
      portas_->limpaBufferLeitor();
      portas_->descartaNulosLeitor(false);
    }
  } catch (...) {
  }
}


void Dispositivos::escolheBalanca(const QVariant& idItem) {
  tela_.c(QStringLiteral("cmbBalanca")).chave = idItem;
  cmbBalancaClick();
  tela_.avisa();
}

void Dispositivos::cmbBalancaClick() {
  if (portas_) portas_->desanexaFramer();
  leitura_.descartaPendentes();
  periferico_ =
      BuscaParametrizacaoPeriferico(db_, tela_.empresa(), NomeEstacao(), numero(tela_.c(QStringLiteral("cmbBalanca")).chave));
  if (periferico_.TerminalSemPortaSerial != 0) return;
  leitura_.selecionaBalanca(paraLeitura(periferico_));
  ConectaBalanca();
  Controle& aut = tela_.c(QStringLiteral("CheckBox1"));
  if (periferico_.protocoloBalancaPrix == 1) {
    tela_.c(QStringLiteral("lblAguardandoPesagem")).visivel = true;
    aut.marcado = false;
    aut.visivel = false;
  } else if (tela_.permitePesagemAutomatica()) {
    aut.visivel = true;
    aut.marcado = true;
    tela_.c(QStringLiteral("lblAguardandoPesagem")).visivel = false;
  }
}

void Dispositivos::ConectaBalanca() {
  if (portas_) {
    const QVariant item = tela_.c(QStringLiteral("cmbBalanca")).chave;
    const int indice = item.isNull() ? 0 : tela_.indiceBalanca(item);
    portas_->conectaBalanca(periferico_, indice, item);
  }
  tela_.exibeSeletorBalanca();
}


void Dispositivos::programaLeitura(std::optional<int> espera) {
  if (espera) esperaLeitura_.start(*espera);
}

bool Dispositivos::leituraDuranteDialogo() {
  if (!tela_.dialogoAberto()) return false;
  esperaLeitura_.stop();
  leitura_.descartaPendentes();
  return true;
}

void Dispositivos::chegadaBalanca(const QString& mensagem, devices::LeituraBalanca::Origem origem) {
  if (leituraDuranteDialogo()) return;
  tela_.sincronizaEstado();
  programaLeitura(leitura_.chegada(mensagem, origem));
  tela_.avisa();
}

void Dispositivos::chegadaLeitor(const QString& codigo) {
  // The label reading takes the code as its own when its turn comes: a code
  // that arrives while another read shows a message waits, and must not
  // replace the code that read is working on.
  tela_.codigoLido(codigo);
  tela_.avisa();
}

void Dispositivos::conexaoBalanca(bool conectada) {
  const QString desconectada = Tr::tr("Balança desconectada. Aguardando reconexão...");
  const QString reconectada = Tr::tr("Balança reconectada.");
  const int aviso = ++avisosConexao_;
  if (!conectada) {
    // The displays showed what a scale that no longer talks last sent:
    // blank until it talks again, and nothing it sent before is read now.
    esperaLeitura_.stop();
    leitura_.descartaPendentes();
    tela_.c(QStringLiteral("Label8")).texto.clear();
    tela_.c(QStringLiteral("Label22")).texto.clear();
    if (!barraAntesDaQueda_)
      barraAntesDaQueda_ = std::make_pair(tela_.c(QStringLiteral("pnlMensagem")).visivel, tela_.c(QStringLiteral("lblMensagem")).texto);
    tela_.c(QStringLiteral("pnlMensagem")).visivel = true;
    tela_.mostraMensagemBarra(desconectada);
    tela_.tocaSom(1);
  } else {
    tela_.c(QStringLiteral("pnlMensagem")).visivel = true;
    tela_.mostraMensagemBarra(reconectada);
    // the bar shows what it showed before after the screen's usual 3 s,
    // unless something else has written to it meanwhile
    devolveBarra_.disconnect();
    QObject::connect(&devolveBarra_, &QTimer::timeout, [this, aviso, reconectada] {
      if (aviso != avisosConexao_ || !barraAntesDaQueda_) return;
      if (tela_.c(QStringLiteral("lblMensagem")).texto == reconectada) {
        tela_.c(QStringLiteral("pnlMensagem")).visivel = barraAntesDaQueda_->first;
        tela_.mostraMensagemBarra(barraAntesDaQueda_->second);
      }
      barraAntesDaQueda_.reset();
      tela_.avisa();
    });
    devolveBarra_.start(3000);
  }
  tela_.avisa();
}

void Dispositivos::mostraPeso(const devices::PesoLido& peso) {
  // the refused unit has left the scale (the same rule that arms the next one)
  if (peso.liquido <= 1 || peso.liquido <= leitura_.estado().PesoMinimoBalanca) unidadeRecusada_ = false;
  tela_.c(QStringLiteral("Label8")).texto = devices::formataPesoBalanca(peso.bruto);
  Controle& liquido = tela_.c(QStringLiteral("Label22"));
  liquido.texto = devices::formataPesoBalanca(peso.liquido);
  liquido.cor = peso.cor == devices::CorPeso::Verde     ? Cor::Verde
                : peso.cor == devices::CorPeso::Amarelo ? Cor::Amarelo
                                                        : Cor::Vermelho;
  tela_.mudou();
}

void Dispositivos::habilitaConfirma(bool habilitado) { tela_.c(QStringLiteral("B_Confirma")).habilitado = habilitado; }

void Dispositivos::ofertaPeso(double pesoGravar) {
  tela_.c(QStringLiteral("Edit2")).valor = pesoGravar;
  tela_.c(QStringLiteral("Edit2")).texto = fmt3(pesoGravar);
}

void Dispositivos::confirmaAutomatico() {
  // Refused once is enough: the same unit read again and again must not
  // bring the refusal back after every dismissal. F5 still confirms it.
  if (unidadeRecusada_ || !leitura_.estado().Pesando) return;
  if (!tela_.confirmaAutomatica()) unidadeRecusada_ = true;
}

void Dispositivos::marcaF12Manual(bool marcado) { tela_.marcaF12Manual(marcado); }

void Dispositivos::confirmaRespostaBalanca() {
  if (!aguardandoResposta_) return;  // no request of ours is waiting for this
  aguardandoResposta_ = false;
  // The weight was cleared when the request went out: an empty scale or a
  // garbled answer leaves nothing, never the previous unit's weight.
  if (leitura_.estado().Peso_Gravar <= 0) {
    tela_.tocaSom(1);
    caixa(Tr::tr("A balança não respondeu com um peso válido. Pesagem não gravada."), MsgKind::Error);
    return;
  }
  tela_.confirmaResposta();
}

void Dispositivos::erroLeitura(const QString& mensagem) { caixa(mensagem, MsgKind::Error); }

double Dispositivos::pesoLinhaAtualGrade() {
  return tela_.pesoLinhaAtualGrade();
}

}  // namespace kavro
