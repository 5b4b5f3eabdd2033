#pragma once
// A printing layer whose ports can be held: opening a held port waits until
// the test lets it go (or 60 s pass, so a fault shows as a failure rather
// than a hung run), and with `recusa` set those ports then refuse, however
// early they were let go. Every step is logged
// as "abre P", "P: line", "fecha P", in the order the workers took them.
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "database/Errors.h"
#include "labels/FilaImpressao.h"
#include "labels/Impressora.h"

namespace kavro::test {

class ImpressoraPresa : public etiquetas::Impressora {
 public:
  explicit ImpressoraPresa(QStringList presas = {}, QString recusa = {})
      : presas_(presas), recusadas_(std::move(presas)), recusa_(std::move(recusa)) {}
  // A test that stopped early leaves no worker inside a layer that is gone.
  ~ImpressoraPresa() override {
    {
      std::lock_guard l(m_);
      presas_.clear();
      cv_.notify_all();
    }
    etiquetas::FilaImpressao::esperaTrabalhos();
    if (&etiquetas::impressora() == this) etiquetas::setImpressora(nullptr);
  }

  std::unique_ptr<etiquetas::CanalImpressao> abreTexto(const QString& porta) override {
    std::unique_lock l(m_);
    passos_ << QStringLiteral("abre ") + porta;
    cv_.notify_all();
    cv_.wait_for(l, std::chrono::seconds(60), [&] { return !presas_.contains(porta); });
    if (!recusa_.isEmpty() && recusadas_.contains(porta)) throw Error(recusa_);
    return std::make_unique<Canal>(*this, porta);
  }
  void enviaDados(const QString& dados, const QString& porta) override {
    auto canal = abreTexto(porta);
    canal->escreveLinha(dados);
    canal->fecha();
  }

  void solta(const QString& porta) {
    std::lock_guard l(m_);
    presas_.removeAll(porta);
    cv_.notify_all();
  }
  QStringList passos() {
    std::lock_guard l(m_);
    return passos_;
  }
  // Waits until `porta` is being opened (60 s at most); true when it is.
  bool esperaAbertura(const QString& porta) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, std::chrono::seconds(60),
                        [&] { return passos_.contains(QStringLiteral("abre ") + porta); });
  }

 private:
  class Canal : public etiquetas::CanalImpressao {
   public:
    Canal(ImpressoraPresa& dona, QString porta) : dona_(dona), porta_(std::move(porta)) {}
    void escreveLinha(const QString& linha) override {
      std::lock_guard l(dona_.m_);
      dona_.passos_ << porta_ + QStringLiteral(": ") + linha;
    }
    void fecha() override {
      std::lock_guard l(dona_.m_);
      dona_.passos_ << QStringLiteral("fecha ") + porta_;
    }

   private:
    ImpressoraPresa& dona_;
    QString porta_;
  };

  std::mutex m_;
  std::condition_variable cv_;
  QStringList presas_, recusadas_;
  QString recusa_;
  QStringList passos_;
};

}  // namespace kavro::test
