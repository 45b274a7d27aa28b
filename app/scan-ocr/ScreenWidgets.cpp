/*
 * Builds the label and button children of a dialog screen, each placed at a fixed rectangle and
 * owned by the screen through Qt's parent link.
 */
#include "scan-ocr/ScreenWidgets.h"

#include <QLabel>

#include "ui/kit/PushButton.h"

namespace {

constexpr double kHeadingScale = 1.3;

}  // namespace

QLabel* AddScreenText(QWidget* screen, const QString& text, const QRect& place, bool heading) {
    auto* label = new QLabel(text, screen);
    label->setGeometry(place);
    label->setWordWrap(true);
    if (heading) {
        QFont font = label->font();
        font.setBold(true);
        // The size follows the label's own font: 10 points become 13.
        font.setPointSizeF(font.pointSizeF() * kHeadingScale);
        label->setFont(font);
    }
    return label;
}

PushButton* AddScreenButton(QWidget* screen, const QString& text, const QRect& place) {
    auto* button = new PushButton(text, screen);
    button->setGeometry(place);
    return button;
}
