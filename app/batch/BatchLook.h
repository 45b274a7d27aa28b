// The colours and fonts the multi-file task dialog and its file list paint with.
#pragma once

#include <QColor>
#include <QFont>

namespace batch_look {

// The theme's colour of the slot; the fallback before a theme exists.
QColor Slot(int slot, QRgb fallback);
// The dialog's face at the size in points.
QFont UiFont(qreal points, bool bold = false);

}  // namespace batch_look
