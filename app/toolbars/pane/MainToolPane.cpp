/*
 * Lays out, paints and drives the main window's tool pane: a row of file buttons, a row of tab
 * buttons and the zoom box. RecalcLayout decides positions, line breaks and the pane's height, and
 * CenterTabsAt then moves the tabs, so the centring has to follow each layout. Each of the three
 * parts is left out while the floating group set shows it over the page. The zoom box's rectangle
 * is set by painting, and mouse handling and keyboard focus work with the one painted last. The
 * band at the end is the toolbar that holds the pane and hides itself when the pane has no height.
 */
#include "toolbars/pane/MainToolPane.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "base/host/HostState.h"
#include "base/host/AppHost.h"
#include "base/lang/LanguageLayer.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "commands/ToolbarCommandTarget.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "toolbars/groups/FloatingGroupContent.h"
#include "toolbars/layout/CustomTab.h"
#include "toolbars/pane/ZoomDisplay.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "toolbars/framework/ButtonIdNames.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"

namespace {

constexpr int kTextSlot = 200;
constexpr int kHotSlot = 192;
constexpr int kToolbarFontSizeSlot = 15;
constexpr int kToolbarFontStyleSlot = 17;
constexpr int kTabFontSizeSlot = 18;
constexpr int kTabFontStyleSlot = 19;
constexpr int kTabSpacingSlot = 20;
constexpr int kPaneBackgroundSlot = 21;
constexpr int kRebarBackgroundSlot = 27;
constexpr int kRebarLineSlot = 364;
constexpr int kFileGroupSpacing = 6;
constexpr int kFileButtonPadding = 6;
constexpr int kFileGroupMinimum = 24;
constexpr int kTabPadding = 12;
constexpr int kFileTextString = 126;
constexpr int kReadTabString = 34700;

// One command button of the file group; the tooltip is a language string id.
struct FileRow {
    int command;
    unsigned tooltip;
    int normal;  // 1-based images of the quick-action set; 0: none
    int disabled;
};

constexpr FileRow kFileRows[] = {
    {57603, 33026, 1, 2}, {57607, 33028, 3, 0}, {134, 33029, 4, 0}, {57643, 33091, 5, 6}, {57644, 33093, 7, 8},
};

}  // namespace

MainToolPane::MainToolPane(AppHost* host, Services services, QWidget* parent)
    : QWidget(parent), host_(host), services_(std::move(services)) {
    setMouseTracking(true);
    // The band gives the pane its whole width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The floating set comes first because the tests for docked parts dereference it during
    // layout. The focus helper comes last, as its callbacks read both button rows.
    floating_ = std::make_unique<FloatingGroupSet>(FloatingGroupHost());
    BuildFileGroup();
    BuildTabGroup();
    SelectDefaultTab();
    focus_ = new ItemFocus(this, FocusItems());
}

// Fills two parallel lists, the rectangles returned and the buttons passed out; a null button
// stands for the zoom box. Before the pane is aligned it has no button stops, and a zoom box that
// was not painted has an empty rectangle and is left out.
std::vector<QRect> MainToolPane::FocusStops(std::vector<ToolbarButtonItem*>* buttons) const {
    std::vector<ToolbarButtonItem*> fileStops;
    std::vector<ToolbarButtonItem*> tabStops;
    if (aligned_ && FileGroupDocked())
        fileGroup_->AppendTabStops(fileStops);
    if (aligned_ && TabGroupDocked())
        tabGroup_->AppendTabStops(tabStops);
    std::vector<QRect> rects;
    const auto addButtons = [&](const std::vector<ToolbarButtonItem*>& part) {
        for (ToolbarButtonItem* item : part) {
            rects.push_back(item->Rect());
            buttons->push_back(item);
        }
    };
    const auto addZoomBox = [&] {
        if (!zoomBox_.isEmpty()) {
            rects.push_back(zoomBox_);
            buttons->push_back(nullptr);
        }
    };
    // Rows read left to right: the zoom box ends the first row, the tabs may make a second.
    addButtons(fileStops);
    if (tabsOnSecondRow_) {
        addZoomBox();
        addButtons(tabStops);
    } else {
        addButtons(tabStops);
        addZoomBox();
    }
    return rects;
}

ItemFocus::Items MainToolPane::FocusItems() {
    ItemFocus::Items items;
    // Each callback builds the list afresh, so a changed layout or a hidden button leaves no
    // outdated entry. The index passed to the other two must be below this count.
    items.count = [this] {
        std::vector<ToolbarButtonItem*> buttons;
        return static_cast<int>(FocusStops(&buttons).size());
    };
    items.rect = [this](int index) {
        std::vector<ToolbarButtonItem*> buttons;
        return FocusStops(&buttons)[static_cast<size_t>(index)];
    };
    items.usable = [this](int index) {
        std::vector<ToolbarButtonItem*> buttons;
        FocusStops(&buttons);
        const ToolbarButtonItem* button = buttons[static_cast<size_t>(index)];
        // The null entry is the zoom box, which is never disabled.
        return !button || !button->IsDisabled();
    };
    return items;
}

MainToolPane::~MainToolPane() = default;

// The callbacks look up the view, the window and the switches at each call, so a new configuration
// or another active document takes effect without making the set again.
FloatingGroupSet::Host MainToolPane::FloatingGroupHost() {
    FloatingGroupSet::Host host;
    host.activeView = [this]() -> QWidget* { return services_.activeView ? services_.activeView() : nullptr; };
    host.windowArea = [this]() -> QWidget* {
        auto* window = qobject_cast<QMainWindow*>(this->window());
        return window ? window->centralWidget() : nullptr;
    };
    host.documentAreaShown = [this] { return services_.documentAreaShown && services_.documentAreaShown(); };
    host.floatEnabled = [this](FloatingGroupSet::Group group) {
        const FloatingGroupSwitches& switches = configuration_.Floating();
        switch (group) {
        case FloatingGroupSet::kFileGroup: return switches.file;
        case FloatingGroupSet::kZoomGroup: return switches.zoom;
        default: return switches.tab;
        }
    };
    host.makeContent = [this](FloatingGroupSet::Group group) -> std::unique_ptr<FloatingGroupContent> {
        switch (group) {
        case FloatingGroupSet::kFileGroup: return std::make_unique<FileGroupContent>(*this);
        case FloatingGroupSet::kZoomGroup: return std::make_unique<ZoomGroupContent>(*this);
        default: return std::make_unique<TabGroupContent>(*this);
        }
    };
    host.layoutToolPane = [this] {
        // Without a layout service the pane lays out only itself.
        if (services_.layout) {
            services_.layout();
        } else {
            RecalcLayout();
            update();
        }
    };
    const auto stripOf = [](QWidget* view) {
        // Only the view's direct children are searched. isVisibleTo asks about the strip relative
        // to the view, so a strip counts even while the view itself is hidden.
        TabToolStrip* strip = view ? view->findChild<TabToolStrip*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        return strip && strip->isVisibleTo(view) ? strip : nullptr;
    };
    host.stripRect = [stripOf](QWidget* view) {
        const TabToolStrip* strip = stripOf(view);
        return strip ? strip->geometry() : QRect();
    };
    host.stripButtonsRect = [stripOf](QWidget* view) {
        const TabToolStrip* strip = stripOf(view);
        // The buttons' rectangle is relative to the strip: with the strip at y 30, a rectangle at
        // y 4 becomes y 34 in the view.
        return strip ? strip->ButtonsRect().translated(strip->pos()) : QRect();
    };
    host.findBarRect = [](QWidget* view) {
        auto* pageView = qobject_cast<PdfView*>(view);
        const QRect onScreen = pageView ? pageView->GetFindBarRect() : QRect();
        // The find bar's rectangle is in screen coordinates; only its corner needs mapping, since
        // the size stays the same.
        return onScreen.isEmpty() ? QRect() : QRect(view->mapFromGlobal(onScreen.topLeft()), onScreen.size());
    };
    return host;
}

void MainToolPane::BuildFileGroup() {
    ThemeManager* theme = ThemeManager::GetInstance();
    fileGroup_ = std::make_unique<ToolbarButtonRow>(this, false);
    fileGroup_->SetMinimumItemSize(kFileGroupMinimum, kFileGroupMinimum);
    const auto addButton = [&](int command, const QString& text, const QString& tooltip) {
        auto* item = new ToolbarMenuButtonItem;
        item->Init(text, tooltip, {}, this, nullptr, command);
        item->SetFillWhenHot(true);
        item->SetPadding(kFileButtonPadding, kFileButtonPadding);
        item->SetFont(theme->FontSize(kToolbarFontSizeSlot), theme->Metric(kToolbarFontStyleSlot));
        fileGroup_->AddItem(item);
        return item;
    };
    ToolbarMenuButtonItem* file = addButton(kFileButton, LoadLangString(kFileTextString), {});
    file->SetDropDown(true);
    file->SetClickCallback([this](QWidget*, QPoint at) { ShowFileMenu(at); });
    addButton(ToolbarButtonItem::kSeparatorCommand, {}, {})->SetSeparator(true);
    for (const FileRow& row : kFileRows) {
        ToolbarMenuButtonItem* item = addButton(row.command, {}, LoadLangString(row.tooltip));
        // An image number of 0 in the disabled column passes null, so that button gets no separate
        // disabled image.
        item->SetImages(theme->GetQuickActionIcon(row.normal), nullptr,
                        row.disabled ? theme->GetQuickActionIcon(row.disabled) : nullptr);
    }
    // Gives the new buttons their colours. The tab group does not exist yet at this point, so
    // OnThemeChanged has to test for it and RecalcLayout returns at once.
    OnThemeChanged();
}

ToolbarButtonItem* MainToolPane::AddTabButton(const QString& title, int command) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    auto* tab = new ToolbarTabButtonItem;
    tab->Init(title, {}, {}, this, nullptr, command);
    tab->SetCommandOrigin(CommandOrigin::ToolTab);
    tab->SetFont(theme->FontSize(kTabFontSizeSlot), theme->Metric(kTabFontStyleSlot));
    tab->SetPadding(kTabPadding, 4);
    tabGroup_->AddItem(tab);
    return tab;
}

void MainToolPane::BuildTabGroup() {
    tabGroup_ = std::make_unique<ToolbarButtonRow>(this, false);
    for (int index = 0; index < kFixedTabCount; ++index) {
        const int command = kFixedTabCommands[index];
        // The tabs after the first use their command id as the id of their title string; the first
        // has a string id of its own.
        AddTabButton(LoadLangString(index == 0 ? kReadTabString : static_cast<unsigned>(command)), command);
    }
    // The custom tab is added before the plugin tabs so that it comes right after the fixed ones.
    UpdateCustomTabButton(*tabGroup_, this, nullptr, configuration_.Custom());
    AddPluginTabButtons();
    ApplyTabColors();
}

void MainToolPane::AddPluginTabButtons() {
    const plugins::PluginEntryRegistry& registry = plugins::PluginEntryRegistry::Instance();
    // Plugin tabs beyond the maximum are not shown.
    const int count = std::min(registry.CountEntries(plugins::EntrySurface::RibbonTab), plugins::kMaxPluginTabs);
    if (count <= 0)
        return;
    // A tab's index is its place in the group: the plugin tabs come after the custom tab's
    // place, which a hidden tab keeps until a configuration shows it.
    if (!tabGroup_->FindItem(kCustomTabCommand))
        AddTabButton({}, kCustomTabCommand)->SetVisible(false);
    for (int n = 0; n < count; ++n) {
        const plugins::PluginEntry* tab = registry.At(registry.IndexOfNth(plugins::EntrySurface::RibbonTab, n));
        AddTabButton(QString::fromStdU16String(tab->title), PluginTabCommandId(n));
    }
}

void MainToolPane::ApplyTabColors() {
    const uint32_t text = ThemeManager::GetInstance()->Color(kTextSlot);
    for (int i = 0; i < tabGroup_->GetCount(); ++i) {
        ToolbarButtonItem* tab = tabGroup_->GetItem(i);
        tab->SetTextColors(text, text, text);
        tab->SetBackgroundColors(0, 0, 0);
    }
}

void MainToolPane::OnThemeChanged() {
    ThemeManager* theme = ThemeManager::GetInstance();
    for (int i = 0; i < fileGroup_->GetCount(); ++i) {
        ToolbarButtonItem* item = fileGroup_->GetItem(i);
        item->SetBackgroundColors(theme->Color(kHotSlot), 0x00FFFFFF, theme->Color(kHotSlot));
        item->SetTextColors(theme->Color(kTextSlot), theme->Color(kTextSlot), theme->Color(kTextSlot));
    }
    if (tabGroup_)
        ApplyTabColors();
    // The layout puts the tabs back beside the file group: they stay centred where they were.
    const QRect tabs = tabGroup_ ? tabGroup_->GetRect() : QRect();
    RecalcLayout();
    // The centre is taken before the layout and passed on in screen coordinates: tabs at x 300
    // with a width of 200 are centred again on pane x 400.
    if (!tabs.isEmpty())
        CenterTabsAt(mapToGlobal(QPoint(tabs.x() + tabs.width() / 2, 0)).x());
    update();
}

void MainToolPane::ApplyUiConfiguration(const std::string& text) {
    // The configuration is stored first because all the following steps read it. The floating
    // groups come last: they look up the new switches, and a group that comes or goes asks for
    // another layout of the pane.
    configuration_.Apply(text);
    Setup(nullptr);
    RecalcLayout();
    emit ConfigurationApplied();
    floating_->RepositionFloatingGroups();
}

// Applies the hidden ids and the custom tab to the rows without moving anything; positions follow
// with the next RecalcLayout. The list of unresolved names may be null.
void MainToolPane::Setup(QStringList* unresolved) {
    const QStringList hidden = configuration_.Lists().GetHiddenIds();
    fileGroup_->ApplyHiddenIds(hidden, unresolved);
    tabGroup_->ApplyHiddenIds(hidden, unresolved);
    UpdateCustomTabButton(*tabGroup_, this, nullptr, configuration_.Custom());
    // The line before may have added a new custom tab button, which still needs the theme's
    // colours.
    ApplyTabColors();
    // The configuration may have hidden the current tab, and a hidden tab cannot stay the chosen
    // one.
    if (!current_ || !current_->IsVisible())
        SelectDefaultTab();
    update();
}

bool MainToolPane::FileGroupDocked() const { return !floating_->IsShown(FloatingGroupSet::kFileGroup); }
bool MainToolPane::TabGroupDocked() const { return !floating_->IsShown(FloatingGroupSet::kTabGroup); }
bool MainToolPane::ZoomDocked() const { return !floating_->IsShown(FloatingGroupSet::kZoomGroup); }

// Places the rows from left to right, breaks the tabs onto a second row when they do not fit, sets
// the pane's height from the result and finally centres each row in its line. The tabs end up
// beside or below the file group; callers that want them centred call CenterTabsAt afterwards.
void MainToolPane::RecalcLayout() {
    if (!fileGroup_ || !tabGroup_)
        return;
    const bool fileDocked = FileGroupDocked();
    const bool tabDocked = TabGroupDocked();
    ThemeManager* theme = ThemeManager::GetInstance();
    fileGroup_->SetSpacing(kFileGroupSpacing);
    tabGroup_->SetSpacing(theme->Metric(kTabSpacingSlot));
    fileGroup_->SetVisible(fileDocked);
    tabGroup_->SetVisible(tabDocked);
    // SetVisible shows every item: the configuration hides its buttons again.
    fileGroup_->ApplyHiddenIds(configuration_.Lists().GetHiddenIds(), nullptr);
    tabGroup_->ApplyHiddenIds(configuration_.Lists().GetHiddenIds(), nullptr);
    // Comes after SetVisible for the same reason: the custom tab's button must be hidden again
    // when no custom tab is configured.
    UpdateCustomTabButton(*tabGroup_, this, nullptr, configuration_.Custom());
    int x = kLeft;
    int bottom = 0;
    // Each pass starts again from a single row without wrapping, so tabs return to the first row
    // once the pane is wide enough.
    tabsOnSecondRow_ = false;
    tabGroup_->SetWrap(false, 0);
    for (ToolbarButtonRow* group : {fileGroup_.get(), tabGroup_.get()}) {
        if (!group->IsVisible())
            continue;
        group->SetItemsStyle(true, false);
        group->SetOrigin({x, kTop}, true);
        // Tabs that would run past the pane's end (or into its zoom box) go under the file
        // group, so that no tab is cut off.
        if (group == tabGroup_.get() && fileDocked && x > kLeft &&
            group->GetRect().x() + group->GetRect().width() + GetZoomBoxWidth() > width()) {
            // With a pane 600 wide, tabs ending at 560 and a zoom box of 70 need 630, so they go
            // to the second row. A floating zoom box takes no width.
            tabsOnSecondRow_ = true;
            // At this point bottom is the file group's lower edge, since the tabs have not been
            // counted yet.
            firstRowHeight_ = bottom + kTop;
            // Narrower still, the tabs wrap onto further lines of their own.
            group->SetWrap(true, width() - kLeft);
            group->SetOrigin({kLeft, firstRowHeight_}, true);
        }
        x = group->GetRect().x() + group->GetRect().width() + kGroupGap;
        bottom = std::max(bottom, group->GetRect().y() + group->GetRect().height());
    }
    // With all three parts floating the height is 0, which makes the band hide itself. When only
    // the zoom box is docked no row sets bottom, and the height becomes twice kTop.
    paneHeight_ = fileDocked || tabDocked || ZoomDocked() ? std::max(bottom, kTop) + kTop : 0;
    fileGroup_->SetItemsBaseline(paneHeight_);
    tabGroup_->SetItemsBaseline(paneHeight_);
    // The File button keeps its own width, not the group's minimum.
    if (ToolbarButtonItem* file = fileGroup_->GetItem(0); file && fileDocked) {
        const int own = file->CalcSize(true).width();
        // A File button laid out 60 wide that needs only 40 gives a change of 40 + 4 - 60 = -16:
        // it becomes 44 wide, the buttons after it move 16 to the left and the group shrinks by
        // the same 16.
        const int change = own + 4 - file->Rect().width();
        if (own < file->Rect().width()) {
            file->SetRect(file->Rect().adjusted(0, 0, change, 0));
            for (int i = 1; i < fileGroup_->GetCount(); ++i)
                fileGroup_->GetItem(i)->SetRect(fileGroup_->GetItem(i)->Rect().translated(change, 0));
            fileGroup_->SetRect(fileGroup_->GetRect().adjusted(0, 0, change, 0), true);
        }
    }
    if (configuration_.Lists().GetFileGroupRight() > 0 && fileDocked) {
        // The file group goes to the right end, before the gap and the zoom box. A negative result
        // means there is no room, and the group stays where it is.
        const int left = width() - fileGroup_->GetRect().width() - kGroupGap - GetZoomBoxWidth();
        if (left >= 0)
            fileGroup_->Offset(left - fileGroup_->GetRect().x(), 0);
    }
    // A new height can bring a resize event that runs this layout again; the same width gives the
    // same height, so it settles there.
    setFixedHeight(paneHeight_);
    if (auto* band = qobject_cast<ToolPaneBand*>(parentWidget()))
        band->SetBandHeight(paneHeight_);
    for (ToolbarButtonRow* group : {fileGroup_.get(), tabGroup_.get()}) {
        const QRect r = group->GetRect();
        const QRect band = RowOf(group);
        // Turns the centred position into a move from the present one: in a line at y 0 with
        // height 40, a group 30 high at y 4 should be at y 5 and moves by 1.
        group->Offset(0, band.y() + (band.height() - r.height()) / 2 - r.y());
    }
    // Tabs on lines of their own are underlined at the foot of their line.
    for (int i = 0; tabsOnSecondRow_ && i < tabGroup_->GetCount(); ++i) {
        ToolbarButtonItem* tab = tabGroup_->GetItem(i);
        tab->SetBaseline(tab->Rect().y() + tab->Rect().height() + kTop);
    }
    update();
}

// The strip of the pane, over its full width, in which a group is centred: the whole pane with one
// row, otherwise the part above or below firstRowHeight_.
QRect MainToolPane::RowOf(const ToolbarButtonRow* group) const {
    if (!tabsOnSecondRow_)
        return QRect(0, 0, width(), paneHeight_);
    if (group == tabGroup_.get())
        return QRect(0, firstRowHeight_, width(), paneHeight_ - firstRowHeight_);
    return QRect(0, 0, width(), firstRowHeight_);
}

// Moves the tabs so that their middle comes as near to the given screen x as the file group
// allows. The move is relative to where the last layout put them.
void MainToolPane::CenterTabsAt(int screenX) {
    if (!tabGroup_)
        return;
    const QRect tabs = tabGroup_->GetRect();
    int dx = mapFromGlobal(QPoint(screenX, 0)).x() - (tabs.x() + tabs.width() / 2);
    const QRect file = fileGroup_->GetRect();
    // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
    // does not permit. A row wider than the pane then starts at kLeft.
    if (tabsOnSecondRow_) {
        // A row of their own: anywhere the whole row stays in the pane.
        dx = std::clamp(dx, kLeft - tabs.x(), std::max(kLeft - tabs.x(), width() - kLeft - (tabs.x() + tabs.width())));
    } else if (!FileGroupDocked()) {
        // Free to move.
    } else if (configuration_.Lists().GetFileGroupRight() > 0) {
        // With the file group at the right, the tabs may move right only up to the gap before it.
        dx = std::min(dx, file.x() - (tabs.x() + tabs.width()) - kGroupGap);
    } else {
        // With a file group ending at 300 and tabs at 320, a move of -30 would put the tabs at
        // 290, so they stay where they are; a move of -15 passes this test and is then limited so
        // that the gap remains.
        if (tabs.x() + dx <= file.x() + file.width())
            return;
        dx = std::max(dx, file.x() + file.width() - tabs.x() + kGroupGap);
    }
    if (dx != 0) {
        tabGroup_->Offset(dx, 0);
        update();
    }
}

// Until the pane is aligned, painting stops after the background and the buttons take no keyboard
// focus.
void MainToolPane::SetAligned(bool aligned) {
    aligned_ = aligned;
    update();
}

// A floating group gets no hits here, although its button row still belongs to the pane.
ToolbarButtonItem* MainToolPane::HitTest(QPoint point) const {
    if (FileGroupDocked()) {
        if (ToolbarButtonItem* item = fileGroup_->HitTest(point))
            return item;
    }
    return TabGroupDocked() ? tabGroup_->HitTest(point) : nullptr;
}

// File buttons are not in the tab group and give -1, which is how the mouse release tells the two
// kinds apart.
int MainToolPane::TabIndexOf(const ToolbarButtonItem* item) const {
    for (int i = 0; i < tabGroup_->GetCount(); ++i)
        if (tabGroup_->GetItem(i) == item)
            return i;
    return -1;
}

// Only moves the check mark: unlike SelectTab, it changes no tool, sends no command and does not
// tell the host. A hidden or unknown tab is ignored.
void MainToolPane::SelectTabButton(int command) {
    ToolbarButtonItem* tab = tabGroup_->FindItem(command);
    if (!tab || !tab->IsVisible())
        return;
    ShowAsCurrent(tab);
    update();
}

void MainToolPane::ShowAsCurrent(ToolbarButtonItem* tab) {
    // The one place the chosen tab changes: every other tab is unchecked, so that a tab
    // checked by an earlier path never stays underlined beside the new one.
    for (int i = 0; i < tabGroup_->GetCount(); ++i)
        tabGroup_->GetItem(i)->SetChecked(tabGroup_->GetItem(i) == tab);
    current_ = tab;
    currentTab_ = TabIndexOf(tab);
}

void MainToolPane::MakeTabCurrent(ToolbarButtonItem* tab, int index) {
    // Has to be read before ShowAsCurrent replaces current_. The Hand tool is chosen only on
    // coming to the Read tab from another one, so choosing Read again keeps the tool in use.
    const bool wasRead = current_ && current_->CommandId() == kReadTab;
    ShowAsCurrent(tab);
    if (!wasRead && tab->CommandId() == kReadTab && host_)
        host_->SetCurrentToolByName("Hand", 1);
    // Indexes from kFixedTabCount on are the custom and plugin tabs; for them the Read tab's
    // command is sent.
    if (index >= kFixedTabCount)
        SendToolbarCommand(this, kReadTab, CommandOrigin::ToolTab);
    if (host_)
        host_->FireTabChanged(index);
    update();
}

bool MainToolPane::SelectTab(int index) {
    ToolbarButtonItem* tab = tabGroup_->GetItem(index);
    if (!tab || !tab->IsVisible())
        return false;
    MakeTabCurrent(tab, index);
    return true;
}

void MainToolPane::ClickTab(int index) {
    ToolbarButtonItem* tab = tabGroup_->GetItem(index);
    if (!tab || !tab->IsVisible())
        return;
    // The tab becomes current first; the press and release that follow then let the button run its
    // own click handling. Their point, -1, -1, lies outside the pane.
    SelectTab(index);
    tab->OnLButtonDown({-1, -1});
    tab->OnLButtonUp({-1, -1});
    update();
}

// Prefers a visible custom tab, then the first visible tab in group order. When every tab is
// hidden it answers -1 and leaves the current tab as it was.
int MainToolPane::SelectDefaultTab() {
    ToolbarButtonItem* chosen = nullptr;
    if (configuration_.Custom().loaded) {
        ToolbarButtonItem* custom = tabGroup_->FindItem(kCustomTabCommand);
        if (custom && custom->IsVisible())
            chosen = custom;
    }
    for (int i = 0; !chosen && i < tabGroup_->GetCount(); ++i)
        if (tabGroup_->GetItem(i)->IsVisible())
            chosen = tabGroup_->GetItem(i);
    if (!chosen)
        return -1;
    ShowAsCurrent(chosen);
    if (host_)
        host_->FireTabChanged(currentTab_);
    update();
    return currentTab_;
}

// The fallback serves when no page view is active: measuring passes 100 so that the box has a
// usual width, painting passes 0.
int MainToolPane::GetCurrentZoomPercent(int fallback) const {
    PdfView* view = services_.activeView ? services_.activeView() : nullptr;
    return view ? ZoomPercentOf(*view) : fallback;
}

int MainToolPane::GetZoomBoxWidth() const {
    if (!ZoomDocked())
        return 0;
    const QSize box = MeasureZoomBox(ZoomText(GetCurrentZoomPercent(100)));
    // The added 20 is room around the box: a measured width of 50 reserves 70. An empty
    // measurement still reserves 24.
    return box.isEmpty() ? 24 : box.width() + 20;
}

void MainToolPane::RefreshZoom() {
    // Repaints 4 pixels more on each side than the box painted last, then lets the floating zoom
    // group show the same zoom.
    update(zoomBox_.adjusted(-4, 0, 4, 0));
    floating_->RefreshZoomGroup();
}

void MainToolPane::ShowZoomMenu(const QRect& anchor, QWidget* parent) {
    if (PdfView* view = services_.activeView ? services_.activeView() : nullptr)
        RunZoomMenu(*view, anchor, parent ? parent : this);
}

void MainToolPane::ShowFileMenu(QPoint screenPoint) {
    // The menu's exec returns only once the menu is closed, so the File button stays checked while
    // it is open and is cleared afterwards.
    if (QMenu* menu = services_.fileMenu ? services_.fileMenu() : nullptr)
        menu->exec(screenPoint);
    if (ToolbarButtonItem* file = fileGroup_->FindItem(kFileButton)) {
        file->SetChecked(false);
        update(file->Rect().adjusted(-4, -4, 4, 4));
    }
}

void MainToolPane::UpdateCommandStates() {
    for (ToolbarButtonRow* group : {fileGroup_.get(), tabGroup_.get()}) {
        for (int i = 0; i < group->GetCount(); ++i) {
            if (!group->GetItem(i)->IsSeparator())
                group->GetItem(i)->UpdateCmdUI();
        }
    }
    // A command may have changed the zoom.
    RefreshZoom();
}

void MainToolPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    CommandRouter* router = FindCommandRouter(this);
    // The router is looked up when the pane is shown, and each showing would connect again;
    // comparing with the stored router keeps one connection from becoming several.
    if (router && router != router_) {
        router_ = router;
        connect(router, &CommandRouter::Updated, this, &MainToolPane::UpdateCommandStates);
    }
    UpdateCommandStates();
}

bool MainToolPane::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowItemTooltip(this, *help, HitTest(help->pos()));
        return true;
    }
    // The event still goes on to QWidget afterwards, so Qt does its own handling as well.
    if (event->type() == ThemeChangedEventType() || event->type() == QEvent::ApplicationPaletteChange)
        OnThemeChanged();
    return QWidget::event(event);
}

void MainToolPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A pane with no area, as when all its parts float, has nothing to lay out.
    if (width() <= 0 || height() <= 0)
        return;
    RecalcLayout();
    // The tabs stay in the middle of the pane, which spans the window.
    CenterTabsAt(mapToGlobal(QPoint(width() / 2, 0)).x());
}

void MainToolPane::paintEvent(QPaintEvent*) {
    ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSolidRect(painter, rect(), theme->Color(kPaneBackgroundSlot) | 0xFF000000u, false);
    if (!aligned_)
        return;
    const QRect tabs = tabGroup_->GetRect();
    // The zoom is a page's: with no document in front (the home page) or the page organiser in
    // place of the reading view, there is none to show.
    const bool organizerInFront = host_ && (host_->GetHostState() & host_state::kOrganizerMode) != 0;
    // A document window in front is not enough: there must also be an active view, or there would
    // be no page whose zoom could be shown.
    const bool pageInFront = services_.documentAreaShown && services_.documentAreaShown() && services_.activeView &&
                             services_.activeView() && !organizerInFront;
    // The zoom box shares the first row with the file group and, on one row, the tabs.
    const QRect row = RowOf(fileGroup_.get());
    // The zoom box must not run into whatever ends the first row: the file group when the tabs
    // have a row of their own, otherwise the tabs.
    const QRect beside = tabsOnSecondRow_ ? fileGroup_->GetRect() : tabs;
    if (!pageInFront || !ZoomDocked() ||
        ((tabsOnSecondRow_ || TabGroupDocked()) && width() - GetZoomBoxWidth() < beside.x() + beside.width())) {
        // An empty rectangle also switches the box off for the mouse and the keyboard focus, which
        // both test zoomBox_.
        zoomBox_ = QRect();
        zoomHot_ = false;
    } else {
        // The rectangle actually drawn is kept, so hit tests match what is on the screen.
        zoomBox_ = DrawZoomBox(painter, row, kZoomRightOffset, ZoomText(GetCurrentZoomPercent(0)), zoomHot_);
    }
    fileGroup_->Paint(painter);
    tabGroup_->Paint(painter);
    focus_->PaintFrame(painter);
}

void MainToolPane::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    setCursor(Qt::ArrowCursor);
    const bool inZoom = zoomBox_.contains(point);
    // Repaints only when the cursor crosses the edge of the box, not on each move inside it.
    if (inZoom != zoomHot_) {
        zoomHot_ = inZoom;
        update(zoomBox_);
    }
    if (!inZoom) {
        ToolbarButtonItem* item = HitTest(point);
        if (item != hot_) {
            // The old button is told of the leave before the new one is entered, so two buttons
            // are not hot at once.
            if (hot_)
                hot_->OnMouseLeave();
            hot_ = item;
            if (hot_)
                hot_->OnMouseEnter();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void MainToolPane::leaveEvent(QEvent* event) {
    if (hot_)
        hot_->OnMouseLeave();
    hot_ = nullptr;
    if (zoomHot_) {
        zoomHot_ = false;
        update(zoomBox_);
    }
    QWidget::leaveEvent(event);
}

void MainToolPane::mousePressEvent(QMouseEvent* event) {
    // Kept even when no button is hit, because the release needs it to know whether the press
    // began in the zoom box.
    pressPoint_ = event->position().toPoint();
    if (ToolbarButtonItem* item = HitTest(pressPoint_))
        item->OnLButtonDown(pressPoint_);
    else
        QWidget::mousePressEvent(event);
}

void MainToolPane::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (zoomBox_.contains(point)) {
        // The menu opens only when press and release both fall in the box. A press elsewhere that
        // ends in the box does nothing.
        if (zoomBox_.contains(pressPoint_)) {
            ShowZoomMenu(QRect(mapToGlobal(zoomBox_.topLeft()), zoomBox_.size()), this);
            update(zoomBox_);
        }
        return;
    }
    ToolbarButtonItem* item = HitTest(point);
    if (!item) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A file button runs its command and leaves the current tab as it is.
    const int index = TabIndexOf(item);
    // The tab becomes current before its button handles the release, so a command it sends runs
    // with the new tab already chosen. A release on the current tab skips this step but still
    // reaches the button.
    if (index >= 0 && item != current_)
        MakeTabCurrent(item, index);
    item->OnLButtonUp(point);
    update();
}

// A fixed toolbar without a context menu, so the user cannot drag the pane away or switch it off.
// The bottom margin of 1 keeps a row free for the line that paintEvent draws there.
ToolPaneBand::ToolPaneBand(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setContentsMargins(0, 0, 0, 1);
    layout()->setContentsMargins(0, 0, 0, 1);
    layout()->setSpacing(0);
}

void ToolPaneBand::SetBandHeight(int height) {
    // A band squeezed to no height would still show its frame and would hide the pane in its
    // overflow; an empty band is hidden instead. In full screen the window keeps it hidden.
    bandHeight_ = height;
    // In full screen only the height is recorded; setVisible uses it when the window shows the
    // band again.
    if (const QWidget* frame = window(); frame && frame->isFullScreen())
        return;
    // Compared relative to the parent, so a band in a window that is not shown yet is judged by
    // its own state and not by the window's.
    if (isVisibleTo(parentWidget()) != (height > 0))
        setVisible(height > 0);
}

// Every request to show the band passes here, so a caller that knows nothing of the height cannot
// bring back an empty band.
void ToolPaneBand::setVisible(bool visible) { QToolBar::setVisible(visible && bandHeight_ != 0); }

void ToolPaneBand::paintEvent(QPaintEvent*) {
    ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme->Color(kRebarBackgroundSlot) | 0xFF000000u));
    // Drawn one pixel above the lower edge, in the row the margins leave free.
    DrawRoundCapLine(painter, theme->Color(kRebarLineSlot), 1.0f, 0, height() - 1, width(), height() - 1);
}
