/*
 * Lists the stored signatures as buttons, lets the user create a new one and reports the chosen
 * file path through onChosen_. Reload rereads the store and lays out the panel from top to bottom,
 * so it runs at construction, at each showing and after a creation. The hint is then placed upward
 * from the Create button, which makes its rectangle valid only after Reload. A choice, Esc, a
 * press outside, losing activation or the pointer leaving hides the panel; creating_ suspends the
 * reactions to deactivation and outside presses while the creation runs.
 */
#include "security/hand-sign/SignaturePickerPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "security/hand-sign/PlaceSignatureDialog.h"
#include "security/hand-sign/HandSignTexts.h"
#include "security/hand-sign/SignatureSlotButton.h"
#include "security/look/SidePanelStyle.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace hand_sign_texts;

constexpr int kSide = 22;
constexpr int kTitleTop = 8;
constexpr int kTitleHeight = 28;
constexpr int kSlotsTop = 50;
constexpr int kEmptyBoxHeight = 132;
constexpr int kCreateHeight = 28;
constexpr int kBottom = 12;
// How far inside the edge the pointer must come before leaving the panel can close it.
constexpr int kLeaveInset = 6;
constexpr int kHintGap = 8;
constexpr double kHintScale = 0.9;

}  // namespace

SignaturePickerPanel::SignaturePickerPanel(HandSignatureStore store, std::function<void(const QString&)> onChosen)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), store_(std::move(store)), onChosen_(std::move(onChosen)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Makes one button per possible signature, all at the same spot for now; Reload gives the used
    // ones their places and hides the others.
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = new SignatureSlotButton(this);
        slots_[i]->setGeometry(kSide, kSlotsTop, kWidth - 2 * kSide, kSlotHeight);
        connect(slots_[i], &SignatureSlotButton::clicked, this, [this, i] { Choose(static_cast<int>(i)); });
    }
    create_ = new PushButton(HandSignText(kCreate), this);
    create_->SetLook(PushButton::Look::kPrimary);
    connect(create_, &QAbstractButton::clicked, this, &SignaturePickerPanel::CreateSignature);
    // The default way to create a signature: a modal dialog without a parent, as the panel is
    // hidden by then. An empty result means the user cancelled.
    create_signature_ = [this] {
        PlaceSignatureDialog dialog(store_, nullptr);
        return dialog.exec() == QDialog::Accepted ? dialog.ResultPath() : QString();
    };
    Reload();
}

// Fills the buttons without gaps: with 1.pdf and 3.pdf stored, the first two buttons show them. A
// button's index is therefore not the file's number, and Choose asks the button for its path.
void SignaturePickerPanel::Reload() {
    const auto stored = store_.List();
    count_ = 0;
    int y = kSlotsTop;
    for (const QString& path : stored) {
        if (path.isEmpty())
            continue;
        SignatureSlotButton* slot = slots_[static_cast<size_t>(count_++)];
        slot->ApplyStyle();
        slot->setGeometry(kSide, y, kWidth - 2 * kSide, kSlotHeight);
        slot->LoadSignature(path);
        slot->show();
        y += kSlotHeight + kSlotGap;
    }
    for (size_t i = static_cast<size_t>(count_); i < slots_.size(); ++i)
        slots_[i]->hide();
    // With signatures listed, y already includes the gap after the last one. Without any, a fixed
    // space is kept for the box that paintEvent draws.
    y = count_ == 0 ? kSlotsTop + kEmptyBoxHeight + HintHeight() : y + HintHeight();
    create_->setGeometry(kSide, y, kWidth - 2 * kSide, kCreateHeight);
    setFixedSize(kWidth, y + kCreateHeight + kBottom);
    update();
}

QFont SignaturePickerPanel::HintFont() const {
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * kHintScale);
    return small;
}

// The space the hint text really takes when wrapped, which can be narrower than HintRect.
QRect SignaturePickerPanel::HintTextBounds() const {
    const QRect hint = HintRect();
    return QFontMetrics(HintFont())
        .boundingRect(QRect(hint.left(), hint.top(), hint.width(), 1000),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, HandSignText(kPickerHint));
}

// The height of the wrapped hint plus a gap of 8 above and below. Width, font and wrap flags must
// match those used for painting, or the text would break into other lines than were measured; 1000
// is just a generous height limit.
int SignaturePickerPanel::HintHeight() const {
    const int width = kWidth - 2 * kSide + 8;
    return QFontMetrics(HintFont())
               .boundingRect(QRect(0, 0, width, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             HandSignText(kPickerHint))
               .height() +
           2 * kHintGap;
}

// Takes the two gaps off again and ends 8 pixels above the Create button.
QRect SignaturePickerPanel::HintRect() const {
    const int height = HintHeight() - 2 * kHintGap;
    return QRect(kSide - 4, create_->y() - kHintGap - height, kWidth - 2 * kSide + 8, height);
}

void SignaturePickerPanel::Choose(int index) {
    // Taken before hiding and calling back, so the path does not depend on what either does to the
    // buttons.
    const QString path = slots_[static_cast<size_t>(index)]->Path();
    hide();
    if (!path.isEmpty() && onChosen_)
        onChosen_(path);
}

void SignaturePickerPanel::CreateSignature() {
    // Set before hide, as hiding and the opening dialog can both deactivate the panel.
    creating_ = true;
    hide();
    const QString path = create_signature_ ? create_signature_() : QString();
    creating_ = false;
    // Needed because storing renames the files, so the paths held by the buttons may now name
    // other signatures. The panel stays hidden and a new signature goes straight to onChosen_.
    Reload();
    if (!path.isEmpty() && onChosen_)
        onChosen_(path);
}

bool SignaturePickerPanel::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && !creating_)
        hide();
    return QWidget::event(event);
}

void SignaturePickerPanel::showEvent(QShowEvent* event) {
    // Shown without an owner, the panel stays above the window that is active.
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && active->windowHandle()) {
        // Makes windowHandle() available before the window is first shown.
        create();
        windowHandle()->setTransientParent(active->windowHandle());
    }
    // Picks up signatures stored since the last showing and settles the size before the panel
    // appears.
    Reload();
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void SignaturePickerPanel::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    // The next showing starts afresh: leaving does not close the panel until the pointer has been
    // well inside again.
    entered_ = false;
    QWidget::hideEvent(event);
}

bool SignaturePickerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !creating_) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Tested in screen coordinates, as the filter sees presses meant for other windows too;
        // the press itself goes on to its target.
        if (!frameGeometry().contains(press->globalPosition().toPoint()))
            hide();
    }
    return QWidget::eventFilter(watched, event);
}

void SignaturePickerPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SignaturePickerPanel::mouseMoveEvent(QMouseEvent* event) {
    // With the left edge at x = 100, a pointer at 103 does not count as inside yet, but one at 106
    // does. A pointer that merely grazes the border thus does not arm the closing in leaveEvent.
    if (frameGeometry()
            .adjusted(kLeaveInset, kLeaveInset, -kLeaveInset, -kLeaveInset)
            .contains(event->globalPosition().toPoint()))
        entered_ = true;
    QWidget::mouseMoveEvent(event);
}

void SignaturePickerPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // The pointer may pass over a slot button, which is still inside the panel.
    const bool outside = !frameGeometry().contains(QCursor::pos());
    // A held button keeps the panel open, so a drag that strays outside does not close it.
    if (entered_ && outside && QApplication::mouseButtons() == Qt::NoButton)
        hide();
}

void SignaturePickerPanel::paintEvent(QPaintEvent*) {
    const SidePanelStyle style = SidePanelStyle::Current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.cardBorder, 1));
    painter.setBrush(style.panelBackground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setPen(style.titleText);
    painter.drawText(QRect(kSide - 2, kTitleTop, kWidth - 2 * kSide, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     HandSignText(kPickerTitle));
    painter.setFont(HintFont());
    if (count_ == 0) {
        // Starts at 46, ten pixels below the title, and ends ten above the hint. In the empty
        // layout the hint begins at 190, which makes the box 134 high.
        const QRect box(kSide - 8, kTitleTop + kTitleHeight + 10, kWidth - 2 * kSide + 16,
                        HintRect().top() - kTitleTop - kTitleHeight - 20);
        if (box.height() > 40) {
            painter.setPen(QPen(style.cardBorder, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            painter.setPen(style.secondaryText);
            painter.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
                             HandSignText(kNoSignatures));
        }
    }
    // Drawn with or without signatures, in the small font set above, which the text in the empty
    // box uses as well.
    painter.setPen(style.secondaryText);
    painter.drawText(HintRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, HandSignText(kPickerHint));
}
