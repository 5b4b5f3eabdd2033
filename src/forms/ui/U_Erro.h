#pragma once
// The application-wide error dialog: shows the server's wording of an
// exception and keeps the raw text as technical information.
#include <QDialog>
#include <exception>

class QPlainTextEdit;

namespace kavro::ui {

class TF_Erro : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Erro(QWidget* parent = nullptr);
  ~TF_Erro() override;

  // The handler of every exception that escapes a screen's event handler.
  void Translate(QObject* sender, const std::exception& error);

  QString sMensagemTecnica;
  QPlainTextEdit* Memo1 = nullptr;
};

extern TF_Erro* F_Erro;

}  // namespace kavro::ui
