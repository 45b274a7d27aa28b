/*
 * Draws a titled page with a close box, a wrapped line of text and a column of disabled buttons.
 * The geometry is worked out from the current width on each call, so painting, button placement
 * and mouse handling agree without stored rectangles. Resizing moves the buttons below the
 * measured text. Mouse events go through closeBox_, whose hot state also picks the box colour in
 * paintEvent.
 */
#include "panels/rightpanel/RightPanelPage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CVktEdt_PushButton.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr int kBackgroundSlot = 366;
constexpr int kTitleSlot = 200;
constexpr int kTextSlot = 206;
constexpr int kLineSlot = 364;
constexpr int kCloseHotSlot = 368;
constexpr float kTitlePoints = 12.0f;
constexpr float kTextPoints = 10.5f;
constexpr int kBold = 1;
constexpr int kCloseInset = 7;
// The line about the missing feature starts this far below the header.
constexpr int kMissingGap = 40;

uint32_t SlotColor(int slot) { return CVktEdt_ThemeManager::GetInstance()->Color(slot); }

}  // namespace

RightPanelPage::RightPanelPage(Content content, CVktEdt_PDFView* pageView, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), pageView_(pageView) {
    setMouseTracking(true);
    // Qt no longer clears the background with this attribute, so paintEvent must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QString missing = MissingText();
    for (const unsigned command : content_.commands) {
        // The page is the Qt parent and deletes the buttons; commands_ only refers to them.
        auto* button = new CVktEdt_PushButton(LoadLangString(command), this);
        button->SetLook(CVktEdt_PushButton::Look::kSecondary);
        button->setEnabled(false);
        button->setToolTip(missing);
        commands_.push_back(button);
    }
}

QString RightPanelPage::Title() const { return LoadLangString(content_.title); }

QString RightPanelPage::MissingText() const { return LoadLangString(content_.missing); }

QRect RightPanelPage::CloseBox() const {
    // At a width of 300 the box starts at x = 300 - 16 - 24 = 260 and y = (48 - 24) / 2 = 12.
    return QRect(width() - kMargin - kCloseSide, (kHeaderHeight - kCloseSide) / 2, kCloseSide, kCloseSide);
}

QRect RightPanelPage::MissingTextRect() const {
    const int textWidth = std::max(width() - 2 * kMargin, 1);
    const QString face = CVktEdt_ThemeManager::GetInstance()->FaceName();
    // Face, size and weight must match those paintEvent draws with, or the text may not fit this
    // height.
    const int textHeight = MeasureTextWrapped(MissingText(), face, kTextPoints, 0, textWidth).height();
    return QRect(kMargin, kHeaderHeight + kMissingGap, textWidth, textHeight);
}

void RightPanelPage::PlaceCommands() {
    // QRect::bottom() is top + height - 1, hence the + 1. Text 30 high starts at 88, so the
    // buttons start at 158, 200 and so on.
    int top = MissingTextRect().bottom() + 1 + kMissingGap;
    for (CVktEdt_PushButton* button : commands_) {
        button->setGeometry(kMargin, top, std::max(width() - 2 * kMargin, 0), kButtonHeight);
        top += kButtonHeight + kButtonGap;
    }
}

void RightPanelPage::paintEvent(QPaintEvent*) {
    const QString face = CVktEdt_ThemeManager::GetInstance()->FaceName();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(SlotColor(kBackgroundSlot)));
    TextBoxFormat title;
    title.singleLine = true;
    title.ellipsis = true;
    // The second margin in the width keeps a gap between the title and the close box.
    const QRect titleBox(kMargin, 0, std::max(CloseBox().left() - 2 * kMargin, 0), kHeaderHeight);
    DrawTextInRect(painter, Title(), titleBox, title, SlotColor(kTitleSlot), face, kTitlePoints, kBold);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor box = QColor::fromRgba(SlotColor(closeBox_.Hot() ? kCloseHotSlot : kBackgroundSlot));
    PaintCloseBox(painter, CloseBox(), box, QColor::fromRgba(SlotColor(kTitleSlot)), kCloseInset);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), QColor::fromRgba(SlotColor(kLineSlot)));
    TextBoxFormat text;
    text.centre = true;
    text.top = true;
    DrawTextInRect(painter, MissingText(), MissingTextRect(), text, SlotColor(kTextSlot), face, kTextPoints, 0);
}

void RightPanelPage::resizeEvent(QResizeEvent*) { PlaceCommands(); }

void RightPanelPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        closeBox_.Press(CloseBox(), event->position().toPoint());
}

void RightPanelPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !closeBox_.Release(CloseBox(), event->position().toPoint()))
        return;
    if (pageView_)
        pageView_->ShowRightPanel(false, content_.kind);
}

void RightPanelPage::mouseMoveEvent(QMouseEvent* event) {
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox());
}

void RightPanelPage::leaveEvent(QEvent*) {
    // The box's top is at 12, so y = -1 is outside it at any width and ends the hover.
    if (closeBox_.Move(CloseBox(), QPoint(-1, -1)))
        update(CloseBox());
}
