/*
 * Slot drops a theme colour's alpha by rebuilding it from red, green and blue. Font falls back to
 * Inter when no theme instance exists or its face name is empty.
 */
#include "translate-compare/compare/CompareLook.h"

#include "ui/ThemeManager.h"

namespace compare_look {

QColor Slot(int slot) {
    const QColor color = QColor::fromRgba(ThemeManager::GetInstance()->Color(slot));
    return QColor(color.red(), color.green(), color.blue());
}

QFont Font(int pixelSize, int weight) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    QFont font(theme && !theme->FaceName().isEmpty() ? theme->FaceName() : QStringLiteral("Inter"));
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

}  // namespace compare_look
