#pragma once
#include <QImage>

class QWidget;

namespace kavro::ui {

// Enables or disables everything inside a container. A plain line edit
// only turns read-only (so its text stays readable); other editors,
// buttons (check and radio buttons too), combo boxes and grids are enabled
// or disabled; labels, frames and other controls are left alone.
// Containers are walked first.
void HabilitaControles(QWidget* container, bool habilitar);

// The current company's logo; a null image when there is none or anything fails.
QImage LogotipoEmpresa();

}  // namespace kavro::ui
