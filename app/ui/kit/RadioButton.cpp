/*
 * Implements a round-mark button that keeps its own check flag and enforces exclusive choice
 * through a list of peers. A mouse click, Enter or an arrow key ends in click(), whose clicked
 * signal runs the virtual OnClicked first; that calls SetCheck, which unchecks the peers and
 * schedules a repaint. Painting resolves colours anew through CurrentColors, which picks between
 * the theme and a fixed set. Peers are held by QPointer, so a destroyed one reads as null and is
 * skipped. Since a button clears only the peers it lists itself, a full group needs AddToGroup
 * calls in both directions.
 */
#include "ui/kit/RadioButton.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

RadioButton::RadioButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    // Made first, so the state is settled before any other receiver hears of the click.
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

void RadioButton::AddToGroup(RadioButton* button) {
    if (!button || button == this || peers_.contains(button))
        return;
    peers_.append(button);
}

void RadioButton::SetCheck(int state) {
    const bool on = state != 0;
    if (on == checked_)
        return;
    // The flag is set before the peers are told. A peer gets SetCheck(0), which skips the loop
    // below, so the calls go one level deep even when two buttons list each other. No signal is
    // emitted here, so checking from code stays silent.
    checked_ = on;
    if (on) {
        for (const auto& peer : peers_)
            if (peer)
                peer->SetCheck(0);
    }
    update();
}

void RadioButton::SetState(int state) {
    const bool on = state != 0;
    if (on == checked_)
        return;
    checked_ = on;
    update();
}

void RadioButton::ApplyThemeColors() {
    themed_ = true;
    update();
}

void RadioButton::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    // The colour is stored in both places, so it holds whether the button is themed now or uses
    // fixed colours.
    custom_.background = argb;
    update();
}

void RadioButton::SetColors(const Colors& colors) {
    custom_ = colors;
    // The fixed background is also kept as the override, so it survives a later ApplyThemeColors,
    // which only brings back the other theme colours.
    background_ = colors.background;
    themed_ = false;
    update();
}

RadioButton::Colors RadioButton::CurrentColors() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (!themed_ || !theme)
        return custom_;
    // ThemeColors is virtual: a subclass changes its palette there, while the background is filled
    // in here, replacing whatever the subclass put in that field.
    Colors colors = ThemeColors(*theme);
    colors.background = background_.value_or(theme->Color(theme_slot::kWindowBackground));
    return colors;
}

RadioButton::Colors RadioButton::ThemeColors(const ThemeManager& theme) const {
    Colors colors;
    for (int i = 0; i < 3; ++i) {
        colors.fill[i] = theme.Color(button_slot::kRadioMark[i]);
        colors.border[i] = theme.Color(button_slot::kRadioMark[i]);
        colors.text[i] = theme.Color(theme_slot::kControlText);
    }
    colors.centre = theme.Color(button_slot::kRadioCentre);
    colors.disabledFill = theme.Color(button_slot::kMarkDisabledFill);
    colors.disabledBorder = theme.Color(button_slot::kMarkDisabledBorder);
    colors.disabledCheckedFill = theme.Color(button_slot::kMarkDisabledCheckedFill);
    colors.textSize = theme.FontSize(button_slot::kCheckableTextSize);
    return colors;
}

void RadioButton::OnClicked() { SetCheck(1); }

QRect RadioButton::MarkRect() const {
    // With a width of 200 and a height of 30, d is 16 and the top is (30 - 16) / 2 = 7. A button
    // only 12 high gets a 12-pixel mark at top 0.
    const int d = std::min({height(), width(), kMarkSize});
    return {0, (height() - d) / 2, d, d};
}

QSize RadioButton::sizeHint() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const QSize text = MeasureText(this->text(), theme->FaceName(), CurrentColors().textSize, kFontRegular);
    return {kMarkSize + kTextGap + text.width() + 4, std::max(kMarkSize + 4, text.height() + 4)};
}

void RadioButton::DrawText(QPainter& painter, int left, const Colors& colors) const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const uint32_t color = isEnabled() ? colors.text[kNormal] : theme->Color(theme_slot::kControlTextDisabled);
    DrawTextInRect(painter, text(), QRectF(left, 0, width() - left, height()), TextBoxFormat{}, color,
                   theme->FaceName(), colors.textSize, kFontRegular);
}

void RadioButton::DrawFocusRing(QPainter& painter, const QRect& box) const {
    if (!hasFocus())
        return;
    const ThemeManager* theme = ThemeManager::GetInstance();
    DrawRoundRect(painter, box, 4, 1, theme->Color(button_slot::kFocusRing), false, 0);
}

void RadioButton::paintEvent(QPaintEvent*) {
    const Colors colors = CurrentColors();
    const QRect box = MarkRect();
    uint32_t outer = 0;
    uint32_t inner = 0;
    if (!isEnabled()) {
        outer = colors.disabledBorder;
        inner = checked_ ? colors.disabledCheckedFill : colors.disabledFill;
    } else if (checked_) {
        // Equal colours merge ring and centre into one solid disc, on which the white dot is then
        // drawn. When unchecked, the two differ and the outer disc shows as a ring.
        outer = inner = colors.border[kChecked];
    } else {
        outer = colors.border[hover_ ? kHover : kNormal];
        inner = colors.centre;
    }

    QPainter painter(this);
    // Alpha is forced to opaque, so a background given as 0x00RRGGBB still covers the whole
    // widget.
    painter.fillRect(rect(), QColor::fromRgba(colors.background | 0xFF000000));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(outer));
    painter.drawEllipse(box);
    painter.setBrush(QColor::fromRgba(inner));
    // The ring is what remains of the outer disc around a smaller one: for a 16-pixel mark the
    // inner disc is 14 across, leaving 1 pixel on each side, and the dot below is 8 across.
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    if (checked_) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(box.adjusted(4, 4, -4, -4));
    }
    DrawText(painter, box.width() + kTextGap, colors);
    // The ring starts halfway into the gap: with a 16-pixel mark the text begins at 24 and the
    // ring at 20, so it surrounds the text and not the mark.
    DrawFocusRing(painter, QRect(box.width() + kTextGap / 2, 0, width() - box.width() - kTextGap / 2, height()));
}

void RadioButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (MovesWithArrows()) {
            MoveInGroup(event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -1 : 1);
            event->accept();
            return;
        }
        // Without arrow movement the key falls through to the base class, as does Space, which
        // QAbstractButton turns into a click itself.
        break;
    default: break;
    }
    QAbstractButton::keyPressEvent(event);
}

void RadioButton::MoveInGroup(int step) {
    // The group in reading order on the screen: top to bottom, then left to right.
    QList<RadioButton*> group{this};
    for (const auto& peer : peers_)
        if (peer && peer->isEnabled() && peer->isVisible())
            group.append(peer.data());
    if (group.size() < 2)
        return;
    // Global positions are compared because peers may have different parents, which makes their
    // local coordinates incomparable.
    std::sort(group.begin(), group.end(), [](const RadioButton* a, const RadioButton* b) {
        const QPoint pa = a->mapToGlobal(QPoint(0, 0));
        const QPoint pb = b->mapToGlobal(QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const int count = static_cast<int>(group.size());
    const int at = static_cast<int>(group.indexOf(this));
    // Adding count keeps the left operand of % from going negative: in a group of three, stepping
    // back from index 0 gives (0 - 1 + 3) % 3 = 2, the last button.
    RadioButton* next = group[(at + step + count) % count];
    // Focus moves before the click, so handlers of clicked already find it on the new button. The
    // click then clears the peers listed by next, so this button is unchecked only if next lists
    // it.
    next->setFocus(Qt::TabFocusReason);
    next->click();
}

void RadioButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RadioButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
