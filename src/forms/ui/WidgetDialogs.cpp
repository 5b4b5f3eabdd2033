/*
 * Implements the station's dialog service on Qt widgets. message() picks the dialog: the error
 * dialog when there is technical detail, the station's standard or panel dialog by style, and
 * otherwise a QMessageBox whose buttons are mapped to and from the module's button codes through
 * one table. The password and release login dialogs run modally on the stack and only their
 * results are copied out; inputBox returns no value when cancelled.
 */
#include "forms/ui/WidgetDialogs.h"

#include <QInputDialog>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "database/Localization.h"
#include "forms/ui/StationStyle.h"

#include "forms/ui/Sons.h"
#include "forms/ui/U_Erro.h"
#include "forms/ui/U_LoginLiberacaoPesagemDessosa.h"
#include "forms/ui/U_Mensagem.h"
#include "forms/ui/U_MensagemPadrao.h"
#include "forms/ui/U_VerificaSenha.h"

namespace kavro::ui {

int WidgetDialogs::message(const MessageRequest& r) {
  // With technical detail and an error dialog present, the request's text and buttons are not
  // shown and the answer is always BtnOk.
  if (!r.technical.isEmpty() && F_Erro) {
    F_Erro->exec();
    return BtnOk;
  }
  // Each of these dialogs sounds the error sound itself when shown (the
  // standard one when asked to, the panel always).
  if (r.style == MessageStyle::Padrao) return ExibeMensagemPadrao(r);
  if (r.style == MessageStyle::Painel) return ExibeMensagemPainel(r);
  QMessageBox box;
  box.setWindowTitle(r.caption.isEmpty() ? QCoreApplication::translate("kavro::ui::WidgetDialogs", "Mensagem") : r.caption);
  box.setText(r.text);
  box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
  QFont f = box.font();
  // A size of 0 or less keeps the box at 14 points.
  f.setPointSize(r.fontSize > 0 ? r.fontSize : 14);
  box.setFont(f);
  switch (r.kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    // Information, and any kind not listed above, get the information icon.
    default: box.setIcon(QMessageBox::Information);
  }
  struct Map {
    int ours;
    QMessageBox::StandardButton qt;
    const char16_t *pt, *es, *en;
  };
  // Each row ties a module button code to Qt's standard button and its Portuguese, Spanish and
  // English text; the loops below use it in both directions.
  static const Map map[] = {{BtnOk, QMessageBox::Ok, u"OK", u"OK", u"OK"},
                            {BtnCancel, QMessageBox::Cancel, u"Cancelar", u"Cancelar", u"Cancel"},
                            {BtnYes, QMessageBox::Yes, u"&Sim", u"&Sí", u"&Yes"},
                            {BtnNo, QMessageBox::No, u"&Não", u"&No", u"&No"},
                            {BtnAbort, QMessageBox::Abort, u"Abortar", u"Abortar", u"Abort"},
                            {BtnRetry, QMessageBox::Retry, u"&Repetir", u"&Reintentar", u"&Retry"},
                            {BtnIgnore, QMessageBox::Ignore, u"&Ignorar", u"&Ignorar", u"&Ignore"}};
  QMessageBox::StandardButtons buttons;
  for (const auto& m : map)
    if (r.buttons & m.ours) buttons |= m.qt;
  box.setStandardButtons(buttons);
  // The answers read in the station's language whether or not Qt's own
  // translations are installed on the machine (they are picked here, not
  // looked up in a translator), and are big enough for a gloved finger on
  // the line's touch monitor.
  const int idioma = idiomaAtivo();
  for (const auto& m : map) {
    if (QAbstractButton* b = box.button(m.qt)) {
      // 2 picks the Spanish text, 3 the English, anything else the Portuguese.
      b->setText(QString::fromUtf16(idioma == 2 ? m.es : idioma == 3 ? m.en : m.pt));
      aplicaBotaoToque(b);
    }
  }
  for (const auto& m : map)
    if (r.defaultButton == m.ours) box.setDefaultButton(m.qt);
  if (r.errorSound) TocaSomErro();
  const int pressed = box.exec();
  for (const auto& m : map)
    if (pressed == m.qt) return m.ours;
  // A result matching no row falls back to the request's default.
  return r.defaultButton;
}

void WidgetDialogs::beep() { Bipe(); }

void WidgetDialogs::playSound(Sound sound) { TocaSom(sound); }

ReleaseLogin WidgetDialogs::loginLiberacao(TDatabase& db) {
  // released on return: its confirming connection closes with it
  TF_LoginLiberacaoPesagemDesossa dialog(db);
  dialog.exec();
  ReleaseLogin result;
  // The dialog's fields are copied before it goes out of scope at return.
  result.conected = dialog.Conected;
  result.username = dialog.Username;
  result.userCode = dialog.UserCode;
  return result;
}

UserCheck WidgetDialogs::verificaSenha(TDatabase& db) {
  TF_VerificaSenha dialog(db);
  dialog.exec();
  UserCheck result;
  result.conectou = dialog.Conectou;
  // The name is read only when the check succeeded, so a cancelled check carries an empty user.
  if (result.conectou) result.usuario = dialog.Usuario->text();
  return result;
}

std::optional<QString> WidgetDialogs::inputBox(const QString& caption, const QString& prompt, const QString& initial) {
  QInputDialog box;
  box.setWindowTitle(caption);
  box.setLabelText(prompt);
  box.setTextValue(initial);
  box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
  QFont f = box.font();
  f.setPointSize(16);
  box.setFont(f);
  for (QPushButton* b : box.findChildren<QPushButton*>()) aplicaBotaoToque(b);
  // An accepted empty text is returned as an empty string; only a cancel gives no value.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

}  // namespace kavro::ui
