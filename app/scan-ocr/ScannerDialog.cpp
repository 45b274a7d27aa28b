/*
 * Runs the scanner dialog as one self-painted window whose screens are all drawn from state_.
 * Handlers change state_ and then call Refresh, which sizes the window, lays it out and places the
 * two real edit fields, or just update when a repaint is enough. Painting also rebuilds hits_, the
 * list in which the mouse handlers look up what lies under the pointer. Timers and the scan jobs
 * feed into the same state.
 */
#include "scan-ocr/ScannerDialog.h"

#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

#include "scan-ocr/ScanSettingsStore.h"
#include "scan-ocr/ScannerDrawing.h"
#include "scan-ocr/ScannerScreens.h"
#include "scan-ocr/ScannerStyle.h"
#include "scan-ocr/ScannerTexts.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

// Qt reports wheel turns in eighths of a degree, and a usual notch of 15 degrees is 120.
constexpr int kWheelNotch = 120;
constexpr int kWheelStep = 40;
constexpr int kCustomSizeDigits = 4;
constexpr int kLeastCustomMm = 10;
constexpr int kMostCustomMm = 2000;

// A typed size in millimetres inside the accepted range, else the previous one.
int TypedMillimetres(const QString& text, int previous) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // Half-typed numbers do no harm: on the way to 210, "2" keeps the previous size, "21" is
    // taken, then "210".
    return ok && value >= kLeastCustomMm && value <= kMostCustomMm ? value : previous;
}

}  // namespace

ScannerDialog::ScannerDialog(const ScanAppendTarget& target, Deliver deliver, QWidget* parent,
                             ScanProbeTimes probeTimes)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), deliver_(std::move(deliver)),
      scale_(ScanScale::ForDpi(logicalDpiY())), probeTimes_(probeTimes) {
    setWindowTitle(ScannerText(scanner_texts::kSettingsTitle));
    setMouseTracking(true);
    // Qt does not clear the background first, so paintEvent has to fill the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    state_.settings = ScanSettingsStore::Load();
    state_.documentAvailable = target.available;
    state_.documentTitle = target.title;
    state_.documentPageCount = target.pageCount;
    // Loops over the addresses of the members, so that each new edit is stored in its field.
    for (SkinnedEdit** edit : {&widthEdit_, &heightEdit_}) {
        *edit = new SkinnedEdit(this);
        (*edit)->setMaxLength(kCustomSizeDigits);
        (*edit)->setValidator(new QIntValidator(0, kMostCustomMm, *edit));
        (*edit)->hide();
        connect(*edit, &QLineEdit::textChanged, this, [this] { OnCustomSizeEdited(); });
    }
    setTabOrder(widthEdit_, heightEdit_);
    // Filling the width already fires textChanged while the height is still empty. An empty text
    // does not parse, so the loaded height is kept.
    WriteCustomSizeEdits();
    toastTimer_ = new QTimer(this);
    toastTimer_->setSingleShot(true);
    connect(toastTimer_, &QTimer::timeout, this, [this] {
        state_.toast.clear();
        update();
    });
    slowProbeTimer_ = new QTimer(this);
    slowProbeTimer_->setSingleShot(true);
    connect(slowProbeTimer_, &QTimer::timeout, this, [this] {
        // The probe may have ended before the timer fired; then there is nothing slow to report.
        if (!state_.probing)
            return;
        state_.slowProbe = true;
        Refresh();
    });
    settingsWaitTimer_ = new QTimer(this);
    settingsWaitTimer_->setSingleShot(true);
    connect(settingsWaitTimer_, &QTimer::timeout, this, [this] { OnSettingsOverdue(); });
    // Without a valid run folder the dialog opens on the error screen and no probe is started.
    if (!runFolder_.isValid()) {
        state_.errorCode = kScanIoError;
        SwitchScreen(ScanScreen::Error);
        return;
    }
    SwitchScreen(ScanScreen::Settings);
    StartProbe();
}

// The destructor's body runs before the members are destroyed, so the jobs are stopped while the
// dialog's state still exists.
ScannerDialog::~ScannerDialog() { StopJobs(); }

// Answers from the last paint: before the first one there are no areas, and the result is a null
// rectangle.
QRect ScannerDialog::HitRect(ScanHit kind, int data) const {
    const int index = hits_.Find(kind, data);
    return index >= 0 ? hits_[index].rect : QRect();
}

void ScannerDialog::SwitchScreen(ScanScreen screen) {
    state_.screen = screen;
    state_.dropdown = {};
    // Both are indices into the areas of the old screen and would point at unrelated items on the
    // new one.
    hoverItem_ = pressedItem_ = -1;
    state_.scrollOffset = 0;
    // Must come before the centring below, which uses the new size. A 400 x 300 window has its
    // centre at (199, 149), so around a centre of (500, 400) it moves to (301, 251).
    Refresh();
    // Centred on the window it belongs to, or on its screen.
    const QScreen* shownOn = this->screen();
    const QRect around =
        parentWidget() ? parentWidget()->window()->frameGeometry() : (shownOn ? shownOn->availableGeometry() : QRect());
    if (!around.isEmpty())
        move(around.center() - rect().center());
}

// Call this after a state change that can alter the size or the layout. The size is settled first,
// because the layout is computed from size().
void ScannerDialog::Refresh() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int workArea = screen ? screen->availableGeometry().height() : 0;
    const QSize wanted = ScannerWindowSize(state_, scale_, workArea);
    if (size() != wanted)
        setFixedSize(wanted);
    layout_ = LayOutScanner(state_, size(), scale_, ScannerStyle::Current().fontFace);
    PlaceEdits();
    update();
}

void ScannerDialog::PlaceEdits() {
    const ScanSettingsLayout& l = layout_.settings;
    // An open list is painted over the screen; the edits, being windows, would cover it.
    const bool shown = state_.screen == ScanScreen::Settings && state_.CustomSizeShown() && state_.dropdown.id == 0;
    for (auto [edit, place] : {std::pair{widthEdit_, l.widthEdit}, std::pair{heightEdit_, l.heightEdit}}) {
        // Scrolled partly out of the content band, an edit hides.
        const bool visible = shown && !place.isEmpty() && layout_.content.contains(place);
        if (visible && edit->geometry() != place)
            edit->setGeometry(place);
        edit->setVisible(visible);
    }
    // An edit with the focus is left alone, so a number still being typed is not overwritten by
    // the last accepted one.
    if (!widthEdit_->hasFocus() && widthEdit_->text() != QString::number(state_.settings.customWidthMm))
        widthEdit_->setText(QString::number(state_.settings.customWidthMm));
    if (!heightEdit_->hasFocus() && heightEdit_->text() != QString::number(state_.settings.customHeightMm))
        heightEdit_->setText(QString::number(state_.settings.customHeightMm));
}

void ScannerDialog::WriteCustomSizeEdits() {
    widthEdit_->setText(QString::number(state_.settings.customWidthMm));
    heightEdit_->setText(QString::number(state_.settings.customHeightMm));
}

void ScannerDialog::OnCustomSizeEdited() {
    state_.settings.customWidthMm = TypedMillimetres(widthEdit_->text(), state_.settings.customWidthMm);
    state_.settings.customHeightMm = TypedMillimetres(heightEdit_->text(), state_.settings.customHeightMm);
    update();  // the note of a size larger than the glass follows what is typed
}

void ScannerDialog::ShowToast(const QString& text) {
    state_.toast = text;
    // Starting a running timer restarts it, so a second toast gets its full time.
    toastTimer_->start(kToastMs);
    update();
}

void ScannerDialog::paintEvent(QPaintEvent*) {
    // The theme may have changed since the last paint: the colours are read again every time.
    const ScannerStyle style = ScannerStyle::Current();
    // hoverItem_ refers to the list of the previous paint, so its rectangle is fetched before that
    // list is cleared.
    const QRect hovered = hoverItem_ >= 0 && hoverItem_ < hits_.Size() ? hits_[hoverItem_].rect : QRect();
    layout_ = LayOutScanner(state_, size(), scale_, style.fontFace);
    hits_.Clear();
    AddLayoutHits(layout_, state_, scale_, hits_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ScanPaint p{painter, style, scale_};
    painter.fillRect(rect(), QColor::fromRgba(style.windowBackground));
    PaintScannerHeader(p, layout_, state_, hovered);
    switch (state_.screen) {
    case ScanScreen::Settings: PaintSettingsScreen(p, layout_, state_, hovered); break;
    case ScanScreen::Scanning: PaintScanningScreen(p, layout_, state_); break;
    case ScanScreen::ScanMore: PaintScanMoreScreen(p, layout_, state_); break;
    case ScanScreen::Creating: PaintCreatingScreen(p, layout_, state_); break;
    case ScanScreen::Done: PaintDoneScreen(p, layout_, state_); break;
    case ScanScreen::Error: PaintErrorScreen(p, layout_, state_); break;
    }
    PaintScannerFooter(p, layout_, state_, hovered);
    // Drawn after the screen and footer so that it lies on top. Areas it adds to hits_ come after
    // the screen's own, and HitTest finds them first.
    DrawDropdownList(p, state_.dropdown, layout_.client, cursor_, hits_);
    DrawToast(p, state_.toast, layout_.client);
    // The frame of the borderless window.
    painter.setPen(QColor::fromRgba(style.divider));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel pen draws the right and bottom lines just outside the given size, hence one
    // pixel less each way.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ScannerDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    // Takes the focus from an edit, after which PlaceEdits may write the accepted number back into
    // it.
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const int hit = hits_.HitTest(point);
    // An open list takes the whole press: a row is chosen, anything else closes the list.
    // pressedItem_ stays -1, so the release that follows clicks nothing underneath.
    if (state_.dropdown.id != 0) {
        if (hit >= 0 && hits_[hit].kind == ScanHit::DropdownItem)
            ChooseDropdownItem(hits_[hit].data);
        else
            CloseDropdown();
        return;
    }
    // The header moves the window (on the done screen there is no header).
    if (state_.screen != ScanScreen::Done && layout_.dragArea.contains(point) &&
        !(state_.screen == ScanScreen::Settings && layout_.closeButton.contains(point))) {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
        return;
    }
    pressedItem_ = hit;
}

void ScannerDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    const int hit = hits_.HitTest(event->position().toPoint());
    const int pressed = pressedItem_;
    pressedItem_ = -1;
    // A click counts only when press and release hit the same item; dragging off a button before
    // letting go cancels it.
    if (hit >= 0 && hit == pressed)
        RunClick(hits_[hit]);
}

void ScannerDialog::mouseMoveEvent(QMouseEvent* event) {
    cursor_ = event->position().toPoint();
    const int hit = hits_.HitTest(cursor_);
    // With a list open each move repaints, even over the same item, because the list is drawn from
    // cursor_.
    if (hit != hoverItem_ || state_.dropdown.id != 0) {
        hoverItem_ = hit;
        update();
    }
}

void ScannerDialog::leaveEvent(QEvent* event) {
    // A point outside the window, so no list row counts as hovered.
    cursor_ = QPoint(-1, -1);
    if (hoverItem_ != -1) {
        hoverItem_ = -1;
        update();
    }
    QDialog::leaveEvent(event);
}

void ScannerDialog::wheelEvent(QWheelEvent* event) {
    if (state_.screen != ScanScreen::Settings || layout_.settings.maxScroll <= 0)
        return QDialog::wheelEvent(event);
    // Turning the wheel away from the user gives a positive delta and scrolls up: at scale 1.5,
    // two notches take 2 x 60 = 120 pixels off the offset.
    state_.scrollOffset -= (event->angleDelta().y() / kWheelNotch) * scale_(kWheelStep);
    state_.scrollOffset = std::clamp(state_.scrollOffset, 0, layout_.settings.maxScroll);
    // A repaint alone would leave the edits behind, since they are moved by PlaceEdits.
    Refresh();
    event->accept();
}

void ScannerDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Other keys, Escape among them, keep QDialog's own handling.
    if (!enter)
        return QDialog::keyPressEvent(event);
    // Enter runs the primary button when it can; it never closes the dialog by itself.
    event->accept();
    // Uses the button from layout_, not hits_, so it works wherever the pointer is. A disabled
    // button leaves Enter without effect.
    if (state_.dropdown.id == 0 && layout_.right.primary && layout_.right.enabled)
        RunClick({layout_.right.rect, layout_.right.kind, 0});
}

void ScannerDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Lays out directly instead of calling Refresh, which would set the size again from inside the
    // resize.
    layout_ = LayOutScanner(state_, size(), scale_, ScannerStyle::Current().fontFace);
    PlaceEdits();
}
