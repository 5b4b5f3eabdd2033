#pragma once
// What the production screens tell the production stop control. The full
// stop screen comes later; until then these calls change nothing visible.

namespace kavro {

enum class TPrograma { EntradaProducao, SaidaProducao };

class ControleParada {
 public:
  virtual ~ControleParada() = default;
  virtual void gerenciarParada(TPrograma programa, double idLinhaProducao) {}
  virtual void atualizaLinhaProducao(double idLinhaProducao) {}
  virtual void setIdTabelaPCP(double idTabelaPcp) {}
  virtual void ativaParadaProducao() {}
};

}  // namespace kavro
