/*
 * Shows a message in a frameless box that paints its own caption, outline and close box, and
 * returns the user's answer. LayoutMessage is the one source for where the text goes: FitToMessage
 * takes the height from it, AddEntry the place of the entry, and paintEvent the rectangles to draw
 * in. The buttons are placed by hand from the box's size, so whatever changes the height must also
 * move them. Set the message first, then add the entry, then the middle button, because each step
 * builds on the geometry left by the one before.
 */
#include "dialogs/PromptDialog.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWindow>

#include "dialogs/DialogLook.h"
#include "base/lang/Localize.h"
#include "ui/ScreenFit.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr int kWidth = 406;
// The least height; a longer message makes the box taller.
constexpr int kHeight = 170;
constexpr int kFrame = 4;
// The message starts where the caption's text does: the box shows no icon.
constexpr int kMessageLeft = 32;
constexpr int kMessageRight = 28;
constexpr int kEntryHeight = 28;
constexpr int kEntryGap = 12;

}  // namespace

PromptDialog::PromptDialog(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), title_(title), message_(message) {
    setWindowTitle(QStringLiteral("Pelcaro"));
    // Without tracking, move events come only while a button is held, and the close box could not
    // light up under the pointer.
    setMouseTracking(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(ok_, kAnswerOk);
    SetControlId(cancel_, kAnswerCancel);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { done(kAnswerOk); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(kAnswerCancel); });
    LocalizeDialog(this, kDialogId);
    FitToMessage();
}

void PromptDialog::FitToMessage() {
    const std::vector<QRect> blocks =
        LayoutMessage(message_, QRect(0, 0, kWidth - kMessageLeft - kMessageRight, 0), MessageFont());
    const int height = std::max(kHeight, kCaptionHeight + 90 + blocks.back().bottom());
    setFixedSize(kWidth, height);
    ok_->setGeometry(kWidth - 95, height - 40, 75, 26);
    cancel_->setGeometry(kWidth - 183, height - 40, 75, 26);
}

// Call this before AddEntry and AddMiddleButton: FitToMessage restores the two-button layout and a
// height that has no entry in it.
void PromptDialog::SetMessage(const QString& message) {
    message_ = message;
    FitToMessage();
    update();
}

QLineEdit* PromptDialog::AddEntry(const QString& text) {
    const QRect last = LayoutMessage(message_, MessageArea(), MessageFont()).back();
    entry_ = new SkinnedEdit(this);
    entry_->setText(text);
    // The box grows by 40 pixels, and the buttons are then moved down to keep their distance from
    // the bottom edge.
    setFixedSize(width(), height() + kEntryHeight + kEntryGap);
    entry_->setGeometry(kMessageLeft, last.bottom() + 1 + kEntryGap, width() - kMessageLeft - kMessageRight,
                        kEntryHeight);
    entry_->selectAll();
    entry_->setFocus();
    ok_->move(ok_->x(), height() - 40);
    cancel_->move(cancel_->x(), height() - 40);
    return entry_;
}

QPushButton* PromptDialog::AddMiddleButton(const QString& text, int answer) {
    auto* button = new QPushButton(text, this);
    SetControlId(button, answer);
    // The new button takes Cancel's place, Cancel takes OK's, and OK goes one step further left.
    // From OK at 311 and Cancel at 223 the row becomes OK 135, new button 223, Cancel 311. The
    // order matters, as each line reads a geometry that a later one overwrites.
    button->setGeometry(cancel_->geometry());
    cancel_->setGeometry(ok_->geometry());
    ok_->setGeometry(button->geometry().translated(button->x() - cancel_->x(), 0));
    setTabOrder(ok_, button);
    setTabOrder(button, cancel_);
    connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
    return button;
}

// Esc rejects the dialog with 0, which becomes Cancel here. So does the answer of a middle button,
// so a box that has one must be run with exec() to tell it apart.
int PromptDialog::DoModal() { return exec() == kAnswerOk ? kAnswerOk : kAnswerCancel; }

void PromptDialog::ShowNotice(const QString& title, const QString& message, QWidget* parent) {
    PromptDialog notice(title, message, parent);
    notice.CancelButton()->hide();
    notice.DoModal();
}

bool PromptDialog::Ask(const QString& title, const QString& message, QWidget* parent) {
    return PromptDialog(title, message, parent).DoModal() == kAnswerOk;
}

void PromptDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    // Centred on the owner's frame, then passed through FitRectInto with the screen area around
    // that centre. Without a visible owner the position is left as it was.
    QRect place(QPoint(), size());
    place.moveCenter(owner->frameGeometry().center());
    move(FitRectInto(place, AvailableScreenArea(place.center())).topLeft());
}

QString PromptDialog::CaptionText() const { return title_.isEmpty() ? windowTitle() : title_; }

QRect PromptDialog::CloseBox() const { return QRect(width() - 44, (kCaptionHeight - 24) / 2, 24, 24); }

QRect PromptDialog::MessageArea() const {
    return QRect(kMessageLeft, kCaptionHeight + 20, width() - kMessageLeft - kMessageRight,
                 height() - kCaptionHeight - 70);
}

QFont PromptDialog::MessageFont() const {
    QFont font = this->font();
    font.setPointSizeF(9);
    return font;
}

std::vector<QRect> PromptDialog::LayoutMessage(const QString& message, const QRect& area, const QFont& font) {
    std::vector<QRect> blocks;
    const QFontMetrics metrics(font);
    int top = area.top();
    for (const QString& line : message.split(QStringLiteral("\r\n"))) {
        const QRect measured =
            metrics.boundingRect(QRect(area.left(), top, area.width(), 100000), Qt::TextWordWrap, line);
        const QRect block(area.left(), top, area.width(), std::max(measured.height(), metrics.height()));
        blocks.push_back(block);
        top = block.bottom() + 1 + kLineGap;
    }
    return blocks;
}

bool PromptDialog::event(QEvent* event) {
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void PromptDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = ThemeColorOr(31, 0xF0F0F0);
    // The whole box is filled first and the body painted over it, which leaves the caption and a
    // 4-pixel frame in the first colour.
    painter.fillRect(rect(), ThemeColorOr(32, 0xFFFFFF));
    painter.fillRect(QRect(kFrame, kCaptionHeight, width() - 2 * kFrame, height() - kCaptionHeight - kFrame),
                     background);

    QFont captionFont = font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(10.5);
    painter.setFont(captionFont);
    painter.setPen(ThemeColorOr(199, 0x242424));
    // The text runs from 32 to 354, 8 pixels short of the close box at 362; a longer caption is
    // elided.
    const QRect captionText(32, 0, CloseBox().left() - 40, kCaptionHeight);
    painter.drawText(captionText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(CaptionText(), Qt::ElideRight, captionText.width()));

    QPainterPath outline;
    // The half-pixel inset puts the one-pixel line on pixel centres, so antialiasing does not
    // smear it over two.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Without a window frame the box needs an outline that stands out from what lies behind it.
    painter.setPen(QPen(ThemeColorOr(theme_slot::kSecondaryText, 0x767676), 1));
    painter.drawPath(outline);
    PaintCloseBox(painter, CloseBox(), closeBox_.Hot() ? ThemeColorOr(128, 0xE81123) : ThemeColorOr(31, 0xF0F0F0),
                  closeBox_.Hot() ? ThemeColorOr(132, 0xFFFFFF) : ThemeColorOr(131, 0x8C8C9D), 6);

    painter.setPen(QPen(ThemeColorOr(50, 0xE0E0E0), 2));
    painter.drawLine(kFrame, kCaptionHeight + 1, width() - kFrame, kCaptionHeight + 1);

    // The message is what the box says: it takes the text colour, not a muted one.
    painter.setFont(MessageFont());
    painter.setPen(ThemeColorOr(theme_slot::kText, 0x3D3D3D));
    // Must split exactly as LayoutMessage does, since block i is drawn with line i.
    const QStringList lines = message_.split(QStringLiteral("\r\n"));
    const std::vector<QRect> blocks = LayoutMessage(message_, MessageArea(), MessageFont());
    for (size_t i = 0; i < blocks.size(); ++i)
        painter.drawText(blocks[i], Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         lines.at(static_cast<qsizetype>(i)));
}

void PromptDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The close box gets the press first; elsewhere in the caption it starts a window move, which
    // the missing system frame cannot offer.
    if (!closeBox_.Press(CloseBox(), at) && at.y() < kCaptionHeight && windowHandle())
        windowHandle()->startSystemMove();
}

void PromptDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && closeBox_.Release(CloseBox(), event->position().toPoint()))
        done(kAnswerCancel);
}

void PromptDialog::mouseMoveEvent(QMouseEvent* event) {
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox().adjusted(-1, -1, 1, 1));
}
