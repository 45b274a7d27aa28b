/*
 * Draws a themed dialog button and turns its busy arc with a timer. A paint gets its colours from
 * CurrentColors, picks the normal, hover or disabled entry, and lays down plate, text, icon and
 * arc in that order. Hover changes and the setters here just store state and ask for a repaint.
 * The timer doubles as the busy flag: the arc is drawn only while it runs.
 */
#include "ui/kit/PushButton.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

namespace {

// Indexes into the arrays of PushButton::Colors; the order must match theirs.
constexpr int kNormal = 0;
constexpr int kHover = 1;
constexpr int kDisabled = 2;

PushButton::Colors ThemeColors(const ThemeManager& theme, const int (&fill)[3], const int (&text)[3]) {
    PushButton::Colors colors;
    colors.background = theme.Color(theme_slot::kWindowBackground);
    for (int i = 0; i < 3; ++i) {
        colors.fill[i] = theme.Color(fill[i]);
        // The border takes the fill's colour, so a themed plate shows no separate outline.
        colors.border[i] = theme.Color(fill[i]);
        colors.text[i] = theme.Color(text[i]);
    }
    return colors;
}

}  // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    connect(&busyTimer_, &QTimer::timeout, this, [this] {
        // Wraps at a full turn: 320 + 40 gives 0, nine ticks per turn.
        busyAngle_ = (busyAngle_ + kBusyStepDegrees) % 360;
        update();
    });
}

void PushButton::SetLook(Look look) {
    look_ = look;
    update();
}

void PushButton::SetColors(const Colors& colors) {
    // The stored colours survive a later SetLook, so going back to kCustom shows them again.
    custom_ = colors;
    look_ = Look::kCustom;
    update();
}

PushButton::Colors PushButton::CurrentColors() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    // Without a theme manager the custom colours stand in for any look.
    if (look_ == Look::kCustom || !theme)
        return custom_;
    if (look_ == Look::kPrimary)
        return ThemeColors(*theme, button_slot::kPrimaryFill, button_slot::kPrimaryText);
    return ThemeColors(*theme, button_slot::kSecondaryFill, button_slot::kSecondaryText);
}

void PushButton::SetIcon(int resource, int page) {
    iconResource_ = resource;
    iconPage_ = page;
    update();
}

void PushButton::StartBusy(int intervalMs) {
    // An interval of 0 would fire on every pass of the event loop, so it is raised to 1. The angle
    // is not reset; the arc goes on from where it last stopped.
    busyTimer_.start(std::max(intervalMs, 1));
    update();
}

void PushButton::StopBusy() {
    busyTimer_.stop();
    update();
}

// The text is centred in the whole button, so its left edge is half the leftover width. With a
// width of 156 and a text of 60 that is 48, and the icon starts at 48 - 24 - 2 = 22.
QRect PushButton::IconRect(int textWidth) const {
    return {(width() - textWidth) / 2 - kIconSize - kIconGap, (height() - kIconSize) / 2, kIconSize, kIconSize};
}

QRect PushButton::BusyRect(int textWidth) const {
    return {(width() - textWidth) / 2 - kIconSize - kBusyGap, (height() - kIconSize) / 2, kIconSize, kIconSize};
}

// Measures with the face and size that paintEvent uses; otherwise icon and arc would not line up
// with the text.
int PushButton::TextWidth() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    return MeasureText(text(), theme->FaceName(), theme->FontSize(button_slot::kButtonTextSize), kFontRegular).width();
}

QSize PushButton::sizeHint() const {
    // Room for an icon is reserved on both sides because the text stays centred: a text of 60
    // gives 60 + 32 + 64 = 156, which leaves 16 pixels left of the busy arc.
    const int extra = iconResource_ != 0 || busyResource_ != 0 ? 2 * (kIconSize + kBusyGap) : 0;
    return {std::max(TextWidth() + 32 + extra, 80), 32};
}

void PushButton::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const Colors colors = CurrentColors();
    // Disabled wins over hover, so a disabled button under the mouse does not light up.
    const int look = !isEnabled() ? kDisabled : hover_ ? kHover : kNormal;
    const QRect box = rect();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills the whole box first, since the rounded plate leaves the corners uncovered.
    FillSolidRect(painter, box, colors.background, true);
    DrawRoundRect(painter, box, kCornerDiameter, 1, colors.border[look], true, colors.fill[look]);
    // The ring replaces the text colour's alpha with 0x80, about half opaque.
    if (hasFocus()) {
        // The keyboard focus: a thin ring inside the plate in the text colour.
        DrawRoundRect(painter, box.adjusted(3, 3, -3, -3), kCornerDiameter - 2, 1,
                      (colors.text[look] & 0x00FFFFFF) | 0x80000000, false, 0);
    }
    const float points = theme->FontSize(button_slot::kButtonTextSize);
    DrawTextInRect(painter, text(), QRectF(box), TextBoxFormat{.centre = true}, colors.text[look], theme->FaceName(),
                   points, kFontRegular);
    if (iconResource_ != 0) {
        const QImage icon = theme->RenderPdfResourcePage(iconResource_, iconPage_, kIconSize, kIconSize);
        if (!icon.isNull())
            painter.drawImage(IconRect(TextWidth()).topLeft(), icon);
    }
    if (IsBusy() && busyResource_ != 0) {
        const QImage arc = theme->RenderPdfResourcePage(busyResource_, 0, kIconSize, kIconSize, busyAngle_);
        if (!arc.isNull())
            painter.drawImage(BusyRect(TextWidth()).topLeft(), arc);
    }
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    // Enter clicks the focused button itself, not the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() does nothing on a disabled button.
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PushButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PushButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Changes only the looks; the colours are read from the theme at the next paint.
void ApplyDialogButtonColors(PushButton* primary, PushButton* secondary) {
    if (primary)
        primary->SetLook(PushButton::Look::kPrimary);
    if (secondary)
        secondary->SetLook(PushButton::Look::kSecondary);
}
