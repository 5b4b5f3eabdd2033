#pragma once
// Printer graphics (GRF packages: images and fonts the label layouts use)
// copied from the database into the label printer's memory: the package
// choice, marked from the layouts in use (IN-list key 99), and the sender,
// which logs every file it delivers.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/U_Datamodule_Library.h"

namespace kavro::etiquetas {

// "Selecionar Arquivos": the files of the chosen packages and their port.
class EnvioArquivosGrf {
 public:
  struct Arquivo {
    double id = 0;
    QString nome, pacote;
    bool marcado = true;
    QString status;
  };
  EnvioArquivosGrf(TDatabase& db, QString sPorta) : sPorta(std::move(sPorta)), db_(&db) {}
  QString sPorta;
  std::vector<Arquivo> arquivos;
  QStringList log;  // the memo
  // "&Enviar": every marked file read and queued to the port's worker
  // (FilaImpressao), so a printer that never answers does not freeze the
  // screen. Each file is logged, marked and (when delivered) recorded as
  // its outcome arrives on this thread, in the order sent; a failed one
  // stays marked so that a second round retries exactly those. The closing
  // message comes with the last outcome. Nothing happens while a round is
  // still going. The object must stay where it is until the round ends.
  void Enviar();
  bool enviando() const { return pendentes_ > 0; }
  // Called after each outcome (the screen redraws).
  std::function<void()> aoMudar;

 private:
  void resultado(size_t indice, const QString& erro);
  void falhou(Arquivo& a, const QString& linha);
  void conclui();
  TDatabase* db_;
  int pendentes_ = 0;
  bool falhas_ = false;
  // Outcomes for a sender already gone are not its to log.
  struct Vida {
    std::shared_ptr<char> token = std::make_shared<char>();
    Vida() = default;
    Vida(const Vida&) : Vida() {}
    Vida& operator=(const Vida&) { return *this; }
  } vida_;
};

// "Selecionar Pacotes GRF".
class ImpressaoEtiquetaInternaGRF {
 public:
  struct Pacote {
    double id = 0;
    QString descricao;
    bool marcado = false;
  };
  struct Layout {
    double id = 0;
    QString descricao;
  };
  ImpressaoEtiquetaInternaGRF(TDatabase& db, QString arquivoPortIni) : db_(&db), arquivoIni_(std::move(arquivoPortIni)) {}
  std::vector<Pacote> pacotes;
  std::vector<Layout> layouts;  // "Layouts Utilizados"
  void FormShow();
  bool arquivosHabilitado() const { return !pacotes.empty(); }
  void SelecionarTodos();
  void DesmarcarTodos();
  void InverterSelecao();
  // "&Arquivos": the sender with the marked packages' files, or nothing
  // when the port or the files are missing (the operator was told).
  std::optional<EnvioArquivosGrf> Arquivos();
  void Sair();

 private:
  TDatabase* db_;
  QString arquivoIni_;
};

}  // namespace kavro::etiquetas
