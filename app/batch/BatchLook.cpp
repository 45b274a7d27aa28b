/*
 * Looks up theme colours by slot, passing on the fallback, and builds bold or regular fonts from
 * one fixed face.
 */
#include "batch/BatchLook.h"

#include "dialogs/DialogLook.h"

namespace batch_look {

namespace {
constexpr char kFace[] = "Inter";
}  // namespace

QColor Slot(int slot, QRgb fallback) { return ThemeColorOr(slot, fallback); }

QFont UiFont(qreal points, bool bold) {
    QFont font(QString::fromLatin1(kFace));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace batch_look
