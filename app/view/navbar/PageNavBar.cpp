/*
 * Lays out a row of clickable parts, paints them, and turns clicks and typed digits into page
 * requests. The page index, count, caret and selection live in edit_; parts_ and digitRects_ are
 * geometry derived from it. After a new number RecalcLayout must run before RebuildDigitRects,
 * because the digit rectangles start from the page box. Buttons request their page at once through
 * RunPart, while a typed number waits on jumpTimer_; caretTimer_ only blinks the caret.
 */
#include "view/navbar/PageNavBar.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/DrawingHelpers.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ShadowWindow.h"
#include "view/navbar/PageNavPainting.h"

namespace {

// Gaps around the parts.
constexpr int kEdge = 6;
constexpr int kGap = 12;
constexpr int kFirstButtonOffset = 18;  // from the strip's icon width
constexpr int kBoxPadding = 24;
// How far the page box reaches above and below the buttons; it must stay within kEdge or the box
// would leave the bar.
constexpr int kBoxGrowth = 4;
constexpr int kCorner = 10;
constexpr int kBoxCorner = 6;
// Widens the repainted area around the one-pixel caret on both sides.
constexpr int kRepaintMargin = 2;
constexpr float kButtonCornerDivisor = 4.3f;

// Palette slots.
constexpr int kBackgroundSlot = 430;
constexpr int kBorderSlot = 431;
constexpr int kButtonHotSlot = 433;
constexpr int kStripSlot = 434;
constexpr int kStripHotSlot = 435;
constexpr int kBoxBorderSlot = 436;
constexpr int kBoxBorderHotSlot = 437;
constexpr int kBoxFillSlot = 438;
constexpr int kSelectionSlot = 440;
constexpr int kCaretSlot = 206;

// Images of the page-navigation icon set.
constexpr int kShrinkIcon = 2;
// Each of these four is the image of a usable button, and the next number is its inactive twin:
// paintEvent draws 3 or 4 for the first-page button.
constexpr int kFirstIcon = 3;
constexpr int kPreviousIcon = 5;
constexpr int kNextIcon = 7;
constexpr int kLastIcon = 9;

// Indexed by Part, so the order must follow the enum.
constexpr unsigned kPartTips[PageNavBar::kPartCount] = {strings::kPageNavExpandShrink, strings::kPageNavFirst,
                                                        strings::kPageNavPrevious,     strings::kPageNavGoTo,
                                                        strings::kPageNavNext,         strings::kPageNavLast};

}  // namespace

PageNavBar::PageNavBar(QWidget* parent) : QWidget(parent), shadow_(SetUpPageNavWidget(*this, kShadowSize)) {
    RecalcLayout(false);
}

PageNavBar::~PageNavBar() = default;

QSize PageNavBar::GetIdealSize() {
    RecalcLayout(false);
    return QSize(parts_[kLastPage].x() + parts_[kLastPage].width() + kEdge, PageNavButtonSize() + 2 * kEdge);
}

// The number goes into edit_ first, since the box width and the digit rectangles are both measured
// from its text.
void PageNavBar::SetPage(int index, int count) {
    edit_.SetPage(index, count);
    RecalcLayout(true);
    RebuildDigitRects();
    update();
}

QString PageNavBar::PageText() const {
    return QStringLiteral("%1 / %2").arg(edit_.PageIndex() + 1).arg(edit_.PageCount());
}

// Places the parts from left to right, each from the right edge of the one before, so a wider page
// text pushes the next and last buttons along. Callers that need digit rectangles must rebuild
// them afterwards.
void PageNavBar::RecalcLayout(bool keepCentred) {
    const int m = PageNavButtonSize();
    const int s = PageNavStripWidth();
    // Read before the parts are overwritten. It is 0 on the very first layout, which then never
    // moves the window.
    const int oldRight = parts_[kLastPage].x() + parts_[kLastPage].width();
    parts_[kShrinkStrip] = QRect(0, 0, s + kEdge, m + 2 * kEdge);
    parts_[kFirstPage] = QRect(s + kFirstButtonOffset, kEdge, m, m);
    parts_[kPreviousPage] = QRect(parts_[kFirstPage].x() + m + kGap, kEdge, m, m);
    const int textWidth = MeasurePageNavText(PageText()).width();
    // With 24-pixel buttons these start at y 6, while the box starts at y 2 and is 32 high.
    parts_[kPageBox] =
        QRect(parts_[kPreviousPage].x() + m + kGap, kEdge - kBoxGrowth, textWidth + kBoxPadding, m + 2 * kBoxGrowth);
    parts_[kNextPage] = QRect(parts_[kPageBox].x() + parts_[kPageBox].width() + kGap, kEdge, m, m);
    parts_[kLastPage] = QRect(parts_[kNextPage].x() + m + kGap, kEdge, m, m);
    const int newRight = parts_[kLastPage].x() + m;
    if (keepCentred && oldRight > 0 && oldRight != newRight && parentWidget()) {
        const int growth = newRight - oldRight;
        const QRect frame = geometry();
        // The odd pixel goes to the right side: a growth of 7 moves the left edge 3 to the left
        // and the right edge 4 to the right; a growth of -7 moves them 3 and 4 inwards.
        setGeometry(frame.adjusted(-growth / 2, 0, growth - growth / 2, 0));
    }
}

bool PageNavBar::IsPartEnabled(Part part) const {
    switch (part) {
    case kFirstPage:
    case kPreviousPage: return edit_.PageIndex() > 0;
    case kNextPage:
    case kLastPage: return edit_.PageIndex() < edit_.PageCount();
    default: return true;
    }
}

// Centres the whole "page / count" text in the box and returns its leading part. As the box is
// kBoxPadding wider than the text, the number starts 12 pixels inside it: a box at x 100 puts it
// at 112.
QRect PageNavBar::NumberRect() const {
    const QSize whole = MeasurePageNavText(PageText());
    const int numberWidth = MeasurePageNavText(QString::number(edit_.PageIndex() + 1)).width();
    const QRect box = parts_[kPageBox];
    const int left = box.x() + (box.width() - whole.width()) / 2;
    const int top = box.y() + (box.height() - whole.height()) / 2;
    return QRect(left, top, numberWidth, whole.height());
}

// Measures the text up to and including each digit, rather than adding up single digit widths, so
// the rectangles follow the text as laid out. An empty number leaves the list empty.
void PageNavBar::RebuildDigitRects() {
    digitRects_.clear();
    if (edit_.IsEmpty())
        return;
    const QString number = edit_.Number();
    const QFontMetricsF metrics(PageNavFont());
    const QRect origin = NumberRect();
    for (int i = 0; i < number.size(); ++i) {
        // The left side is rounded down and the right side up, so neighbours may overlap but leave
        // no gap: with digits 7.4 wide, the first spans 0 to 8 and the second 7 to 15.
        const qreal left = metrics.horizontalAdvance(number.left(i));
        const qreal right = metrics.horizontalAdvance(number.left(i + 1));
        const int x = origin.x() + static_cast<int>(left);
        digitRects_.emplace_back(x, origin.y(), origin.x() + static_cast<int>(std::ceil(right)) - x, origin.height());
    }
}

int PageNavBar::HitTestDigit(QPoint point) const {
    if (!parts_[kPageBox].contains(point))
        return -1;
    if (edit_.IsEmpty())
        return 0;
    const QRect number = NumberRect();
    if (point.x() >= number.x() + number.width())
        return edit_.Length();
    if (point.x() < number.x())
        return 0;
    // The first match wins where two rectangles overlap. For a digit at x 112 that is 8 wide, 115
    // gives its own index and 116 the next one.
    for (size_t i = 0; i < digitRects_.size(); ++i) {
        const QRect& digit = digitRects_[i];
        if (point.x() >= digit.x() && point.x() < digit.x() + digit.width())
            return static_cast<int>(i) + (point.x() >= digit.x() + digit.width() / 2 ? 1 : 0);
    }
    return -1;
}

// Gives an empty rectangle without a caret. With no digits the caret stands at the left of the
// number; past the last digit it stands on that digit's right edge.
QRect PageNavBar::CaretRect() const {
    const int caret = edit_.Caret();
    if (caret < 0)
        return {};
    if (digitRects_.empty()) {
        const QRect number = NumberRect();
        return QRect(number.x(), number.y(), 1, number.height());
    }
    const bool atEnd = caret >= static_cast<int>(digitRects_.size());
    const QRect& digit = atEnd ? digitRects_.back() : digitRects_[caret];
    return QRect(atEnd ? digit.x() + digit.width() : digit.x(), digit.y(), 1, digit.height());
}

bool PageNavBar::OnPageBoxKeyDown(uint32_t key) {
    const PageNumberEdit::Outcome outcome = edit_.OnKey(key);
    switch (outcome) {
    case PageNumberEdit::Outcome::kNone: return false;
    case PageNumberEdit::Outcome::kDropped: pendingIndex_ = -1; return true;
    // Starting the timer again gives each accepted key a fresh tick, so quick typing keeps putting
    // the jump off.
    case PageNumberEdit::Outcome::kAccepted:
        RecalcLayout(true);
        RebuildDigitRects();
        jumpTimer_.start(kJumpTickMs, this);
        break;
    // No new layout here: the box keeps its width, and without digit rectangles CaretRect falls
    // back to the left edge of the number.
    case PageNumberEdit::Outcome::kEmptied: digitRects_.clear(); break;
    case PageNumberEdit::Outcome::kMoved: break;
    }
    // Shows the caret whatever its blink phase, so its new place is visible right after the key.
    caretShown_ = true;
    update();
    return true;
}

void PageNavBar::CancelPageEdit() {
    if (!edit_.IsEditing())
        return;
    // Asked for before EndEditing, because CaretRect depends on the caret held in edit_. The jump
    // timer is not stopped here, so a number typed just before can still move the view.
    update(CaretRect().adjusted(-kRepaintMargin, 0, kRepaintMargin, 0));
    caretShown_ = false;
    edit_.EndEditing();
    caretTimer_.stop();
}

void PageNavBar::UpdateShadow() {
    if (shadow_)
        shadow_->Render();
}

void PageNavBar::timerEvent(QTimerEvent* event) {
    if (event->timerId() == caretTimer_.timerId()) {
        caretShown_ = !caretShown_;
        update(CaretRect().adjusted(-kRepaintMargin, 0, kRepaintMargin, 0));
    } else if (event->timerId() == jumpTimer_.timerId()) {
        // The number must stay the same for a whole tick before the view follows it.
        if (pendingIndex_ < 0) {
            // The first tick only records the number. If the index is 0 at this tick and 10 at the
            // next, the record is dropped, the tick after that records 10, and the one after that
            // jumps.
            pendingIndex_ = edit_.PageIndex();
        } else if (pendingIndex_ == edit_.PageIndex()) {
            // Stopped before the signal goes out, so IsJumpPending is already false for its
            // receivers.
            jumpTimer_.stop();
            pendingIndex_ = -1;
            edit_.ClearSelection();
            update(parts_[kPageBox]);
            emit GoToPageRequested(edit_.PageIndex());
        } else {
            pendingIndex_ = -1;
        }
    } else {
        QWidget::timerEvent(event);
    }
}

bool PageNavBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (int part = 0; part < kPartCount; ++part) {
            if (parts_[part].contains(help->pos())) {
                // Passing the part's rectangle makes Qt hide the tip once the pointer leaves that
                // part.
                QToolTip::showText(help->globalPos(), LoadLangString(kPartTips[part]), this, parts_[part]);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void PageNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCorner / 2.0, kCorner / 2.0);
    // Clips the window itself to rounded corners. It depends on the size, so it is made again at
    // each resize.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    // Must not keep the centre: that would set the geometry again from inside a resize.
    RecalcLayout(false);
    RebuildDigitRects();
}

void PageNavBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    downPoint_ = point;
    // Checked before the selection is cleared, or the old highlight would stay on screen.
    if (edit_.HasSelection())
        update(parts_[kPageBox]);
    edit_.ClearSelection();
    const int caret = edit_.IsEmpty() ? 0 : HitTestDigit(point);
    if (caret == edit_.Caret())
        return;
    // A press that hits no caret position ends the edit.
    if (caret < 0) {
        CancelPageEdit();
        update(parts_[kPageBox]);
        return;
    }
    // The page view hands the bar its keys: it takes the keyboard for the typing.
    if (parentWidget())
        parentWidget()->setFocus(Qt::MouseFocusReason);
    edit_.SetCaret(caret);
    caretShown_ = true;
    // Starting the timer anew keeps the caret visible for a full 500 ms before its first blink.
    caretTimer_.start(kCaretBlinkMs, this);
    update(parts_[kPageBox]);
}

void PageNavBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && !edit_.IsEmpty() && parts_[kPageBox].contains(point)) {
        const int hit = HitTestDigit(point);
        if (hit >= 0 && edit_.IsEditing())
            edit_.DragTo(hit);
        if (edit_.HasSelection())
            update(parts_[kPageBox]);
        return;
    }
    for (int part = 0; part < kPartCount; ++part) {
        // Disabled parts do not light up.
        if (!IsPartEnabled(static_cast<Part>(part)))
            continue;
        const bool inside = parts_[part].contains(point);
        if (inside && !hovered_[part]) {
            hovered_[part] = true;
            update(parts_[part]);
            break;
        }
        if (!inside && hovered_[part]) {
            hovered_[part] = false;
            update(parts_[part]);
        }
    }
}

// A part stays lit only while the pointer is over the bar.
void PageNavBar::leaveEvent(QEvent* event) {
    // Goes through disabled parts too, since a button can become disabled while lit: a click on
    // the first-page button does that.
    for (int part = 0; part < kPartCount; ++part) {
        if (hovered_[part]) {
            hovered_[part] = false;
            update(parts_[part]);
        }
    }
    QWidget::leaveEvent(event);
}

void PageNavBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint point = event->position().toPoint();
    const QPoint down = downPoint_;
    // Forgotten at once, so a later release cannot pair with this press.
    downPoint_ = QPoint(-1, -1);
    if (parts_[kPageBox].contains(point)) {
        if (edit_.IsEmpty())
            return;
        const int hit = HitTestDigit(point);
        // Releasing at another position than the press selects the digits between them.
        if (hit >= 0 && edit_.SelectionStart() >= 0 && edit_.SelectionStart() != hit) {
            edit_.SetSelectionEnd(hit);
            update(parts_[kPageBox]);
        }
    }
    for (int part = 0; part < kPartCount; ++part) {
        // A part acts only when both press and release fall on it, so sliding off a button cancels
        // the click.
        if (IsPartEnabled(static_cast<Part>(part)) && parts_[part].contains(point) && parts_[part].contains(down))
            RunPart(static_cast<Part>(part));
    }
}

void PageNavBar::RunPart(Part part) {
    const int index = edit_.PageIndex();
    const int count = edit_.PageCount();
    // -1 means there is nowhere to go. At index 0 of 10 pages the first and previous buttons leave
    // it so; at index 0 of no pages all four buttons do.
    int target = -1;
    switch (part) {
    case kShrinkStrip: emit ShrinkRequested(); return;
    case kFirstPage: target = index != 0 ? 0 : -1; break;
    case kPreviousPage: target = index != 0 ? std::max(index - 1, 0) : -1; break;
    case kNextPage: target = index < count ? std::min(index + 1, count - 1) : -1; break;
    case kLastPage: target = count != index + 1 ? count - 1 : -1; break;
    default: return;
    }
    if (target < 0)
        return;
    // The bar shows the target before the signal is sent, without waiting for the view to report
    // the page back.
    edit_.SetPage(target, count);
    RecalcLayout(true);
    RebuildDigitRects();
    update();
    emit GoToPageRequested(target);
}

void PageNavBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    // The widget is marked as painting itself opaquely, so Qt does not clear it first and the
    // whole client area must be filled here.
    painter.fillRect(client, theme_color::ToQColor(ThemeSlotColor(kBackgroundSlot)));
    DrawRoundRect(painter, client.adjusted(0, 0, -1, -1), kCorner, 1, ThemeSlotColor(kBorderSlot), true,
                  ThemeSlotColor(kBackgroundSlot));

    // The strip: rounded on the left, square where it meets the buttons.
    const QRect& first = parts_[kFirstPage];
    const QRect strip = parts_[kShrinkStrip];
    DrawRoundRect(painter, QRect(0, 0, first.x(), client.height()).adjusted(0, 0, 0, -1), kCorner, 1,
                  ThemeSlotColor(kBorderSlot), true,
                  ThemeSlotColor(hovered_[kShrinkStrip] ? kStripHotSlot : kStripSlot));
    // Covers the strip's rounded right end, which runs 12 pixels past the strip's own rectangle up
    // to the first button. One pixel is left at the top and bottom for the border.
    painter.fillRect(
        QRect(strip.x() + strip.width(), 1, first.x() + first.width() - strip.x() - strip.width(), client.height() - 2),
        theme_color::ToQColor(ThemeSlotColor(kBackgroundSlot)));
    DrawPageNavIcon(painter, kShrinkIcon, strip);

    const int index = edit_.PageIndex();
    const int count = edit_.PageCount();
    const struct {
        Part part;
        int icon;
        bool active;
    } buttons[] = {{kFirstPage, kFirstIcon, index >= 1},
                   {kPreviousPage, kPreviousIcon, index >= 1},
                   {kNextPage, kNextIcon, index < count - 1},
                   {kLastPage, kLastIcon, index < count - 1}};
    for (const auto& button : buttons) {
        const QRect& area = parts_[button.part];
        if (hovered_[button.part]) {
            // The alpha is forced to full, whatever the theme colour carries.
            const uint32_t hot = theme_color::WithAlpha(ThemeSlotColor(kButtonHotSlot), 0xFF);
            DrawProportionalRoundRect(painter, area.x(), area.y(), area.width(), area.height(), kButtonCornerDivisor,
                                      hot, 1, true, false, true, hot);
        }
        DrawPageNavIcon(painter, button.active ? button.icon : button.icon + 1, area);
    }
    PaintPageBox(painter);
}

// The order matters: box, selection, text, then the cover of an emptied number, and the caret on
// top.
void PageNavBar::PaintPageBox(QPainter& painter) {
    const QRect box = parts_[kPageBox];
    DrawRoundRect(painter, box, kBoxCorner, 1, ThemeSlotColor(hovered_[kPageBox] ? kBoxBorderHotSlot : kBoxBorderSlot),
                  true, ThemeSlotColor(kBoxFillSlot));
    const QRect number = NumberRect();
    if (edit_.HasSelection() && !digitRects_.empty()) {
        // The ends come in either order, depending on the drag direction, and are caret positions,
        // not digit indexes. With three digits, a start of 3 and an end of 1 give low 1 and high
        // 3, which fills digits 1 and 2.
        const int low =
            std::clamp(std::min(edit_.SelectionStart(), edit_.SelectionEnd()), 0, static_cast<int>(digitRects_.size()));
        const int high =
            std::clamp(std::max(edit_.SelectionStart(), edit_.SelectionEnd()), 0, static_cast<int>(digitRects_.size()));
        if (high > low) {
            const QRect& from = digitRects_[low];
            const QRect& to = digitRects_[high - 1];
            painter.fillRect(QRect(from.x(), from.y(), to.x() + to.width() - from.x(), from.height()),
                             theme_color::ToQColor(ThemeSlotColor(kSelectionSlot)));
        }
    }
    const QSize whole = MeasurePageNavText(PageText());
    DrawPageNavText(painter, PageText(), QRect(number.x(), number.y(), whole.width(), whole.height()),
                    Qt::AlignLeft | Qt::AlignVCenter);
    // PageText still prints the number of the current index while the box is empty, so that number
    // is painted over and only " / count" remains visible.
    if (edit_.IsEmpty())
        painter.fillRect(number, theme_color::ToQColor(ThemeSlotColor(kBoxFillSlot)));
    if (edit_.IsEditing() && caretShown_)
        painter.fillRect(CaretRect(), theme_color::ToQColor(ThemeSlotColor(kCaretSlot)));
}
