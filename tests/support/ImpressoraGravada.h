#pragma once
// A printing layer that keeps every label the station sends, with its
// port and lines, in the order sent.
#include <QStringList>
#include <vector>

#include "labels/Impressora.h"

namespace kavro::test {

class ImpressoraGravada : public etiquetas::Impressora {
 public:
  struct Etiqueta {
    QString porta;
    QStringList linhas;
    bool fechada = false;
  };
  std::vector<Etiqueta> etiquetas;

  std::unique_ptr<etiquetas::CanalImpressao> abreTexto(const QString& porta) override {
    etiquetas.push_back({porta, {}, false});
    return std::make_unique<Canal>(*this, etiquetas.size() - 1);
  }
  void enviaDados(const QString& dados, const QString& porta) override { etiquetas.push_back({porta, {dados}, true}); }

 private:
  // By index: the vector may grow while a channel is open.
  class Canal : public etiquetas::CanalImpressao {
   public:
    Canal(ImpressoraGravada& i, size_t n) : i_(i), n_(n) {}
    void escreveLinha(const QString& l) override { i_.etiquetas[n_].linhas << l; }
    void fecha() override { i_.etiquetas[n_].fechada = true; }

   private:
    ImpressoraGravada& i_;
    size_t n_;
  };
};

}  // namespace kavro::test
