#include "devices/portas/PortasSessao.h"

#include <QCoreApplication>
#include <QTimer>

#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Dispositivos)
};
}  // namespace

namespace {

QString delimitador(int codigo) { return codigo == 0 ? QString() : QString(QChar(codigo)); }

bool mesmoItem(const QVariant& a, const QVariant& b) {
  return !a.isNull() && !b.isNull() && a.toLongLong() == b.toLongLong();
}

}  // namespace

QStringList PortasSessaoEstacao::sqlListaDeBalancas() {
  // One row per distinct port of the station's scale items. The port key is
  // the one the scale selector numbers its rows by (the serial port, or the
  // address and TCP port), so INDICE here and there name the same entry.
  return {
      QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY X.PORTA COLLATE \"C\" NULLS LAST) - 1 AS INDICE,"),
      QStringLiteral("       X.PORTA,"),
      QStringLiteral("       MIN(X.ID_PARAMETRO_BALANCA_ITEM) AS ID_PARAMETRO_BALANCA_ITEM,"),
      QStringLiteral("       MIN(X.ESTACAO) AS ESTACAO,"),
      QStringLiteral("       STRING_AGG(CAST(X.ID_PARAMETRO_BALANCA_ITEM AS text), ',' ORDER BY X.ID_PARAMETRO_BALANCA_ITEM) AS ITENS"),
      QStringLiteral("  FROM (SELECT PBI.ID_PARAMETRO_BALANCA_ITEM,"),
      QStringLiteral("               P.ESTACAO,"),
      // blank ports are one "no port"; byte order, whatever the server's locale
      QStringLiteral("               CASE WHEN PBI.COMUNICACAO = 'I' THEN"),
      QStringLiteral("                         CASE WHEN NULLIF(BTRIM(PBI.IP), '') IS NOT NULL"),
      QStringLiteral("                              THEN BTRIM(PBI.IP) || ':' || COALESCE(CAST(PBI.IP_PORTA AS text), '') END"),
      QStringLiteral("                    ELSE NULLIF(BTRIM(PBI.PORTA), '') END AS PORTA"),
      QStringLiteral("          FROM kavro_pcp.parametro_balanca P"),
      QStringLiteral("          JOIN kavro_pcp.parametro_balanca_item PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
      QStringLiteral("         WHERE UPPER(P.ESTACAO) = UPPER(BTRIM(CAST(:NOME_ESTACAO AS text)))"),
      QStringLiteral("           AND P.CODIGO_EMPRESA = kavro.numero_para_id(CAST(:CODIGO_EMPRESA AS numeric))) X"),
      QStringLiteral(" GROUP BY X.PORTA"),
      QStringLiteral(" ORDER BY X.PORTA COLLATE \"C\" NULLS LAST"),
  };
}

PortasSessaoEstacao::PortasSessaoEstacao(TDatabase& db, QObject* parent)
    : QObject(parent),
      db_(db),
      portaPadrao_(QStringLiteral("ComPortBalanca")),
      leitor_(QStringLiteral("ComPortLeitor")) {
  ligaCliente(&clientePadrao_);
  ligaPorta(&portaPadrao_);
  connect(&reconexao_, &QTimer::timeout, this, [this] { tentaReabrir(); });
  // A message or a code runs the session's work (the database among it):
  // what fails there goes to the error dialog, never back into the event
  // loop. A scale message runs straight from the port's read notification.
  // A code runs from the event loop once the notification has returned: a
  // read may show modal messages, and the serial port does not notify again
  // while its own notification is running, so the codes the reader sends
  // meanwhile would wait unseen and be cleared with the buffer after the
  // read; this way they reach the session while the message is up and are
  // read after it.
  connect(&pacoteBalanca_, &TComDataPacket::packet, this, [this](const QString& p) {
    guarded([&] {
      if (aoMensagemBalanca) aoMensagemBalanca(p, devices::LeituraBalanca::Origem::Serial);
    });
  });
  connect(
      &pacoteLeitor_, &TComDataPacket::packet, this,
      [this](const QString& p) {
        guarded([&] {
          if (aoCodigoLeitor) aoCodigoLeitor(p);
        });
      },
      Qt::QueuedConnection);
}

PortasSessaoEstacao::~PortasSessaoEstacao() { liberaTudo(); }

void PortasSessaoEstacao::ligaCliente(TClientSocket* cliente) {
  // Every client stays connected to the session, but only the one in use
  // speaks for the scale: a client being closed may still flush a text.
  connect(cliente, &TClientSocket::textoRecebido, this, [this, cliente](const QString& t) {
    guarded([&] {
      if (balancaTcp_ && cliente_ == cliente && aoMensagemBalanca)
        aoMensagemBalanca(t, devices::LeituraBalanca::Origem::Tcp);
    });
  });
  connect(cliente, &TClientSocket::conexaoPerdida, this, [this, cliente] {
    if (balancaTcp_ && cliente_ == cliente) perdeu();
  });
  connect(cliente, &TClientSocket::conectado, this, [this, cliente] {
    if (perdida_ && balancaTcp_ && cliente_ == cliente) voltou();
  });
}

void PortasSessaoEstacao::ligaPorta(TComPort* porta) {
  connect(porta, &TComPort::dispositivoPerdido, this, [this, porta] {
    // A port search opens and closes the ports it tries on its own.
    if (!balancaTcp_ && portaBalanca_ == porta && !emDeteccao_.count(porta)) perdeu();
  });
}

// ------------------------------------------------------- a scale that goes

void PortasSessaoEstacao::avisaConexao(bool conectada) {
  guarded([&] {
    if (aoConexaoBalanca) aoConexaoBalanca(conectada);
  });
}

void PortasSessaoEstacao::perdeu() {
  if (perdida_) return;
  perdida_ = true;
  // what the framer holds is the beginning of a frame that will never end
  pacoteBalanca_.ResetBuffer();
  tentativasConectando_ = 0;
  reconexao_.start(intervaloReconexaoMs);
  avisaConexao(false);
}

void PortasSessaoEstacao::voltou() {
  reconexao_.stop();
  if (!perdida_) return;
  perdida_ = false;
  avisaConexao(true);
}

void PortasSessaoEstacao::retomaReconexao() {
  if (!perdida_) return;
  const bool conectada = balancaTcp_ ? (cliente_ && cliente_->Active()) : (portaBalanca_ && portaBalanca_->Connected());
  if (conectada)
    voltou();
  else if (!reconexao_.isActive())
    reconexao_.start(intervaloReconexaoMs);
}

void PortasSessaoEstacao::tentaReabrir() {
  if (!perdida_) return reconexao_.stop();
  if (balancaTcp_) {
    if (!cliente_) return;
    if (cliente_->Active()) return voltou();
    // A connection that neither succeeds nor fails (no answer at all) is
    // given up after a few attempts' time and tried again.
    const auto estado = cliente_->socket().state();
    if (estado == QAbstractSocket::UnconnectedState || ++tentativasConectando_ >= 5) {
      tentativasConectando_ = 0;
      cliente_->reconecta();
    }
    return;
  }
  TComPort* porta = portaBalanca_;
  if (!porta || emDeteccao_.count(porta)) return;
  if (porta->Connected()) return voltou();
  // Opening a device that is not there would only fail: look first. Both
  // return at once, so the screen never waits for the scale.
  if (!PortaSerialExiste(porta->Port) || !porta->Open()) return;
  porta->ClearBuffer(true, true);
  voltou();
}

// ------------------------------------------------------------ the port list

void PortasSessaoEstacao::criaListaDeBalancas(double codigoEmpresa, const QString& estacao) {
  if (listaCriada_) return;
  listaCriada_ = true;
  TQuery q(db_);
  q.SQL = sqlListaDeBalancas();
  q.setParam(QStringLiteral("NOME_ESTACAO"), estacao);
  q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
  q.open();
  if (q.eof()) {
    MessageRequest m;
    m.caption = Tr::tr("Aviso");
    m.text = Tr::tr("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.");
    m.kind = MsgKind::Warning;
    dialogs().message(m);
    return;
  }
  for (; !q.eof(); q.next()) {
    EntradaBalanca e;
    e.INDICE = q.fieldValue(QStringLiteral("INDICE")).toInt();
    e.PORTA = q.fieldValue(QStringLiteral("PORTA")).toString();
    e.ID_PARAMETRO_BALANCA_ITEM = q.fieldValue(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
    for (const QString& id : q.fieldValue(QStringLiteral("ITENS")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
      e.itens << QVariant(id.toLongLong());
    // The parameters read the station by its stored name.
    const TParametrizacaoPeriferico p = BuscaParametrizacaoPeriferico(
        db_, codigoEmpresa, q.fieldValue(QStringLiteral("ESTACAO")).toString(),
        e.ID_PARAMETRO_BALANCA_ITEM.toDouble());
    e.comunicacao = p.balancaComunicacao.trimmed().toUpper();
    if (e.comunicacao == QLatin1String("S")) {
      auto* porta = new TComPort(QStringLiteral("ComPortBalanca"), this);
      ligaPorta(porta);
      if (p.Parametrizado) {
        porta->Port = p.PortaDispositivo;
        aplicaConfiguracaoSerial(*porta, p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo,
                                 false);
      }
      e.porta = porta;
    } else if (e.comunicacao == QLatin1String("I")) {
      auto* cliente = new TClientSocket(this);
      cliente->Host = p.balancaIP;
      cliente->Port = p.balancaIpPorta;
      ligaCliente(cliente);
      e.porta = cliente;
    } else {
      continue;
    }
    lista_.push_back(std::move(e));
  }
}

QObject* PortasSessaoEstacao::PortaDaLista(int indice) const {
  for (const EntradaBalanca& e : lista_)
    if (e.INDICE == indice) return e.porta;
  return nullptr;
}

const PortasSessaoEstacao::EntradaBalanca* PortasSessaoEstacao::entradaDoItem(const QVariant& idItem,
                                                                              int indice) const {
  // The item decides; the index is what the selector's row says and is
  // only relied on for an item the list does not know.
  for (const EntradaBalanca& e : lista_)
    for (const QVariant& i : e.itens)
      if (mesmoItem(i, idItem)) return &e;
  for (const EntradaBalanca& e : lista_)
    if (e.INDICE == indice) return &e;
  return nullptr;
}

bool PortasSessaoEstacao::detectandoPorta(const TComPort* porta) const {
  if (!porta) porta = portaBalanca_.data();
  return porta && emDeteccao_.count(porta) > 0;
}

// --------------------------------------------------------------- the scale

void PortasSessaoEstacao::conectaBalanca(TParametrizacaoPeriferico& parametros, int indice, const QVariant& idItem) {
  const QString comunicacao = parametros.balancaComunicacao.trimmed().toUpper();
  const EntradaBalanca* e = entradaDoItem(idItem, indice);
  if (comunicacao == QLatin1String("S")) {
    if (cliente_) FecharPorta(cliente_);
    TComPort* porta = e ? qobject_cast<TComPort*>(e->porta) : nullptr;
    if (!porta) porta = &portaPadrao_;
    // The scale left behind gives its device back: a port search or another
    // program may need it.
    if (portaBalanca_ && portaBalanca_ != porta) FecharPorta(portaBalanca_);
    portaBalanca_ = porta;
    balancaTcp_ = false;
    defineDelimitadoresFramer(parametros.CaracterInicio, parametros.CaracterFim);
    pacoteBalanca_.setComPort(porta);
    parametros.id_parametro_balanca_item = idItem;
    fecharAoFim_.erase(porta);
    if (emDeteccao_.count(porta)) {
      // A search owns the port until it ends; this selection follows it.
      pendente_ = Pedido{porta, parametros};
      return;
    }
    pendente_.reset();
    conectaSerial(porta, parametros);
    retomaReconexao();
  } else if (comunicacao == QLatin1String("I")) {
    TClientSocket* cliente = e ? qobject_cast<TClientSocket*>(e->porta) : nullptr;
    if (!cliente) cliente = &clientePadrao_;
    if (cliente_ && cliente_ != cliente) FecharPorta(cliente_);
    // The serial scale goes quiet even when the client was still connected:
    // two scales must never feed one weighing.
    if (portaBalanca_) FecharPorta(portaBalanca_);
    pacoteBalanca_.setComPort(nullptr);
    pendente_.reset();
    cliente_ = cliente;
    balancaTcp_ = true;
    if (!cliente->Active()) {
      if (AbrirPortaBalanca(cliente, parametros)) VerificaConexaoBalancaIP(*cliente);
    }
    // the connection just asked for is given its time before another try
    tentativasConectando_ = 0;
    if (perdida_) reconexao_.stop();
    retomaReconexao();
  }
}

void PortasSessaoEstacao::conectaSerial(TComPort* porta, const TParametrizacaoPeriferico& parametros) {
  AbrirPortaBalanca(porta, parametros);
  if (parametros.detectar_porta_serial == 1) emDeteccao_.insert(porta);
  QPointer<PortasSessaoEstacao> eu(this);
  DetectarPortaBalanca(parametros, *porta, [eu, porta](const ResultadoDeteccao& r) {
    if (!eu) return;
    eu->fimDeteccao(porta);
    // Storing the port the scale was found on failed: the error dialog.
    if (r.erro) handleException(r.erro);
  });
}

void PortasSessaoEstacao::fimDeteccao(TComPort* porta) {
  if (!emDeteccao_.erase(porta)) return;
  if (fecharAoFim_.erase(porta)) {
    // Closed while the search ran (the return weighing may want the device).
    FecharPorta(porta);
    return;
  }
  const bool emUso = !balancaTcp_ && portaBalanca_ == porta;
  if (pendente_ && pendente_->porta == porta) {
    Pedido p = std::move(*pendente_);
    pendente_.reset();
    if (emUso) {
      conectaSerial(porta, p.parametros);
      return;
    }
  }
  // The search reopened a port the session has left meanwhile.
  if (!emUso) FecharPorta(porta);
}

void PortasSessaoEstacao::desanexaFramer() { pacoteBalanca_.setComPort(nullptr); }

void PortasSessaoEstacao::defineDelimitadoresFramer(int caracterInicio, int caracterFim) {
  pacoteBalanca_.StartString = delimitador(caracterInicio);
  pacoteBalanca_.StopString = delimitador(caracterFim);
  pacoteBalanca_.IncludeStrings = true;
}

void PortasSessaoEstacao::fechaBalanca() {
  // Closed on purpose: no attempt reopens it (a scale still away is tried
  // again when it is selected again).
  reconexao_.stop();
  TComPort* porta = portaBalanca_ ? portaBalanca_.data() : &portaPadrao_;
  // A search reopens the ports it tries; it is told to leave this one closed.
  if (emDeteccao_.count(porta)) {
    fecharAoFim_.insert(porta);
    if (pendente_ && pendente_->porta == porta) pendente_.reset();
  }
  FecharPorta(porta);
  FecharPorta(cliente_ ? static_cast<QObject*>(cliente_.data()) : &clientePadrao_);
}

void PortasSessaoEstacao::enviaComandoBalanca(const QByteArray& comando) {
  if (balancaTcp_) {
    if (cliente_ && cliente_->Active()) cliente_->enviar(comando);
  } else if (portaBalanca_ && portaBalanca_->Connected()) {
    portaBalanca_->WriteStr(comando);
  }
}

// -------------------------------------------------------------- the reader

bool PortasSessaoEstacao::abreLeitor(const TParametrizacaoPeriferico& parametros) {
  return AbrirPortaLeitor(&leitor_, &pacoteLeitor_, parametros);
}

void PortasSessaoEstacao::fechaLeitor() { FecharPorta(&leitor_); }

bool PortasSessaoEstacao::leitorConectado() const { return leitor_.Connected(); }

void PortasSessaoEstacao::descartaNulosLeitor(bool descarta) {
  if (!leitor_.Connected()) return;
  try {
    pacoteLeitor_.DiscardNull = descarta;
  } catch (...) {
  }
}

void PortasSessaoEstacao::limpaBufferLeitor() {
  if (!leitor_.Connected()) return;
  try {
    leitor_.ClearBuffer(true, true);
    pacoteLeitor_.DiscardNull = false;
  } catch (...) {
  }
}

void PortasSessaoEstacao::configuraLeitor(const TParametrizacaoPeriferico& parametros) {
  if (parametros.TipoLeitor.trimmed().toUpper() != QLatin1String("S")) return;
  if (leitor_.Connected()) FecharPorta(&leitor_);
  if (dialogoConfiguracao) dialogoConfiguracao(leitor_);
  GravarConfiguracaoPorta(leitor_);
  // A reader that never opened has no framer yet.
  if (pacoteLeitor_.comPort() != &leitor_) {
    pacoteLeitor_.StartString = parametros.StringInicioLeitor;
    pacoteLeitor_.StopString = parametros.StringFimLeitor;
    pacoteLeitor_.setComPort(&leitor_);
  }
  if (leitor_.Open()) leitor_.ClearBuffer(true, true);
}

// ------------------------------------------------------------------- release

void PortasSessaoEstacao::liberaTudo() {
  reconexao_.stop();
  perdida_ = false;
  pendente_.reset();
  emDeteccao_.clear();
  fecharAoFim_.clear();
  pacoteBalanca_.setComPort(nullptr);
  portaBalanca_ = nullptr;
  cliente_ = nullptr;
  balancaTcp_ = false;
  for (EntradaBalanca& e : lista_) {
    FecharPorta(e.porta);
    delete e.porta;
  }
  lista_.clear();
  listaCriada_ = false;
  FecharPorta(&portaPadrao_);
  FecharPorta(&clientePadrao_);
  FecharPorta(&leitor_);
  pacoteLeitor_.setComPort(nullptr);
}

}  // namespace kavro
