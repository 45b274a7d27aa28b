/*
 * Paints a line edit in layers: background, then either the placeholder or Qt's own text drawing,
 * then the frame on top. The colours are chosen at each paint from the enabled, read-only, focus
 * and hover state, with the theme as the fallback for the owner's backgrounds. The setters only
 * store their value and ask for a repaint, apart from those that also change the text's margins or
 * alignment.
 */
#include "ui/kit/SkinnedEdit.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

SkinnedEdit::SkinnedEdit(QWidget* parent) : QLineEdit(parent) {
    // Qt's own frame is off because DrawFrame paints the band.
    setFrame(false);
    ApplyMargins();
}

void SkinnedEdit::SetPlaceholder(const QString& text) {
    placeholder_ = text;
    update();
}

void SkinnedEdit::SetUnderlineFrame(bool underline, bool onlyWhenFocused) {
    underline_ = underline;
    underlineOnlyWhenFocused_ = onlyWhenFocused;
    update();
}

void SkinnedEdit::SetOwnBackgrounds(std::optional<uint32_t> enabled, std::optional<uint32_t> disabled) {
    ownEnabled_ = enabled;
    ownDisabled_ = disabled;
    update();
}

void SkinnedEdit::SetCentredText(bool horizontally, bool vertically) {
    centre_ = horizontally;
    verticalCentre_ = vertically;
    setAlignment(TextAlignment());
}

void SkinnedEdit::SetEdgeFrame(bool on) {
    edgeFrame_ = on;
    ApplyMargins();
    update();
}

void SkinnedEdit::ApplyMargins() {
    // Keeps the text clear of the band, which is painted after it and would cover its edges.
    const int e = edgeFrame_ ? kEdgeWidth : 0;
    setTextMargins(e, e, e, e);
}

Qt::Alignment SkinnedEdit::TextAlignment() const {
    return (centre_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

uint32_t SkinnedEdit::BackgroundColor() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    // Disabled wins over read-only, and a read-only edit takes the theme's colour even when the
    // owner set its own background.
    if (!isEnabled())
        return ownDisabled_.value_or(theme->Color(theme_slot::kControlBackgroundDisabled));
    if (isReadOnly())
        return theme->Color(button_slot::kReadOnlyBackground);
    return ownEnabled_.value_or(theme->Color(theme_slot::kControlBackground));
}

uint32_t SkinnedEdit::FrameColor() const {
    // The band blends into the background, leaving just the line that DrawFrame adds.
    if (underline_)
        return BackgroundColor();
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (!isEnabled())
        return theme->Color(button_slot::kEditFrameDisabled);
    // Focus outranks hover, so moving the pointer over a focused edit does not change its frame.
    if (hasFocus())
        return theme->Color(button_slot::kEditFrameFocused);
    return theme->Color(hot_ ? button_slot::kEditFrameHot : button_slot::kEditFrame);
}

bool SkinnedEdit::ShowsPlaceholder() const {
    // A focused edit shows what is typed (with the caret), never the placeholder.
    if (hasFocus())
        return false;
    const QString shown = text().trimmed();
    // Text that equals the placeholder once trimmed counts as empty: with the placeholder "Name",
    // an unfocused " Name " is drawn muted.
    return !placeholder_.isEmpty() && (shown.isEmpty() || shown == placeholder_);
}

void SkinnedEdit::DrawFrame(QPainter& painter) const {
    if (!edgeFrame_)
        return;
    const QRect outer = rect();
    QPainterPath band;
    band.addRect(outer);
    // The path fills by the odd-even rule, so this second rectangle is a hole: a 100 x 24 edit
    // gets a band around an open 96 x 20 middle.
    band.addRect(outer.adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth));
    painter.fillPath(band, QColor::fromRgba(FrameColor()));
    if (underline_ && (hasFocus() || !underlineOnlyWhenFocused_)) {
        painter.fillRect(QRect(0, height() - 1, width(), 1),
                         QColor::fromRgba(hasFocus() ? kUnderlineFocused : kUnderline));
    }
}

void SkinnedEdit::paintEvent(QPaintEvent* event) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const QColor background = QColor::fromRgba(BackgroundColor());
    {
        // The painter's scope ends before QLineEdit::paintEvent, which opens its own; a widget
        // takes one painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), background);
    }
    if (ShowsPlaceholder()) {
        QPainter painter(this);
        const int e = edgeFrame_ ? kEdgeWidth : 0;
        painter.setPen(QColor::fromRgba(
            theme->Color(isEnabled() ? theme_slot::kPlaceholderText : theme_slot::kControlTextDisabled)));
        painter.setFont(font());
        painter.drawText(rect().adjusted(e, e, -e, -e), TextAlignment() | Qt::TextSingleLine, placeholder_);
    } else {
        QPalette colors = palette();
        colors.setColor(QPalette::Base, background);
        colors.setColor(QPalette::Active, QPalette::Text, QColor::fromRgba(theme->Color(theme_slot::kControlText)));
        colors.setColor(QPalette::Inactive, QPalette::Text, QColor::fromRgba(theme->Color(theme_slot::kControlText)));
        colors.setColor(QPalette::Disabled, QPalette::Text,
                        QColor::fromRgba(theme->Color(theme_slot::kControlTextDisabled)));
        // setPalette sends a change event and requests another repaint, so it is called only when
        // a colour really differs.
        if (colors != palette())
            setPalette(colors);
        QLineEdit::paintEvent(event);
    }
    QPainter painter(this);
    DrawFrame(painter);
}

void SkinnedEdit::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QLineEdit::enterEvent(event);
}

void SkinnedEdit::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QLineEdit::leaveEvent(event);
}
