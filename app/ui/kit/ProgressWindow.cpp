/*
 * Shows progress in a frameless tool window near the lower right corner of its owner while the
 * caller works on the same thread. Create builds the controls, and without it the other calls do
 * little or nothing; GoModal can make up for a missing Create. The caller then alternates SetPos,
 * which refreshes title and bar, with PumpMessages, the point at which input is handled. Escape or
 * the cancel cross leads to OnCancel, which sets a flag, hides the window and emits Cancelled.
 */
#include "ui/kit/ProgressWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "ui/DrawingHelpers.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ProgressBar.h"
#include "ui/kit/ProgressLabel.h"

namespace {

constexpr int kBackgroundSlot = 522;
constexpr int kOutlineSlot = 431;
constexpr int kCancelHotSlot = 23;
constexpr int kCancelGlyphSlot = 200;

constexpr int kWindowFontPixels = 16;
constexpr int kCancelSize = 26;
constexpr int kCancelCross = 8;
constexpr int kPlateInset = 6;
constexpr float kPlateCorner = 6.0f;
// Distance of the popup from the anchor's right and bottom edges.
constexpr int kAnchorRightGap = 40;
constexpr int kAnchorBottomGap = 45;

// A window's rectangle includes its frame and title bar; a child widget's has to be mapped to the
// screen.
QRect GlobalRectOf(const QWidget* widget) {
    if (widget->isWindow())
        return widget->frameGeometry();
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

int RoundedPercent(int lower, int upper, int position) {
    if (upper <= lower)
        return 0;
    // Rounds halves up: 2 of 3 gives 66.7 and so 67. Working in double keeps the multiplication by
    // 100 from overflowing.
    return static_cast<int>(std::floor(static_cast<double>(position - lower) * 100.0 / (upper - lower) + 0.5));
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, const QString& title, bool smooth, bool anchorOnOwner, bool allowCancel)
    : title_(title), anchorOnOwner_(anchorOnOwner) {
    Create(owner, title, smooth, allowCancel);
}

ProgressWindow::~ProgressWindow() {
    // Hidden while still modal, so that the application stops blocking the other windows: a
    // window made non-modal first is hidden as an ordinary one and left among the modal ones.
    hide();
    if (modal_) {
        modal_ = false;
        setWindowModality(Qt::NonModal);
    }
    // The window is activated first, since setFocus gives a widget the keyboard only within the
    // active window.
    if (previousFocus_) {
        previousFocus_->window()->activateWindow();
        previousFocus_->setFocus(Qt::OtherFocusReason);
    }
}

bool ProgressWindow::Create(QWidget* owner, const QString& title, bool /*smooth*/, bool allowCancel) {
    if (created_)
        return true;
    if (!owner)
        owner = QApplication::activeWindow();
    // Without an owner or an active window nothing is built and created_ stays false, so a later
    // call can try again.
    if (!owner)
        return false;
    owner_ = owner;
    previousFocus_ = QApplication::focusWidget();
    // As a tool window of the owner's window it stays above that window and is deleted along with
    // it.
    setParent(owner->window(), Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BusyCursor);
    // Without tracking, moves arrive only while a button is held, and the cancel cross would not
    // light up under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(owner->layoutDirection());
    title_ = title;
    setWindowTitle(title);

    QFont windowFont(ThemeManager::GetInstance()->FaceName());
    windowFont.setPixelSize(kWindowFontPixels);
    label_ = new ProgressLabel(this);
    label_->setFont(windowFont);
    bar_ = new ProgressBar(this);
    bar_->SetShowPercent(true);
    allowCancel_ = allowCancel;
    created_ = true;

    // The order matters: the position is worked out from the size, and the captured background
    // from both.
    LayoutControls(labelLineCount_, kMinimumWidth);
    PlaceAtAnchorCorner();
    CaptureBackground();
    if (!isVisible())
        show();
    update();
    return true;
}

void ProgressWindow::LayoutControls(int lineCount, int minimumWidth) {
    const QFontMetrics metrics(label_->font());
    QString measured = label_->Text();
    if (measured.isEmpty()) {
        measured = QStringLiteral("M");
        for (int line = 1; line < lineCount; ++line)
            measured += QStringLiteral("\nM");
    }
    const QSize text = metrics.boundingRect(QRect(), Qt::AlignLeft, measured).size();
    const int cw = kCancelSize;
    const int ch = kCancelSize;
    // For a text 20 high the window is 20 + 13 + 48 = 81 high. At a width of 300 the bar covers x
    // 18 to 281 and y 49 to 63, the label ends at 256 and the cancel square starts at 265.
    resize(std::max(minimumWidth, text.width() + cw + 48), text.height() + ch / 2 + 48);
    const int clientWidth = width();
    bar_->setGeometry(
        QRect(QPoint(18, text.height() + 30 - 1), QPoint(clientWidth - 18, text.height() + 30 + ch / 2 + 1))
            .adjusted(0, 0, -1, -1));
    label_->setGeometry(18, 18, clientWidth - cw - 36, text.height());
    cancelRect_ = QRect(clientWidth - 9 - cw, 9, cw, ch);
}

void ProgressWindow::PlaceAtAnchorCorner() {
    QWidget* anchor = owner_;
    if (!anchorOnOwner_ && owner_->parentWidget())
        anchor = owner_->parentWidget();
    const QRect area = GlobalRectOf(anchor);
    // An anchor at x 100 and 800 wide puts a window 300 wide at 560, so that it ends 40 before the
    // anchor's right edge.
    move(area.x() + area.width() - kAnchorRightGap - width(), area.y() + area.height() - kAnchorBottomGap - height());
}

void ProgressWindow::CaptureBackground() {
    background_ = QImage();
    QWidget* window = owner_ ? owner_->window() : nullptr;
    if (!window)
        return;
    // The part of the owner's window that this one will cover, in that window's coordinates; it is
    // taken once and does not follow later changes.
    const QRect under(window->mapFromGlobal(pos()), size());
    background_ = window->grab(under).toImage();
}

void ProgressWindow::SetText(const QString& text) {
    if (!created_)
        return;
    label_->SetText(text);
}

int ProgressWindow::SetRange(int lower, int upper, int step) {
    if (!created_)
        return 0;
    bar_->SetRange32(lower, upper);
    lower_ = lower;
    upper_ = upper;
    step_ = step;
    return bar_->SetStep(step);
}

bool ProgressWindow::GoModal(const QString& text, bool smooth) {
    if (!created_ && !Create(nullptr, text, smooth, true))
        return false;
    const bool wasVisible = isVisible();
    // Qt applies a new modality to a visible window only after it has been hidden and shown again.
    if (wasVisible)
        hide();
    setWindowModality(Qt::ApplicationModal);
    setEnabled(true);
    if (wasVisible)
        show();
    modal_ = true;
    return true;
}

int ProgressWindow::SetPos(int position) {
    if (!created_)
        return position_;
    if (!isVisible()) {
        show();
        update();
    }
    position_ = position;
    const int percent = RoundedPercent(lower_, upper_, position);
    // Skips needless repaints in long loops: in a range of 0 to 1000, positions 5 to 14 all round
    // to 1 percent and touch title and bar once.
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        setWindowTitle(QStringLiteral("%1 [%2%]").arg(title_).arg(percent));
        bar_->SetPos(position);
    }
    return 0;
}

void ProgressWindow::PumpMessages(bool allowEscape) {
    if (modal_ && !hasFocus()) {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
    // Escape counts only during this call. Handlers of other widgets and slots of Cancelled can
    // run inside processEvents, and the window must outlive them because the flag is cleared
    // afterwards.
    escapeAllowed_ = allowEscape;
    if (!cancelled_)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    escapeAllowed_ = false;
}

void ProgressWindow::OnCancel() {
    cancelled_ = true;
    if (isVisible())
        hide();
    if (owner_) {
        owner_->window()->raise();
        owner_->window()->activateWindow();
    }
    // Emitted last, so slots find the flag set, the window hidden and the owner in front.
    emit Cancelled();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && escapeAllowed_) {
        OnCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::mousePressEvent(QMouseEvent* event) {
    cancelPressed_ =
        allowCancel_ && event->button() == Qt::LeftButton && cancelRect_.contains(event->position().toPoint());
}

void ProgressWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A cancel needs both press and release inside the square; dragging off before letting go
    // calls it off.
    const bool click = cancelPressed_ && cancelRect_.contains(event->position().toPoint());
    cancelPressed_ = false;
    if (click)
        OnCancel();
}

void ProgressWindow::mouseMoveEvent(QMouseEvent* event) {
    SetCancelHot(allowCancel_ && cancelRect_.contains(event->position().toPoint()));
}

// No move event comes once the pointer is outside, so the highlight has to be taken back here.
void ProgressWindow::leaveEvent(QEvent*) { SetCancelHot(false); }

void ProgressWindow::SetCancelHot(bool hot) {
    if (hot == cancelHot_)
        return;
    cancelHot_ = hot;
    update(cancelRect_);
}

void ProgressWindow::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    const QRect client = rect();
    FillSolidRect(painter, client, theme->Color(kBackgroundSlot), false);
    // The owner's picture shows in the 6 pixel margin around the plate, which makes the window's
    // edge look transparent. The fill beneath it serves when nothing was captured.
    if (!background_.isNull())
        painter.drawImage(client, background_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect plate = client.adjusted(kPlateInset, kPlateInset, -kPlateInset, -kPlateInset);
    DrawRoundRect(painter, plate, kPlateCorner, 1.0f, theme->Color(kOutlineSlot), true, theme->Color(kBackgroundSlot));
    if (allowCancel_) {
        if (cancelHot_)
            DrawRoundRect(painter, cancelRect_, kPlateCorner, 1.0f, theme->Color(kCancelHotSlot), true,
                          theme->Color(kCancelHotSlot));
        // center() rounds down for an even size: a square 26 wide at 265 gives 277, and the added
        // 1 makes it 278, the true middle, with the cross running from 274 to 282.
        const QPoint centre = cancelRect_.center() + QPoint(1, 1);
        const int half = kCancelCross / 2;
        const uint32_t glyph = theme->Color(kCancelGlyphSlot);
        DrawRoundCapLine(painter, glyph, 1.5f, centre.x() - half, centre.y() - half, centre.x() + half,
                         centre.y() + half);
        DrawRoundCapLine(painter, glyph, 1.5f, centre.x() - half, centre.y() + half, centre.x() + half,
                         centre.y() - half);
    }
    DrawTightRectShadow(painter, client.left(), plate);
}
