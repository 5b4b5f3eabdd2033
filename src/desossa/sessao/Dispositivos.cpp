// The device feed: the scale item chosen and its port opened, the reader
// port, the scale's readings handed to the reading state (and dropped while
// a dialog is up), a request-reply scale asked and answered, the scale that
// goes away and comes back, and what the reading state asks of the screen.

#include "database/Errors.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"

namespace kavro {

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

void PesagemDesossaDetalhe::sincronizaEstado() {
  devices::EstadoPesagem& e = leitura.estado();
  e.taraCarretilha = taraCarretilha();
  e.taraGancheira = taraGancheira();
  e.taraRecipiente = taras_.totalRecipiente();
  e.taraBalancim = taraBalancim();
  // The tare shown, the tare the reading subtracts and the tares a weighing
  // records are one and the same: the sum of the tare boxes as they hold
  // now, whatever routine last wrote the display.
  const double tara = taraTotal();
  c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(tara);
  e.valorTaraDisplay = tara;
  e.modo = modo_;
  e.versaoControleEstoque = versaoControleEstoque;
  e.barraMensagemVisivel = c(QStringLiteral("pnlMensagem")).visivel;
  e.vFormaMovimentacao = vFormaMovimentacao;
  e.pesagemAutomatica = c(QStringLiteral("CheckBox1")).visivel && c(QStringLiteral("CheckBox1")).marcado;
  e.pesagemManual = c(QStringLiteral("ChkPesagemManual")).marcado;
  e.f12Manual = c(QStringLiteral("CheckBox2")).marcado;
  e.tipoLeitor = parametroPeriferico.TipoLeitor;
  e.PesoMinimoBalanca = PesoMinimo;
}

void PesagemDesossaDetalhe::AbrirLeitorSerial() {
  if (parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("S") && portas_) portas_->abreLeitor(parametroPeriferico);
}

void PesagemDesossaDetalhe::DescartaNulosLeitor() {
  if (parametroPeriferico.TipoLeitor.toUpper() != QLatin1String("S") || !portas_) return;
  try {
    if (portas_->leitorConectado()) portas_->descartaNulosLeitor(true);
  } catch (...) {
  }
}

void PesagemDesossaDetalhe::LimpaBufferLeitor() {
  if (parametroPeriferico.TipoLeitor.toUpper() != QLatin1String("S") || !portas_) return;
  try {
    if (portas_->leitorConectado()) {
      portas_->limpaBufferLeitor();
      portas_->descartaNulosLeitor(false);
    }
  } catch (...) {
  }
}


void PesagemDesossaDetalhe::escolheBalanca(const QVariant& idItem) {
  c(QStringLiteral("cmbBalanca")).chave = idItem;
  cmbBalancaClick();
  avisa();
}

void PesagemDesossaDetalhe::cmbBalancaClick() {
  if (portas_) portas_->desanexaFramer();
  leitura.descartaPendentes();
  parametroPeriferico =
      BuscaParametrizacaoPeriferico(db_, empresa(), NomeEstacao(), numero(c(QStringLiteral("cmbBalanca")).chave));
  if (parametroPeriferico.TerminalSemPortaSerial != 0) return;
  leitura.selecionaBalanca(paraLeitura(parametroPeriferico));
  ConectaBalanca();
  Controle& aut = c(QStringLiteral("CheckBox1"));
  if (parametroPeriferico.protocoloBalancaPrix == 1) {
    c(QStringLiteral("lblAguardandoPesagem")).visivel = true;
    aut.marcado = false;
    aut.visivel = false;
  } else if (campoFuncionario(Q_Funcionario, "PERMITIR_PESAGEM_DESOSSA_AUT") == 1) {
    aut.visivel = true;
    aut.marcado = true;
    c(QStringLiteral("lblAguardandoPesagem")).visivel = false;
  }
}

void PesagemDesossaDetalhe::ConectaBalanca() {
  if (portas_) {
    int indice = 0;
    QVariant item = c(QStringLiteral("cmbBalanca")).chave;
    if (!item.isNull() && qryBalanca.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item))
      indice = static_cast<int>(numero(qryBalanca.fieldValue(QStringLiteral("INDICE"))));
    portas_->conectaBalanca(parametroPeriferico, indice, item);
  }
  ExibeSeletorBalanca();
}


void PesagemDesossaDetalhe::programaLeitura(std::optional<int> espera) {
  if (espera) esperaLeitura_.start(*espera);
}

bool PesagemDesossaDetalhe::leituraDuranteDialogo() {
  if (!dialogoAberto || !dialogoAberto()) return false;
  esperaLeitura_.stop();
  leitura.descartaPendentes();
  return true;
}

void PesagemDesossaDetalhe::chegadaBalanca(const QString& mensagem, devices::LeituraBalanca::Origem origem) {
  if (leituraDuranteDialogo()) return;
  sincronizaEstado();
  programaLeitura(leitura.chegada(mensagem, origem));
  avisa();
}

void PesagemDesossaDetalhe::chegadaLeitor(const QString& codigo) {
  // The label reading takes the code as its own when its turn comes: a code
  // that arrives while another read shows a message waits, and must not
  // replace the code that read is working on.
  if (leituraEtiqueta) leituraEtiqueta(codigo);
  avisa();
}

void PesagemDesossaDetalhe::conexaoBalanca(bool conectada) {
  static const QString desconectada = QStringLiteral("Balança desconectada. Aguardando reconexão...");
  static const QString reconectada = QStringLiteral("Balança reconectada.");
  const int aviso = ++avisosConexao_;
  if (!conectada) {
    // The displays showed what a scale that no longer talks last sent:
    // blank until it talks again, and nothing it sent before is read now.
    esperaLeitura_.stop();
    leitura.descartaPendentes();
    c(QStringLiteral("Label8")).texto.clear();
    c(QStringLiteral("Label22")).texto.clear();
    if (!barraAntesDaQueda_)
      barraAntesDaQueda_ = std::make_pair(c(QStringLiteral("pnlMensagem")).visivel, c(QStringLiteral("lblMensagem")).texto);
    c(QStringLiteral("pnlMensagem")).visivel = true;
    mostraMensagemBarra(desconectada);
    TocarSom(1);
  } else {
    c(QStringLiteral("pnlMensagem")).visivel = true;
    mostraMensagemBarra(reconectada);
    // the bar shows what it showed before after the screen's usual 3 s,
    // unless something else has written to it meanwhile
    QTimer::singleShot(3000, this, [this, aviso] {
      if (aviso != avisosConexao_ || !barraAntesDaQueda_) return;
      if (c(QStringLiteral("lblMensagem")).texto == reconectada) {
        c(QStringLiteral("pnlMensagem")).visivel = barraAntesDaQueda_->first;
        mostraMensagemBarra(barraAntesDaQueda_->second);
      }
      barraAntesDaQueda_.reset();
      avisa();
    });
  }
  avisa();
}

void PesagemDesossaDetalhe::mostraPeso(const devices::PesoLido& peso) {
  // the refused unit has left the scale (the same rule that arms the next one)
  if (peso.liquido <= 1 || peso.liquido <= estado().PesoMinimoBalanca) unidadeRecusada_ = false;
  c(QStringLiteral("Label8")).texto = devices::formataPesoBalanca(peso.bruto);
  Controle& liquido = c(QStringLiteral("Label22"));
  liquido.texto = devices::formataPesoBalanca(peso.liquido);
  liquido.cor = peso.cor == devices::CorPeso::Verde     ? Cor::Verde
                : peso.cor == devices::CorPeso::Amarelo ? Cor::Amarelo
                                                        : Cor::Vermelho;
  if (mudou) mudou();
}

void PesagemDesossaDetalhe::habilitaConfirma(bool habilitado) { c(QStringLiteral("B_Confirma")).habilitado = habilitado; }

void PesagemDesossaDetalhe::ofertaPeso(double pesoGravar) {
  c(QStringLiteral("Edit2")).valor = pesoGravar;
  c(QStringLiteral("Edit2")).texto = fmt3(pesoGravar);
}

void PesagemDesossaDetalhe::confirmaAutomatico() {
  // Refused once is enough: the same unit read again and again must not
  // bring the refusal back after every dismissal. F5 still confirms it.
  if (unidadeRecusada_ || !Pesando()) return;
  ultimasGravadas.clear();
  B_ConfirmaClick(OrigemConfirmacao::Automatica);
  if (ultimasGravadas.empty()) unidadeRecusada_ = true;
}

void PesagemDesossaDetalhe::marcaF12Manual(bool marcado) { CheckBox2Click(marcado); }

void PesagemDesossaDetalhe::confirmaRespostaBalanca() {
  if (!aguardandoResposta_) return;  // no request of ours is waiting for this
  aguardandoResposta_ = false;
  // The weight was cleared when the request went out: an empty scale or a
  // garbled answer leaves nothing, never the previous unit's weight.
  if (Peso_Gravar() <= 0) {
    TocarSom(1);
    caixa(QStringLiteral("A balança não respondeu com um peso válido. Pesagem não gravada."), MsgKind::Error);
    return;
  }
  B_ConfirmaClick(OrigemConfirmacao::RespostaBalanca);
}

void PesagemDesossaDetalhe::erroLeitura(const QString& mensagem) { caixa(mensagem, MsgKind::Error); }

double PesagemDesossaDetalhe::pesoLinhaAtualGrade() {
  if (!Q_Principal.active() || Q_Principal.eof()) return 0;
  return numero(Q_Principal.fieldValue(QStringLiteral("PESO")));
}

}  // namespace kavro
