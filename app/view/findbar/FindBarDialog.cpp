/*
 * Turns typing, clicks and Enter into steps of a FindBarSearch and shows the outcome in the Next
 * and Previous buttons and in the position line. OnNext and OnPrevious both end in ShowStep, which
 * remembers the result so that the count's callback can rewrite the line as more pages come in.
 * The bar paints its own background, title, separator, close box and text frame in theme colors,
 * and handles the pointer over them for hovering, closing and dragging. The close box and reject()
 * both go through Close, which resets the search before hiding.
 */
#include "view/findbar/FindBarDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/DialogLook.h"
#include "base/lang/Localize.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"

namespace {

// The bar's layout in pixels: its dialog units at the 9-point dialog face.
constexpr QSize kBarSize(326, 212);
// Title, text box and position line share one column: 21 + 284 leaves 21 of the 326 pixels free on
// the right as well.
constexpr QRect kTitleRect(21, 9, 284, 19);
constexpr QRect kTextRect(21, 53, 284, 24);
constexpr QRect kMatchCaseRect(10, 88, 300, 22);
constexpr QRect kWholeWordRect(10, 114, 300, 22);
constexpr QRect kPositionRect(21, 139, 284, 20);
constexpr QRect kPreviousRect(91, 165, 95, 28);
constexpr QRect kNextRect(201, 165, 95, 28);
// The separator line runs across the bar at this height.
constexpr int kSeparatorY = 37;
constexpr int kSeparatorWidth = 2;

constexpr int kCorner = 8;
constexpr int kCloseBoxSize = 26;
constexpr int kCloseBoxRightGap = 8;
constexpr int kCloseCrossInset = 7;
constexpr int kTextFrameGrowth = 2;
constexpr int kTextFrameCorner = 6;
constexpr float kTitlePoints = 10.5f;
// The text box's face has a 22-pixel line.
constexpr int kTextPixelSize = 16;

// Palette slots.
constexpr int kBackgroundSlot = 31;
constexpr int kTextFrameSlot = 33;
constexpr int kSeparatorSlot = 50;
constexpr int kBorderSlot = 66;
constexpr int kTextBackgroundSlot = 106;
constexpr int kCloseHotSlot = 128;
constexpr int kCrossSlot = 131;
constexpr int kCrossHotSlot = 132;
constexpr int kTitleSlot = 207;

}  // namespace

FindBarDialog::FindBarDialog(PdfView& view)
    : QDialog(&view), search_(view), edit_(new SkinnedEdit(this)),
      matchCase_(new CheckBox(QStringLiteral("Match case"), this)),
      wholeWord_(new CheckBox(QStringLiteral("Whole word only"), this)),
      previous_(new PushButton(QStringLiteral("Previous"), this)), next_(new PushButton(QStringLiteral("Next"), this)),
      position_(new QLabel(this)), title_(QStringLiteral("Find")) {
    // A child of the view, not a window of its own.
    setWindowFlags(Qt::Widget);
    setFixedSize(kBarSize);
    // Without tracking, Qt sends move events only while a button is held, and the close box could
    // not light up under the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The ids are set before LocalizeDialog runs below, as the language packs know the controls by
    // them.
    SetControlId(edit_, kTextId);
    SetControlId(matchCase_, kMatchCaseId);
    SetControlId(wholeWord_, kWholeWordId);
    SetControlId(previous_, kPreviousId);
    SetControlId(next_, kNextId);
    edit_->setGeometry(kTextRect);
    matchCase_->setGeometry(kMatchCaseRect);
    wholeWord_->setGeometry(kWholeWordRect);
    previous_->setGeometry(kPreviousRect);
    next_->setGeometry(kNextRect);
    position_->setGeometry(kPositionRect);

    QFont font(ThemeManager::GetInstance()->FaceName());
    font.setPixelSize(kTextPixelSize);
    edit_->setFont(font);
    // The frame around the text box is drawn by the bar in paintEvent.
    edit_->SetEdgeFrame(false);
    edit_->installEventFilter(this);
    ApplyDialogButtonColors(next_, previous_);
    // There is no text to search for yet; OnTextChanged enables both buttons.
    next_->setEnabled(false);
    previous_->setEnabled(false);
    // Tab reaches the options and the buttons; a click on them leaves the focus in the text.
    for (QWidget* control : std::initializer_list<QWidget*>{matchCase_, wholeWord_, previous_, next_})
        control->setFocusPolicy(Qt::TabFocus);

    // The title is painted by the bar; a language pack may rename it through this label.
    auto* titleLabel = new QLabel(title_, this);
    // The label only carries the text through localization and is not shown.
    titleLabel->hide();
    SetControlId(titleLabel, kTitleId);
    LocalizeDialog(this, kDialogId);
    // An empty translation leaves the built-in title in place.
    if (!titleLabel->text().isEmpty())
        title_ = titleLabel->text();

    connect(edit_, &QLineEdit::textChanged, this, &FindBarDialog::OnTextChanged);
    connect(matchCase_, &QAbstractButton::clicked, this, &FindBarDialog::OnOptionClicked);
    connect(wholeWord_, &QAbstractButton::clicked, this, &FindBarDialog::OnOptionClicked);
    connect(next_, &QAbstractButton::clicked, this, &FindBarDialog::OnNext);
    connect(previous_, &QAbstractButton::clicked, this, &FindBarDialog::OnPrevious);
    // The line is rewritten only while it shows a hit. After an end or a change of the text, pages
    // still being counted must not replace the message or fill the cleared line.
    search_.OnCountChanged([this] {
        if (lastResult_ == FindBarSearch::Result::kHit)
            ShowStep(lastResult_);
    });
}

// The page is set before the box can take a key, so the first Enter already starts there.
// Selecting the old text lets typing replace it, while Enter searches for it again.
void FindBarDialog::ShowAt(int currentPage) {
    search_.SetCurrentPage(currentPage);
    show();
    raise();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

// A hit makes the way back possible and enables Previous; an end disables Next alone. When there
// was nothing to step through, both buttons stay as they are.
void FindBarDialog::OnNext() {
    const FindBarSearch::Result result = search_.Next();
    switch (result) {
    case FindBarSearch::Result::kHit: previous_->setEnabled(true); break;
    case FindBarSearch::Result::kEnd: next_->setEnabled(false); break;
    case FindBarSearch::Result::kNothing: break;
    }
    ShowStep(result);
}

void FindBarDialog::OnPrevious() {
    const FindBarSearch::Result result = search_.Previous();
    switch (result) {
    case FindBarSearch::Result::kHit: next_->setEnabled(true); break;
    case FindBarSearch::Result::kEnd: previous_->setEnabled(false); break;
    case FindBarSearch::Result::kNothing: break;
    }
    ShowStep(result);
}

void FindBarDialog::ShowStep(FindBarSearch::Result result) {
    // Stored for the count's callback, which calls this again with the same result.
    lastResult_ = result;
    if (result == FindBarSearch::Result::kHit) {
        position_->setText(HitPositionLine(search_.LastHit()));
    } else {
        position_->setText(result == FindBarSearch::Result::kEnd ? LoadLangString(strings::kFindNoMore) : QString());
    }
}

// Each arg() fills the lowest-numbered marker left, so the order of the calls is part of the
// string's contract: number, count, page in the two hit lines, but page, count in the line for a
// hit without a number. Page index 4, hit 12 of 340 passes 12, 340 and 5.
QString HitPositionLine(const FindBarSearch::HitPosition& hit) {
    using Count = FindBarSearch::HitPosition::Count;
    const int page = hit.page + 1;
    switch (hit.counted) {
    case Count::kComplete: return LoadLangString(strings::kFindHitInDocument).arg(hit.number).arg(hit.count).arg(page);
    case Count::kCounting:
        // While pages are still being counted the hit may have no number yet; then the line gives
        // its page and the hits found so far.
        if (hit.number > 0)
            return LoadLangString(strings::kFindHitCounting).arg(hit.number).arg(hit.count).arg(page);
        return LoadLangString(strings::kFindPageCounting).arg(page).arg(hit.count);
    case Count::kNone: break;
    }
    return LoadLangString(strings::kSearchPage).arg(page);
}

QString FindBarDialog::PositionText() const { return position_->text(); }

void FindBarDialog::OnTextChanged(const QString& text) {
    position_->clear();
    // Reset before the search gets the new text, so a count change arriving from here on finds no
    // hit to describe.
    lastResult_ = FindBarSearch::Result::kNothing;
    search_.SetText(text.toStdU16String());
    // An end reached with the old text says nothing about the new one, so both directions open
    // again.
    next_->setEnabled(!text.isEmpty());
    previous_->setEnabled(!text.isEmpty());
}

void FindBarDialog::OnOptionClicked() {
    // Both options are passed on even when the box is empty, so they already apply to the text
    // typed next.
    search_.SetMatchCase(matchCase_->GetCheck() == 1);
    search_.SetWholeWord(wholeWord_->GetCheck() == 1);
    // The hit and the count shown were found with the other options: search again.
    if (edit_->text().isEmpty())
        return;
    // An end reached under the old options no longer holds. Both buttons are enabled before
    // OnNext, which may disable Next again.
    next_->setEnabled(true);
    previous_->setEnabled(true);
    OnNext();
}

void FindBarDialog::Close() {
    search_.Restart();
    // The pointer may have been on the close box when it was clicked; a flag left set would paint
    // the box hot the next time the bar shows.
    closeHot_ = false;
    hide();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

// QDialog calls this on Escape. The base version is not called, so the search is reset and the
// focus goes back to the view here too.
void FindBarDialog::reject() { Close(); }

// Centered on the title's height: 9 + (19 - 26) / 2 is 6, as the division rounds toward zero, and
// 326 - 8 - 26 puts the left edge at 292. Painting, hovering and clicking all use this one
// rectangle.
QRect FindBarDialog::CloseBox() const {
    const int top = kTitleRect.y() + (kTitleRect.height() - kCloseBoxSize) / 2;
    return QRect(width() - kCloseBoxRightGap - kCloseBoxSize, top, kCloseBoxSize, kCloseBoxSize);
}

bool FindBarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                OnPrevious();
            else
                OnNext();
            // The key ends here; passed on, it could reach QDialog, which presses a default button
            // on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FindBarDialog::event(QEvent* event) {
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void FindBarDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    QPainterPath outline;
    // addRoundedRect takes radii, so kCorner is halved to 4. Pixels outside the mask are neither
    // painted nor hit by the mouse.
    outline.addRoundedRect(QRectF(rect()), kCorner / 2.0, kCorner / 2.0);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void FindBarDialog::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    if (CloseBox().contains(point)) {
        Close();
        return;
    }
    dragging_ = true;
    // Kept in the bar's own coordinates, as mouseMoveEvent needs it.
    dragAnchor_ = point;
}

void FindBarDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_ && (event->buttons() & Qt::LeftButton) && parentWidget()) {
        const QRect area = parentWidget()->rect();
        // Moves the bar so that the pointer is over the held point again: at x 100, held at 40
        // with the pointer now at 55, it goes to 115.
        const QPoint target = pos() + point - dragAnchor_;
        // std::clamp needs an upper bound no lower than the lower one. In a view 300 pixels wide,
        // 300 - 326 is -26 and is raised to 0, which keeps the bar at the left edge.
        move(std::clamp(target.x(), 0, std::max(area.width() - width(), 0)),
             std::clamp(target.y(), 0, std::max(area.height() - height(), 0)));
        return;
    }
    const bool hot = CloseBox().contains(point);
    // Repaints only when the pointer crosses the edge of the box, not on every move.
    if (hot != closeHot_) {
        closeHot_ = hot;
        update(CloseBox());
    }
}

void FindBarDialog::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

void FindBarDialog::leaveEvent(QEvent* event) {
    // No move event follows once the pointer is outside, so the highlight is taken back here.
    if (closeHot_) {
        closeHot_ = false;
        update(CloseBox());
    }
    QDialog::leaveEvent(event);
}

void FindBarDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    // Fills every pixel first, corners included, because Qt does not clear the widget; all else is
    // drawn over it.
    painter.fillRect(client, theme_color::ToQColor(ThemeSlotColor(kBackgroundSlot)));
    DrawRoundRect(painter, client.adjusted(0, 0, -1, -1), kCorner, 1, ThemeSlotColor(kBorderSlot), true,
                  ThemeSlotColor(kBackgroundSlot));

    TextBoxFormat title;
    title.singleLine = true;
    DrawTextInRect(painter, title_, QRectF(kTitleRect), title, ThemeSlotColor(kTitleSlot),
                   ThemeManager::GetInstance()->FaceName(), kTitlePoints, kFontBold);

    DrawRoundCapLine(painter, ThemeSlotColor(kSeparatorSlot), kSeparatorWidth, 0, kSeparatorY, client.width(),
                     kSeparatorY);

    PaintCloseBox(painter, CloseBox(),
                  closeHot_ ? theme_color::ToQColor(ThemeSlotColor(kCloseHotSlot)) : QColor(Qt::transparent),
                  theme_color::ToQColor(ThemeSlotColor(closeHot_ ? kCrossHotSlot : kCrossSlot)), kCloseCrossInset);

    // The text box at 21, 53 with 284 x 24 gets a frame at 19, 51 with 287 x 27. The one pixel
    // less on the right and bottom matches the bar's own border above.
    const QRect frame =
        edit_->geometry().adjusted(-kTextFrameGrowth, -kTextFrameGrowth, kTextFrameGrowth - 1, kTextFrameGrowth - 1);
    DrawRoundRect(painter, frame, kTextFrameCorner, 1, ThemeSlotColor(kTextFrameSlot), true,
                  ThemeSlotColor(kTextBackgroundSlot));
}
