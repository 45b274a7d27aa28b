/*
 * Measures toolbar images and text, putting defaults in place of a missing image, font size or
 * theme face.
 */
#include "toolbars/framework/ToolbarPaint.h"

#include <QImage>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {
constexpr float kDefaultPoints = 9.0f;
}

QSize ImageSize(const QImage* image) {
    if (!image || image->isNull())
        return {0, 0};
    // A 64 x 64 image with a device pixel ratio of 2 gives 32 x 32.
    return image->deviceIndependentSize().toSize();
}

float ToolbarFontSize(float points) { return points > 0 ? points : kDefaultPoints; }

QSize MeasureToolbarText(const QString& text, float points, int style) {
    ThemeManager* theme = ThemeManager::GetInstance();
    const QString face = theme && !theme->FaceName().isEmpty() ? theme->FaceName() : QStringLiteral("sans-serif");
    return MeasureText(text, face, ToolbarFontSize(points), style);
}
