#pragma once
// The module as the plant runs it at a station with a barcode reader and a
// scale: the host's connection handed over, the production entry list opened
// by the export, a demo plant's line and order chosen, the weighing window
// opened from the list, and the reader and scale simulators each on a
// pseudo-terminal pair to the station's serial ports. The station's real
// dialogs show every refusal; an operator closes each modal box after
// reading it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "forms/Dialogs.h"
#include "forms/ui/WidgetDialogs.h"
#include "module/Lifecycle.h"
#include "module/ui/Module.h"
#include "support/EstacaoSimulada.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

namespace kavro::test {

class EstacaoLeitorPontaAPonta : public ::testing::Test {
 protected:
  // When a session's body starts once the weighing window was asked for.
  enum class Abertura {
    // 50 ms later, for orders whose opening puts up nothing of its own.
    Imediata,
    // Once the weighing window is the modal one the operator faces, after
    // whatever boxes its opening put up, with what the opening said
    // forgotten, so the body sees only its own boxes.
    QuandoModal,
  };

  // `linhas` are granted to 'operador', who is the employee `idEstacao`
  // named `nomeOperador`; the station's parameters are `idEstacao`, its
  // scale item `idEstacao` * 10 + 1.
  EstacaoLeitorPontaAPonta(std::initializer_list<int> linhas, int idEstacao, const char* nomeOperador,
                           Abertura abertura)
      : linhas_(linhas), idEstacao_(idEstacao), nomeOperador_(nomeOperador), abertura_(abertura) {}

  // The station's real dialogs, with a record of what they showed.
  class DialogosGravados : public ui::WidgetDialogs {
   public:
    int message(const MessageRequest& request) override {
      textos << request.text;
      return ui::WidgetDialogs::message(request);
    }
    QStringList textos;
  };

  void SetUp() override {
    KAVRO_REQUIRE_DB();
    if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(pasta.isValid());
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    setDialogService(&dialogos);
    ui::carregaBiblioteca();
    // the installation's settings, as the station's file holds them: what
    // the background labels open their own connection from
    DataModule_Library->Database1.setSettingsError(QString());
    DataModule_Library->Database1.setSettings(tdb.settings("operador"));
    aoCarregar();
    su = tdb.superuser();
    for (int l : linhas_)
      su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')"
               " ON CONFLICT DO NOTHING",
               {{"l", l}});
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (:id, :nome, 'operador', 1, 1, 1, 1)",
             {{"id", idEstacao_}, {"nome", QString::fromUtf8(nomeOperador_)}});
    host = tdb.user("operador");
    balanca = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalanca"));
    leitor = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyLeitor"));
    ASSERT_TRUE(balanca->pronto && leitor->pronto);
    // This machine's station: the scale on one pair, a serial reader framing
    // its codes with STX and CR on the other.
    estacaoComBalancaSimulada(*su, idEstacao_, idEstacao_ * 10 + 1, balanca->estacao);
    su->exec("UPDATE kavro_pcp.parametro_balanca SET porta_leitor = :p, tipo_leitor = 'S',"
             " string_inicio_leitor = chr(2), string_fim_leitor = chr(13), bits_segundos_leitor = 9600,"
             " bits_dados_leitor = 8, bits_parada_leitor = 1, paridade_leitor = 'NENHUM',"
             " controle_fluxo_leitor = 'NENHUM' WHERE id_parametro_balanca = :id",
             {{"p", leitor->estacao}, {"id", idEstacao_}});
    // The operator reads each box a moment, then closes it.
    QObject::connect(&operador, &QTimer::timeout, [this] { fechaCaixas(); });
    operador.start(20);
  }
  void TearDown() override {
    operador.stop();
    ui::libExit();
    aoDescarregar();
    setDialogService(nullptr);
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }

  // What a test puts into the module once it is loaded, and takes back once
  // it is gone.
  virtual void aoCarregar() {}
  virtual void aoDescarregar() {}
  // A modal window the operator leaves up instead of closing it.
  virtual bool deixaAberta(QWidget*) const { return false; }

  void fechaCaixas() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == ui::F_PesagemDesossaDetalhe || (ui::F_PesagemDesossa && m == ui::F_PesagemDesossa) ||
        deixaAberta(m)) {
      vistaDesde = 0;
      return;
    }
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    if (vistaDesde == 0) vistaDesde = agora;
    if (agora - vistaDesde < 100) return;
    vistaDesde = 0;
    if (auto* msg = qobject_cast<ui::TF_MensagensPesagemDesossa*>(m)) {
      caixasPesagem << msg->Label1->text();
      msg->B_Cancelar->click();
    } else {
      m->close();
    }
  }

  // The module opened by the host on the line, the order chosen, and its
  // weighing window opened from the list; `corpo` runs inside the window.
  void naSessao(int linha, int ordem, const std::function<void(ui::TF_PesagemDesossaDetalhe&)>& corpo) {
    int n = 0;
    for (const char* p : {"LANGUAGE=1", "DEFAULT COMPANY=1", "USER NAME=operador"}) {
      const QString t = QString::fromLatin1(p);
      host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES (:n, :v, :o)",
                 {{"n", "*BDE*" + t.section('=', 0, 0)}, {"v", t.section('=', 1)}, {"o", ++n}});
    }
    ui::dbSync(host->handle());
    ui::exFPesagemDesossa(false);
    ASSERT_NE(ui::F_PesagemDesossa, nullptr);
    PesagemDesossaLista& lista = ui::F_PesagemDesossa->lista;
    ASSERT_TRUE(lista.Q_Linha.locate("ID_LINHA_PRODUCAO", linha));
    lista.escolheLinha(lista.Q_Linha.recNo());
    ASSERT_TRUE(lista.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", ordem));
    lista.escolheOrdem(lista.Q_PesagemDesossa.recNo());
    bool vista = false;
    // `janela` null: the window never opened.
    const auto entra = [&](ui::TF_PesagemDesossaDetalhe* janela) {
      if (!janela) {
        ADD_FAILURE() << "the session window did not open";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        return;
      }
      vista = true;
      if (abertura_ == Abertura::QuandoModal) {
        QTest::qWait(200);  // what the opening left queued
        dialogos.textos.clear();
        caixasPesagem.clear();
      }
      corpo(*janela);
      janela->close();
    };
    QTimer abertura;
    QElapsedTimer desde;
    if (abertura_ == Abertura::Imediata) {
      QTimer::singleShot(50, [&] {
        ui::TF_PesagemDesossaDetalhe* janela = ui::F_PesagemDesossaDetalhe;
        entra(janela && janela->isVisible() ? janela : nullptr);
      });
    } else {
      desde.start();
      QObject::connect(&abertura, &QTimer::timeout, [&] {
        ui::TF_PesagemDesossaDetalhe* janela = ui::F_PesagemDesossaDetalhe;
        const bool pronta = janela && janela->isVisible() && QApplication::activeModalWidget() == janela;
        if (!pronta && desde.elapsed() < 10000) return;
        abertura.stop();
        entra(pronta ? janela : nullptr);
      });
      abertura.start(20);
    }
    lista.b_detalheClick();
    EXPECT_TRUE(vista);
    ui::F_PesagemDesossa->close();
    QApplication::processEvents();
  }
  void naSessao(int linha, int ordem, const std::function<void(PesagemDesossaDetalhe&)>& corpo) {
    naSessao(linha, ordem, [&](ui::TF_PesagemDesossaDetalhe& janela) { corpo(janela.sessao()); });
  }

  // The reader simulator sends the codes, one every `intervalo` ms, and ends.
  void le(const QString& codigos, int intervalo = 80) {
    QProcess sim;
    sim.start(simulador("kavro-simulador-leitor"),
              {"--serial", leitor->instrumento, "--codigos", codigos, "--intervalo", QString::number(intervalo)});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  }
  // The scale simulator sends the weights of `sequencia` once.
  void pesa(const QString& sequencia) {
    QProcess sim;
    sim.start(simulador("kavro-simulador-balanca"), {"--serial", balanca->instrumento, "--layout", "configuravel",
                                                     "--uma-vez", "--intervalo", "30", "--sequencia", sequencia});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  }
  // Empty, the gross weight swinging, then stable, and the load lifted off.
  void pesa(double bruto) {
    const QString p = QString::number(bruto, 'f', 3);
    pesa(QString("0*3,%1?*2,%1*4,0?,0*3").arg(p));
  }

  int ultimaPesagem() {
    return su->exec("SELECT coalesce(max(id_pesagem_desossa), 0) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt();
  }
  QString ditas() const { return (dialogos.textos + caixasPesagem).join(" | "); }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  std::unique_ptr<ParPty> balanca, leitor;
  DialogosGravados dialogos;
  QTimer operador;
  qint64 vistaDesde = 0;
  QStringList caixasPesagem;  // the weighing message window's texts

 private:
  std::vector<int> linhas_;
  int idEstacao_;
  const char* nomeOperador_;
  Abertura abertura_;
};

}  // namespace kavro::test
