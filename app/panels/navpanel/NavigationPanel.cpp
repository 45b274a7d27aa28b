/*
 * Runs the button column at the left of a document window and the header-and-view pairs it opens.
 * Each button has an entry in panels_ that starts empty; CreatePanelView fills it on demand, and
 * SelectPanel shows it and hides the others. Clicks go from the mouse handlers through ClickButton
 * to OnCommand. These paths share current_, expanded_ and the stored settings, so order counts:
 * SelectPanel does nothing until the view exists, and it stores current_, so SetCurrent comes
 * before it. Document and theme changes are passed on to the views that exist at that moment.
 */
#include "panels/navpanel/NavigationPanel.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "panels/attachments/AttachmentPanelHeader.h"
#include "panels/attachments/AttachmentsPanel.h"
#include "panels/bookmarks/BookmarkPanelHeader.h"
#include "panels/bookmarks/BookmarksPanel.h"
#include "panels/comments/CommentsPanel.h"
#include "panels/comments/CommentPanelHeader.h"
#include "panels/layers/LayersPanel.h"
#include "panels/layers/LayerPanelHeader.h"
#include "panels/navpanel/NavPanelContainer.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/search/SearchPanel.h"
#include "panels/search/SearchPanelHeader.h"
#include "panels/search/SearchReplaceDialog.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "panels/thumbnails/ThumbnailPanelHeader.h"
#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginPanelTables.h"
#include "toolbars/framework/ButtonIdNames.h"
#include "toolbars/framework/ToolbarFocus.h"
#include "base/resources/StringTable.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"

using namespace nav_panel;

namespace {

constexpr int kBackgroundSlot = 365;
constexpr int kLineSlot = 364;
constexpr int kColumnPadding = 6;
// The column paints the blocks under its buttons itself.
constexpr uint32_t kNoBackground = 0x00FFFFFF;
// The collapsed panel keeps this much room right of its column.
constexpr int kCollapsedFrame = 4;

// Ties a built-in panel's command to its texts and icons. Plugin panels have no row, so code that
// walks kRows leaves them out.
struct PanelRow {
    int command;
    unsigned title;
    unsigned tooltip;
    int normal;  // images of the panel icon set, from 1
    int checked;
};

// The order here is the order of the buttons in the column and the order FirstVisibleButton tries
// them. It is not the numeric order of the ids: layers comes last.
constexpr PanelRow kRows[] = {
    {kThumbnails, strings::kThumbnailsTitle, strings::kNavThumbnailsTip, 1, 2},
    {kBookmarks, strings::kBookmarksTitle, strings::kNavBookmarksTip, 3, 4},
    {kComments, strings::kCommentsTitle, strings::kNavCommentsTip, 5, 6},
    {kAttachments, strings::kNavAttachments, strings::kNavAttachments, 7, 8},
    {kSearch, strings::kNavSearch, strings::kNavSearch, 9, 10},
    {kLayers, strings::kLayersTitle, strings::kNavLayersTip, 11, 12},
};

// Accepts null, so the result of a FindItem call can be passed straight in. A button that shows
// but is disabled does not count.
bool IsAvailable(const ToolbarButtonItem* button) { return button && button->IsVisible() && !button->IsDisabled(); }

// The name the UI configuration gives the button of a panel.
QString ButtonIdName(int command) { return QString::fromLatin1(LookupButtonIdName(command)); }

// Null means the id is not built in. CreatePanelView and OnCommand use that to tell plugin
// commands from their own.
const PanelRow* FindRow(int id) {
    for (const PanelRow& row : kRows) {
        if (row.command == id)
            return &row;
    }
    return nullptr;
}

}  // namespace

// All buttons, the plugins' included, are added before ShowConfiguredButtons lays the column out,
// and visibility is settled before a panel is chosen, because the choice goes through IsAvailable.
NavigationPanel::NavigationPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent,
                                 const UiConfigState& configuration)
    : QWidget(parent), document_(document), host_(host), pageView_(pageView),
      column_(this, ThemeManager::GetInstance()->GetNavPanelButtonSize()) {
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The focus gets a function instead of a list, so the tab stops can be read from the column as
    // it is when they are asked for.
    focus_ = new ItemFocus(this, ToolbarFocusItems([this] {
                               std::vector<ToolbarButtonItem*> stops;
                               column_.AppendTabStops(stops);
                               return stops;
                           }));
    ThemeManager& theme = *ThemeManager::GetInstance();
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const PanelRow& row = kRows[i];
        // Header and view stay null until CreatePanelView. After the constructor panels_ no longer
        // grows, so pointers from FindPanel stay good.
        panels_.push_back(Panel{row.command});
        auto* button = new NavPanelButtonItem;
        button->Init(QString(), LoadLangString(row.tooltip), QRect(), this, this, row.command);
        button->SetImagePadding(kColumnPadding, kColumnPadding);
        button->SetImages(theme.GetNavPanelTabIcon(row.normal), theme.GetNavPanelTabIcon(row.checked), nullptr);
        button->SetBackgroundColors(kNoBackground, kNoBackground, kNoBackground);
        column_.AddItem(button);
    }
    AddPluginPanelButtons();
    ShowConfiguredButtons(configuration);
    // The main window tells the page views of a theme change; the panel beside hears it there.
    if (pageView_)
        pageView_->installEventFilter(this);

    Settings settings;
    int chosen = DefaultOpenButton(configuration);
    // The stored button counts only if the panel was left expanded and the button is still
    // available. The id of a plugin panel that is gone finds no button, and the first visible
    // built-in one is taken instead.
    if (chosen == 0 && settings.Read(setting::kNavPanelExpanded)) {
        const int stored = settings.Read(setting::kNavPanelCurrentButton);
        if (const ToolbarButtonItem* button = column_.FindItem(stored); IsAvailable(button))
            chosen = stored;
    }
    if (chosen == 0)
        chosen = FirstVisibleButton();
    if (chosen != 0) {
        SetCurrent(chosen);
        CreatePanelView(chosen);
        SelectPanel(chosen);
    }
}

// The plugin panels are released in the body because their views still exist here; QWidget deletes
// its children only later, in its own destructor.
NavigationPanel::~NavigationPanel() {
    ReleasePluginPanels();
    Settings settings;
    settings.Write(setting::kNavPanelExpanded, expanded_ ? 1 : 0);
    // A collapsed panel stores 0, which SetExpanded finds below its minimum and replaces with
    // kDefaultWidth.
    settings.Write(setting::kNavPanelWidth, expanded_ ? width() : 0);
    settings.Write(setting::kNavPanelCurrentButton, current_);
}

int NavigationPanel::ColumnWidth() const { return ThemeManager::GetInstance()->GetNavPanelColumnWidth(); }

NavigationPanel::Panel* NavigationPanel::FindPanel(int id) {
    for (Panel& panel : panels_) {
        if (panel.command == id)
            return &panel;
    }
    return nullptr;
}

const NavigationPanel::Panel* NavigationPanel::FindPanel(int id) const {
    return const_cast<NavigationPanel*>(this)->FindPanel(id);
}

NavPanelContainer* NavigationPanel::Header(int id) const {
    const Panel* panel = FindPanel(id);
    return panel ? panel->header : nullptr;
}

QWidget* NavigationPanel::View(int id) const {
    const Panel* panel = FindPanel(id);
    return panel ? panel->view : nullptr;
}

// The static_casts in these accessors hold because CreatePanelView makes exactly this class for
// the id. A class changed in its switch must be changed here too.
ThumbnailsPanel* NavigationPanel::ThumbnailsView() const { return static_cast<ThumbnailsPanel*>(View(kThumbnails)); }

BookmarksPanel* NavigationPanel::BookmarksView() const { return static_cast<BookmarksPanel*>(View(kBookmarks)); }

CommentsPanel* NavigationPanel::CommentsView() const { return static_cast<CommentsPanel*>(View(kComments)); }

AttachmentsPanel* NavigationPanel::AttachmentsView() const {
    return static_cast<AttachmentsPanel*>(View(kAttachments));
}

LayersPanel* NavigationPanel::LayersView() const { return static_cast<LayersPanel*>(View(kLayers)); }

// Looks at built-in panels only: when just plugin buttons are left the result is 0 and no panel is
// opened.
int NavigationPanel::FirstVisibleButton() const {
    for (const PanelRow& row : kRows) {
        if (IsAvailable(column_.FindItem(row.command)))
            return row.command;
    }
    return 0;
}

// The configuration's order wins over the column's. If it names layers before bookmarks and both
// buttons show, layers opens although its button is lower. Names match in any letter case; unknown
// or hidden ones are passed over.
int NavigationPanel::DefaultOpenButton(const UiConfigState& configuration) const {
    for (const QString& name : configuration.GetSidebarDefaultOpen()) {
        for (const PanelRow& row : kRows) {
            if (name.compare(ButtonIdName(row.command), Qt::CaseInsensitive) == 0 &&
                IsAvailable(column_.FindItem(row.command)))
                return row.command;
        }
    }
    return 0;
}

// Plugin buttons keep their visibility, as only kRows is walked. The column is laid out again
// afterwards so that hidden buttons leave no stale positions behind.
void NavigationPanel::ShowConfiguredButtons(const UiConfigState& configuration) {
    for (const PanelRow& row : kRows) {
        if (ToolbarButtonItem* button = column_.FindItem(row.command))
            button->SetVisible(!configuration.IsIdHidden(ButtonIdName(row.command)));
    }
    column_.SetOrigin(QPoint(0, kColumnTop), true);
    column_.CentreHorizontally(0, ColumnWidth());
}

// The buttons are updated first because SetExpanded may pick a panel by its button's availability.
void NavigationPanel::ApplyUiConfig(const UiConfigState& configuration) {
    ShowConfiguredButtons(configuration);
    if (const int expanded = configuration.GetSidebarExpanded(); expanded != 0)
        SetExpanded(expanded > 0);
    // Collapsing above has already set current_ to 0, so this replacement runs only while a panel
    // is marked as current and its button went away.
    if (current_ != 0 && !IsAvailable(column_.FindItem(current_))) {
        int pick = DefaultOpenButton(configuration);
        if (pick == 0)
            pick = FirstVisibleButton();
        SetCurrent(pick);
        if (pick != 0) {
            CreatePanelView(pick);
            SelectPanel(pick);
        } else {
            // No panel has been picked, and 0 is no built-in command, so this hides the view whose
            // button went.
            ShowOnly(0);
        }
    }
    update();
}

void NavigationPanel::AddPluginPanelButtons() {
    const plugins::PluginEntryRegistry& registry = plugins::PluginEntryRegistry::Instance();
    for (int n = 0; n < registry.CountEntries(plugins::EntrySurface::NavPanel); ++n) {
        const int command = registry.GetCommandId(plugins::EntrySurface::NavPanel, n);
        const plugins::PluginEntry* entry = registry.GetNavPanelByCommand(command);
        if (!entry)
            continue;
        panels_.push_back(Panel{command});
        // The buttons get addresses of these images. A deque keeps its elements in place when it
        // grows at the end; with a vector the second emplace_back could already invalidate normal,
        // and later plugins the earlier buttons' images.
        const QImage& normal = pluginImages_.emplace_back(plugins::PluginImageToQImage(entry->image));
        const QImage& checked = entry->selectedImage
                                    ? pluginImages_.emplace_back(plugins::PluginImageToQImage(entry->selectedImage))
                                    : normal;
        auto* button = new NavPanelButtonItem;
        button->Init(QString(), QString::fromStdU16String(entry->title), QRect(), this, this, command);
        button->SetImagePadding(kColumnPadding, kColumnPadding);
        button->SetImages(&normal, &checked, nullptr);
        button->SetBackgroundColors(kNoBackground, kNoBackground, kNoBackground);
        column_.AddItem(button);
    }
}

// Without a registry entry the panel stays empty and header and view remain null, which the caller
// tests before it hides and places them.
void NavigationPanel::CreatePluginPanel(Panel& panel) {
    plugins::PluginEntryRegistry& registry = plugins::PluginEntryRegistry::Instance();
    const plugins::PluginEntry* entry = registry.GetNavPanelByCommand(panel.command);
    if (!entry)
        return;
    auto* view = new plugins::PluginPanelWidget(this);
    panel.header = new NavPanelContainer(QString::fromStdU16String(entry->title), this);
    panel.view = view;
    // The window is registered before createPanel runs, so the registry already knows it while the
    // plugin fills it.
    registry.AddPanelWindow(entry->id, view->Handle());
    // A plugin that makes nothing leaves the panel empty.
    entry->createPanel(view->Handle(), entry->id, entry->userData);
}

// The plugin takes back the panels it filled; panels of a plugin that went meanwhile were
// handed back when it was unloaded.
void NavigationPanel::ReleasePluginPanels() {
    plugins::PluginEntryRegistry& registry = plugins::PluginEntryRegistry::Instance();
    for (const Panel& panel : panels_) {
        // The cast gives null both for built-in views and for plugin panels that were never
        // opened, so only plugin views that were really made are handed back.
        auto* view = qobject_cast<plugins::PluginPanelWidget*>(panel.view);
        const plugins::PluginEntry* entry = registry.GetNavPanelByCommand(panel.command);
        if (!view || !entry)
            continue;
        registry.RemovePanelWindow(entry->id, view->Handle());
        if (entry->destroyPanel)
            entry->destroyPanel(view->Handle(), entry->id, entry->userData);
    }
}

// Does nothing for an unknown id or an existing view, so callers can run it before each
// SelectPanel. The new pair is left hidden; showing it is SelectPanel's part.
void NavigationPanel::CreatePanelView(int id) {
    Panel* panel = FindPanel(id);
    if (!panel || panel->view)
        return;
    const PanelRow* row = FindRow(id);
    if (!row) {
        CreatePluginPanel(*panel);
        if (panel->view) {
            panel->header->hide();
            panel->view->hide();
            PlacePanels();
        }
        return;
    }
    const QString title = LoadLangString(row->title);
    switch (id) {
    case kThumbnails: {
        auto* header = new ThumbnailPanelHeader(title, this);
        auto* view = new ThumbnailsPanel(document_, host_, pageView_, this);
        header->SetView(view);
        view->SetHeader(header);
        panel->header = header;
        panel->view = view;
        break;
    }
    case kBookmarks: {
        auto* header = new BookmarkPanelHeader(title, this);
        auto* view = new BookmarksPanel(document_, host_, pageView_, this);
        header->SetView(view);
        view->SetHeader(header);
        panel->header = header;
        panel->view = view;
        break;
    }
    case kComments: {
        auto* header = new CommentPanelHeader(title, this);
        auto* view = new CommentsPanel(document_, host_, pageView_, this);
        header->SetView(view);
        view->SetHeader(header);
        panel->header = header;
        panel->view = view;
        break;
    }
    case kAttachments: {
        auto* header = new AttachmentPanelHeader(title, this);
        auto* view = new AttachmentsPanel(document_, host_, this);
        header->SetView(view);
        view->SetHeader(header);
        panel->header = header;
        panel->view = view;
        break;
    }
    case kSearch: {
        auto* header = new SearchPanelHeader(title, host_, this);
        auto* view = new SearchPanel(document_, pageView_, host_, this);
        // Text replaced from the search panel changes page content, so it goes through
        // OnPageContentChanged to reach the page listeners and the comment and layer views.
        view->ReplacePage()->SetPagesChangedListener(
            [this](const PageIndexArray& pages) { OnPageContentChanged(pages); });
        header->SetView(view);
        view->SetHeader(header);
        panel->header = header;
        panel->view = view;
        break;
    }
    case kLayers: {
        panel->header = new LayerPanelHeader(title, this);
        panel->view = new LayersPanel(document_, host_, this);
        break;
    }
    default: return;
    }
    // Hidden explicitly, since Qt would otherwise show these children together with the panel when
    // it is first shown. PlacePanels follows because no resize event comes for a view made later.
    panel->header->hide();
    panel->view->hide();
    PlacePanels();
}

// Hidden pairs are placed too, so switching panels needs no layout. With a width of 320 and a
// column of 48, left is 49 and panelWidth 269: one pixel for the line beside the column and two
// for the grip stay free.
void NavigationPanel::PlacePanels() {
    const int left = ColumnWidth() + 1;
    const int panelWidth = std::max(width() - kGripWidth - left, 0);
    for (Panel& panel : panels_) {
        if (!panel.header || !panel.view)
            continue;
        // The header's height is measured for the current width, so it has to be taken again at
        // each resize before the view can be placed one pixel below it.
        const int headerHeight = panel.header->MeasureTitle(panelWidth);
        panel.header->setGeometry(left, 0, panelWidth, headerHeight);
        panel.view->setGeometry(left, headerHeight + 1, panelWidth, std::max(height() - headerHeight - 1, 0));
    }
}

// An id that matches no panel, such as 0, hides them all. Entries whose view was not made yet are
// skipped.
void NavigationPanel::ShowOnly(int id) {
    for (Panel& panel : panels_) {
        if (!panel.header || !panel.view)
            continue;
        const bool shown = panel.command == id;
        panel.header->setVisible(shown);
        panel.view->setVisible(shown);
    }
}

void NavigationPanel::SelectPanel(int id) {
    const Panel* panel = FindPanel(id);
    if (!panel || !panel->view)
        return;
    ShowOnly(id);
    // What is stored is current_, not id, so a caller that wants the panel remembered sets it
    // current first. A 0 is not written, which keeps the last panel for the next
    // SetExpanded(true).
    if (current_ != 0)
        Settings().Write(setting::kNavPanelCurrentButton, current_);
}

bool NavigationPanel::OnCommand(int id) {
    if (id == kExpand) {
        // The delta leads to exactly the column's width, which is within the collapse margin, so
        // OnResizeBy collapses the panel. Unlike SetExpanded(false), this way keeps current_.
        if (expanded_)
            OnResizeBy(ColumnWidth() - width());
        else
            SetExpanded(true);
        return true;
    }
    // The registry is asked as well because plugin commands have no row. A command neither of them
    // knows is left to the caller.
    if (!FindRow(id) && !plugins::PluginEntryRegistry::Instance().GetNavPanelByCommand(id))
        return false;
    CreatePanelView(id);
    // The panel shown is the current one, whoever asks for it (Ctrl+H asks for the search):
    // its button is the one lit, and the page commands act on what is in view.
    const Panel* panel = FindPanel(id);
    // While the panel is collapsed current_ stays as it is. The view can be missing even after
    // CreatePanelView, for instance when no entry in panels_ has the id, and then no button is lit
    // for it.
    if (expanded_ && panel && panel->view && IsAvailable(column_.FindItem(id)))
        SetCurrent(id);
    SelectPanel(id);
    return true;
}

// CheckOnly keeps the lit button in step with current_, so current_ should change only through
// here; 0 lights none.
void NavigationPanel::SetCurrent(int id) {
    current_ = id;
    column_.CheckOnly(id);
    update();
}

void NavigationPanel::SetExpanded(bool expand) {
    const QWidget* container = parentWidget();
    const int available = container ? container->width() : 0;
    int newWidth = ColumnWidth() + kCollapsedFrame;
    if (expand) {
        newWidth = Settings().Read(setting::kNavPanelWidth);
        // Catches a width never stored, the 0 written for a collapsed panel and anything too
        // narrow to use. With a column of 48, a stored 60 is below 72 and becomes 320.
        if (newWidth < ColumnWidth() + kCollapseMargin)
            newWidth = kDefaultWidth;
    }
    // The wish is kept uncut while the widget is limited to its container: a stored 500 in a
    // container 400 wide gives panelWidth_ 500 and a width of 400.
    panelWidth_ = newWidth;
    resize(available > 0 ? std::min(newWidth, available) : newWidth, container ? container->height() : height());
    expanded_ = expand;
    Settings().Write(setting::kNavPanelExpanded, expand ? 1 : 0);
    // ClickButton sets current_ before it expands the panel, so this restoring step does not
    // override the button just clicked.
    if (expand && current_ == 0) {
        // The panel shown last comes back.
        int pick = Settings().Read(setting::kNavPanelCurrentButton);
        if (!IsAvailable(column_.FindItem(pick)))
            pick = FirstVisibleButton();
        if (pick != 0) {
            SetCurrent(pick);
            CreatePanelView(pick);
            SelectPanel(pick);
        }
    } else if (!expand && current_ != 0) {
        SetCurrent(0);
    }
    // Sent last, so that a slot reading IsExpanded or PanelWidth gets the new values.
    emit WidthChanged();
}

void NavigationPanel::OnResizeBy(int delta) {
    int newWidth = width() + delta;
    bool expanded = expanded_;
    // With a column of 48 the limit is 72: a panel 80 wide moved by -10 would be 70, so it
    // collapses to 68.
    if (newWidth <= ColumnWidth() + kCollapseMargin) {
        expanded = false;
        newWidth = ColumnWidth() + kCollapsedExtra;
    }
    Settings settings;
    // The collapsed width is not stored, so SetExpanded(true) can return to the last width
    // dragged.
    if (expanded)
        settings.Write(setting::kNavPanelWidth, newWidth);
    expanded_ = expanded;
    panelWidth_ = newWidth;
    resize(newWidth, height());
    settings.Write(setting::kNavPanelExpanded, expanded ? 1 : 0);
    emit WidthChanged();
}

int NavigationPanel::AddBookmarkAt(int page, const QString& title, float x, float y, float zoom) {
    BookmarksPanel* bookmarks = BookmarksView();
    return bookmarks ? bookmarks->AddBookmarkAt(page, title, x, y, zoom) : 0;
}

void NavigationPanel::RefreshAll() {
    if (ThumbnailsPanel* thumbnails = ThumbnailsView())
        thumbnails->ResetViewer();
    if (BookmarksPanel* bookmarks = BookmarksView())
        bookmarks->Reload();
    if (CommentsPanel* comments = CommentsView())
        comments->Reload();
    if (LayersPanel* layers = LayersView())
        layers->Reload();
}

void NavigationPanel::OnAnnotAdded(int page, IPDF_Annot* annotation) {
    if (CommentsPanel* comments = CommentsView())
        comments->AddAnnot(page, annotation);
    AnnouncePageChanged(page);
}

// The annotation is about to leave the page, so the comment list drops it before the listeners are
// told.
void NavigationPanel::OnAnnotRemoved(int page, IPDF_Annot* annotation) {
    if (CommentsPanel* comments = CommentsView())
        comments->RemoveAnnot(page, annotation);
    AnnouncePageChanged(page);
}

void NavigationPanel::OnAnnotChanged() {
    if (CommentsPanel* comments = CommentsView())
        comments->Refresh();
    // Which page changed is not told: every page is drawn again.
    AnnouncePageChanged(-1);
}

void NavigationPanel::OnPageContentChanged(const PageIndexArray& pages) {
    host_.FirePagesChanged(document_, pages);
    // The page view read the pages again: the comments it listed belong to the pages before.
    if (CommentsPanel* comments = CommentsView())
        comments->Reload();
    if (LayersPanel* layers = LayersView())
        layers->Reload();
}

// With three pages, -1 announces 0, 1 and 2, page 1 announces just itself, and page 5 leaves the
// list empty, so nothing is sent.
void NavigationPanel::AnnouncePageChanged(int page) {
    if (!document_)
        return;
    PageIndexArray pages;
    const int count = document_->GetPageCount();
    for (int index = 0; index < count; ++index) {
        if (page < 0 || index == page)
            pages.push_back(static_cast<uint32_t>(index));
    }
    if (!pages.empty())
        host_.FirePagesChanged(document_, pages);
}

void NavigationPanel::ClickButton(int id) {
    if (id == current_) {
        // A click on the open panel's button closes the panel.
        SetExpanded(!expanded_);
        SetCurrent(0);
        return;
    }
    // Set before OnCommand, which would not do it while the panel is collapsed and whose
    // SelectPanel stores current_. Expanding comes last, when the view is already made and chosen.
    SetCurrent(id);
    OnCommand(id);
    SetExpanded(true);
}

// The event is only observed: the base class's result is returned, so the page view still handles
// the theme change itself.
bool NavigationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageView_ && event->type() == ThemeChangedEventType())
        OnThemeChanged();
    return QWidget::eventFilter(watched, event);
}

void NavigationPanel::OnThemeChanged() {
    for (const Panel& panel : panels_) {
        if (panel.header)
            panel.header->ApplyTheme();
    }
    // Views and controls that keep theme colours take them again; everything repaints.
    for (QWidget* child : findChildren<QWidget*>()) {
        // findChildren goes through all levels, so controls nested inside views are reached as
        // well. Each gets its own event object, and sendEvent delivers it at once, before the
        // repaint is requested.
        QEvent changed(ThemeChangedEventType());
        QCoreApplication::sendEvent(child, &changed);
        child->update();
    }
    update();
}

bool NavigationPanel::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        OnThemeChanged();
        return true;
    }
    // The column's buttons are looked up by position to find the tip. Passing the button's
    // rectangle makes Qt hide the tip once the pointer leaves it, and a spot without a tip hides
    // the one still showing.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const ToolbarButtonItem* button = column_.HitTest(help->pos()); button && !button->Tooltip().isEmpty())
            QToolTip::showText(help->globalPos(), button->Tooltip(), this, button->Rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void NavigationPanel::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    // Must come first and cover everything, since the widget is marked as painting opaquely. The
    // focus frame is drawn after the column so that it lies on top of the buttons.
    painter.fillRect(rect(), QColor::fromRgba(theme.Color(kBackgroundSlot)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    column_.Paint(painter);
    focus_->PaintFrame(painter);
    const QColor line = QColor::fromRgba(theme.Color(kLineSlot));
    painter.fillRect(QRect(ColumnWidth(), 0, 1, height()), line);
    if (expanded_)
        painter.fillRect(QRect(width() - kGripWidth, 0, kGripWidth, height()), line);
}

void NavigationPanel::resizeEvent(QResizeEvent*) {
    column_.SetOrigin(QPoint(0, kColumnTop), true);
    column_.CentreHorizontally(0, ColumnWidth());
    PlacePanels();
}

void NavigationPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    pressed_ = 0;
    // Only the press is noted here; the click happens on release. Returning at once keeps a press
    // on a button from also starting a drag.
    if (const ToolbarButtonItem* button = column_.HitTest(point); button && !button->IsDisabled()) {
        pressed_ = button->CommandId();
        return;
    }
    // The area that takes the drag is two pixels wider than the painted grip: at a width of 320 it
    // starts at x 316, while the grip is painted from 318.
    if (point.x() >= width() - kGripWidth - 2 && expanded_) {
        dragging_ = true;
        dragStartX_ = point.x();
    }
}

void NavigationPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // SetHotAt returns true only when a highlight changed, which spares a repaint on each mouse
    // move.
    if (column_.SetHotAt(point))
        update();
    const bool onGrip = expanded_ && point.x() >= width() - kGripWidth - 2;
    // During a drag the resize cursor stays even when the pointer runs ahead of the edge.
    setCursor(dragging_ || onGrip ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (dragging_ && point.x() > ColumnWidth() + 6) {
        // Each move passes on just the distance since the last one. From 318 to 300 the delta is
        // -18 and a width of 320 becomes 302; a move on to 290 then gives -10 and 292.
        OnResizeBy(point.x() - dragStartX_);
        dragStartX_ = point.x();
    }
}

void NavigationPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The release that ends a drag is never a click, even over a button.
    if (dragging_) {
        dragging_ = false;
        return;
    }
    const ToolbarButtonItem* button = column_.HitTest(event->position().toPoint());
    // Copied and cleared before the click is handled, so no press is left over. Pressing bookmarks
    // and releasing over comments does nothing, because both ends must hit the same button.
    const int pressed = pressed_;
    pressed_ = 0;
    if (button && !button->IsDisabled() && button->CommandId() == pressed)
        ClickButton(pressed);
}

void NavigationPanel::leaveEvent(QEvent*) {
    if (column_.ClearHot())
        update();
}
