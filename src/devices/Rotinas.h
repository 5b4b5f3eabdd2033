#pragma once
// The station's peripheral parameters (scales, barcode readers, pH meter,
// classification equipment) and the routines around them that need no
// device: the temporary folder, the mapping of the parameter texts and the
// names of the serial devices of this machine.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavro {

class TDatabase;

enum TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum TControleFluxo { cfNenhum, cfHardware, cfSoftware };

struct TParametrizacaoPeriferico {
  bool Parametrizado = false;
  bool ArmazenaBuffer = false;
  QString Balanca;
  QString TipoRotinaBalanca;
  // Upper case, for comparisons; the device is opened by the spelling kept
  // in PortaDispositivo (Linux device names are case-sensitive).
  QString PortaComunicacao;
  QString PortaDispositivo;
  int TempoEspera = 0;
  QString CaracterEstab;
  QString CaracterOsc;
  QString MascaraStringPeso;
  qint16 UtilizaEstabilizacaoBalanca = 1;
  int UtilizaEstabilizacaoBalancao = 1;
  int TamanhoBuffer = 0;
  qint16 TamanhoString = 0;
  qint16 NumeroDecimais = 0;
  int CaracterInicio = 0;
  int CaracterFim = 0;
  qint16 PosicoesInicioPeso = 0;
  qint16 PosicoesInicioEstab = 0;
  qint16 QuantidadeVerificacaoPeso = 0;
  double VariacaoVerificacaoPeso = 0;
  int BitsSegundos = 0;
  int BitsDados = 0;
  double BitsParada = 0;
  TParidadePeriferico Paridade = ppNenhum;
  TControleFluxo ControleFluxo = cfNenhum;
  int IntervaloPeso = 0;

  QString PortaComunicacaoLeitor;
  QString PortaDispositivoLeitor;
  QString TipoLeitor;
  QString StringInicioLeitor;
  QString StringFimLeitor;
  int BitsSegundosLeitor = 0;
  int BitsDadosLeitor = 0;
  double BitsParadaLeitor = 0;
  TParidadePeriferico ParidadeLeitor = ppNenhum;
  TControleFluxo ControleFluxoLeitor = cfNenhum;
  int EnviarFeedBackLeitorSerial = 0;

  int FormaEnvioPeso = 0;
  int PosicaoInicioIndicadorPesagem = 0;
  int TamanhoIndicadorPesagem = 0;

  int AtivaLeitor2 = 0;
  QString PortaComunicacaoLeitor2;
  QString PortaDispositivoLeitor2;
  QString TipoLeitor2;
  QString StringInicioLeitor2;
  QString StringFimLeitor2;
  int BitsSegundosLeitor2 = 0;
  int BitsDadosLeitor2 = 0;
  double BitsParadaLeitor2 = 0;
  TParidadePeriferico ParidadeLeitor2 = ppNenhum;
  TControleFluxo ControleFluxoLeitor2 = cfNenhum;
  int EnviarFeedBackLeitorSerial2 = 0;

  QString PortaComunicacaoLeitorPH;
  QString PortaDispositivoLeitorPH;
  QString TipoLeitorPH;
  int BitsSegundosLeitorPH = 0;
  int BitsDadosLeitorPH = 0;
  double BitsParadaLeitorPH = 0;
  TParidadePeriferico ParidadeLeitorPH = ppNenhum;
  TControleFluxo ControleFluxoLeitorPH = cfNenhum;
  int TerminalPossuiLeitorPH = 0;
  QString StringInicioLeitorPH;
  QString StringFimLeitorPH;
  int TamanhoMedicaoPH = 0;
  int PosicaoInicioMedicaoPH = 0;
  int NumeroDecimaisMedicaoPH = 0;

  bool UsaSpoolImpressaoEtiqueta = false;
  int TerminalSemPortaSerial = 0;
  int utilizaRFID = 0;

  bool EquipClasConfirmacaoAuto = false;
  QString EquipClasCarcIniStr;
  QString EquipClasCarcFimStr;
  QString EquipClasPortaComunicacao;
  QString EquipClasPortaDispositivo;
  int EquipClasBitsSegundos = 0;
  int EquipClasBitsDados = 0;
  double EquipClasBitsParada = 0;
  TParidadePeriferico EquipClasParidade = ppNenhum;
  TControleFluxo EquipClasControleFluxo = cfNenhum;
  qint16 PosicaoInicialToucinho = 0;
  qint16 TamanhoToucinho = 0;
  qint16 PosicaoInicialLombo = 0;
  qint16 TamanhoLombo = 0;
  qint16 PosicaoCarneMagra = 0;
  qint16 TamanhoCarneMagra = 0;

  qint16 ComandoLeituraPrix = 0;
  qint16 protocoloBalancaPrix = 0;
  qint16 trocarProdBalancaZerada = 0;
  qint16 protocoloCapturaPeso = 0;
  QString portaImpressora1;
  QString portaImpressora2;
  QString balancaComunicacao;
  QString balancaIP;
  quint16 balancaIpPorta = 0;
  qint16 terminalDIF = 0;
  qint16 detectar_porta_serial = 0;
  QVariant id_parametro_balanca_item;
  QVariant id_parametro_balanca;
};

// Item 0: the station's default scale item.
TParametrizacaoPeriferico BuscaParametrizacaoPeriferico(double codigoEmpresa, const QString& nomeEstacao,
                                                         double itemBalanca = 0);
TParametrizacaoPeriferico BuscaParametrizacaoPeriferico(TDatabase& db, double codigoEmpresa,
                                                         const QString& nomeEstacao, double itemBalanca = 0);

TParidadePeriferico paridadeDoTexto(const QString& texto);
TControleFluxo controleFluxoDoTexto(const QString& texto);

// The item keeps the port the scale was found on; nothing for a blank name.
void SetarPortaSerialBalanca(const TParametrizacaoPeriferico& parametros, const QString& porta);
void SetarPortaSerialBalanca(TDatabase& db, const TParametrizacaoPeriferico& parametros, const QString& porta);

// The system temporary folder plus the module's own, created when missing;
// ends with a separator.
QString PastaTemporaria();

QString SubstituiCaracter(const QString& texto, QChar a, QChar b);
QString SomenteNumeros(const QString& texto);

// Port names compared the way the parameters compare them: without case.
bool mesmaPorta(const QString& a, const QString& b);

}  // namespace kavro
