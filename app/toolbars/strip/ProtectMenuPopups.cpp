/*
 * Builds, paints and runs popup menus from constant row tables; the redaction and the signature
 * menu differ in table, size and texts. Painting, hit testing and tooltips all take their
 * positions from RowTop, which sums the row heights of the table. IsRowAvailable is the common
 * gate: it decides whether a row is lit, drawn muted, explained by a tooltip or allowed to send
 * its command. The count of pending marks is read when the window is shown and then stays fixed
 * until the next showing.
 */
#include "toolbars/strip/ProtectMenuPopups.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

#include "commands/CommandRouter.h"
#include "commands/ToolbarCommandTarget.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"

namespace {

using RowSpec = ProtectMenuPopup::RowSpec;
using Row = ProtectMenuPopup::Row;

// These menus show the same texts in every language; each is wide enough for its longest text.
constexpr RowSpec kRedactionRows[] = {
    {Row::Header, 0, nullptr, 0},
    {Row::Entry, 1, "Mark Text / Area", 12820},
    {Row::Entry, 2, "Mark Whole Page", 33128},
    {Row::Separator, 0, nullptr, 0},
    {Row::Entry, 3, "Apply Redaction", 33129},
    {Row::Entry, 4, "Search and Redact…", 33130},
    {Row::Separator, 0, nullptr, 0},
    {Row::Entry, 5, "Redaction Appearance…", 33131},
    {Row::Entry, 6, "Show / Hide Redaction Panel", 33132},
};

constexpr RowSpec kSignatureRows[] = {
    {Row::Header, 0, nullptr, 0},
    {Row::Entry, 3, "Place Signature…", 33120},
    {Row::Entry, 1, "Sign Document…", 33121},
    {Row::Separator, 0, nullptr, 0},
    {Row::Entry, 10, "Certify with Visible Signature…", 33122},
    {Row::Entry, 2, "Certify with Invisible Signature…", 33123},
    {Row::Separator, 0, nullptr, 0},
    {Row::Entry, 4, "Validate All Signatures", 33124},
    {Row::Entry, 7, "Digital IDs…", 33125},
    {Row::Entry, 5, "Signature Settings…", 33127},
    {Row::Separator, 0, nullptr, 0},
    {Row::Entry, 6, "Show / Hide Signatures Panel", 33126},
};

constexpr char kNoMarksYet[] = "There are no redaction marks to apply.";
constexpr char kNoSignatures[] = "This signature command is not available in this version.";

// Palette slots: the card, its border, text, muted text, the lit row and the divider.
constexpr int kCardSlot = 496;
constexpr int kBorderSlot = 497;
constexpr int kTextSlot = 207;
constexpr int kMutedSlot = 208;
constexpr int kHoverSlot = 501;
constexpr int kDividerSlot = 22;
constexpr int kAccentSlot = 24;
constexpr int kCorner = 9;
constexpr int kRowLeft = 4;
constexpr int kRowRightMargin = 4;
constexpr int kTextLeft = 41;
constexpr int kPictureLeft = 17;
constexpr int kPictureSide = 15;
// The entry that applies the pending redaction marks shows their count.
constexpr int kApplyRedaction = 33129;

// The top byte is set so that a theme color is opaque whatever alpha it carries. Without a theme
// every slot gives the same gray.
QColor SlotColor(int slot) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return QColor::fromRgba(theme ? theme->Color(slot) | 0xFF000000u : 0xFF808080u);
}

}  // namespace

ProtectMenuPopup* ProtectMenuPopup::CreateRedaction(QWidget* parent) {
    // The height follows from the table: 4 on top, 22 for the header, six entries of 34 and two
    // separators of 9 make 248, and 4 more are left below, 252 in all. A row added to the table
    // needs a new height here.
    return new ProtectMenuPopup(parent, QSize(250, 252), kRedactionRows, QStringLiteral("Redaction"), QString(),
                                QString::fromUtf8(kNoMarksYet));
}

ProtectMenuPopup* ProtectMenuPopup::CreateSignature(QWidget* parent) {
    // By the same sum, 4 + 22 + eight entries of 34 + three separators of 9 is 325, plus 4 below
    // gives 329.
    return new ProtectMenuPopup(parent, QSize(280, 329), kSignatureRows, QStringLiteral("Digital Signature"), QString(),
                                QString::fromUtf8(kNoSignatures));
}

// The rows are kept as a span, so the table must outlive the window; both tables passed in have
// static storage.
ProtectMenuPopup::ProtectMenuPopup(QWidget* parent, QSize size, std::span<const RowSpec> rows, QString title,
                                   QString word, QString unavailable)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), rows_(rows),
      title_(std::move(title)), word_(std::move(word)), unavailable_(std::move(unavailable)) {
    // Without this the corners outside the rounded card would be filled instead of see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt otherwise reports mouse moves only while a button is held, and the lit row would not
    // follow the pointer.
    setMouseTracking(true);
    setFixedSize(size);
    hide();
}

// Sums the heights of the rows before the given one. For row 4 of the redaction menu that is 4 +
// 22 + 34 + 34 + 9 = 103. A negative row gives kTop, and a row past the end gives the bottom of
// the last one.
int ProtectMenuPopup::RowTop(int row) const {
    int top = kTop;
    for (int i = 0; i < row && i < RowCount(); ++i) {
        const Row kind = rows_[static_cast<size_t>(i)].kind;
        top += kind == Row::Header ? kHeaderHeight : kind == Row::Separator ? kSeparatorHeight : kEntryHeight;
    }
    return top;
}

// The ranges include their start but not their end, so neighboring entries never both match: in
// the redaction menu y = 59 is still row 1 and y = 60 is row 2. In a window 250 wide, x must lie
// from 4 to 245.
int ProtectMenuPopup::RowAt(QPoint point) const {
    if (point.x() < kRowLeft || point.x() >= width() - kRowRightMargin)
        return -1;
    for (int row = 0; row < RowCount(); ++row) {
        if (rows_[static_cast<size_t>(row)].kind != Row::Entry)
            continue;
        const int top = RowTop(row);
        if (point.y() >= top && point.y() < top + kEntryHeight)
            return row;
    }
    return -1;
}

// Answers 0 for a row outside the table as well as for headers and separators, whose table command
// is 0. IsRowAvailable relies on this to refuse all of them with one test.
int ProtectMenuPopup::CommandOf(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<size_t>(row)].command : 0;
}

bool ProtectMenuPopup::IsRowAvailable(int row) const {
    const int command = CommandOf(row);
    if (command == 0)
        return false;
    // Tested before the callback and the router, so neither can offer to apply marks when the last
    // count was 0.
    if (command == kApplyRedaction && pending_ < 1)
        return false;
    if (available_)
        return available_(command);
    // The fallback when no callback is set: without a router nothing is available, and a command
    // must be both enabled and taken by someone.
    const CommandRouter* router = FindCommandRouter(parentWidget());
    return router && router->StateOf(command).enabled && router->IsTaken(command);
}

bool ProtectMenuPopup::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int row = RowAt(help->pos());
        // Passing the row's rectangle makes Qt drop the tip as soon as the pointer leaves that
        // row.
        if (row >= 0 && !IsRowAvailable(row))
            QToolTip::showText(help->globalPos(), unavailable_, this, QRect(0, RowTop(row), width(), kEntryHeight));
        else
            QToolTip::hideText();
        return true;
    }
    // A repaint is enough, because the colors and the font face are looked up again in each
    // paintEvent.
    if (event->type() == ThemeChangedEventType())
        update();
    return QWidget::event(event);
}

// The window is reused between openings, so the lit row of the last time is cleared and the marks
// are counted anew. With no counter set the count is 0, which mutes the apply entry. The focus is
// taken so that Escape reaches keyPressEvent.
void ProtectMenuPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    hover_ = -1;
    pending_ = pendingCount_ ? pendingCount_() : 0;
    setFocus(Qt::PopupFocusReason);
}

void ProtectMenuPopup::mouseMoveEvent(QMouseEvent* event) {
    int row = RowAt(event->position().toPoint());
    // An unavailable entry counts as no row, so moving onto one also puts out the row lit before.
    if (row >= 0 && !IsRowAvailable(row))
        row = -1;
    if (row != hover_) {
        hover_ = row;
        update();
    }
}

void ProtectMenuPopup::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hover_ != -1) {
        hover_ = -1;
        update();
    }
}

void ProtectMenuPopup::mousePressEvent(QMouseEvent* event) {
    // A press outside the window closes it, as every popup does, unless it is on the button
    // the window belongs to.
    if (rect().contains(event->position().toPoint()))
        return;
    // Returning here keeps the event from the base class, whose handler is what closes a popup.
    if (keepOpenAt_ && keepOpenAt_(event->globalPosition().toPoint()))
        return;
    QWidget::mousePressEvent(event);
}

// Entries act on release, and no press inside the window is asked for.
void ProtectMenuPopup::mouseReleaseEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row < 0 || !IsRowAvailable(row))
        return;  // the header, a separator or an entry this version lacks: the window stays
    const int command = CommandOf(row);
    // The window goes away before the command is sent, so a command that opens a dialog does not
    // find the popup still up. It also hides when the command turns out to be already active and
    // nothing is sent.
    hide();
    if (alreadyActive_ && alreadyActive_(command))
        return;
    if (sink_)
        sink_(command);
    else
        SendToolbarCommand(parentWidget(), command);
}

void ProtectMenuPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProtectMenuPopup::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    const QString face = theme ? theme->FaceName() : QString();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels; on the bare rectangle
    // antialiasing would smear it over two.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(SlotColor(kBorderSlot), 1));
    painter.setBrush(SlotColor(kCardSlot));
    painter.drawRoundedRect(card, kCorner, kCorner);

    QFont font(face);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(SlotColor(kMutedSlot));
    // Title and word share this rectangle, one at each end; both menus made here pass an empty
    // word.
    const QRect header(13, kTop, width() - 26, kHeaderHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, title_);
    font.setPixelSize(9);
    painter.setFont(font);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, word_);

    font.setPixelSize(12);
    painter.setFont(font);
    for (int row = 0; row < RowCount(); ++row) {
        const RowSpec& spec = rows_[static_cast<size_t>(row)];
        const int top = RowTop(row);
        if (spec.kind == Row::Separator) {
            // In a separator row of 9 the line of 1 leaves 4 above and 4 below.
            painter.fillRect(QRectF(10, top + 4, width() - 20, 1), SlotColor(kDividerSlot));
            continue;
        }
        if (spec.kind != Row::Entry)
            continue;
        const bool available = IsRowAvailable(row);
        // Availability is asked again here, since it can change while the pointer rests on a lit
        // row.
        if (row == hover_ && available) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(SlotColor(kHoverSlot));
            // The lit area is 30 high in a row of 34, 2 short at either edge, while the whole 34
            // can be clicked.
            painter.drawRoundedRect(QRectF(7, top + 2, width() - 14, 30), 6, 6);
        }
        const QColor ink = SlotColor(available ? kTextSlot : kMutedSlot);
        painter.setPen(QPen(available ? SlotColor(kAccentSlot) : ink, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // The picture is centered in the row: 9.5 + 15 + 9.5 = 34.
        PaintPicture(painter, spec.picture, QRectF(kPictureLeft, top + 9.5, kPictureSide, kPictureSide));
        painter.setPen(ink);
        // The text ends 16 before the right edge: in a width of 250 it has 193, from 41 to 234,
        // and is elided beyond that.
        const QRect text(kTextLeft, top, width() - kTextLeft - 16, kEntryHeight);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(QString::fromUtf8(spec.text), Qt::ElideRight, text.width()));
        if (spec.command == kApplyRedaction) {
            // The badge covers the last 20 pixels of the text rectangle, which the elision above
            // does not allow for, so this entry's text has to stay short. It is centered as 8.5 +
            // 17 + 8.5 = 34, and its corner radius of half the height rounds the ends fully.
            const QRectF badge(width() - 36, top + 8.5, 20, 17);
            QColor wash = SlotColor(kAccentSlot);
            wash.setAlpha(available ? 0x40 : 0x18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(badge, 8.5, 8.5);
            painter.setPen(available ? SlotColor(kAccentSlot) : ink);
            QFont small = painter.font();
            small.setPixelSize(10);
            // The smaller font must not carry over to the rows below, which are drawn at 12 pixels
            // without setting the font again.
            painter.save();
            painter.setFont(small);
            painter.drawText(badge, Qt::AlignCenter, QString::number(pending_));
            painter.restore();
        }
    }
}

// The line pictures, drawn with the current pen inside the box.
void ProtectMenuPopup::PaintPicture(QPainter& painter, int picture, QRectF b) const {
    // The shapes mix offsets from the edges and the center with fixed sizes that suit the box of
    // 15; a larger box would not scale them evenly.
    const qreal l = b.left(), t = b.top(), r = b.right(), bt = b.bottom(), cx = b.center().x(), cy = b.center().y();
    switch (picture) {
    case 1:  // letter T
        painter.drawLine(QPointF(l + 2, t + 2), QPointF(r - 2, t + 2));
        painter.drawLine(QPointF(cx, t + 2), QPointF(cx, bt - 1));
        break;
    case 2:  // page with a folded corner
        painter.drawPolyline(
            QPolygonF({QPointF(r - 5, t), QPointF(l + 2, t), QPointF(l + 2, bt), QPointF(r - 1, bt),
                       QPointF(r - 1, t + 4), QPointF(r - 5, t), QPointF(r - 5, t + 4), QPointF(r - 1, t + 4)}));
        break;
    case 3: {  // shield with a tick
        QPainterPath shield;
        shield.moveTo(cx, t);
        shield.lineTo(r - 1, t + 3);
        shield.cubicTo(r - 1, t + 10, cx + 3, bt - 1, cx, bt);
        shield.cubicTo(cx - 3, bt - 1, l + 1, t + 10, l + 1, t + 3);
        shield.closeSubpath();
        painter.drawPath(shield);
        painter.drawPolyline(QPolygonF({QPointF(cx - 3, cy), QPointF(cx - 1, cy + 2), QPointF(cx + 3, cy - 2)}));
        break;
    }
    case 4:  // magnifier
        painter.drawEllipse(QRectF(l + 1, t + 1, 9, 9));
        // The lens has its center at 5.5 and a radius of 4.5, so its edge on the diagonal is near
        // 8.7 and the handle starting at 9 just meets it.
        painter.drawLine(QPointF(l + 9, t + 9), QPointF(r - 1, bt - 1));
        break;
    case 5:  // sun
        painter.drawEllipse(QPointF(cx, cy), 3, 3);
        // Eight rays 45 degrees apart run from 5 to 7 off the center, clear of the disc of radius
        // 3. Ray 1 starts about 3.5 right and 3.5 down.
        for (int ray = 0; ray < 8; ++ray) {
            const qreal angle = ray * 3.14159265 / 4;
            painter.drawLine(QPointF(cx + 5 * std::cos(angle), cy + 5 * std::sin(angle)),
                             QPointF(cx + 7 * std::cos(angle), cy + 7 * std::sin(angle)));
        }
        break;
    case 6:  // panel
        painter.drawRoundedRect(b.adjusted(0.5, 1.5, -0.5, -1.5), 2, 2);
        painter.drawLine(QPointF(r - 5, t + 2), QPointF(r - 5, bt - 2));
        break;
    case 7:  // information sign
        painter.drawEllipse(b.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.drawLine(QPointF(cx, cy - 1), QPointF(cx, bt - 4));
        // The round cap of the caller's 1.7 pen makes this single point show as a dot.
        painter.drawPoint(QPointF(cx, t + 4));
        break;
    // Takes every number without a case of its own; the signature table uses 10 for it.
    default:  // tick
        painter.drawPolyline(QPolygonF({QPointF(l + 1, cy), QPointF(cx - 1, bt - 3), QPointF(r - 1, t + 3)}));
        break;
    }
}
