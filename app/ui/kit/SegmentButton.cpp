/*
 * Draws a tab-like plate on top of the check state, hover state and peer list inherited from the
 * base classes. CurrentLook and CurrentImage turn that state into colours and a picture, and
 * paintEvent combines them with the text. A click goes through OnClicked, which checks this
 * segment and then sweeps the peers. The order of the drawing steps matters, because later fills
 * cover parts of the rounded plate drawn before them.
 */
#include "ui/kit/SegmentButton.h"

#include <QPainter>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

SegmentButton::SegmentButton(const QString& text, QWidget* parent) : CheckBox(text, parent) {}

void SegmentButton::SetImages(const QImage& normal, const QImage& hover, const QImage& checked,
                              const QImage& disabled) {
    // In this class hover_ and checked_ are images. The base keeps private flags under the same
    // names, so the state has to be read through IsHovered() and GetCheck().
    normal_ = normal;
    hover_ = hover;
    checked_ = checked;
    disabled_ = disabled;
    update();
}

void SegmentButton::SetAccentBar(bool on) {
    accentBar_ = on;
    update();
}

RadioButton::Colors SegmentButton::ThemeColors(const ThemeManager& theme) const {
    // The base call fills the fields not set below, such as the text size; only the three state
    // triples are replaced. CurrentColors reaches this override while the button is themed.
    Colors colors = CheckBox::ThemeColors(theme);
    for (int i = 0; i < 3; ++i) {
        colors.fill[i] = theme.Color(button_slot::kSegmentFill[i]);
        colors.border[i] = theme.Color(button_slot::kSegmentBorder[i]);
        colors.text[i] = theme.Color(button_slot::kSegmentText[i]);
    }
    return colors;
}

void SegmentButton::OnClicked() {
    // SetCheck returns early when the segment is already checked and then leaves the peers alone,
    // hence the loop after it. SetState is enough there, as unchecking has no further effect on
    // other buttons.
    SetCheck(1);
    // A segment that was already checked still clears any peer left checked.
    for (const auto& peer : Peers())
        if (peer && peer->GetCheck())
            peer->SetState(0);
}

SegmentButton::Look SegmentButton::CurrentLook() const {
    const Colors colors = CurrentColors();
    const bool checked = GetCheck() != 0;
    // Disabled is decided before checked, so a disabled segment has the normal plate and border
    // colours even when checked, and only its text colour differs.
    if (!isEnabled()) {
        const ThemeManager* theme = ThemeManager::GetInstance();
        return {colors.fill[kNormal], colors.border[kNormal], theme->Color(theme_slot::kControlTextDisabled)};
    }
    const int state = checked ? kChecked : IsHovered() ? kHover : kNormal;
    return {colors.fill[state], colors.border[state], colors.text[state]};
}

QImage SegmentButton::CurrentImage() const {
    // Checked is tested first here, unlike in CurrentLook: a disabled checked segment keeps its
    // checked image. That image falls back to the normal one when unset, while an unset hover or
    // disabled image means none is drawn.
    if (GetCheck())
        return checked_.isNull() ? normal_ : checked_;
    if (!isEnabled())
        return disabled_;
    return IsHovered() ? hover_ : normal_;
}

QSize SegmentButton::sizeHint() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const QSize text = MeasureText(this->text(), theme->FaceName(), CurrentColors().textSize, kFontRegular);
    const QImage image = CurrentImage();
    // Device-independent size keeps high-density images at their layout size: 32 pixels at a ratio
    // of 2 count as 16. With the gap of 4 and a text 50 wide, the hint is 50 + 20 + 24 = 94.
    const int imageWidth = image.isNull() ? 0 : qRound(image.deviceIndependentSize().width()) + kImageTextGap;
    return {text.width() + imageWidth + 24, 32};
}

void SegmentButton::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const Colors colors = CurrentColors();
    const Look look = CurrentLook();
    const bool checked = GetCheck() != 0;
    // The accent setting controls both the top line and the missing bottom border, so with it off
    // a checked segment keeps a closed frame.
    const bool openBottom = checked && accentBar_;
    const int w = width(), h = height();

    QPainter painter(this);
    // The background goes first because it stays visible outside the plate's rounded top corners.
    FillSolidRect(painter, rect(), colors.background, true);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawRoundRect(painter, rect(), kCornerDiameter, 1, look.border, true, look.fill);
    if (openBottom)
        DrawRoundCapLine(painter, theme->Color(button_slot::kSegmentAccentBar), 2, kAccentInset, 1, w - kAccentInset,
                         1);
    // Square bottom corners: the strip refilled, with whole-pixel edges down to the bottom.
    const QColor fill = QColor::fromRgba(look.fill);
    const QColor border = QColor::fromRgba(look.border);
    // For a height of 32 the strip covers rows 24 to 31. It wipes out the rounded bottom of the
    // plate, including its border, so the sides are redrawn at columns 0 and w - 1, and the bottom
    // line at row h - 1 unless the segment is open.
    painter.fillRect(QRect(0, h - kSquareCornerStrip, w, kSquareCornerStrip), fill);
    painter.fillRect(QRect(0, h - kSquareCornerStrip, 1, kSquareCornerStrip), border);
    painter.fillRect(QRect(w - 1, h - kSquareCornerStrip, 1, kSquareCornerStrip), border);
    if (!openBottom)
        painter.fillRect(QRect(0, h - 1, w, 1), border);

    const QImage image = CurrentImage();
    const TextBoxFormat format{.ellipsis = true, .singleLine = true};
    if (!image.isNull()) {
        const QSizeF size = image.deviceIndependentSize();
        const int tw = MeasureText(text(), theme->FaceName(), colors.textSize, kFontRegular).width();
        // Image, gap and text are centred as one block: with w 120, text 50 and image 16, x is
        // (120 - 50 - 16 - 4) / 2 = 25 and the text starts at 45. The text rectangle runs on to
        // the right edge.
        const int x = (w - tw - qRound(size.width()) - kImageTextGap) / 2;
        const int y = (h - qRound(size.height())) / 2;
        painter.drawImage(QPoint(x, y), image);
        const int textLeft = x + qRound(size.width()) + kImageTextGap;
        DrawTextInRect(painter, text(), QRectF(textLeft, 0, w - textLeft, h), format, look.text, theme->FaceName(),
                       colors.textSize, kFontRegular);
    } else {
        TextBoxFormat centred = format;
        centred.centre = true;
        DrawTextInRect(painter, text(), QRectF(rect()), centred, look.text, theme->FaceName(), colors.textSize,
                       kFontRegular);
    }
    // The focus ring comes last so that neither the plate nor the strip fill covers it.
    if (hasFocus())
        DrawRoundRect(painter, rect().adjusted(2, 3, -2, -2), 4, 1, theme->Color(button_slot::kFocusRing), false, 0);
}
