/*
 * Lets the user pick two files and keeps the path, password, title and thumbnail of each in left_
 * and right_. The controls come from a template table; labels that serve as places or texts are
 * hidden, and the mouse handlers test those areas themselves. A file arrives through
 * StartWithDocument or ChooseDocument, which both settle the password first and then call ShowFile
 * and UpdateOk. Moves set the hot flags, and a press and release in the same area start browsing,
 * swapping or closing. The buttons and the close box end the dialog through done, and DoModal
 * passes the answer on.
 */
#include "view/side-by-side/CrossReadingDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "dialogs/DialogLook.h"
#include "ui/FileDialogFilter.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/PushButton.h"
#include "view/side-by-side/CrossReadingLayout.h"
#include "view/side-by-side/FileTitle.h"
#include "view/side-by-side/FirstPageThumbnail.h"
#include "base/values/SecretWipe.h"

using namespace cross_reading;

namespace {

QString ChooseWithOpenDialog(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), OpenDialogFilter(filter));
}

// Rounds to the nearest pixel instead of cutting off: a share of 0.25 of 150 is 37.5 and gives 38.
int Scaled(double share, int pixels) { return static_cast<int>(share * pixels + 0.5); }

}  // namespace

CrossReadingDialog::CrossReadingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), chooseFile_(ChooseWithOpenDialog),
      askPassword_(UnlockPrompt(this)) {
    setFixedSize(kDialogSize);
    // Without tracking, moves would arrive only while a button is held and the hot flags would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt does not clear the background of such a widget, so paintEvent has to cover the whole of
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const TemplateControl& control : kControls) {
        QWidget* widget = nullptr;
        if (control.id == kOk)
            widget = ok_ = new PushButton(QString::fromUtf8(control.text), this);
        else if (control.id == kCancel)
            widget = cancel_ = new PushButton(QString::fromUtf8(control.text), this);
        else
            widget = new QLabel(QString::fromUtf8(control.text), this);
        SetControlId(widget, control.id);
        widget->setGeometry(UnitsToPixels(control.units));
    }
    setWindowTitle(ControlText(kTitle));
    LocalizeDialog(this, kDialogId);
    ApplyDialogButtonColors(ok_, cancel_);
    ok_->setEnabled(false);
    connect(ok_, &QAbstractButton::clicked, this, [this] { done(kAnswerOk); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { done(kAnswerCancel); });

    left_.frame = ControlRect(kLeftFrame);
    right_.frame = ControlRect(kRightFrame);
    // Hidden children are still found by Control, so ControlRect and ControlText go on using them.
    // Each id listed must be in kControls, because the pointer is used unchecked.
    for (int id : {kTitle, kCloseAnchor, kLeftLabel, kRightLabel, kLeftFrame, kLeftPanel, kRightFrame, kRightPanel})
        Control(id)->hide();

    const ThemeManager* theme = ThemeManager::GetInstance();
    theme->LoadPdfResourceImagesSized(icons_, icon_resource::kCrossReading, 0, 3,
                                      {kBrowseIconSize, kBrowseIconSize, kSwapIconSize, kSwapIconSize},
                                      {kBrowseIconSize, kBrowseIconSize, kSwapIconSize, kSwapIconSize});
    theme->InvertGreyIconsIfDark(icons_);
}

CrossReadingDialog::~CrossReadingDialog() = default;

// Searches the direct children, and the first match wins. When no child carries the id the answer
// is null, which ControlRect and ControlText turn into an empty rectangle or text.
QWidget* CrossReadingDialog::Control(int id) const {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(kControlIdProperty).toInt() == id)
            return child;
    }
    return nullptr;
}

QRect CrossReadingDialog::ControlRect(int id) const {
    const QWidget* control = Control(id);
    return control ? control->geometry() : QRect();
}

QString CrossReadingDialog::ControlText(int id) const {
    const auto* label = qobject_cast<const QLabel*>(Control(id));
    return label ? label->text() : QString();
}

QRect CrossReadingDialog::CloseBox() const {
    const QRect anchor = ControlRect(kCloseAnchor);
    // QRect::right() is the last column inside the rectangle, so 1 is added to line up the right
    // edges. An anchor from x 300 to 319 and a box of 16 give 304 to 319.
    return QRect(anchor.right() + 1 - kCloseBoxSize, anchor.top(), kCloseBoxSize, kCloseBoxSize);
}

void CrossReadingDialog::StartWithDocument(const QString& path, const QByteArray& password) {
    if (!QFileInfo(path).isFile())
        return;
    // The known password is stored first, so that AskDocumentPassword starts from it and ShowFile
    // then opens the file with what is in place afterwards.
    left_.file.password.assign(password.constData(), static_cast<size_t>(password.size()));
    AskDocumentPassword(path, left_.file.password, askPassword_);
    const QRect frame = left_.frame;
    ShowFile(left_, path,
             QSize(Scaled(kLeftThumbnailShare, frame.width()), Scaled(kLeftThumbnailShare, frame.height())));
    UpdateOk();
}

// Escape ends a QDialog with 0, which is neither answer; whatever is not OK counts as Cancel.
int CrossReadingDialog::DoModal() { return exec() == kAnswerOk ? kAnswerOk : kAnswerCancel; }

QSize CrossReadingDialog::ThumbnailSize(Side side) const {
    if (side == Side::Right)
        return ControlRect(kRightPanel).size();
    const QRect panel = ControlRect(kLeftPanel);
    return QSize(Scaled(kLeftThumbnailShare, panel.width()), Scaled(kLeftThumbnailShare, panel.height()));
}

// The side's password must be in place before this runs, since the thumbnail is rendered with it.
// Refreshing the OK button is left to the caller.
void CrossReadingDialog::ShowFile(SideState& state, const QString& path, QSize thumbnailSize) {
    state.file.path = path;
    state.thumbnail =
        RenderFirstPageThumbnail(path, state.file.password, thumbnailSize.width(), thumbnailSize.height());
    state.title = GetFileTitleFromPath(path);
}

void CrossReadingDialog::ChooseDocument(Side side) {
    const QString chosen = chooseFile_(this, LoadLangString(strings::kPdfFileFilter));
    if (chosen.isEmpty())
        return;
    SideState& state = SideOf(side);
    const SideState& other = SideOf(side == Side::Left ? Side::Right : Side::Left);
    // BuildCrossReadingDocument refuses two equal paths, so such a choice is ignored here and the
    // side keeps its file, password and picture. The paths are compared as text.
    if (!other.file.path.isEmpty() && other.file.path == chosen)
        return;
    // A password belongs to the file it opened.
    WipeSecret(state.file.password);
    AskDocumentPassword(chosen, state.file.password, askPassword_);
    ShowFile(state, chosen, ThumbnailSize(side));
    update(state.frame);
    UpdateOk();
}

void CrossReadingDialog::SwapSides() {
    // The password travels inside file. The rectangles and hot flags stay, because they belong to
    // the places on screen and not to the files. OK needs no update, as its condition is the same
    // for both orders.
    std::swap(left_.file, right_.file);
    std::swap(left_.title, right_.title);
    std::swap(left_.thumbnail, right_.thumbnail);
    update();
}

void CrossReadingDialog::UpdateOk() { ok_->setEnabled(!left_.file.path.isEmpty() && !right_.file.path.isEmpty()); }

bool CrossReadingDialog::event(QEvent* event) {
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void CrossReadingDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    pressPoint_ = at;
    // The window has no system frame, so a press on the title strip starts the move by hand. The
    // close box's anchor is left out, so that a press there can still become a click.
    if (ControlRect(kTitle).contains(at) && !ControlRect(kCloseAnchor).contains(at) && windowHandle())
        windowHandle()->startSystemMove();
}

void CrossReadingDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // Copied because pressPoint_ is cleared before the click is acted on. Choosing a file can run
    // a nested event loop, and an old press must not be paired with a later release there.
    const QPoint pressed = pressPoint_;
    if (CloseBox().contains(pressed) && CloseBox().contains(at)) {
        done(kAnswerCancel);
        return;
    }
    pressPoint_ = QPoint(-1, -1);
    // The browse and swap areas are empty until drawn, and an empty rectangle contains no point,
    // so they cannot be clicked before that.
    const auto clicked = [&](const QRect& area) { return area.contains(pressed) && area.contains(at); };
    if (clicked(left_.browse))
        ChooseLeftDocument();
    else if (clicked(right_.browse))
        ChooseRightDocument();
    else if (clicked(left_.swap) || clicked(right_.swap))
        SwapSides();
    else
        QDialog::mouseReleaseEvent(event);
}

// The flag flips only when the pointer crosses the edge, so moving about within an area repaints
// nothing. The repaint reaches one pixel beyond the area on each side.
bool CrossReadingDialog::TrackHot(const QRect& area, bool& hot, QPoint at) {
    if (area.contains(at) == hot)
        return false;
    hot = !hot;
    update(area.adjusted(-1, -1, 1, 1));
    return true;
}

void CrossReadingDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A change at the close box ends the handling of this move; the other areas are looked at on
    // the next one.
    if (TrackHot(CloseBox(), closeHot_, at))
        return;
    struct Tracked {
        QRect area;
        bool* hot;
    };
    const Tracked tracked[] = {
        {left_.browse, &left_.browseHot}, {right_.browse, &right_.browseHot}, {left_.frame, &left_.frameHot},
        {right_.frame, &right_.frameHot}, {left_.swap, &left_.swapHot},       {right_.swap, &right_.swapHot},
    };
    for (const Tracked& rect : tracked) {
        // Read before TrackHot flips the flag. Leaving an area lets the loop go on, so a single
        // move can clear one area and set another. Entering one ends the loop, and the areas after
        // it in the table wait for the next move.
        const bool entering = !*rect.hot && rect.area.contains(at);
        if (TrackHot(rect.area, *rect.hot, at) && entering)
            return;
    }
}
