/*
 * Paints a panel's title above an optional row of buttons and turns mouse clicks into commands.
 * Derived headers supply the row, and it is laid out again whenever the row, its top or the
 * widget's width changes. A press only remembers a command; the release sends it, directly or by
 * way of a menu, if it ends on a button with the same command. Without a row, the mouse handlers
 * do nothing and only the title, the focus frame and the bottom line are drawn over the
 * background.
 */
#include "panels/navpanel/NavPanelContainer.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <vector>

#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ItemFocus.h"
#include "ui/kit/PopupMenu.h"

namespace {

constexpr int kBackgroundSlot = 367;
constexpr int kTitleSlot = 200;
constexpr int kBottomLineSlot = 364;
constexpr int kButtonHotSlot = 370;
constexpr int kButtonCheckedSlot = 371;
constexpr float kTitlePoints = 10.5f;
constexpr int kMenuRowHeight = 32;
constexpr int kMenuWidth = 200;

}  // namespace

NavPanelContainer::NavPanelContainer(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The shown buttons of the row, in their order.
    const auto shown = [this] {
        std::vector<const PanelButton*> buttons;
        if (row_) {
            for (const PanelButton& button : row_->Buttons())
                if (button.visible && !button.rect.isEmpty())
                    buttons.push_back(&button);
        }
        return buttons;
    };
    // The focus helper's indexes count the shown buttons only. Each callback builds that list
    // afresh, so a replaced row or a hidden button is taken into account without telling the
    // helper.
    ItemFocus::Items items;
    items.count = [shown] { return static_cast<int>(shown().size()); };
    items.rect = [shown](int index) { return shown()[static_cast<size_t>(index)]->rect; };
    items.usable = [shown](int index) { return shown()[static_cast<size_t>(index)]->enabled; };
    focus_ = new ItemFocus(this, std::move(items));
}

NavPanelContainer::~NavPanelContainer() = default;

void NavPanelContainer::SetRow(std::unique_ptr<PanelButtonRow> row) {
    // The new row has no places for this header yet, so it is laid out at once at the current
    // width.
    row_ = std::move(row);
    LayoutRow(width());
}

void NavPanelContainer::MakeRow(std::span<const RowButton> buttons, const IconLookup& icon) {
    auto row = std::make_unique<PanelButtonRow>(kRowSpacing, kRowPadding, kRowButtonSide);
    for (const RowButton& entry : buttons) {
        PanelButton& button = row->Add(entry.command, LoadLangString(entry.tooltip), icon(entry.normal),
                                       entry.hover ? icon(entry.hover) : nullptr);
        // The menu hangs on the command number alone: any entry with kOptionsCommand opens one
        // instead of sending its command.
        button.hasMenu = entry.command == kOptionsCommand;
    }
    SetRow(std::move(row));
}

void NavPanelContainer::SetRowTop(int top) {
    rowTop_ = top;
    LayoutRow(width());
}

void NavPanelContainer::LayoutRow(int width) {
    // The title's left margin is kept on both sides, so a 300-wide header gives the row 300 - 16 =
    // 284.
    if (row_)
        row_->Layout(QPoint(kTitleLeft, rowTop_), width - 2 * kTitleLeft);
}

// Without a row the height is 40 + 12 = 52. With one, the row is really laid out at the given
// width, which moves its buttons; bounds 32 high at the default top give 67 + 32 + 12 = 111.
int NavPanelContainer::MeasureTitle(int width) {
    if (!row_)
        return kTitleOnlyBottom + kRowBottomMargin;
    LayoutRow(width);
    return rowTop_ + row_->Bounds().height() + kRowBottomMargin;
}

bool NavPanelContainer::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && row_) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const PanelButton* button = row_->HitTest(help->pos()); button && !button->tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), button->tooltip, this, button->rect);
        else
            QToolTip::hideText();
        // The event counts as handled even over no button, where any tooltip still showing is
        // hidden.
        return true;
    }
    return QWidget::event(event);
}

void NavPanelContainer::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme.Color(kBackgroundSlot)));
    if (!title_.isEmpty()) {
        // The title's box ends by the constant kRowTop, not rowTop_, so moving the row with
        // SetRowTop does not stretch it.
        const int bottom = row_ ? kRowTop - 1 : kTitleOnlyBottom;
        TextBoxFormat format;
        format.singleLine = true;
        format.ellipsis = true;
        DrawTextInRect(painter, title_, QRectF(kTitleLeft, kTitleTop, width() - kTitleLeft, bottom - kTitleTop), format,
                       theme.Color(kTitleSlot), theme.FaceName(), kTitlePoints, 0);
    }
    if (row_)
        row_->Paint(painter, theme.Color(kButtonHotSlot), theme.Color(kButtonCheckedSlot));
    // Drawn after the row so that the focus frame lies over the buttons.
    focus_->PaintFrame(painter);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(theme.Color(kBottomLineSlot)));
}

void NavPanelContainer::resizeEvent(QResizeEvent*) { LayoutRow(width()); }

void NavPanelContainer::mousePressEvent(QMouseEvent* event) {
    pressedCommand_ = 0;
    if (!row_ || event->button() != Qt::LeftButton)
        return;
    if (const PanelButton* button = row_->HitTest(event->position().toPoint()); button && button->enabled)
        pressedCommand_ = button->command;
}

void NavPanelContainer::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressedCommand_;
    // Cleared before any early return, so a press cannot be completed by a later release.
    pressedCommand_ = 0;
    if (!row_ || event->button() != Qt::LeftButton)
        return;
    const PanelButton* button = row_->HitTest(event->position().toPoint());
    // Dragging off the button and letting go elsewhere, or on a button with another command, sends
    // nothing.
    if (!button || !button->enabled || button->command != pressed)
        return;
    if (button->hasMenu)
        RunButtonMenu(*button);
    else
        OnCommand(button->command);
    update();
}

void NavPanelContainer::RunButtonMenu(const PanelButton& button) {
    PopupMenu menu(this);
    menu.itemHeight = kMenuRowHeight;
    menu.minimumWidth = kMenuWidth;
    FillButtonMenu(button.command, menu);
    // bottomLeft() is still inside the button, so one more row puts the menu directly beneath it.
    const QPoint below = mapToGlobal(button.rect.bottomLeft() + QPoint(0, 1));
    // A result of 0 means that nothing was chosen, and no command is sent.
    if (const int chosen = menu.TrackPopup(0, below.x(), below.y()))
        OnCommand(chosen);
}

void NavPanelContainer::mouseMoveEvent(QMouseEvent* event) {
    // Repaints only when the hot button changed, not at each mouse move.
    if (row_ && row_->SetHotAt(event->position().toPoint()))
        update();
}

void NavPanelContainer::leaveEvent(QEvent*) {
    if (row_ && row_->ClearHot())
        update();
}
