/*
 * Turns the editing controls inside a container on or off, walking nested containers, and loads
 * the current company's logo as an image.
 */
#include "forms/ui/FormUtils.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "database/U_Datamodule_Library.h"

namespace kavro::ui {

void HabilitaControles(QWidget* container, bool habilitar) {
  if (!container) return;
  // Only direct children here; deeper levels are reached by the recursion below.
  const auto children = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    // an item view's viewport and a combo box's line edit belong to their owner
    const bool composite = qobject_cast<QAbstractItemView*>(child) || qobject_cast<QComboBox*>(child) ||
                           qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QTextEdit*>(child) ||
                           qobject_cast<QPlainTextEdit*>(child);
    // Composite controls are not walked, so their inner viewport or editor keeps the state the
    // control itself gives it.
    if (!composite && !child->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
      HabilitaControles(child, habilitar);
    // An exact class match: line edit subclasses, TNumEdit among them, fall to the branch below
    // and are disabled instead of made read-only.
    if (child->metaObject() == &QLineEdit::staticMetaObject) {
      static_cast<QLineEdit*>(child)->setReadOnly(!habilitar);
    } else if (qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractSpinBox*>(child) ||
               qobject_cast<QTextEdit*>(child) || qobject_cast<QPlainTextEdit*>(child) ||
               qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractItemView*>(child)) {
      child->setEnabled(habilitar);
    }
  }
}

QImage LogotipoEmpresa() {
  // An exception while fetching the bytes gives a null image, as no bytes do.
  try {
    const auto bytes = LogotipoEmpresaBytes();
    if (!bytes) return {};
    // QImage::fromData gives a null image for data it cannot decode.
    return QImage::fromData(*bytes);
  } catch (...) {
    return {};
  }
}

}  // namespace kavro::ui
