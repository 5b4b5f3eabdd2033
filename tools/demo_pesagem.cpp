// One weighing of the demo plant from the scale simulator, without a
// screen: the station's session opened on a demo order with the station's
// real ports, the hook rail of two pieces on, the weighing opened, and the
// first stable weight the simulator sends confirmed and recorded. Prints the
// rows written. The demo's smoke road runs it after the simulators start.
//
// With --etiqueta the weighing comes from a box label instead: the code is
// written to the reader simulator's fifo, the simulator frames it onto the
// station's serial reader port, and the session reads it as the plant's
// reader would; on an order of a reader line ("Leitor") the box is weighed
// at once with its label's weight.
//
//   kavro-demo-pesagem --config FILE [--linha N] [--ordem N] [--produto CODE]
//                      [--pecas N] [--espera MS] [--impressora PORT]
//                      [--etiqueta CODE --leitor-codigos FIFO]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "database/Connection.h"
#include "database/Errors.h"
#include "database/InstallationSettings.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "devices/portas/PortasSessao.h"
#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/Impressora.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "forms/Dialogs.h"

using namespace kavro;

namespace {

// Every message the station would show goes to the terminal.
class DialogosTerminal : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    std::fprintf(stderr, "[estação] %s\n", qPrintable((r.panelCaption.isEmpty() ? r.text : r.panelCaption).simplified()));
    return r.defaultButton;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cl;
  cl.addHelpOption();
  cl.addOptions({{QStringLiteral("config"), QStringLiteral("installation settings"), QStringLiteral("file")},
                 {QStringLiteral("linha"), QStringLiteral("production line"), QStringLiteral("id"), QStringLiteral("8")},
                 {QStringLiteral("ordem"), QStringLiteral("production order"), QStringLiteral("id"), QStringLiteral("8012")},
                 {QStringLiteral("produto"), QStringLiteral("product code"), QStringLiteral("code"), QStringLiteral("3002")},
                 {QStringLiteral("pecas"), QStringLiteral("pieces on the hook rail"), QStringLiteral("n"), QStringLiteral("2")},
                 {QStringLiteral("impressora"), QStringLiteral("label printer port (\"tcp://host:port\", a file, ...)"),
                  QStringLiteral("port")},
                 {QStringLiteral("espera"), QStringLiteral("ms to wait for a stable weight"), QStringLiteral("ms"),
                  QStringLiteral("20000")},
                 {QStringLiteral("etiqueta"), QStringLiteral("box label code the reader simulator sends"),
                  QStringLiteral("code")},
                 {QStringLiteral("leitor-codigos"), QStringLiteral("the reader simulator's code fifo"),
                  QStringLiteral("fifo")}});
  cl.process(app);
  DialogosTerminal dialogos;
  setDialogService(&dialogos);
  etiquetas::ImpressoraEstacao impressora;
  etiquetas::setImpressora(&impressora);
  try {
    const InstallationSettings s = InstallationSettings::load(cl.value(QStringLiteral("config")));
    db::ConnectOptions o;
    o.conninfo = s.conninfo;
    o.user = s.user;
    o.password = s.password;
    o.applicationName = QStringLiteral("kavro-demo-pesagem");
    auto conexao = db::Connection::open(o);
    executaPassosAposConectar(*conexao, s.rolePassword, 1);
    TDatabase base(QStringLiteral("Data_Base"));
    base.setSettings(s);
    base.attachHandle(conexao->handle());

    PesagemDesossaLista lista(base);
    try {
      lista.FormShow();
    } catch (const Abort&) {
    }
    const double linha = cl.value(QStringLiteral("linha")).toDouble(), ordem = cl.value(QStringLiteral("ordem")).toDouble();
    if (!lista.Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), linha)) throw Error(QStringLiteral("linha não oferecida"));
    lista.escolheLinha(lista.Q_Linha.recNo());
    if (!lista.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), ordem))
      throw Error(QStringLiteral("ordem não listada"));

    PortasSessaoEstacao portas(base);
    PesagemDesossaDetalhe sessao(base, lista, &portas);
    portas.aoMensagemBalanca = [&](const QString& m, devices::LeituraBalanca::Origem origem) {
      sessao.chegadaBalanca(m, origem);
    };
    portas.aoCodigoLeitor = [&](const QString& codigo) { sessao.chegadaLeitor(codigo); };
    sessao.FormCreate();
    sessao.FormShow();
    if (cl.isSet(QStringLiteral("impressora"))) sessao.portaImpressora = cl.value(QStringLiteral("impressora"));
    const QString etiqueta = cl.value(QStringLiteral("etiqueta")).trimmed();
    if (!etiqueta.isEmpty()) {
      // Only a reader line reads labels; its serial reader is the one the
      // simulator talks to.
      if (sessao.modo() != 2 && sessao.modo() != 3)
        throw Error(QStringLiteral("a ordem %1 não abre em modo de leitor (modo %2)").arg(ordem).arg(sessao.modo()));
      if (!portas.leitorConectado()) throw Error(QStringLiteral("o leitor serial da estação não está aberto"));
      QFile fifo(cl.value(QStringLiteral("leitor-codigos")));
      if (!fifo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("%1: %2").arg(fifo.fileName(), fifo.errorString()));
      fifo.write(etiqueta.toLatin1() + '\n');
      fifo.close();
      std::fprintf(stderr, "label %s sent by the reader simulator to order %.0f, waiting for the weighing...\n",
                   qPrintable(etiqueta), ordem);
    } else {
      sessao.digita(QStringLiteral("Edit3"), cl.value(QStringLiteral("produto")));
      sessao.saiu(QStringLiteral("Edit3"));
      // A hook rail of pieces: its weight is split and the piece limits stay off.
      sessao.teclaPressionada(Qt::Key_F8, Qt::NoModifier);
      sessao.defineValor(QStringLiteral("SpinGancheira"), cl.value(QStringLiteral("pecas")).toDouble());
      sessao.defineValor(QStringLiteral("edtTaraGancheira"), 0);
      sessao.saiu(QStringLiteral("edtTaraGancheira"));
      sessao.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
      if (!sessao.Pesando()) throw Error(QStringLiteral("a pesagem não abriu"));
      std::fprintf(stderr, "weighing open on order %.0f, waiting for a stable weight from the scale...\n", ordem);
    }

    QElapsedTimer relogio;
    relogio.start();
    const int espera = cl.value(QStringLiteral("espera")).toInt();
    while (sessao.ultimasGravadas.empty() && relogio.elapsed() < espera) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const auto gravadas = sessao.ultimasGravadas;
    // The labels print in the background: the session is ready for the next
    // unit while they are composed and sent.
    if (!gravadas.empty()) {
      QElapsedTimer fundo;
      fundo.start();
      std::fprintf(stderr, "weighing recorded; labels printing in the background: %d; station ready for the next unit "
                           "(weighing %s)\n",
                   etiquetas::ThreadEtiqueta::ativas(), sessao.Pesando() ? "open" : "waiting for the next label");
      // the next unit's scale readings keep arriving meanwhile
      while (etiquetas::ThreadEtiqueta::ativas() > 0 && fundo.elapsed() < espera)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      std::fprintf(stderr, "labels of the weighing done in the background after %lld ms\n",
                   static_cast<long long>(fundo.elapsed()));
    }
    // they are out (or their failure told) before the station closes
    etiquetas::FilaImpressao::esperaOciosa();
    sessao.FormCloseQuery();
    sessao.FormClose();
    sessao.FormDestroy();
    if (gravadas.empty()) throw Error(QStringLiteral("nenhuma pesagem gravada"));
    for (const auto& g : gravadas) {
      const db::Result r = base.exec(
          QStringLiteral("SELECT PD.id_pesagem_desossa, PD.id_ordem_producao, PD.numero, PD.peso, PD.forma_entrada,"
                         " PD.nome_terminal, to_char(PD.data_movimento, 'DD/MM/YYYY HH24:MI:SS') AS data_movimento,"
                         " L.numero_caixa, L.cancelado"
                         " FROM kavro_pec.pesagem_desossa PD"
                         " LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
                         " WHERE PD.id_pesagem_desossa = :id"),
          {{QStringLiteral("id"), static_cast<double>(g.idPesagemDesossa)}});
      if (r.rowCount() == 0) throw Error(QStringLiteral("pesagem %1 não está no banco").arg(g.idPesagemDesossa));
      std::printf("pesagem_desossa: id=%s ordem=%s numero=%s peso=%s forma_entrada=%s terminal=%s data_movimento=%s\n",
                  qPrintable(r.value(0, "id_pesagem_desossa").toString()), qPrintable(r.value(0, "id_ordem_producao").toString()),
                  qPrintable(r.value(0, "numero").toString()), qPrintable(r.value(0, "peso").toString()),
                  qPrintable(r.value(0, "forma_entrada").toString()), qPrintable(r.value(0, "nome_terminal").toString()),
                  qPrintable(r.value(0, "data_movimento").toString()));
      // the box a label weighing read: consumed (cancelado=1) with it
      if (!r.value(0, "numero_caixa").isNull())
        std::printf("lote_entrada: numero_caixa=%s cancelado=%s\n", qPrintable(r.value(0, "numero_caixa").toString()),
                    qPrintable(r.value(0, "cancelado").toString()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kavro-demo-pesagem: %s\n", e.what());
    etiquetas::setImpressora(nullptr);
    setDialogService(nullptr);
    return 1;
  }
  etiquetas::setImpressora(nullptr);
  setDialogService(nullptr);
  return 0;
}
