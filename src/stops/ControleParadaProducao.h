#pragma once
// The production stop control "Controle Parada Produção": a station that
// stands still opens a stop, by itself after the company's idle time or on
// request, and the stop stays on the screen until the operator gives a
// category and a reason. A stop left open is taken over at the next start
// of the station. State and rules only: the window shows the stop, runs the
// one-second timer and feeds the application's input in as activity.
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

#include "stops/ControleParada.h"

namespace kavro {

class TDatabase;

// The clocks of the stop control: idleness is measured on a steady clock,
// the stop's times are the server's. Tests drive both.
class RelogioParada {
 public:
  virtual ~RelogioParada() = default;
  virtual qint64 msDecorridos() = 0;           // steady, any origin
  virtual QDateTime dataHoraServidor() = 0;    // the database's time
};

// The station's own: a steady timer and the server's clock.
class RelogioServidor : public RelogioParada {
 public:
  explicit RelogioServidor(TDatabase& db);
  qint64 msDecorridos() override { return timer_.elapsed(); }
  QDateTime dataHoraServidor() override;

 private:
  TDatabase& db_;
  QElapsedTimer timer_;
};

struct ItemParada {
  double id = 0;
  QString descricao;
};

// The stop on the screen (a row of the station's open stops).
struct ParadaAberta {
  double id = 0;
  double idLinhaProducao = 0;
  double idTabelaPcp = 0;
  QString estacaoTrabalho;
  QString descricaoEstacaoTrabalho;
  QString descricaoLinhaProducao;
  QString operador;
  QDateTime dataHoraInicio;
};

class ControleParadaProducao : public ControleParada {
 public:
  // Without a clock the station's own is used.
  explicit ControleParadaProducao(TDatabase& db, RelogioParada* relogio = nullptr);
  ~ControleParadaProducao() override;

  // ---- what the production screens call
  void gerenciarParada(TPrograma programa, double linhaProducaoDefault) override;
  void atualizaLinhaProducao(double novaLinha) override;
  void setIdTabelaPCP(double idTabelaPCP) override { vIdTabelaPCP = idTabelaPCP; }
  void ativaParadaProducao() override;
  void atividade() override;

  // ---- the window's one-second timer
  // Opens a stop when the station was idle for the whole interval.
  void verificaOciosidade();
  // Server time − dataInicial as "hh:nn:ss" (hours past 24 keep counting).
  QString cronometro();

  // ---- the screen
  // Shows the screen modally and returns when it closed; the window sets
  // it. Without it a stop is recorded and left open.
  std::function<void()> mostraTela;
  // Ends the application after "&Logoff" was confirmed; the window sets it
  // (by default: this user's instances of the host program, see Processos.h).
  std::function<void()> encerraAplicacao;
  bool telaAberta() const { return telaAberta_; }
  const ParadaAberta& parada() const { return parada_; }
  const std::vector<ItemParada>& categorias() const { return categorias_; }
  const std::vector<ItemParada>& motivos() const { return motivos_; }
  int categoriaAtual() const { return categoriaAtual_; }
  // A category or reason clicked: it is the chosen one. A new category
  // lists its reasons, and the reason chosen before is no longer chosen.
  void escolheCategoria(int index);
  void escolheMotivo(int index);
  // "&Voltar" or any close: false (after the message) while no category or
  // no reason is chosen; otherwise the stop is closed and true.
  bool fecha();
  // "&Logoff": asks, then ends the application; the stop stays open.
  void Logoff();

  // ---- state
  TPrograma programaAtivo = TPrograma::EntradaProducao;
  QString nomeTerminal;
  double vIdLinhaProducaoAtiva = 0;
  double vIdTabelaPCP = 0;
  QDateTime dataInicial;
  double vUltimaCategoriaParadaSelecionada = 0;
  double vUltimoMotivoParadaSelecioado = 0;
  int intervaloMs() const { return intervaloMs_; }
  bool vigiando() const { return vigiando_; }

 private:
  void abreParada(bool avisaSemOrdem);
  std::vector<ParadaAberta> leParadasAbertas();
  void exibe(const ParadaAberta& parada);
  void carregaMotivos();

  TDatabase& db_;
  RelogioServidor proprio_;
  RelogioParada* relogio_;
  int intervaloMs_ = 30000;
  bool vigiando_ = false;
  bool telaAberta_ = false;
  qint64 ultimaAtividade_ = 0;
  ParadaAberta parada_;
  std::vector<ItemParada> categorias_;
  std::vector<ItemParada> motivos_;
  int categoriaAtual_ = -1;
};

}  // namespace kavro
