#pragma once
// A raw network label printer on a loopback port the system picks (port
// 0): every connection is one job, kept with its bytes and the moments
// (steady clock) it was accepted and ended. With `pendura` it accepts and
// never reads nor answers, as a printer that hangs; `fecha()` lets it go.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kavro::test {

class ImpressoraLoopback {
 public:
  using Relogio = std::chrono::steady_clock;
  struct Trabalho {
    QByteArray bytes;
    Relogio::time_point aceito, fim;
  };

  explicit ImpressoraLoopback(bool pendura = false) : pendura_(pendura) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { corre(); });
  }
  ~ImpressoraLoopback() {
    fim_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }

  QString porta() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_); }
  std::vector<Trabalho> trabalhos() {
    std::lock_guard l(m_);
    return feitos_;
  }
  // Connections accepted so far (a hung one included).
  int aceitas() {
    std::lock_guard l(m_);
    return aceitas_;
  }
  // Waits until `n` jobs ended (60 s at most).
  bool espera(size_t n) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, std::chrono::seconds(60), [&] { return feitos_.size() >= n; });
  }
  // A hung printer lets its connections go (they end without a job).
  void solta() { pendura_ = false; }

 private:
  void corre() {
    while (!fim_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Trabalho t;
      t.aceito = Relogio::now();
      {
        std::lock_guard l(m_);
        ++aceitas_;
      }
      while (pendura_ && !fim_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      bool pendurada = false;
      char buf[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (fim_) break;
        if (::poll(&q, 1, 50) <= 0) continue;
        const ssize_t r = ::read(c, buf, sizeof buf);
        if (r <= 0) break;
        t.bytes.append(buf, static_cast<int>(r));
      }
      t.fim = Relogio::now();
      ::close(c);
      if (pendurada || t.bytes.isEmpty()) continue;
      std::lock_guard l(m_);
      feitos_.push_back(t);
      cv_.notify_all();
    }
  }

  int fd_ = -1;
  quint16 porta_ = 0;
  std::atomic<bool> pendura_, fim_{false};
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Trabalho> feitos_;
  int aceitas_ = 0;
};

}  // namespace kavro::test
