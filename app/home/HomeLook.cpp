/*
 * Reads colours, sizes, fonts and pictures from the theme, which is looked up again on each call,
 * so no value is kept here across a theme change. Without a ready theme, callers get white, 0, 9
 * points or no picture.
 */
#include "home/HomeLook.h"

#include <QApplication>

#include "ui/ThemeManager.h"

namespace home_look {
namespace {

const ThemeManager* Theme() {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return theme && theme->IsReady() ? theme : nullptr;
}

}  // namespace

QColor Color(int slot) {
    const ThemeManager* theme = Theme();
    return theme ? QColor::fromRgba(theme->Color(slot)) : QColor(Qt::white);
}

// 0 stands for no value; the menu code tests for it and then leaves the menu's own row height.
int Metric(int slot) {
    const ThemeManager* theme = Theme();
    return theme ? theme->Metric(slot) : 0;
}

float FontSize(int slot) {
    const ThemeManager* theme = Theme();
    const float size = theme ? theme->FontSize(slot) : 0.0f;
    // Qt's setPointSizeF, used in Font, needs a size above 0.
    return size > 0 ? size : 9.0f;
}

QFont Font(float points, bool bold) {
    QFont font = QApplication::font();
    if (const ThemeManager* theme = Theme())
        font.setFamily(theme->FaceName());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QImage* HomeIcon(int n) {
    const ThemeManager* theme = Theme();
    return theme ? theme->GetHomePageIcon(n) : nullptr;
}

QImage ResourcePicture(int resource, int page, int width, int height) {
    const ThemeManager* theme = Theme();
    return theme ? theme->RenderPdfResourcePage(resource, page, width, height) : QImage();
}

}  // namespace home_look
