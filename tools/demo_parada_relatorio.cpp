// The demo's smoke road for production stops and the weighing report,
// without a window: a stop asked for at the station ("&Parar"), shown with
// its running time, closed with the first category's first reason; then the
// weighing report of a closed demo order printed to a PDF file. Prints what
// it recorded.
//
//   kavro-demo-parada-relatorio --config FILE [--linha N] [--ordem N] --pdf FILE
//                               [--sintetico] [--sem-quebra]
//
// The stop needs an active order: a weighing of the station today on the
// line. The demo's weighings belong to station DEMO, so the smoke road runs
// this with ClientName=DEMO (the station's name follows the remote client's).
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QPrinter>
#include <cstdio>

#include "database/Connection.h"
#include "database/Errors.h"
#include "database/InstallationSettings.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/relatorio/PesagemDesossaImpressao.h"
#include "desossa/ui/U_PesagemDesossaImpressao.h"
#include "forms/Dialogs.h"
#include "stops/ControleParadaProducao.h"

using namespace kavro;

namespace {

// Every message the station would show is printed to stderr and answered with its default button,
// so the run never waits for a person.
class DialogosTerminal : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    std::fprintf(stderr, "[estação] %s\n", qPrintable(r.text.simplified()));
    return r.defaultButton;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser cl;
  cl.addHelpOption();
  cl.addOptions({{QStringLiteral("config"), QStringLiteral("installation settings"), QStringLiteral("file")},
                 {QStringLiteral("linha"), QStringLiteral("production line of the stop"), QStringLiteral("id"), QStringLiteral("1")},
                 {QStringLiteral("ordem"), QStringLiteral("closed order of the report"), QStringLiteral("id"), QStringLiteral("1014")},
                 {QStringLiteral("pdf"), QStringLiteral("the report's PDF file"), QStringLiteral("file")},
                 {QStringLiteral("sintetico"), QStringLiteral("the synthetic layout")},
                 {QStringLiteral("sem-quebra"), QStringLiteral("no break by carcass quality")}});
  // QCommandLineParser::process exits the program on --help or on an unknown option, before any
  // connection is made.
  cl.process(app);
  DialogosTerminal dialogos;
  // Installed before the first database call, so any dialog raised by the stop or the report lands
  // here; it is cleared again before the function returns.
  setDialogService(&dialogos);
  int rc = 0;
  try {
    const InstallationSettings s = InstallationSettings::load(cl.value(QStringLiteral("config")));
    db::ConnectOptions o;
    o.conninfo = s.conninfo;
    o.user = s.user;
    o.password = s.password;
    o.applicationName = QStringLiteral("kavro-demo-parada-relatorio");
    auto conexao = db::Connection::open(o);
    // Runs the post-connect steps with the installation's role password and 1 before any query on
    // this connection.
    executaPassosAposConectar(*conexao, s.rolePassword, 1);
    // Declared after conexao, so it is destroyed first and never outlives the handle it is given.
    TDatabase base(QStringLiteral("Data_Base"));
    base.setSettings(s);
    base.attachHandle(conexao->handle());

    // ---- a stop asked for, closed with a reason
    ControleParadaProducao parada(base);
    bool mostrada = false;
    // The whole stop is driven from this callback; if ativaParadaProducao opens no stop and never
    // calls it, mostrada stays false and the run fails below.
    parada.mostraTela = [&] {
      mostrada = true;
      const ParadaAberta& p = parada.parada();
      std::printf("parada aberta: id=%.0f estacao=%s linha=%s operador=%s desde=%s cronometro=%s\n", p.id,
                  qPrintable(p.estacaoTrabalho), qPrintable(p.descricaoLinhaProducao), qPrintable(p.operador),
                  qPrintable(p.dataHoraInicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
                  qPrintable(parada.cronometro()));
      // No reason has been chosen yet, so closing must refuse; a true result here means a stop
      // could close without a reason.
      if (parada.fecha()) throw Error(QStringLiteral("a parada fechou sem motivo"));
      if (parada.categorias().empty()) throw Error(QStringLiteral("nenhuma categoria de parada"));
      // Reasons are read only after a category is chosen, and the first of each is taken: category
      // 0, then reason 0.
      parada.escolheCategoria(0);
      if (parada.motivos().empty()) throw Error(QStringLiteral("a categoria não tem motivos"));
      parada.escolheMotivo(0);
      std::printf("motivo: %s / %s\n", qPrintable(parada.categorias()[0].descricao), qPrintable(parada.motivos()[0].descricao));
      if (!parada.fecha()) throw Error(QStringLiteral("a parada não fechou com motivo"));
    };
    parada.gerenciarParada(TPrograma::EntradaProducao, cl.value(QStringLiteral("linha")).toDouble());
    parada.ativaParadaProducao();
    if (!mostrada) throw Error(QStringLiteral("nenhuma parada aberta (a estação tem ordem ativa hoje?)"));
    // Reads the stop back by the id the controller holds, to prove the close reached the table and
    // not just the screen.
    const db::Result r = base.exec(
        QStringLiteral("SELECT id_controle_parada_producao, to_char(data_hora_inicio, 'DD/MM/YYYY HH24:MI:SS') AS inicio,"
                       " to_char(data_hora_final, 'DD/MM/YYYY HH24:MI:SS') AS final, id_categoria_parada_motivo"
                       " FROM kavro_pcp.controle_parada_producao WHERE id_controle_parada_producao = :id"),
        {{QStringLiteral("id"), parada.parada().id}});
    // An empty result means the id was never stored; a null data_hora_final means the stop is
    // still open.
    if (r.empty() || r.value(0, "final").isNull()) throw Error(QStringLiteral("a parada não foi fechada no banco"));
    std::printf("controle_parada_producao: id=%s inicio=%s final=%s motivo=%s\n", qPrintable(r.value(0, 0).toString()),
                qPrintable(r.value(0, "inicio").toString()), qPrintable(r.value(0, "final").toString()),
                qPrintable(r.value(0, "id_categoria_parada_motivo").toString()));

    // ---- the report of a closed order to a PDF file
    ParametrosRelatorio p;
    p.idOrdemProducao = cl.value(QStringLiteral("ordem")).toDouble();
    // Only an order with situacao 'A' qualifies; a missing id or any other state ends the run with
    // the same error.
    const db::Result ordem = base.exec(QStringLiteral("SELECT codigo_empresa, data::date FROM kavro_pcp.ordem_producao"
                                                      " WHERE id_ordem_producao = :o AND situacao = 'A'"),
                                       {{QStringLiteral("o"), p.idOrdemProducao}});
    if (ordem.empty()) throw Error(QStringLiteral("a ordem %1 não existe ou não está encerrada").arg(p.idOrdemProducao));
    p.codigoEmpresa = ordem.value(0, 0).toDouble();
    p.dataDesossa = ordem.value(0, 1).toDate();
    // Without --sintetico the layout is Analitico; quality breaks are on unless --sem-quebra is
    // given.
    p.tipo = cl.isSet(QStringLiteral("sintetico")) ? TipoRelatorio::Sintetico : TipoRelatorio::Analitico;
    p.quebraQualidade = !cl.isSet(QStringLiteral("sem-quebra"));
    PesagemDesossaImpressao impressao(base);
    const auto dados = impressao.monta(p);
    // monta yields nothing when the order has no data to print, which fails the run rather than
    // writing an empty PDF.
    if (!dados) throw Error(QStringLiteral("nada a imprimir"));
    ui::RelatorioPesagemDesossa relatorio(*dados, QImage());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(cl.value(QStringLiteral("pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Pages are counted against the same printer before printing, so the count reflects A4 at high
    // resolution.
    const int paginas = relatorio.paginas(&printer);
    relatorio.imprime(&printer);
    // QFileInfo reports size 0 for a file that was never created too, so both cases fail here.
    if (QFileInfo(cl.value(QStringLiteral("pdf"))).size() == 0) throw Error(QStringLiteral("o PDF ficou vazio"));
    // totalPeso is printed with three decimals through the report's own number formatting, e.g.
    // 1234.5 as the report shows it.
    std::printf("relatorio: %s ordem=%.0f paginas=%d pecas=%.0f peso=%s pdf=%s\n", qPrintable(dados->titulo),
                p.idOrdemProducao, paginas, dados->totalPecas, qPrintable(PesagemDesossaImpressao::numero(dados->totalPeso, 3)),
                qPrintable(cl.value(QStringLiteral("pdf"))));
  } catch (const std::exception& e) {
    // Any exception from loading, connecting, the stop or the report ends here with exit code 1.
    std::fprintf(stderr, "kavro-demo-parada-relatorio: %s\n", e.what());
    rc = 1;
  }
  // The global service must not keep pointing at dialogos once main's stack frame is gone.
  setDialogService(nullptr);
  return rc;
}
