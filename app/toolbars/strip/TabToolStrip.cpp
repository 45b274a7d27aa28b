/*
 * Shows one tab's buttons at a time: SelectTab builds a row through BuildGroup or takes it from
 * groups_, and painting, mouse handling and command updates then work on the row at current_.
 * Choosing a tab does not position its buttons; the owner follows with FitToWidth, which folds
 * what does not fit into overflow_, and sizes the widget from GetIdealSize. Null rows are normal,
 * both before the first selection and for tabs not yet built. Clicks can run code that destroys
 * the strip, so the press and release handlers check a weak pointer before they touch members
 * again.
 */
#include "toolbars/strip/TabToolStrip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cstring>

#include "annotations/tools/RedactTool.h"
#include "base/host/AppHostCore.h"

#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarFocus.h"
#include "commands/ToolbarCommandTarget.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "toolbars/layout/CustomTab.h"
#include "toolbars/layout/ToolbarLayoutConfig.h"
#include "toolbars/strip/PluginRibbonButtons.h"
#include "toolbars/strip/ProtectMenuPopups.h"
#include "toolbars/framework/ButtonIdNames.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "view/PdfView.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "security/redaction/RedactionMarks.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"

namespace {

constexpr int kBorderSlot = 416;
constexpr int kBackgroundSlot = 417;
constexpr int kHotBackgroundSlot = 418;
constexpr int kCheckedBackgroundSlot = 419;
constexpr int kTextSlot = 420;
constexpr int kHotTextSlot = 421;
constexpr int kCheckedTextSlot = 422;

// The arrow of a split button has its own hot flag, so both are cleared together; otherwise the
// arrow would stay lit after the button went cold.
void ClearHot(ToolbarButtonItem* item) {
    item->SetHot(false);
    item->SetArrowHot(false);
}

// The redaction drop-down counts the marks of the page view's document, and choosing the
// marking tool while it is current changes nothing.
void FollowRedaction(ProtectMenuPopup& popup, PdfView* view) {
    // The callbacks stay in the popup and may be asked when the view is gone or was null from the
    // start. The count is then 0 and no tool is reported as active.
    const QPointer<PdfView> pageView(view);
    popup.SetPendingCount(
        [pageView] { return pageView ? static_cast<int>(CollectRedactionMarks(pageView->Document()).size()) : 0; });
    popup.SetAlreadyActive([pageView](int command) {
        ToolInterface* tool = pageView ? pageView->Host().GetCurrentTool() : nullptr;
        // Tool names are compared by content and may be null, hence the check before strcmp. A
        // command other than kRedaction is never reported as already active.
        return command == view_commands::kRedaction && tool && tool->GetName() &&
               std::strcmp(tool->GetName(), RedactTool::kName) == 0;
    });
}

}  // namespace

// The eight slots (seven fixed tabs and the custom one) start as null, which means not built yet.
// Slots for plugin tabs are added by SelectTab.
TabToolStrip::TabToolStrip(QWidget* view, const ToolbarConfiguration* configuration)
    : QWidget(view), configuration_(configuration), overflow_(this) {
    groups_.resize(kTabCount);
    // Without tracking, Qt sends move events only while a button is held, and hovering would light
    // nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    focus_ = new ItemFocus(this, ToolbarFocusItems([this] { return TabStops(); }));
}

std::vector<ToolbarButtonItem*> TabToolStrip::TabStops() const {
    std::vector<ToolbarButtonItem*> stops;
    if (ToolbarButtonRow* group = CurrentGroup())
        group->AppendTabStops(stops);
    if (overflow_.IsShown())
        stops.push_back(&overflow_.Button());
    return stops;
}

// The drop-downs are parented to the window, so Qt would not delete them with the strip, and their
// keep-open callbacks hold a plain pointer to it. If the window has already destroyed one, its
// QPointer is null and the delete does nothing.
TabToolStrip::~TabToolStrip() {
    delete signaturePopup_.data();
    delete redactionPopup_.data();
}

// A new pair is made only when both pointers are null. While either drop-down lives, the pointers
// are returned as they are, and one of them may be null.
ProtectPopups TabToolStrip::EnsureProtectPopups() {
    if (!signaturePopup_ && !redactionPopup_) {
        // A strip without a parent is its own window; the main window then owns the drop-downs.
        QWidget* owner = window() != this ? window() : ToolbarMainWindow();
        ProtectMenuPopup* signature = ProtectMenuPopup::CreateSignature(owner);
        signaturePopup_ = signature;
        ProtectMenuPopup* redaction = ProtectMenuPopup::CreateRedaction(owner);
        FollowRedaction(*redaction, dynamic_cast<PdfView*>(parentWidget()));
        redactionPopup_ = redaction;
        // The drop-down of a checked button shows while the pointer is over the button; a
        // click there leaves it open instead of closing it.
        for (ProtectMenuPopup* popup : {signature, redaction}) {
            // A hidden strip matches no button, so it cannot hold a drop-down open. Capturing this
            // is possible because the destructor deletes both popups.
            popup->SetKeepOpenAt([this, popup](QPoint global) {
                const ToolbarButtonItem* button = isVisible() ? HitTest(mapFromGlobal(global)) : nullptr;
                return button && button->Popup() == popup && button->IsChecked();
            });
        }
    }
    return {signaturePopup_.data(), redactionPopup_.data()};
}

QStringList TabToolStrip::HiddenIds() const {
    return configuration_ ? configuration_->HiddenIdsToApply() : QStringList();
}

// Plugin tabs are counted afresh at each call, so the result can change while the strip lives.
// With two of them it is 10, and their indexes are 8 and 9.
int TabToolStrip::TabCount() {
    return kTabCount + plugins::PluginEntryRegistry::Instance().CountEntries(plugins::EntrySurface::RibbonTab);
}

// The page object is looked up each time the callback runs, so it follows the document the view
// has at that moment; a destroyed view or another kind of parent gives a null document.
int TabToolStrip::AddPluginButtons(ToolbarButtonRow& group, int32_t tabSlot) {
    const QPointer<QWidget> view = parentWidget();
    return AddPluginRibbonButtons(plugins::PluginEntryRegistry::Instance(), group, tabSlot, this, view,
                                  [view]() -> PluginPageObject* {
                                      auto* pageView = qobject_cast<PdfView*>(view.data());
                                      return plugins::PluginContextPage(pageView ? pageView->Document() : nullptr);
                                  });
}

// The index picks one of three sources: 0 to 6 a built-in set, 7 the custom tab, 8 and up a plugin
// tab, so index 9 asks the registry for its ribbon tab 1. Null means the tab cannot be shown.
std::unique_ptr<ToolbarButtonRow> TabToolStrip::BuildGroup(int index) {
    auto group = std::make_unique<ToolbarButtonRow>(this, false);
    group->SetSpacing(kButtonSpacing);
    if (index < kFixedTabCount) {
        // Building any other fixed tab passes empty popups, so it creates no drop-down windows.
        const bool protect = index == static_cast<int>(StripTab::Protect);
        BuildTabButtons(static_cast<StripTab>(index), *group, this, protect ? EnsureProtectPopups() : ProtectPopups{});
        AddPluginButtons(*group, index);
    } else if (index >= kTabCount) {
        const int32_t slot = plugins::PluginEntryRegistry::Instance().RibbonTabSlot(index - kTabCount);
        // A negative slot means the registry has no such tab.
        if (slot < 0)
            return nullptr;
        AddPluginButtons(*group, slot);
    } else if (!configuration_ || !configuration_->Custom().loaded ||
               BuildCustomTab(this, *group, *configuration_) == 0) {
        // The custom tab is filled inside the condition itself, and only once the configuration is
        // known to be present and loaded. A tab that got no buttons is refused like a missing one.
        return nullptr;
    }
    return group;
}

bool TabToolStrip::SelectTab(int index) {
    if (index < 0 || index >= TabCount())
        return false;
    // Plugin tabs lie beyond the initial eight slots: index 9 grows the vector to ten, and the
    // slots in between stay null.
    if (static_cast<size_t>(index) >= groups_.size())
        groups_.resize(static_cast<size_t>(index) + 1);
    if (index == current_ && groups_[static_cast<size_t>(index)])
        return true;
    // A kept row needs no recolouring here, since ApplyThemeColors covers every built row, and its
    // hidden buttons are read again by the next FitToWidth.
    if (groups_[static_cast<size_t>(index)]) {
        // Folded buttons belong to the tab that is left; the next fitting folds the new one's.
        overflow_.Unfold();
        current_ = index;
        update();
        return true;
    }
    // The row is built before the strip changes, so a failure leaves the previous tab and its
    // folded buttons as they were.
    std::unique_ptr<ToolbarButtonRow> group = BuildGroup(index);
    if (!group)
        return false;
    const QStringList hidden = HiddenIds();
    if (!hidden.isEmpty())
        group->ApplyHiddenIds(hidden, nullptr);
    groups_[static_cast<size_t>(index)] = std::move(group);
    overflow_.Unfold();
    // The row must be stored and current_ set before the next two calls: one colours the rows in
    // groups_, the other finds its buttons through current_.
    current_ = index;
    ApplyThemeColors();
    UpdateCommandStates();
    update();
    return true;
}

// Maps the index back to a command: tab 5 gives 33041, and tab 9 gives the command of plugin tab
// 1.
int TabToolStrip::GetCurrentTabCommand() const {
    if (current_ >= 0 && current_ < kFixedTabCount)
        return kFixedTabCommands[current_];
    if (current_ == kCustomTabIndex)
        return kCustomTabCommand;
    if (current_ >= kTabCount)
        return PluginTabCommandId(current_ - kTabCount);
    return -1;
}

ToolbarButtonRow* TabToolStrip::CurrentGroup() const {
    return current_ >= 0 && static_cast<size_t>(current_) < groups_.size()
               ? groups_[static_cast<size_t>(current_)].get()
               : nullptr;
}

// The "more" button is placed from the row's rectangle, so the row has to be moved to the margins
// first.
void TabToolStrip::LayOutButtons() {
    ToolbarButtonRow* group = CurrentGroup();
    if (!group)
        return;
    group->SetOrigin({kMarginX, kMarginY}, true);
    overflow_.Place(group->GetRect(), kButtonSpacing);
}

// Lays the buttons out as a side effect, because the rectangle is read after placing. A row of 300
// by 30 with 40 of extra width for "more" gives 300 + 40 + 20 = 360 by 30 + 8 = 38.
QSize TabToolStrip::GetIdealSize() {
    ToolbarButtonRow* group = CurrentGroup();
    if (!group)
        return {};
    LayOutButtons();
    const QRect rect = group->GetRect();
    return {rect.width() + overflow_.ExtraWidth(kButtonSpacing) + 2 * kMarginX, rect.height() + 2 * kMarginY};
}

void TabToolStrip::RecalcLayout() {
    LayOutButtons();
    update();
}

// Separators are tidied before measuring, so the width compared is that of the row as it looks
// after the latest fold.
bool TabToolStrip::FitsIn(int width) {
    if (ToolbarButtonRow* group = CurrentGroup())
        group->TidySeparators();
    return width >= GetIdealSize().width();
}

// Each call starts again from the unfolded row, so the result depends on the width and not on
// earlier calls. True does not promise a fit: when everything that may fold has gone, the strip
// can still be too wide, and the caller has to compare sizes. Without a tab or a positive width
// nothing is touched.
bool TabToolStrip::FitToWidth(int width) {
    ToolbarButtonRow* group = CurrentGroup();
    if (!group || width <= 0)
        return false;
    // Unfolding comes first, so that buttons taken by an earlier, narrower fitting return when
    // there is room again. The configuration's hidden ones are then hidden anew.
    overflow_.Unfold();
    group->ApplyHiddenIds(HiddenIds(), nullptr);
    if (width >= GetIdealSize().width())
        return false;
    // The tab's optional buttons give way first, then buttons from the end; the first button
    // always stays.
    std::span<const int> collapse;
    // Other tabs keep an empty list and go straight to folding from the end.
    if (current_ == static_cast<int>(StripTab::Read))
        collapse = kReadCollapse;
    else if (current_ == static_cast<int>(StripTab::Comment))
        collapse = kCommentCollapse;
    bool fits = false;
    for (const int id : collapse) {
        ToolbarButtonItem* item = group->FindItem(id);
        // A button the tab lacks or the configuration hides would free no width, and folding it
        // would treat it as one that gave way.
        if (!item || !item->IsVisible())
            continue;
        overflow_.Fold(*group, item);
        // Measured after each fold, so no more buttons go than needed. The "more" button takes
        // width too, so a single fold may not be enough.
        if ((fits = FitsIn(width)))
            break;
    }
    // With six items this tries 5 down to 1 and never 0. Optional buttons folded above are no
    // longer visible and are passed over.
    for (int index = group->GetCount() - 1; index > 0 && !fits; --index) {
        ToolbarButtonItem* item = group->GetItem(index);
        if (!item->IsVisible() || item->IsSeparator())
            continue;
        overflow_.Fold(*group, item);
        fits = FitsIn(width);
    }
    group->TidySeparators();
    RecalcLayout();
    return overflow_.IsShown();
}

ToolbarButtonItem* TabToolStrip::GetButtonAt(int index) const {
    ToolbarButtonRow* group = CurrentGroup();
    return group ? group->GetItem(index) : nullptr;
}

ToolbarButtonItem* TabToolStrip::FindButton(int id) const {
    ToolbarButtonRow* group = CurrentGroup();
    return group ? group->FindItem(id) : nullptr;
}

ToolbarButtonItem* TabToolStrip::HitTest(QPoint point) const {
    ToolbarButtonRow* group = CurrentGroup();
    ToolbarButtonItem* hit = group ? group->HitTest(point) : nullptr;
    return hit ? hit : overflow_.HitTest(point);
}

// The handlers clear the old hot button before lighting another, so the first one found is taken
// as the only one.
ToolbarButtonItem* TabToolStrip::GetHotButton() const {
    ToolbarButtonRow* group = CurrentGroup();
    for (int i = 0; group && i < group->GetCount(); ++i) {
        if (group->GetItem(i)->IsHot())
            return group->GetItem(i);
    }
    return overflow_.IsShown() && overflow_.Button().IsHot() ? &overflow_.Button() : nullptr;
}

// Uniting a null QRect with a button's rectangle gives just that rectangle, so the strip's corner
// is not drawn into the result.
QRect TabToolStrip::ButtonsRect() const {
    ToolbarButtonRow* group = CurrentGroup();
    QRect united;
    for (int i = 0; group && i < group->GetCount(); ++i) {
        if (group->GetItem(i)->IsVisible())
            united = united.united(group->GetItem(i)->Rect());
    }
    if (group && overflow_.IsShown())
        united = united.united(overflow_.Button().Rect());
    return united;
}

void TabToolStrip::SetButtonPopup(int id, QWidget* popup) {
    if (ToolbarButtonItem* item = FindButton(id))
        item->SetPopup(popup);
}

void TabToolStrip::SetButtonIcons(int id, const QImage* image, const QImage* checkedImage) {
    ToolbarButtonItem* item = FindButton(id);
    // The update pass calls this again and again, and an unchanged image must not cause a repaint.
    // Only the normal image is compared, by pointer, so the two images have to change as a pair.
    if (!item || item->NormalImage() == image)
        return;
    item->SetImages(image, checkedImage, nullptr);
    update(item->Rect().adjusted(-2, -2, 2, 2));
}

void TabToolStrip::UpdateButton(int id, bool hot, bool checked) {
    ToolbarButtonItem* item = FindButton(id);
    if (!item)
        return;
    item->SetHot(hot);
    // Going cold also clears the arrow, while going hot leaves it alone, because only the pointer
    // position tells whether the arrow is meant.
    if (!hot)
        item->SetArrowHot(false);
    item->SetChecked(checked);
    update(item->Rect().adjusted(-4, -4, 4, 4));
}

// Several tabs can hold a button with the same id, so each gets its own copy of the callback. Rows
// not built yet are missed; call this again after a tab is selected.
void TabToolStrip::SetButtonCallback(int id, ToolbarButtonItem::ClickCallback callback) {
    for (int index = 0; index <= current_ && static_cast<size_t>(index) < groups_.size(); ++index) {
        ToolbarButtonRow* group = groups_[static_cast<size_t>(index)].get();
        if (ToolbarButtonItem* item = group ? group->FindItem(id) : nullptr) {
            item->SetClickCallback(callback);
            item->UpdateCmdUI();  // a button that opens its own window is live
        }
    }
}

void TabToolStrip::UpdateCommandStates() {
    ToolbarButtonRow* group = CurrentGroup();
    for (int i = 0; group && i < group->GetCount(); ++i) {
        ToolbarButtonItem* item = group->GetItem(i);
        if (!item->IsSeparator())
            item->UpdateCmdUI();
    }
    // Runs even without a current tab. The pass must not call UpdateCommandStates itself, as that
    // would recurse without end.
    if (afterUpdatePass_)
        afterUpdatePass_();
}

void TabToolStrip::ApplyThemeColors() {
    ThemeManager* theme = ThemeManager::GetInstance();
    const auto colour = [theme](ToolbarButtonItem& item) {
        item.SetTextColors(theme->Color(kTextSlot), theme->Color(kHotTextSlot), theme->Color(kCheckedTextSlot));
        item.SetBackgroundColors(theme->Color(kHotBackgroundSlot), 0x00FFFFFF, theme->Color(kCheckedBackgroundSlot));
    };
    // Rows of other tabs are coloured too, since SelectTab shows a kept row without colouring it
    // again. The "more" button belongs to no row and is done separately.
    for (const auto& group : groups_) {
        for (int i = 0; group && i < group->GetCount(); ++i)
            colour(*group->GetItem(i));
    }
    colour(overflow_.Button());
}

// Called at every show. An unchanged router returns early, because a second connection would run
// each update twice; a replaced router is disconnected first.
void TabToolStrip::ConnectRouter() {
    CommandRouter* router = FindCommandRouter(this);
    if (router == router_)
        return;
    if (router_)
        disconnect(router_, nullptr, this, nullptr);
    router_ = router;
    if (router)
        connect(router, &CommandRouter::Updated, this, &TabToolStrip::UpdateCommandStates);
}

void TabToolStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ConnectRouter();
    // Refreshes at once instead of leaving old states on screen until the router's next pass.
    UpdateCommandStates();
}

bool TabToolStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowItemTooltip(this, *help, HitTest(help->pos()));
        return true;
    }
    // Theme events are not consumed here; they go on to QWidget::event for Qt's own handling.
    if (event->type() == ThemeChangedEventType() || event->type() == QEvent::ApplicationPaletteChange) {
        ApplyThemeColors();
        update();
    }
    return QWidget::event(event);
}

void TabToolStrip::paintEvent(QPaintEvent*) {
    ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top byte is forced to full alpha, so 0x00F5F5F5 is drawn as 0xFFF5F5F5 and the pages do
    // not show through the bar.
    const uint32_t background = theme->Color(kBackgroundSlot) | 0xFF000000u;
    DrawRoundRect(painter, QRect(0, 0, width() - 1, height() - 1), kCorner, 1, theme->Color(kBorderSlot), true,
                  background);
    if (ToolbarButtonRow* group = CurrentGroup())
        group->Paint(painter);
    overflow_.Paint(painter);
    focus_->PaintFrame(painter);
}

void TabToolStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only repositions the buttons. Folding for a new width is left to the owner, through
    // FitToWidth.
    if (width() > 0 && height() > 0)
        RecalcLayout();
}

void TabToolStrip::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    ToolbarButtonItem* target = HitTest(point);
    auto* menuTarget = dynamic_cast<ToolbarMenuButtonItem*>(target);
    // A checked button ignores the press, unless it is a menu button that unchecks on click. The
    // release handler makes the same test, so the two must be changed together.
    if (target && target->IsChecked() && !(menuTarget && menuTarget->UnchecksOnClick()))
        return;
    ToolbarButtonItem* hot = GetHotButton();
    if (hot && hot != target) {
        ClearHot(hot);
        update(hot->Rect().adjusted(-2, -2, 2, 2));
    }
    if (target) {
        // The press can run code that destroys the strip, after which no member may be used.
        const QPointer<TabToolStrip> self = this;
        target->OnLButtonDown(point);
        if (!self)
            return;
    }
    // The strip floats over the pages: a press on it is never the current tool's press.
    event->accept();
}

void TabToolStrip::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    ToolbarButtonItem* target = HitTest(point);
    auto* menuTarget = dynamic_cast<ToolbarMenuButtonItem*>(target);
    if (target && target->IsChecked() && !(menuTarget && menuTarget->UnchecksOnClick())) {
        // A checked button with a drop-down still opens it: its tool stays current.
        if (target->Popup() && (target->PopupFlags() & ToolbarButtonItem::kPopupAfterClick))
            target->OpenPopup();
        return;
    }
    const QPointer<TabToolStrip> self = this;
    if (target)
        target->OnLButtonUp(point);
    if (!self)
        return;
    // The row is fetched again because the click may have switched tabs. Every button is cleared,
    // since the release can land on a different button from the press, or on none.
    if (ToolbarButtonRow* group = CurrentGroup()) {
        for (int i = 0; i < group->GetCount(); ++i)
            group->GetItem(i)->SetPressed(false);
    }
    overflow_.Button().SetPressed(false);
    event->accept();
}

void TabToolStrip::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A child widget without a cursor of its own shows its parent's, so the page view's cursor
    // would otherwise appear over the strip.
    setCursor(Qt::ArrowCursor);
    ToolbarButtonItem* target = HitTest(point);
    ToolbarButtonItem* hot = GetHotButton();
    if (target) {
        if (hot && hot != target) {
            ClearHot(hot);
            update(hot->Rect().adjusted(-2, -2, 2, 2));
        }
        if (target->IsSplit())
            target->SetArrowHot(target->IsPointInArrow(point));
        // Over the arrow of a checked split button the drop-down is hidden. Elsewhere on a checked
        // button OnMouseEnter is called at every move, so it has to tolerate repeated calls.
        if (target->IsChecked() && target->IsSplit() && target->IsPointInArrow(point)) {
            if (!target->IsHot()) {
                target->SetHot(true);
                update();
            }
            if (target->Popup())
                target->Popup()->hide();
        } else if (target->IsChecked()) {
            target->OnMouseEnter();
        } else if (!target->IsHot()) {
            target->SetHot(true);
            update();
        }
    } else if (hot) {
        ClearHot(hot);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TabToolStrip::leaveEvent(QEvent* event) {
    // The whole row is cleared, not just the hot button, because the pressed flag can be on
    // another one.
    if (ToolbarButtonRow* group = CurrentGroup()) {
        for (int i = 0; i < group->GetCount(); ++i) {
            ToolbarButtonItem* item = group->GetItem(i);
            item->SetPressed(false);
            ClearHot(item);
        }
    }
    overflow_.Button().SetPressed(false);
    ClearHot(&overflow_.Button());
    update();
    QWidget::leaveEvent(event);
}
