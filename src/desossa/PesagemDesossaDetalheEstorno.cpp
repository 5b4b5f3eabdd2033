/*
 * Keeps the label reversal dialog's state for a window that renders it: controls live by name in
 * controles_, and every change ends in avisa, which calls the window's mudou hook. FormShow loads
 * the station's peripheral parameters, opens the reader with a carriage return plus line feed
 * terminator, and picks reader or manual entry. A code arrives either as a reader packet or by
 * leaving the edit in manual mode. processa sends it down one of three paths: a 'G' prefix is a
 * hook rail, an 'R' prefix is a traceability label, and anything else is a box number cut out by
 * its barcode layout. Each path fills the detail labels and enables OK. OK then either hands the
 * filled label back confirmed or reverses the whole rail through the context's hook, while Cancel,
 * Esc and FormClose close the port and mark the dialog cancelled.
 */
#include "desossa/PesagemDesossaDetalheEstorno.h"

#include <QCoreApplication>
#include <stdexcept>

#include "database/U_Datamodule_Library.h"
#include "desossa/EstornoEtiquetasSql.h"
#include "desossa/leitura/CorteCaixa.h"
#include "desossa/leitura/LeituraEtiquetaSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "devices/InterfacePortasSessao.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives Tr::tr the dialog's class name as its translation context.
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalheEstorno)
};
}  // namespace

using sessao::numero;
using sessao::texto;

namespace {
// The detail labels: the constructor creates them empty and limpaDetalhes blanks them all before
// each new code.
const char* const kDetalhes[] = {"lblProduto", "lblDataProducao", "lblQuantidade", "lblNumeroSerie", "lblPesoBruto",
                                 "lblTara",    "lblPesoLiquido",  "lblLote",       "lblUsuario",     "lblEtiqueta"};
// Fixed three decimals, e.g. 12.5 becomes "12.500".
QString peso(double v) { return QString::number(v, 'f', 3); }
// Truncates to a whole number and zero-pads to four digits, e.g. 7.9 becomes "0007"; longer
// numbers are not cut.
QString quantidade(double v) { return QStringLiteral("%1").arg(static_cast<qlonglong>(v), 4, 10, QLatin1Char('0')); }
// Reads only the first row; yields a null QVariant when there are no rows, the column is absent or
// the value is NULL.
QVariant campo(const db::Result& r, const char* coluna) {
  const int k = r.columnIndex(QLatin1String(coluna));
  return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? QVariant() : r.value(0, k);
}
}  // namespace

// db and etiqueta are held by reference, so both must outlive the dialog; etiqueta is the caller's
// record and is overwritten when a box or traceability label is found.
PesagemDesossaDetalheEstorno::PesagemDesossaDetalheEstorno(TDatabase& db, TEtiqueta& etiqueta, Contexto contexto,
                                                           PortasSessao* leitor)
    : db_(db), etiqueta_(etiqueta), contexto_(std::move(contexto)), leitor_(leitor) {
  auto cria = [&](const char* nome, const QString& texto = {}) {
    Controle x;
    x.texto = texto;
    controles_[QLatin1String(nome)] = x;
  };
  cria("grpFormaEntrada", Tr::tr("Forma de Entrada"));
  cria("chkLeitor", Tr::tr("Leitor"));
  cria("chkManual", Tr::tr("Manual"));
  cria("ComLed3");
  cria("edtEtiqueta");
  cria("grpDetalhes", Tr::tr("Detalhes da Etiqueta"));
  for (const char* d : kDetalhes) cria(d);
  cria("SpeedButton2", Tr::tr("<F5> &OK"));
  cria("SpeedButton1", Tr::tr("<F4> &Cancel"));
  cria("SpeedButton3", Tr::tr("<F8> Configurar"));
}

// Destructors must not throw, so any failure while closing the port is swallowed.
PesagemDesossaDetalheEstorno::~PesagemDesossaDetalheEstorno() {
  try {
    fechaPorta();
  } catch (...) {
  }
}

// An unknown name throws out_of_range instead of inserting a new control, so a misspelled name
// fails at once.
Controle& PesagemDesossaDetalheEstorno::c(const QString& nome) {
  auto it = controles_.find(nome);
  if (it == controles_.end()) throw std::out_of_range("unknown control " + nome.toStdString());
  return it->second;
}
const Controle& PesagemDesossaDetalheEstorno::c(const QString& nome) const {
  auto it = controles_.find(nome);
  if (it == controles_.end()) throw std::out_of_range("unknown control " + nome.toStdString());
  return it->second;
}

// Only a TipoLeitor of "S", ignoring case and surrounding blanks, counts as a serial reader.
bool PesagemDesossaDetalheEstorno::leitorSerial() const {
  return parametroPeriferico.TipoLeitor.trimmed().toUpper() == QLatin1String("S");
}

// The counter changes on every request, so the window can see a repeated request for the same
// control.
void PesagemDesossaDetalheEstorno::focaEm(const QString& nome) {
  foco = nome;
  ++pedidoFoco;
}

void PesagemDesossaDetalheEstorno::avisa() {
  if (mudou) mudou();
}

// ------------------------------------------------------------------ show

void PesagemDesossaDetalheEstorno::FormShow() {
  // The parameters are reloaded on every show, so a change made in the set-up dialog takes effect
  // the next time the dialog opens.
  parametroPeriferico = BuscaParametrizacaoPeriferico(db_, contexto_.codigoEmpresa, contexto_.estacao);
  c(QStringLiteral("SpeedButton3")).visivel = leitorSerial();
  if (leitorSerial() && leitor_) {
    // this dialog's reader frames codes ended by carriage return + line feed
    TParametrizacaoPeriferico p = parametroPeriferico;
    p.StringFimLeitor = QStringLiteral("\r\n");
    portaAberta_ = leitor_->abreLeitor(p);
    // Drops any bytes left in the buffer from before the dialog opened.
    if (portaAberta_) leitor_->limpaBufferLeitor();
  }
  // The LED is lit only when the port opened and the reader also reports itself connected.
  c(QStringLiteral("ComLed3")).marcado = portaAberta_ && leitor_ && leitor_->leitorConectado();
  limpaDetalhes();
  // Without a serial reader the Leitor option is disabled and manual entry is forced.
  if (!leitorSerial()) {
    c(QStringLiteral("chkLeitor")).habilitado = false;
    modoEntrada(false);
    focaEm(QStringLiteral("edtEtiqueta"));
  } else {
    modoEntrada(true);
    focaEm(QStringLiteral("chkLeitor"));
  }
  // OK stays disabled until a code has been found.
  c(QStringLiteral("SpeedButton2")).habilitado = false;
  avisa();
}

void PesagemDesossaDetalheEstorno::limpaDetalhes() {
  for (const char* d : kDetalhes) c(QLatin1String(d)).texto.clear();
  // The weight labels show "0.0" rather than blank.
  for (const char* d : {"lblPesoBruto", "lblTara", "lblPesoLiquido"}) c(QLatin1String(d)).texto = QStringLiteral("0.0");
}

void PesagemDesossaDetalheEstorno::modoEntrada(bool leitor) {
  c(QStringLiteral("chkLeitor")).marcado = leitor;
  c(QStringLiteral("chkManual")).marcado = !leitor;
  Controle& e = c(QStringLiteral("edtEtiqueta"));
  // In reader mode the edit is read-only, and digita ignores typing.
  e.somenteLeitura = leitor;
  e.cor = leitor ? Cor::FaceBotao : Cor::Janela;
  limpaDetalhes();
}

void PesagemDesossaDetalheEstorno::chkLeitorClick() {
  // Ignored when FormShow disabled the option because there is no serial reader.
  if (!c(QStringLiteral("chkLeitor")).habilitado) return;
  modoEntrada(true);
  avisa();
}

void PesagemDesossaDetalheEstorno::chkManualClick() {
  modoEntrada(false);
  focaEm(QStringLiteral("edtEtiqueta"));
  avisa();
}

void PesagemDesossaDetalheEstorno::entrou(const QString& nome) {
  // The focused option is highlighted, and saiu restores its colour.
  if (nome == QLatin1String("chkLeitor") || nome == QLatin1String("chkManual")) c(nome).cor = Cor::Vermelho;
  avisa();
}

void PesagemDesossaDetalheEstorno::saiu(const QString& nome) {
  if (nome == QLatin1String("chkLeitor") || nome == QLatin1String("chkManual")) c(nome).cor = Cor::Padrao;
  // Leaving the edit is what triggers manual processing.
  if (nome == QLatin1String("edtEtiqueta")) edtEtiquetaExit();
  avisa();
}

// ------------------------------------------------------------------ codes

void PesagemDesossaDetalheEstorno::digita(const QString& texto) {
  Controle& e = c(QStringLiteral("edtEtiqueta"));
  if (e.somenteLeitura) return;
  e.texto = texto;
}

void PesagemDesossaDetalheEstorno::edtEtiquetaExit() {
  const Controle& e = c(QStringLiteral("edtEtiqueta"));
  // Acts only in manual mode and only on non-blank text.
  if (!c(QStringLiteral("chkManual")).marcado || e.texto.trimmed().isEmpty()) return;
  // the same text left again is the label already shown
  if (e.texto.trimmed() == DadosEntrada && c(QStringLiteral("SpeedButton2")).habilitado) return;
  processa(e.texto);
}

// A reader packet is processed whatever entry mode is checked.
void PesagemDesossaDetalheEstorno::ComDataPacket1Packet(const QString& codigo) {
  c(QStringLiteral("edtEtiqueta")).texto = codigo.trimmed();
  processa(codigo);
}

// True when any layout rows exist for the given key.
bool PesagemDesossaDetalheEstorno::temLayout(int tamanho) {
  db::Params p;
  p.set(QStringLiteral("campo_chave"), tamanho);
  p.set(QStringLiteral("coluna_relacionada"), QVariant());
  return db_.exec(sql::leitura::layoutCodigoBarras().join(u'\n'), p).rowCount() > 0;
}

void PesagemDesossaDetalheEstorno::processa(const QString& codigo) {
  // While a message for this code is open, any code that arrives is dropped rather than queued.
  if (processando_) return;  // a message of this code is up: the next waits for none
  limpaDetalhes();
  DadosEntrada = codigo.trimmed();
  c(QStringLiteral("SpeedButton2")).habilitado = false;
  // An empty code, or one without 'G' and without a layout, leaves the details blank with no
  // message.
  if (DadosEntrada.isEmpty() ||
      (!DadosEntrada.startsWith(u'G') && !temLayout(leitura::chaveLayout(DadosEntrada)))) {
    avisa();
    return;
  }
  processando_ = true;
  // Runs on every return from here on: it clears the guard, empties the reader buffer, switches
  // off null discarding (errors swallowed) and notifies the window.
  struct Fim {
    PesagemDesossaDetalheEstorno& d;
    ~Fim() {
      d.processando_ = false;
      try {
        if (d.portaAberta_ && d.leitor_) {
          d.leitor_->limpaBufferLeitor();
          d.leitor_->descartaNulosLeitor(false);
        }
      } catch (...) {
      }
      d.avisa();
    }
  } fim{*this};
  // Null discarding is on only while the code is processed.
  if (portaAberta_ && leitor_) leitor_->descartaNulosLeitor(true);
  // Cleared so that OK takes the box path unless a rail is found.
  etiqueta_gancheira = 0;
  if (DadosEntrada.startsWith(u'G')) {
    processaGancheira();
  } else if (DadosEntrada.startsWith(u'R')) {
    processaEtiqueta(QStringLiteral("R"), DadosEntrada);
  } else {
    db::Params pe;
    pe.set(QStringLiteral("codigo_empresa"), contexto_.codigoEmpresa);
    const int imprimeEmpresa =
        static_cast<int>(numero(campo(db_.exec(sql::leitura::numeroEtiqueta().join(u'\n'), pe), "imprime_empresa")));
    db::Params pl;
    pl.set(QStringLiteral("campo_chave"), leitura::chaveLayout(DadosEntrada));
    pl.set(QStringLiteral("coluna_relacionada"), QVariant());
    const db::Result r = db_.exec(sql::leitura::layoutCodigoBarras().join(u'\n'), pl);
    QList<leitura::CampoLayout> layout;
    // Each layout row becomes a column name in upper case, a position and a digit count.
    for (int i = 0; i < r.rowCount(); ++i)
      layout.push_back({texto(r.value(i, QStringLiteral("coluna_relacionada"))).trimmed().toUpper(),
                        static_cast<int>(numero(r.value(i, QStringLiteral("posicao")))),
                        static_cast<int>(numero(r.value(i, QStringLiteral("qtd_digitos"))))});
    const leitura::CaixaCortada corte = leitura::corteValidacao(DadosEntrada, layout, imprimeEmpresa);
    // A box number that is empty or not of the expected length is dropped silently, with OK
    // disabled.
    if (corte.numeroCaixa.isEmpty() || corte.numeroCaixa.size() != corte.tamanhoEsperado) return;
    db::Params pg;
    pg.set(QStringLiteral("NUMERO_CAIXA"), corte.numeroCaixa);
    const db::Result g = db_.exec(sql::leitura::gancheiraDaCaixa().join(u'\n'), pg);
    // A box that belongs to a rail is refused; the operator must read the rail's label.
    if (g.rowCount() > 0) {
      recusa(Tr::tr("A Etiqueta lida pertence à Gancheira %1.")
                 .arg(QString::number(numero(campo(g, "id_gancheira")), 'f', 0)) +
             QStringLiteral("\n") + Tr::tr("Para estornar informe a etiqueta da Gancheira!"));
      return;
    }
    processaEtiqueta(QStringLiteral("C"), corte.numeroCaixa);
  }
}

void PesagemDesossaDetalheEstorno::processaGancheira() {
  // Takes up to 15 characters after the 'G', e.g. "G000123" gives "000123".
  const QString id = DadosEntrada.mid(1, 15).trimmed();
  db::Params p;
  p.set(QStringLiteral("etiqueta_gancheira"), id);
  const db::Result r = db_.exec(sql::estorno::gancheira().join(u'\n'), p);
  if (r.rowCount() == 0) {
    recusa(Tr::tr("Etiqueta não Encontrada !"));
    return;
  }
  c(QStringLiteral("lblProduto")).texto =
      texto(campo(r, "codigo_produto")) + QStringLiteral(" - ") + texto(campo(r, "descricao"));
  c(QStringLiteral("lblDataProducao")).texto = campo(r, "data_criacao").toDate().toString(QStringLiteral("dd/MM/yyyy"));
  c(QStringLiteral("lblQuantidade")).texto = quantidade(numero(campo(r, "quantidade")));
  c(QStringLiteral("lblNumeroSerie")).texto = texto(campo(r, "numero_gancheira"));
  c(QStringLiteral("lblPesoBruto")).texto = peso(numero(campo(r, "peso_bruto")));
  c(QStringLiteral("lblTara")).texto = peso(numero(campo(r, "tara")));
  c(QStringLiteral("lblPesoLiquido")).texto = peso(numero(campo(r, "peso_liquido")));
  c(QStringLiteral("lblUsuario")).texto = contexto_.usuario;
  c(QStringLiteral("lblEtiqueta")).texto = DadosEntrada;
  // A non-zero value sends OK down the rail path.
  etiqueta_gancheira = numero(campo(r, "id_gancheira"));
  c(QStringLiteral("SpeedButton2")).habilitado = true;
}

void PesagemDesossaDetalheEstorno::processaEtiqueta(const QString& tipo, const QString& codigo) {
  // The type is "R" for the whole traceability code or "C" for a cut box number.
  const std::optional<TEtiqueta> e = estorno::consultaEtiqueta(db_, tipo, codigo, contexto_.idOrdemProducao);
  if (!e) {
    recusa(Tr::tr("Etiqueta não Encontrada !"));
    return;
  }
  // The caller's tipoEstorno survives the overwrite, and confirmation is cleared so that only OK
  // sets it.
  const TTipoEstorno tipoEstorno = etiqueta_.tipoEstorno;
  etiqueta_ = *e;
  etiqueta_.tipoEstorno = tipoEstorno;
  etiqueta_.ConfimadoEstorno = false;
  // A box label shows and keeps the box number cut from the code.
  if (tipo == QLatin1String("C")) etiqueta_.numeroCaixa = codigo;
  c(QStringLiteral("lblProduto")).texto = e->codigoProduto + QStringLiteral(" - ") + e->descricaoProduto;
  c(QStringLiteral("lblLote")).texto = e->numeroLote;
  c(QStringLiteral("lblDataProducao")).texto = e->dataProducao.toString(QStringLiteral("dd/MM/yyyy"));
  c(QStringLiteral("lblQuantidade")).texto = quantidade(e->quantidade);
  c(QStringLiteral("lblNumeroSerie")).texto = etiqueta_.numeroCaixa;
  c(QStringLiteral("lblPesoBruto")).texto = peso(e->pesoBruto);
  c(QStringLiteral("lblTara")).texto = peso(e->taraTotal);
  c(QStringLiteral("lblPesoLiquido")).texto = peso(e->peso);
  c(QStringLiteral("lblUsuario")).texto = contexto_.usuario;
  c(QStringLiteral("lblEtiqueta")).texto = e->CodigoBarras;
  c(QStringLiteral("SpeedButton2")).habilitado = true;
}

void PesagemDesossaDetalheEstorno::recusa(const QString& texto) {
  // The message is shown first; DadosEntrada is then cleared so the same code can be taken again.
  MostraMensagem(texto, 27);
  DadosEntrada.clear();
  c(QStringLiteral("SpeedButton2")).habilitado = false;
}

// ------------------------------------------------------------------ commands

void PesagemDesossaDetalheEstorno::fechaPorta() {
  // Closing twice does nothing.
  if (!portaAberta_ || !leitor_) return;
  portaAberta_ = false;
  leitor_->fechaLeitor();
  c(QStringLiteral("ComLed3")).marcado = false;
}

void PesagemDesossaDetalheEstorno::SpeedButton2Click() {
  // Once a result is set, further clicks or F5 presses are ignored.
  if (!c(QStringLiteral("SpeedButton2")).habilitado || resultado_ != Resultado::Aberto) return;
  // Box or traceability label: the record is marked confirmed, and the screen reverses it after
  // the dialog closes.
  if (etiqueta_gancheira == 0) {
    fechaPorta();
    etiqueta_.ConfimadoEstorno = true;
    resultado_ = Resultado::Ok;
    avisa();
    if (fechar) fechar(true);
    return;
  }
  // the rail's boxes are reversed here, all in one transaction, or none
  const bool estornou = contexto_.estornaGancheira && contexto_.estornaGancheira(etiqueta_gancheira);
  if (!estornou) {
    avisa();
    return;  // the dialog stays open for another label
  }
  fechaPorta();
  // The rail is already reversed, so the record is not marked for the screen to reverse again.
  etiqueta_.ConfimadoEstorno = false;
  resultado_ = Resultado::Ok;
  avisa();
  if (fechar) fechar(true);
}

void PesagemDesossaDetalheEstorno::SpeedButton1Click() {
  if (resultado_ != Resultado::Aberto) return;
  fechaPorta();
  etiqueta_.ConfimadoEstorno = false;
  resultado_ = Resultado::Cancelado;
  avisa();
  if (fechar) fechar(false);
}

void PesagemDesossaDetalheEstorno::SpeedButton3Click() {
  // Does nothing when the button is hidden or there is no reader.
  if (!leitorSerial() || !leitor_ || !c(QStringLiteral("SpeedButton3")).visivel) return;
  TParametrizacaoPeriferico p = parametroPeriferico;
  p.StringFimLeitor = QStringLiteral("\r\n");
  leitor_->configuraLeitor(p);
  // The port is treated as open exactly when the reader reports itself connected after set-up.
  portaAberta_ = leitor_->leitorConectado();
  c(QStringLiteral("ComLed3")).marcado = portaAberta_;
  avisa();
}

bool PesagemDesossaDetalheEstorno::teclaPressionada(int key) {
  switch (key) {
    case Qt::Key_F5:
      // F5 is consumed even while OK is disabled.
      if (c(QStringLiteral("SpeedButton2")).habilitado) SpeedButton2Click();
      return true;
    case Qt::Key_F4:
    case Qt::Key_Escape:
      SpeedButton1Click();
      return true;
    case Qt::Key_F8:
      SpeedButton3Click();
      return true;
    default:
      return false;
  }
}

// An OK or Cancel result already set is kept; an open dialog closes as cancelled.
void PesagemDesossaDetalheEstorno::FormClose() {
  fechaPorta();
  if (resultado_ == Resultado::Aberto) {
    etiqueta_.ConfimadoEstorno = false;
    resultado_ = Resultado::Cancelado;
  }
}

}  // namespace kavro
