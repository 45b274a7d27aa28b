/*
 * Replaces QLabel's own painting with one of three themed looks, while text and alignment still
 * come from QLabel. paintEvent fills the background, prepares a one-line text format and branches
 * on the look. For a heading it takes the line from HeadingRule, so what callers are told and what
 * is drawn agree.
 */
#include "ui/kit/DialogLabel.h"

#include <QPainter>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// Theme slots of the dialog texts.
constexpr int kBackgroundSlot = 31;
constexpr int kRuleSlot = 65;
constexpr int kValueBoxSlot = 107;
constexpr int kTextSlot = 207;
constexpr float kValueBoxCorner = 6.0f;
constexpr int kValueBoxPadding = 4;

const ThemeManager& Theme() { return *ThemeManager::GetInstance(); }

}  // namespace

DialogLabel::DialogLabel(const QString& text, Look look, QWidget* parent) : QLabel(text, parent), look_(look) {}

QLine DialogLabel::HeadingRule() const {
    if (look_ != Look::Heading)
        return {};
    // Face, size and weight must match those paintEvent uses for the heading, or the gap before
    // the rule would be wrong. A text 90 wide in a label of 300 by 20 gives a rule from (98, 10)
    // to (300, 10); a label 98 wide or less gets none.
    const int textWidth = MeasureText(text(), Theme().FaceName(), kHeadingPoints, kFontBold).width();
    const int start = textWidth + kRuleGap;
    if (start >= width())
        return {};
    const int middle = height() / 2;
    return {start, middle, width(), middle};
}

void DialogLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSolidRect(painter, rect(), Theme().Color(kBackgroundSlot), false);
    const uint32_t textColor = Theme().Color(kTextSlot);
    TextBoxFormat format;
    format.ellipsis = true;
    format.singleLine = true;
    // Only AlignRight is looked at; other horizontal alignments leave the flag off.
    format.right = alignment().testFlag(Qt::AlignRight);
    switch (look_) {
    case Look::Heading: {
        DrawTextInRect(painter, text(), rect(), format, textColor, Theme().FaceName(), kHeadingPoints, kFontBold);
        const QLine rule = HeadingRule();
        // The empty result has two equal end points, which is what isNull() tests.
        if (rule.isNull())
            return;
        // A crisp one-pixel rule on its row.
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawRoundCapLine(painter, Theme().Color(kRuleSlot), 1.0f, rule.x1(), rule.y1(), rule.x2(), rule.y2());
        return;
    }
    case Look::ValueBox: {
        const uint32_t box = Theme().Color(kValueBoxSlot);
        // Border and fill share one colour, so the box appears as a plain plate without an
        // outline.
        DrawRoundRect(painter, rect().adjusted(0, 0, -1, -1), kValueBoxCorner, 1.0f, box, true, box);
        const QRect inside = rect().adjusted(kValueBoxPadding, 0, -kValueBoxPadding, 0);
        DrawTextInRect(painter, text(), inside, format, textColor, Theme().FaceName(), kLabelPoints, kFontRegular);
        return;
    }
    case Look::Label:
        DrawTextInRect(painter, text(), rect(), format, textColor, Theme().FaceName(), kLabelPoints, kFontRegular);
        return;
    }
}
