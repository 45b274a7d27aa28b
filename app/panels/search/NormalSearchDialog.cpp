/*
 * Lays out a search row with its options and turns user input into SearchRequested. The icon is no
 * widget but a square that is painted and hit-tested here, inside one frame with the edit. Three
 * flags mirror the check boxes, written by SetOptions and by the clicked handlers, and StartSearch
 * sends them along with the edit's text. The search is left to the signal's receiver, and
 * ShowCount takes the text for the count line.
 */
#include "panels/search/NormalSearchDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "panels/search/PanelPaint.h"
#include "panels/search/SearchPanelIds.h"
#include "base/lang/Localize.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"

using namespace search_panel;

namespace {

constexpr int kMargin = 12;
constexpr int kBoxHeight = 32;
constexpr int kIconRightGap = 10;
constexpr int kBoxToIcon = 4;
constexpr int kCheckTop = kMargin + kBoxHeight + 12;
constexpr int kCheckHeight = 24;
constexpr int kCheckGap = 4;
// The 3 stands for the check boxes that resizeEvent stacks; with a fourth, the count line would
// overlap it. The checks start at 12 + 32 + 12 = 56, so this is 56 + 3 * 28 = 140, and the page
// height comes to 168.
constexpr int kCountTop = kCheckTop + 3 * (kCheckHeight + kCheckGap);
constexpr int kCountHeight = 20;
constexpr int kPageHeight = kCountTop + kCountHeight + 8;

CheckBox* MakeCheckBox(const QString& text, int id, QWidget* parent) {
    auto* box = new CheckBox(text, parent);
    SetControlId(box, id);
    box->SetBackgroundColor(ThemeManager::GetInstance()->Color(kSlotPage));
    box->setFont(PageFont());
    return box;
}

}  // namespace

NormalSearchDialog::NormalSearchDialog(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and the hover colours would
    // not follow the pointer.
    setMouseTracking(true);
    box_ = new SkinnedEdit(this);
    SetControlId(box_, kCtlFindText);
    box_->SetEdgeFrame(false);
    // Keys and the pointer's Enter and Leave go to the edit while it has them, so this page sees
    // them through the filter.
    box_->installEventFilter(this);
    matchCaseBox_ = MakeCheckBox(QStringLiteral("Match case"), kCtlMatchCase, this);
    wholeWordBox_ = MakeCheckBox(QStringLiteral("Whole word only"), kCtlWholeWord, this);
    commentsBox_ = MakeCheckBox(QStringLiteral("Include comments"), kCtlIncludeComments, this);
    count_ = new QLabel(this);
    count_->setFont(PageFont());
    LocalizeDialog(this, kNormalSearchDialog);
    SetOptions(false, false, true);
    connect(matchCaseBox_, &QAbstractButton::clicked, this, [this] { matchCase_ = matchCaseBox_->GetCheck() != 0; });
    connect(wholeWordBox_, &QAbstractButton::clicked, this, [this] { wholeWord_ = wholeWordBox_->GetCheck() != 0; });
    connect(commentsBox_, &QAbstractButton::clicked, this,
            [this] { includeComments_ = commentsBox_->GetCheck() != 0; });
    resize(sizeHint());
}

QSize NormalSearchDialog::sizeHint() const { return {240, kPageHeight}; }

void NormalSearchDialog::SetOptions(bool matchCase, bool wholeWord, bool includeComments) {
    matchCaseBox_->SetCheck(matchCase ? 1 : 0);
    wholeWordBox_->SetCheck(wholeWord ? 1 : 0);
    commentsBox_->SetCheck(includeComments ? 1 : 0);
    // Written here directly, not left to the clicked handlers, so flags and boxes agree when the
    // call returns.
    matchCase_ = matchCase;
    wholeWord_ = wholeWord;
    includeComments_ = includeComments;
}

void NormalSearchDialog::StartSearch() { emit SearchRequested(box_->text(), matchCase_, wholeWord_, includeComments_); }

void NormalSearchDialog::ShowCount(const QString& text) { count_->setText(text); }

QString NormalSearchDialog::CountText() const { return count_->text(); }

// Built from the edit and the icon square, so it is right only after resizeEvent has placed both.
// At a width of 240 it runs from x 10 to 233 and from y 10 to 45.
QRect NormalSearchDialog::FrameRect() const {
    return QRect(QPoint(box_->x(), box_->y()), QPoint(iconSquare_.right() + 2, box_->geometry().bottom()))
        .adjusted(-2, -2, 2, 2);
}

void NormalSearchDialog::resizeEvent(QResizeEvent*) {
    if (width() < 1)
        return;
    // At a width of 240 the icon covers x 198 to 229, which leaves the edit 198 - 4 - 12 = 182
    // pixels.
    iconSquare_ = QRect(width() - kIconRightGap - kBoxHeight, kMargin, kBoxHeight, kBoxHeight);
    box_->setGeometry(kMargin, kMargin, std::max(0, iconSquare_.left() - kBoxToIcon - kMargin), kBoxHeight);
    const int checkWidth = std::max(0, width() - 2 * kMargin);
    int y = kCheckTop;
    for (CheckBox* check : {matchCaseBox_, wholeWordBox_, commentsBox_}) {
        check->setGeometry(kMargin, y, checkWidth, kCheckHeight);
        y += kCheckHeight + kCheckGap;
    }
    count_->setGeometry(kMargin, kCountTop, checkWidth, kCountHeight);
}

void NormalSearchDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SlotColor(kSlotPage));
    FillRoundSquare(painter, iconSquare_, iconHot_ ? kSlotIconHot : kSlotPage);
    DrawCentredImage(painter, iconSquare_, ThemeManager::GetInstance()->GetSearchPanelIcon(1));
    DrawBoxFrame(painter, FrameRect(), frameHot_ ? kSlotBoxFrameHot : kSlotBoxFrame);
}

void NormalSearchDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool frameHot = FrameRect().contains(point);
    const bool iconHot = iconSquare_.contains(point);
    // Repaints only when a state changes, as moves arrive far more often than that.
    if (frameHot != frameHot_ || iconHot != iconHot_) {
        frameHot_ = frameHot;
        iconHot_ = iconHot;
        update();
    }
}

// No move event follows once the pointer has left, so the hover states must be cleared here.
void NormalSearchDialog::leaveEvent(QEvent*) {
    if (frameHot_ || iconHot_) {
        frameHot_ = iconHot_ = false;
        update();
    }
}

void NormalSearchDialog::mousePressEvent(QMouseEvent* event) { pressPoint_ = event->position().toPoint(); }

void NormalSearchDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (iconSquare_.contains(pressPoint_) && iconSquare_.contains(event->position().toPoint()))
        StartSearch();
    // Back to a point outside the page, so a release without a press of its own cannot start a
    // search.
    pressPoint_ = QPoint(-1, -1);
}

bool NormalSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StartSearch();
            // Enter is used up here and does not reach the edit.
            return true;
        }
    }
    // Moves over the edit do not come to mouseMoveEvent, so its Enter and Leave keep the shared
    // frame's state. Both events still go on to the edit.
    if (watched == box_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        const bool hot = event->type() == QEvent::Enter;
        if (hot != frameHot_) {
            frameHot_ = hot;
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool NormalSearchDialog::event(QEvent* event) {
    // MakeCheckBox reads the page colour just once, so the boxes need it again when the theme
    // changes.
    if (RetintCheckBoxesOnThemeChange(*this, *event, kSlotPage))
        return true;
    return QWidget::event(event);
}
