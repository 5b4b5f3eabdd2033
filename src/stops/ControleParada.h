#pragma once
// What the production screens tell the production stop control.
// ControleParadaProducao (ControleParadaProducao.h) is the real one; this
// base changes nothing, for screens run without stops.

namespace kavro {

enum class TPrograma { EntradaProducao, SaidaProducao };

class ControleParada {
 public:
  virtual ~ControleParada() = default;
  virtual void gerenciarParada(TPrograma programa, double idLinhaProducao) {}
  virtual void atualizaLinhaProducao(double idLinhaProducao) {}
  virtual void setIdTabelaPCP(double idTabelaPcp) {}
  virtual void ativaParadaProducao() {}
  // The operator did something (a key, a click, a label read, a weighing
  // recorded): the station is not standing still.
  virtual void atividade() {}
};

}  // namespace kavro
