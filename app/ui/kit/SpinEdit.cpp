/*
 * A single-line number edit that draws itself and does its own caret, selection and hit testing.
 * The state is one string with the unit at its end, a caret index and an anchor index, where -1
 * means none. boxes_ holds a rectangle for each shown character; caret, clicks and selection are
 * placed from it, so a change of text, mask, alignment or size has to measure it again. Keys
 * change the text through AfterEdit, which applies no range, while Commit clamps a numeric edit
 * later. Setters, steps and Commit write through SetShownText, and both paths emit Changed.
 */
#include "ui/kit/SpinEdit.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kBorderNormalSlot = 102;
constexpr int kBorderHoverSlot = 103;
constexpr int kBorderFocusedSlot = 104;
constexpr int kBorderDisabledSlot = 105;
constexpr int kFillSlot = 106;
constexpr int kFillDisabledSlot = 107;
constexpr int kSelectionSlot = 109;
constexpr int kTextSlot = 110;
constexpr int kTextDisabledSlot = 111;
constexpr int kTextSizeSlot = 113;
constexpr int kCaretSlot = 206;
constexpr int kBlinkMs = 500;
constexpr QChar kBullet(0x2022);

ThemeManager& Theme() { return *ThemeManager::GetInstance(); }

// Measuring uses the same face, size and weight as the text drawn in paintEvent; if the two
// differed, the caret and the selection would drift away from the glyphs.
QFont TextFont() { return MakeUiFont(Theme().FaceName(), Theme().FontSize(kTextSizeSlot), kFontRegular); }

}  // namespace

SpinEdit::SpinEdit(bool withButtons, QWidget* parent) : QWidget(parent), buttons_(withButtons) {
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive with no button held, or the arrow buttons could not light up under
    // the mouse.
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent has to fill the whole client
    // area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    blink_.setInterval(kBlinkMs);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        // Repaints a narrow strip instead of the widget. The margin is needed because the caret is
        // drawn one pixel right of the line CaretLine returns.
        update(CaretLine(caret_).adjusted(-2, 0, 2, 0));
    });
}

QString SpinEdit::Trimmed(const QString& text) const {
    // The unit works as a set of characters here, not as a suffix: with the unit "mm", "12 mm"
    // loses m, m and the space and gives "12". Characters inside the text stay.
    auto trims = [this](QChar c) { return c.isSpace() || unit_.contains(c); };
    int begin = 0;
    int end = static_cast<int>(text.size());
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Text that is no number, such as a lone minus sign, also reads as 0, because toFloat returns 0
// when it fails.
float SpinEdit::GetValue() const { return text_.isEmpty() ? 0.0f : GetText().toFloat(); }

int SpinEdit::GetIntValue() const { return text_.isEmpty() ? 0 : GetText().toInt(); }

QString SpinEdit::GetText() const { return Trimmed(text_); }

QString SpinEdit::Format(float value) const {
    // 3.0 shows as "3" and 2.5 as "2.5", each followed by the unit.
    if (value == std::floor(value))
        return QString::asprintf("%.0f", value) + unit_;
    return QString::asprintf("%.1f", value) + unit_;
}

void SpinEdit::SetValue(float value) {
    if (value < minimum_ || value > maximum_)
        return;
    SetShownText(Format(value));
}

void SpinEdit::SetIntValue(int value) {
    if (value < minimum_ || value > maximum_)
        return;
    SetShownText(QString::number(value) + unit_);
}

// The unit is appended here, so callers pass the text without it.
void SpinEdit::SetText(const QString& text) { SetShownText(text + unit_); }

void SpinEdit::SetShownText(const QString& text) {
    // Unchanged text emits nothing, which keeps a Changed handler that writes the same value back
    // from looping.
    if (text == text_)
        return;
    text_ = text;
    // A caret past the end of a shorter text moves to its end; -1, no caret, stays -1. The anchor
    // is dropped because it was an index into the old text.
    caret_ = std::min(caret_, static_cast<int>(text_.size()));
    anchor_ = -1;
    MeasureCharBoxes();
    update();
    emit Changed(controlId_);
}

void SpinEdit::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (!active_) {
        RemoveCaret();
        anchor_ = -1;
    }
    update();
}

// The shown text is not tested against the new limits here; they count from the next set value,
// step or commit.
void SpinEdit::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

// Does not touch the text already shown, so set the unit before the value.
void SpinEdit::SetUnit(const QString& unit) { unit_ = unit; }

void SpinEdit::SetMask(bool on) {
    mask_ = on;
    // Bullets have other widths than the characters they stand for, so the boxes change with the
    // mask.
    MeasureCharBoxes();
    update();
}

void SpinEdit::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    MeasureCharBoxes();
    update();
}

void SpinEdit::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    update();
}

// One bullet for each character, the unit included, so that an index means the same in text_ and
// in boxes_.
QString SpinEdit::DisplayText() const { return mask_ ? QString(text_.size(), kBullet) : text_; }

void SpinEdit::resizeEvent(QResizeEvent*) {
    const QRect client = rect();
    // With no width there is nothing to lay out, and the earlier rectangles are kept.
    if (client.width() == 0)
        return;
    textRect_ = client.adjusted(4, 4, -4, -4);
    // The button column takes its width from the height: a text rectangle 22 high gives up 22 / 2
    // + 4 = 15 pixels at its right.
    if (buttons_)
        textRect_.setRight(textRect_.right() - (textRect_.height() / 2 + 4));
    const int half = textRect_.height() / 2;
    // Rectangles with exclusive right and bottom edges, as the layout reads.
    const int left = textRect_.right() + 2;
    const int right = client.right() + 1 - 8;
    // QRect's right and bottom are inclusive, hence the - 1. In a 100 by 30 widget with buttons
    // textRect_ covers x 4 to 80 and y 4 to 25 and half is 11, so the up button covers x 82 to 91,
    // y 6 to 14, and the down button y 16 to 23.
    upRect_ = QRect(QPoint(left, textRect_.top() + 2), QPoint(right - 1, textRect_.top() + half - 1));
    downRect_ = QRect(QPoint(left, textRect_.top() + half + 1), QPoint(right - 1, textRect_.bottom() + 1 - 2 - 1));
    MeasureCharBoxes();
}

// Needs textRect_, so resizeEvent sets that before calling here. Empty text leaves boxes_ empty, a
// case the readers of boxes_ must handle.
void SpinEdit::MeasureCharBoxes() {
    boxes_.clear();
    const QString shown = DisplayText();
    if (shown.isEmpty())
        return;
    const QFontMetricsF metrics(TextFont(), this);
    const qreal width = metrics.horizontalAdvance(shown);
    // Right alignment adds 1 because right() is the last pixel inside: with right() at 80 and a
    // width of 30 the text starts at 51 and ends on pixel 80.
    qreal start = textRect_.left();
    if (alignment_ == kAlignCentre)
        start = textRect_.left() + (textRect_.width() - width) / 2;
    else if (alignment_ == kAlignRight)
        start = textRect_.right() + 1 - width;
    const int top = textRect_.top() + static_cast<int>((textRect_.height() - metrics.height()) / 2);
    const int height = static_cast<int>(std::ceil(metrics.height()));
    for (int i = 0; i < shown.size(); ++i) {
        // Measures the whole prefix rather than adding up single widths, so kerning counts and
        // rounding errors do not pile up along the text.
        const qreal x = metrics.horizontalAdvance(shown.left(i));
        const qreal w = metrics.horizontalAdvance(shown.left(i + 1)) - x;
        // A character with no advance, such as a combining mark, still gets a box one pixel wide.
        boxes_.emplace_back(static_cast<int>(start + std::ceil(x)), top, std::max(1, static_cast<int>(std::ceil(w))),
                            height);
    }
}

// Gives the one-pixel-wide line at the left edge of the character at the position. Blinking,
// painting and the selection's edges all use it.
QRect SpinEdit::CaretLine(int position) const {
    // With no text the caret stands where the alignment would put the first character.
    if (boxes_.empty()) {
        int x = textRect_.left();
        if (alignment_ == kAlignCentre)
            x = textRect_.center().x();
        else if (alignment_ == kAlignRight)
            x = textRect_.right() + 1;
        return QRect(QPoint(x, textRect_.top()), QPoint(x, textRect_.bottom() - 4));
    }
    if (position >= 0 && position < static_cast<int>(boxes_.size())) {
        const QRect& box = boxes_[position];
        return QRect(QPoint(box.left(), box.top()), QPoint(box.left(), box.bottom()));
    }
    // Positions without a box of their own end up here. With a unit the line goes after the box
    // before the last: in "12%" position 3 gives the right edge of the 2. The -1 that PlaceCaret
    // passes when there was no caret also lands here and costs just a needless repaint.
    const size_t last = (!unit_.isEmpty() && boxes_.size() > 1) ? boxes_.size() - 2 : boxes_.size() - 1;
    const QRect& box = boxes_[last];
    return QRect(QPoint(box.right() + 1, box.top()), QPoint(box.right() + 1, box.bottom()));
}

// Turns a point into a caret index. -1 means no position: the point is outside the widget, or
// level with the text but above or below its boxes.
int SpinEdit::HitTestChar(QPoint point) {
    if (!rect().contains(point))
        return -1;
    if (text_.isEmpty())
        return 0;
    MeasureCharBoxes();
    const int count = static_cast<int>(boxes_.size());
    const int tested = unit_.isEmpty() ? count : count - 1;
    for (int i = 0; i < tested; ++i) {
        const QRect& box = boxes_[i];
        // The half of the character that was hit decides the side. A box over x 10 to 17 has its
        // centre at 13, so 10 to 13 put the caret before the character and 14 to 17 after it.
        if (box.contains(point))
            return point.x() >= box.center().x() + 1 ? i + 1 : i;
    }
    // front() and back() are valid because empty text has already returned.
    if (point.x() < boxes_.front().left())
        return 0;
    if (point.x() > boxes_.back().right())
        return unit_.isEmpty() ? count : count - 1;
    return -1;
}

SpinEdit::Button SpinEdit::ButtonAt(QPoint point) const {
    // resizeEvent fills both button rectangles even without buttons, so this test must come before
    // they are used.
    if (!buttons_)
        return kNoButton;
    if (upRect_.contains(point))
        return kUpButton;
    if (downRect_.contains(point))
        return kDownButton;
    return kNoButton;
}

void SpinEdit::paintEvent(QPaintEvent*) {
    ThemeManager& theme = Theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    painter.fillRect(client, QColor::fromRgba(background_.value_or(theme.Color(theme_slot::kWindowBackground))));

    uint32_t border = theme.Color(kBorderNormalSlot);
    // The order is the priority: inactive beats focus, and focus beats hover, so a focused edit
    // keeps its border under the mouse.
    if (!active_)
        border = theme.Color(kBorderDisabledSlot);
    else if (hasFocus())
        border = theme.Color(kBorderFocusedSlot);
    else if (hovered_)
        border = theme.Color(kBorderHoverSlot);
    const uint32_t fill = theme.Color(active_ ? kFillSlot : kFillDisabledSlot);
    DrawRoundRect(painter, client.adjusted(0, 0, -1, -1), 6.0f, 1.0f, border, true, fill);

    if (!text_.isEmpty()) {
        // The selection goes under the text, so it is filled first. It ends one pixel before the
        // caret line of the higher index, because that pixel belongs to the next character.
        if (caret_ >= 0 && HasSelection()) {
            const int low = std::min(caret_, anchor_);
            const int high = std::max(caret_, anchor_);
            const QRect from = CaretLine(low);
            const QRect to = CaretLine(high);
            painter.fillRect(QRect(QPoint(from.left(), from.top()), QPoint(to.left() - 1, to.bottom())),
                             QColor::fromRgba(theme.Color(kSelectionSlot)));
        }
        TextBoxFormat format;
        format.centre = alignment_ == kAlignCentre;
        format.right = alignment_ == kAlignRight;
        DrawTextInRect(painter, DisplayText(), QRectF(textRect_), format,
                       theme.Color(active_ ? kTextSlot : kTextDisabledSlot), theme.FaceName(),
                       theme.FontSize(kTextSizeSlot), kFontRegular);
    }

    if (buttons_) {
        if (hotButton_ == kNoButton) {
            painter.fillRect(upRect_.united(downRect_), QColor::fromRgba(fill));
        } else {
            // The lit button is drawn two pixels taller at both ends than its rectangle;
            // mouseMoveEvent repaints with the same margin, and the two must match.
            const QRect hot = (hotButton_ == kUpButton ? upRect_ : downRect_).adjusted(0, -2, 0, 2);
            DrawRoundRect(painter, hot, 2.0f, 1.0f, theme.Color(kBorderNormalSlot), true,
                          theme.Color(kBorderNormalSlot));
        }
        auto drawIcon = [&](const QImage* icon, const QRect& button, bool atTop) {
            if (!icon || icon->isNull())
                return;
            // The size in logical pixels keeps a high-resolution icon at its intended size on a
            // scaled screen.
            const QSizeF size = icon->deviceIndependentSize();
            const qreal x = button.left() + (button.width() - size.width()) / 2;
            const qreal y = atTop ? button.top() : button.bottom() + 1 - size.height();
            painter.drawImage(QPointF(x, y), *icon);
        };
        drawIcon(theme.GetArrowIcon(), upRect_, true);
        drawIcon(theme.GetArrowIconAlt(), downRect_, false);
    }

    if (caret_ >= 0 && caretShown_) {
        const QRect line = CaretLine(caret_);
        // With antialiasing left on, a caret one pixel wide could blur over its neighbours.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(line.left() + 1, line.top(), 1, line.height()),
                         QColor::fromRgba(theme.Color(kCaretSlot)));
    }
}

void SpinEdit::enterEvent(QEnterEvent*) {
    if (!active_)
        return;
    hovered_ = true;
    update();
}

// Does not test active_, so an edit switched off under the mouse still loses its hover state when
// the mouse leaves.
void SpinEdit::leaveEvent(QEvent*) {
    hovered_ = false;
    hotButton_ = kNoButton;
    update();
}

void SpinEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!active_)
        return;
    const QPoint point = event->position().toPoint();
    // An edit that was inactive when the mouse came in ignored enterEvent, so the hover state is
    // caught up here once it is active.
    if (!hovered_) {
        hovered_ = true;
        update();
    }
    const Button hot = ButtonAt(point);
    if (hot != hotButton_) {
        hotButton_ = hot;
        update(upRect_.united(downRect_).adjusted(0, -2, 0, 2));
    }
    if (hot != kNoButton)
        return;
    // While dragging, the caret stays where the press put it and the anchor follows the mouse. A
    // point that hits no position leaves the anchor as it was.
    if ((event->buttons() & Qt::LeftButton) && !text_.isEmpty()) {
        if (caret_ < 0)
            caret_ = 0;
        const int position = HitTestChar(point);
        if (position >= 0)
            anchor_ = position;
        if (HasSelection())
            update();
    }
}

void SpinEdit::mousePressEvent(QMouseEvent* event) {
    if (!active_ || event->button() != Qt::LeftButton)
        return;
    // The mouse reason tells focusInEvent to leave the caret alone; it is placed below from the
    // clicked point.
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    pressedButton_ = ButtonAt(point);
    anchor_ = -1;
    if (pressedButton_ == kNoButton)
        PlaceCaret(text_.isEmpty() ? 0 : HitTestChar(point));
    update();
}

void SpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!active_ || event->button() != Qt::LeftButton || text_.isEmpty())
        return;
    const QPoint point = event->position().toPoint();
    // A release away from the caret ends a drag and fixes the anchor. Outside the text a step
    // needs press and release on the same button, so sliding off the button cancels it.
    if (textRect_.contains(point)) {
        const int position = HitTestChar(point);
        if (position >= 0 && position != caret_) {
            anchor_ = position;
            update();
        }
    } else {
        const Button released = ButtonAt(point);
        if (released != kNoButton && released == pressedButton_)
            Step(released == kUpButton ? 1 : -1);
    }
    pressedButton_ = kNoButton;
}

void SpinEdit::Step(int direction) {
    if (decimal_) {
        float value = GetValue() + direction * 0.1f;
        // Clamping comes before SetValue, which would drop a value out of range: with a maximum of
        // 10, a step up from 10 asks for 10.1 and gets 10.
        value = std::clamp(value, static_cast<float>(minimum_), static_cast<float>(maximum_));
        // Single-precision steps land a hair off whole numbers: 0.9f + 0.1f reads 1.
        const float rounded = std::round(value * 10.0f) / 10.0f;
        SetValue(rounded);
    } else {
        SetIntValue(std::clamp(GetIntValue() + direction, minimum_, maximum_));
    }
}

// Empty text, or the unit alone, stays as it is. With a range of 10 to 400 a typed 5 becomes 10
// and 999 becomes 400. An edit that is neither decimal nor digits-only keeps its text.
void SpinEdit::Commit() {
    if (text_.isEmpty() || GetText().isEmpty())
        return;
    if (decimal_) {
        const float value = std::clamp(GetValue(), static_cast<float>(minimum_), static_cast<float>(maximum_));
        SetShownText(Format(value));
    } else if (digitsOnly_) {
        SetShownText(QString::number(std::clamp(GetIntValue(), minimum_, maximum_)) + unit_);
    }
}

void SpinEdit::PlaceCaret(int position) {
    if (position == caret_)
        return;
    if (position >= 0) {
        // The old strip is marked for repaint while caret_ still holds the old position, then the
        // new one.
        update(CaretLine(caret_).adjusted(-2, 0, 2, 0));
        caret_ = position;
        caretShown_ = true;
        update(CaretLine(caret_).adjusted(-2, 0, 2, 0));
        // Starting a running timer restarts it, so a moved caret stays visible for a full blink
        // period.
        blink_.start();
    } else {
        RemoveCaret();
    }
}

void SpinEdit::RemoveCaret() {
    caretShown_ = false;
    // The strip is worked out from caret_, so this must come before caret_ is cleared.
    if (caret_ >= 0)
        update(CaretLine(caret_).adjusted(-2, 0, 2, 0));
    caret_ = -1;
    blink_.stop();
}

void SpinEdit::focusInEvent(QFocusEvent* event) {
    // A keyboard user arrives with the caret before the unit, ready to type.
    if (event->reason() != Qt::MouseFocusReason && active_ && caret_ < 0)
        PlaceCaret(static_cast<int>(text_.size() - (text_.endsWith(unit_) ? unit_.size() : 0)));
    update();
}

void SpinEdit::focusOutEvent(QFocusEvent*) {
    Commit();
    RemoveCaret();
    anchor_ = -1;
    update();
}

// Call it only when HasSelection() holds, since both indices must be valid. In "12345" with the
// caret at 4 and the anchor at 1 it removes three characters, leaving "15" with the caret at 1.
void SpinEdit::DeleteSelection() {
    const int low = std::min(caret_, anchor_);
    const int high = std::max(caret_, anchor_);
    QString candidate = text_;
    candidate.remove(low, high - low);
    AfterEdit(candidate, low);
}

// Trimming the candidate and adding the unit again repairs a unit the edit has cut into: Delete
// before the sign in "12%" gives "12", then "12%" again. The caret is clamped to the number, so it
// cannot end up behind the unit.
void SpinEdit::AfterEdit(const QString& candidate, int newCaret) {
    const QString body = Trimmed(candidate);
    text_ = body + unit_;
    anchor_ = -1;
    caret_ = std::clamp(newCaret, 0, static_cast<int>(body.size()));
    MeasureCharBoxes();
    update();
    emit Changed(controlId_);
}

bool SpinEdit::event(QEvent* event) {
    // The keys that edit the number reach the edit before any shortcut of the window: Ctrl+A
    // selects the number instead of what the window selects with it.
    if (event->type() == QEvent::ShortcutOverride && active_ && IsEditingKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key on as a normal key press instead of firing
        // the shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool SpinEdit::IsEditingKey(const QKeyEvent& key) {
    // Must come before the modifier test, which would turn Ctrl+A away.
    if (key.matches(QKeySequence::SelectAll))
        return true;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return !key.text().isEmpty() && key.text()[0].isPrint();
    }
}

void SpinEdit::SelectAll() {
    const int end = static_cast<int>(Trimmed(text_).size());
    PlaceCaret(end);
    // The caret is at the number's end and the anchor at 0; for "12%" that is 2 and 0. An empty
    // number gets no anchor.
    anchor_ = end > 0 ? 0 : -1;
    update();
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: event->ignore(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit();
        event->ignore();  // the dialog's default button still sees it
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (active_)
            Step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    default: break;
    }
    if (!active_)
        return;
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    // Without a caret a printable key starts the edit at the end of the number and goes on to be
    // inserted below; other keys are dropped.
    if (caret_ < 0) {
        if (event->text().isEmpty() || !event->text()[0].isPrint())
            return;
        PlaceCaret(static_cast<int>(Trimmed(text_).size()));
    }
    const int length = static_cast<int>(text_.size());
    const int count = static_cast<int>(boxes_.size());
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (HasSelection())
            DeleteSelection();
        else if (caret_ > 0 && !text_.isEmpty())
            AfterEdit(QString(text_).remove(caret_ - 1, 1), caret_ - 1);
        return;
    case Qt::Key_Delete:
        if (HasSelection())
            DeleteSelection();
        else if (caret_ < length)
            AfterEdit(QString(text_).remove(caret_, 1), caret_);
        return;
    case Qt::Key_Left:
        PlaceCaret(std::max(0, caret_ - 1));
        update();
        return;
    case Qt::Key_Right:
        PlaceCaret(std::min(count, caret_ + 1));
        update();
        return;
    case Qt::Key_Home:
        PlaceCaret(0);
        update();
        return;
    case Qt::Key_End:
        PlaceCaret(static_cast<int>(Trimmed(text_).size()));
        update();
        return;
    default: break;
    }
    const QString typed = event->text();
    // all_of is true for an empty string, so emptiness needs its own test. Control characters are
    // turned away here.
    if (typed.isEmpty() || !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); }))
        return;
    // This also refuses a minus sign and a decimal point.
    if (digitsOnly_ && !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }))
        return;
    if (HasSelection()) {
        const int low = std::min(caret_, anchor_);
        const int high = std::max(caret_, anchor_);
        // In "1234" with caret 3 and anchor 1, typing 9 replaces two characters: "194", with the
        // caret at 2.
        AfterEdit(QString(text_).replace(low, high - low, typed), low + static_cast<int>(typed.size()));
    } else {
        AfterEdit(QString(text_).insert(caret_, typed), caret_ + static_cast<int>(typed.size()));
    }
}
