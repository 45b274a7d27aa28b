// MainWindow: its menus and keys, the route of their commands (the active view, its
// document, then the frame), and the commands the frame answers itself.
#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>

#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "IPDF_Document.h"
#include "platform/shell/FileManager.h"
#include "print-mail/BatchPrint.h"
#include "print-mail/PrintCommands.h"
#include "base/host/AppHostCore.h"
#include "pages/NewBlankDocument.h"
#include "panels/thumbnails/OrganizeCommands.h"
#include "base/resources/StringTable.h"
#include "caption/CaptionMenus.h"
#include "view/DocumentWindowCommands.h"
#include "commands/MenuTable.h"
#include "view/PageMenuCommands.h"
#include "view/PageViewCommandIds.h"
#include "dialogs/AppearancePopup.h"
#include "dialogs/ColorPickerPopup.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "dialogs/PromptDialog.h"
#include "document/PdfDocument.h"
#include "document/DocumentCommands.h"
#include "document/RecentFileList.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "frame/application/ProgramDesktopEntry.h"
#include "scan-ocr/ScanToDocument.h"
#include "commands/MainWindowCommands.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "toolbars/strip/TabButtonSets.h"
#include "base/lang/Localize.h"
#include "base/lang/SiteUrl.h"
#include "frame/update/CheckForUpdates.h"
#include "toolbars/pane/MainToolPane.h"
#include "frame/DocumentView.h"
#include "frame/ReadingPane.h"
#include "view/PdfView.h"

namespace {

using namespace command_ids;

// The menu the caption's "More Settings" button opens.
constexpr char kMainMenuKey[] = "412";

// The recent-file commands in list order: entries 1 to 5, then 6 to 10.
constexpr int kRecentCommands[] = {kRecentFirst, kRecentFirst + 1, kRecentFirst + 2, kRecentFirst + 3, kRecentFifth,
                                   kRecentSixth, kRecentSixth + 1, kRecentSixth + 2, kRecentSixth + 3, kRecentTenth};

// What a recent-file item reads: its number and the file's name.
QString RecentLabel(int index, const QString& path) {
    // The index counts from 0 and the label from 1, so index 2 with /docs/plan.pdf reads "3
    // plan.pdf". The name goes in last, so a percent sign in a file name is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2").arg(index + 1).arg(QFileInfo(path).fileName());
}

// Collects the actions below root by walking the object tree at any depth, so the entries of
// submenus are found too. An action that was only added to a menu but is owned elsewhere is not.
// Actions with command id 0 are left out, because the callers look actions up by command.
QList<QAction*> AllActions(QWidget* root) {
    QList<QAction*> actions;
    for (QAction* action : root->findChildren<QAction*>()) {
        if (CommandId(action) != 0)
            actions << action;
    }
    return actions;
}

}  // namespace

// Makes each top-level menu from its table row by row: fill, translate, hide what cannot be used,
// then connect the refreshes that run as a menu opens. BindKeys searches the finished menu bar for
// the actions made here, so it has to run after this.
void MainWindow::BuildMenus() {
    for (const MenuDefinition& definition : MainWindowMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(definition.title));
        if (qstrcmp(definition.key, kMainMenuKey) == 0) {
            mainMenu_ = menu;
            // Connected before UpdateAll further down, and Qt calls the slots of a signal in the
            // order they were connected. The floating group and plugin entries are therefore in
            // the menu by the time the router refreshes the states.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                AddFloatingGroupEntries(menu);
                plugins::RefreshPluginMenuItems(plugins::PluginEntryRegistry::Instance(), *menu, PELCARO_MENU_MAIN);
            });
        }
        // The rows come first, since the translation works on the entries they make. The table's
        // key, not the title, ties the menu to its texts in the language pack, so changing a key
        // also cuts that tie.
        FillMenu(menu, definition.rows, *router_);
        LocalizeMenu(Languages(), kLanguagePackSection, menu, QString::fromLatin1(definition.key),
                     EnglishTemplate(definition.rows));
        // States are asked for as the menu opens, so an entry can depend on the active document
        // without anything having to announce each change.
        connect(menu, &QMenu::aboutToShow, router_, &CommandRouter::UpdateAll);
        // Only the languages whose packs are installed are offered.
        for (const LanguageCommand& language : LanguageCommands()) {
            // This check runs once, while the menus are built. A pack installed later does not
            // bring its entry back by this code until the menus are built again.
            for (QAction* action : AllActions(menu)) {
                if (CommandId(action) == language.command && !Languages().IsPackInstalled(language.languageId))
                    action->setVisible(false);
            }
        }
        // A submenu sends its own aboutToShow, so connecting the top-level menu alone would leave
        // the submenus without a refresh of their own.
        for (QMenu* popup : menu->findChildren<QMenu*>()) {
            connect(popup, &QMenu::aboutToShow, router_, &CommandRouter::UpdateAll);
            // The recent-file submenu is recognised by its first entry. If the menu table puts
            // anything ahead of the kRecentFirst row, FitRecentMenu is no longer connected and the
            // unused entries stay visible.
            if (CommandId(popup->actions().value(0)) == kRecentFirst)
                connect(popup, &QMenu::aboutToShow, this, [this, popup] { FitRecentMenu(popup); });
        }
    }
}

// Gives every row of the key table an action that carries its shortcut. Actions are looked up by
// command and origin together, because the same id sent from another origin can mean something
// else: kFileSaveAs as a FrameKey has a stop of its own in AddFrameCommands.
void MainWindow::BindKeys() {
    // An item's keys are shown beside it; keys of commands no menu lists get an action of
    // the window's own. The keys work while the menu bar is hidden (full screen) too.
    std::map<std::pair<int, int>, QAction*> byCommand;
    for (QAction* action : AllActions(menuBar())) {
        const int origin = action->property(kCommandOriginProperty).toInt();
        // emplace keeps the first action found for a command and origin. If a command is listed in
        // two menus, only the first gets the keys; giving both the same shortcut would make it
        // ambiguous, and Qt then triggers neither.
        byCommand.emplace(std::pair{CommandId(action), origin}, action);
    }
    for (const KeyRow& row : MainWindowKeys()) {
        const std::pair key{row.command, static_cast<int>(row.origin)};
        // A reference into the map: a missing pair is inserted as null here, and the action made
        // below is stored through it. A later row with the same pair then finds that action
        // instead of making a second one.
        QAction*& action = byCommand[key];
        if (!action) {
            action = new QAction(this);
            SetCommandId(action, row.command);
            action->setProperty(kCommandOriginProperty, key.second);
            router_->BindAction(action, row.origin);
        }
        // Keys are added to those the action has already, so two rows for one command leave it
        // with both. The first in the list is the one shortcut() returns, and so the one used for
        // display.
        QList<QKeySequence> keys = action->shortcuts();
        keys << QKeySequence(row.keys);
        action->setShortcuts(keys);
    }
    for (const auto& [key, action] : byCommand) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // A menu item whose key the window takes first shows that key beside it, written as the
    // platform writes the keys of the other items.
    for (const auto& [key, action] : byCommand) {
        // Looks for the main-menu item with the same command as a window key. Qt menus show the
        // text after a tab in the shortcut column, so the key is displayed without being bound a
        // second time. An item with a shortcut of its own is left alone, which is why this pass
        // waits until all rows are bound. find is used because the subscript operator would insert
        // entries into the map being walked.
        const auto item = byCommand.find({key.first, static_cast<int>(CommandOrigin::Main)});
        if (key.second == static_cast<int>(CommandOrigin::FrameKey) && item != byCommand.end() &&
            item->second->shortcuts().isEmpty())
            item->second->setText(item->second->text() + u'\t' + action->shortcut().toString(QKeySequence::NativeText));
    }
}

// Builds the chain of stops for the state of the window at this moment. The stops hold plain
// pointers to the view and references to its document, so a route must not be kept after either
// has gone.
CommandRoute MainWindow::Route() {
    CommandRoute route;
    // With the home page in front the route holds the frame's stop alone, so commands do not reach
    // a document the user cannot see, even though its tab is still open.
    if (DocumentView* view = IsDocumentAreaShown() ? GetCurrentView() : nullptr) {
        route.push_back({[view](int id) { return view->OnCommand(id); },
                         [view](int id) {
                             const CommandUpdate update = view->UpdateCommand(id);
                             CommandAnswer answer{update.enabled, update.checked, {}};
                             if (!update.reason.isEmpty())
                                 answer.reason = update.reason;
                             return answer;
                         },
                         DocumentWindowTakesCommand});
        // The page organiser's stop stands between the view and the document. It is given a null
        // organiser while the organiser is not shown, but still gets the navigation panel and the
        // page view, as some of its work can concern those.
        if (ReadingPane* readingView = view->ReadingView())
            route.push_back(OrganizeCommandStop(host_, view->IsOrganizerShown() ? view->Organizer() : nullptr,
                                                readingView->NavPanel(), readingView->PageView()));
        if (PdfDocument* document = view->GetDocument())
            route.push_back(DocumentCommandStop(*document));
    }
    // Last on purpose: the frame answers an id only after the view and the document have had their
    // turn. Moved forward, its entries would hide theirs wherever the ids are the same.
    route.push_back(FrameStop());
    return route;
}

// The three functions run a command, give its state and tell whether the frame has it. They search
// frameCommands_ when they are called, so commands registered after the stop was made are found as
// well. Running an id that is not in the table returns false, which leaves it unhandled here.
CommandStop MainWindow::FrameStop() {
    return {[this](int id) {
                const auto command = frameCommands_.find(id);
                if (command == frameCommands_.end())
                    return false;
                command->second.run();
                return true;
            },
            [this](int id) { return FrameUpdate(id); }, [this](int id) { return frameCommands_.contains(id); }};
}

// Gives the state of a frame command: kFileOpen has no update function and is enabled, while
// kCloseTab has one and gets the answer of hasDocument.
CommandAnswer MainWindow::FrameUpdate(int id) {
    const auto command = frameCommands_.find(id);
    if (command != frameCommands_.end())
        return command->second.update ? command->second.update() : CommandAnswer{true, {}, {}};
    // Not the frame's: enabled only when a stop before it takes it.
    return {};
}

// Fills frameCommands_ and then registers the stops for single origins. Entries are assigned by
// id, so an id set twice keeps the later entry; this also holds for those set by
// AddServiceCommands and AddBatchCommands, which makes the order of the calls matter.
void MainWindow::AddFrameCommands() {
    // Needs the document area in front as well as an active window, so with the home page showing,
    // Close Tab is disabled even while tabs are open behind it.
    const auto hasDocument = [this] { return CommandAnswer{IsDocumentAreaShown() && ActiveFrame(), {}, {}}; };
    const auto hasPageView = [this] { return CommandAnswer{GetActivePDFView() != nullptr, {}, {}}; };

    frameCommands_[kFileOpen] = {[this] { OpenWithDialog(); }, {}};
    for (int id : {kNewBlankDocument, kCreateBlank})
        frameCommands_[id] = {[this] { NewBlankDocumentWithDialog(host_, this); }, {}};
    frameCommands_[kCreateFromScanner] = {[this] { ScanToDocument(host_, this); }, {}};
    AddServiceCommands();
    AddBatchCommands();
    frameCommands_[kAppExit] = {[this] { close(); }, {}};
    frameCommands_[kAppAbout] = {[this] {
                                     if (commands_.about)
                                         commands_.about();
                                 },
                                 {}};
    for (int index = 0; index < static_cast<int>(std::size(kRecentCommands)); ++index) {
        // Each command carries its place in the list, and both functions read the list again when
        // called. With three files stored, index 2 is enabled and labelled with the third file,
        // while index 3 is disabled with an empty label.
        frameCommands_[kRecentCommands[index]] = {
            [this, index] { OpenRecentFile(index); },
            [index] {
                const std::vector<RecentFileList::Entry> entries = RecentFileList::Read();
                if (index < static_cast<int>(entries.size()))
                    return CommandAnswer{true, {}, RecentLabel(index, entries[static_cast<size_t>(index)].file)};
                return CommandAnswer{false, {}, QString()};
            }};
    }
    frameCommands_[kCloseTab] = {[this] { CloseTab(tabs_->currentIndex()); }, hasDocument};
    frameCommands_[kNextWindow] = {[this] { StepTab(1); }, hasDocument};
    frameCommands_[kPreviousWindow] = {[this] { StepTab(-1); }, hasDocument};
    frameCommands_[kHomeButton] = {[this] { ShowHomePage(true); }, {}};
    frameCommands_[kPhotoBook] = {[this] { ShowPhotoBook(); }, {}};
    frameCommands_[kExportImage] = {[this] {
                                        if (DocumentView* view = GetCurrentView())
                                            view->ExportImages(ImageFormat::Png);
                                    },
                                    hasDocument};
    frameCommands_[kProperties] = {[this] { ShowDocumentProperties(); }, hasDocument};
    // File > Export To: the cloud conversions of the Convert tab, on the document in front.
    for (const auto& [exportCommand, conversion] :
         {std::pair{kExportWord, view_commands::kConvertToWord}, std::pair{kExportPpt, view_commands::kConvertToPpt},
          std::pair{kExportExcel, view_commands::kConvertToExcel}}) {
        // The menu's export id is exchanged for the matching conversion id, which goes straight to
        // the page view and not through the router.
        frameCommands_[exportCommand] = {[this, conversion] {
                                             if (PdfView* view = GetActivePDFView())
                                                 view->OnCommand(conversion);
                                         },
                                         hasPageView};
    }
    // Each opening makes a new popup; it goes when it closes.
    frameCommands_[kAppearance] = {[this] { (new AppearancePopup(this))->OpenAt(QCursor::pos()); }, {}};
    frameCommands_[kFullScreen] = {[this] { fullScreen_ ? ExitFullScreen() : EnterFullScreen(); },
                                   [this] {
                                       // Stays enabled in full screen even without a page view, so
                                       // that full screen can be left in that case too. The second
                                       // value ticks the entry while it is on.
                                       return CommandAnswer{fullScreen_ || GetActivePDFView(), fullScreen_, {}};
                                   }};
    frameCommands_[kExitFullScreen] = {[this] { ExitFullScreen(); },
                                       [this] {
                                           return CommandAnswer{fullScreen_, {}, {}};
                                       }};
    frameCommands_[kGoToPage] = {[this] { GoToPageWithPrompt(); }, hasPageView};
    frameCommands_[kFilePrint] = {[this] {
                                      if (PdfView* view = GetActivePDFView())
                                          PrintFromView(this, view->GetPrintSource());
                                  },
                                  hasPageView};
    // The tab menu's "Print..." prints the tab it was opened on, which is active by then.
    frameCommands_[caption_menu::kPrint] = {[this] { Dispatch(kFilePrint); }, hasPageView};
    // Gathers the print sources in tab order and hands them over as one job list. A tab without a
    // document window, view or page view adds nothing.
    frameCommands_[kPrintAll] = {[this] {
                                     std::vector<PrintSource> sources;
                                     for (int i = 0; i < tabs_->count(); ++i) {
                                         auto* frame = qobject_cast<DocumentWindow*>(tabs_->widget(i));
                                         DocumentView* view = frame ? frame->GetDocumentView() : nullptr;
                                         if (PdfView* pdfView = view ? view->GetPDFView() : nullptr)
                                             sources.push_back(pdfView->GetPrintSource());
                                     }
                                     PrintOpenDocuments(this, sources);
                                 },
                                 hasPageView};
    frameCommands_[kFileEmail] = {[this] {
                                      if (DocumentWindow* frame = ActiveFrame(); frame && frame->GetActiveDocument())
                                          frame->GetActiveDocument()->SendAsEmail();
                                  },
                                  hasDocument};
    frameCommands_[kCheckForUpdates] = {[this] { CheckForUpdates(this); }, {}};
    frameCommands_[kSetDefaultReader] = {[this] { SetAsDefaultReader(); }, {}};
    frameCommands_[kFeedback] = {[this] { OpenSitePage(QStringLiteral("/contact")); }, {}};
    frameCommands_[kSupport] = {[this] { OpenSitePage(QStringLiteral("/contact")); }, {}};
    frameCommands_[kHelp] = {[this] { OpenSitePage(QStringLiteral("/docs")); }, {}};
    frameCommands_[kUserGuide] = {[this] { OpenSitePage(QStringLiteral("/docs/user-guide")); }, {}};
    frameCommands_[kAiCustomization] = {
        [this] { OpenSitePage(QStringLiteral("/ai/builder"), QStringLiteral("tab=custom")); }, {}};
    frameCommands_[kBuildPlugin] = {
        [this] { OpenSitePage(QStringLiteral("/ai/builder"), QStringLiteral("tab=develop")); }, {}};
    // The settings menu's floating tool groups: each entry closes its group or brings it back.
    for (const int id : {FloatingGroupSet::kToggleFileCommand, FloatingGroupSet::kToggleZoomCommand,
                         FloatingGroupSet::kToggleTabCommand}) {
        // The pane is looked up on each call and may be null; choosing the entry then does
        // nothing, and its state below is disabled and unticked.
        frameCommands_[id] = {[this, id] {
                                  if (MainToolPane* pane = ToolPane())
                                      pane->FloatingGroups().HandleCommand(id);
                              },
                              [this, id] {
                                  MainToolPane* pane = ToolPane();
                                  if (!pane)
                                      return CommandAnswer{false, false, {}};
                                  // The tick comes from the group set's own list, the same one
                                  // AddFloatingGroupEntries builds the menu from. An id missing
                                  // from that list is disabled.
                                  for (const FloatingGroupSet::MenuEntry& entry : pane->FloatingGroups().MenuEntries())
                                      if (entry.command == id)
                                          return CommandAnswer{true, entry.checked, {}};
                                  return CommandAnswer{false, false, {}};
                              }};
    }
    // The entries behave like a radio group: each compares its language with the current one, so
    // the tick moves without any entry being told. The lambdas copy the row and do not refer to
    // the loop variable.
    for (const LanguageCommand& language : LanguageCommands()) {
        frameCommands_[language.command] = {
            [this, language] { SwitchLanguage(language.languageId); },
            [language] {
                return CommandAnswer{true, LanguageLayer::GetLanguageId() == language.languageId, {}};
            }};
    }

    // Ids whose meaning depends on the menu they were chosen from.
    router_->SetOriginStop(CommandOrigin::PageMenu, kShowInFolder,
                           {[this](int) {
                                ShowActiveDocumentInFolder();
                                return true;
                            },
                            [this](int) {
                                // The path is empty for the home page, for no active window and
                                // for a document that has no file yet; in those cases there is
                                // nothing to show in a folder.
                                return CommandAnswer{!ActiveDocumentPath().isEmpty(), {}, {}};
                            }});
    // For this origin the id goes directly to the frame's table, without asking the view or the
    // document first.
    router_->SetOriginStop(CommandOrigin::Main, kAppearance, FrameStop());
    // The Organize tab's button shows the page organiser, every other tab button the reading
    // view; none reaches the menu command that shares its id (the Tool tab's is "User Guide").
    for (const int tab : kFixedTabCommands) {
        // The table is indexed by the StripTab value, so kFixedTabCommands has to keep the order
        // of that enumeration.
        const bool organize = tab == kFixedTabCommands[static_cast<int>(StripTab::Organize)];
        router_->SetOriginStop(CommandOrigin::ToolTab, tab,
                               {[this, organize](int) {
                                    DocumentView* view = GetCurrentView();
                                    if (view && organize)
                                        view->ShowPageOrganizerMode();
                                    else if (view)
                                        view->ShowDocumentMode();
                                    // Reports the command as handled even when there was no view
                                    // to switch. Returning false would say that it was not taken,
                                    // although the id also belongs to a menu command.
                                    return true;
                                },
                                [](int) {
                                    return CommandAnswer{true, {}, {}};
                                }});
    }
    // Makes a stop for a window key that acts on the page view. The view is looked up at each key
    // press, and the key counts as handled even without one.
    const auto pageViewKey = [this](std::function<void(PdfView*)> act) {
        return CommandStop{[this, act](int) {
                               if (PdfView* view = GetActivePDFView())
                                   act(view);
                               return true;
                           },
                           {}};
    };
    router_->SetOriginStop(CommandOrigin::FrameKey, kFileSaveAs, pageViewKey([](PdfView* view) {
                               if (DocumentInterface* document = view->Document())
                                   document->SaveCopy();
                           }));
    router_->SetOriginStop(CommandOrigin::FrameKey, kZoomIn, pageViewKey([](PdfView* view) { view->OnZoomIn(); }));
    router_->SetOriginStop(CommandOrigin::FrameKey, kZoomOut, pageViewKey([](PdfView* view) { view->OnZoomOut(); }));
    // The page menu's stops get a function instead of a view, so they ask for the current one each
    // time and get null while the home page is in front.
    AddPageMenuStops(*router_, [this] { return IsDocumentAreaShown() ? GetActivePDFView() : nullptr; });
}

// Runs each time the settings menu opens. It removes the entries of the last opening and adds new
// ones at the end; without the removal they would pile up with every opening.
void MainWindow::AddFloatingGroupEntries(QMenu* menu) {
    constexpr char kFloatingEntry[] = "floatingGroupEntry";
    // actions() returns a list of its own, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction* action : menu->actions()) {
        if (action->property(kFloatingEntry).toBool())
            delete action;
    }
    MainToolPane* pane = ToolPane();
    if (!pane)
        return;
    for (const FloatingGroupSet::MenuEntry& entry : pane->FloatingGroups().MenuEntries()) {
        QAction* action = menu->addAction(entry.text);
        // This mark is what the removal above goes by. An entry added without it would stay in the
        // menu for good.
        action->setProperty(kFloatingEntry, true);
        SetCommandId(action, entry.command);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        // Binding sends the choice through the router, where the handlers set in AddFrameCommands
        // for these ids carry it out.
        router_->BindAction(action);
    }
}

// Shows as many entries as there are recent files: with three files, the first three. With none,
// the first entry stays visible, disabled and without a label, so the submenu is not left empty.
// It goes by position, so the items must stand in list order.
void MainWindow::FitRecentMenu(QMenu* menu) {
    const int count = static_cast<int>(RecentFileList::Read().size());
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setVisible(i < std::max(count, 1));
}

void MainWindow::OpenRecentFile(int index) {
    const std::vector<RecentFileList::Entry> entries = RecentFileList::Read();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    const QString path = entries[static_cast<size_t>(index)].file;
    // A path that now names a folder counts as gone too, since isFile is true only for a file or a
    // link to one.
    if (QFileInfo(path).isFile()) {
        if (commands_.open)
            commands_.open(path);
        return;
    }
    PromptDialog prompt(QString(), LoadLangString(strings::kRecentFileMissing), this);
    // Only OK removes the entry. Any other answer keeps it, which suits a file on a drive that is
    // not connected at the moment.
    if (prompt.DoModal() == kAnswerOk)
        RecentFileList::RemoveAt(index);
}

void MainWindow::SwitchLanguage(int languageId) {
    if (!Languages().IsPackInstalled(languageId)) {
        PromptDialog prompt(QString(), LoadLangString(strings::kLanguagePackMissing), this);
        // The prompt comes with a cancel button; hiding it turns the question into a plain notice.
        prompt.CancelButton()->hide();
        prompt.DoModal();
        return;
    }
    // Stored before the question about restarting, so the choice is kept when the user declines.
    // Both callbacks may be unset, and then no restart follows.
    Languages().SetLanguageId(languageId);
    if (commands_.confirmRestart && commands_.confirmRestart() && commands_.restart)
        commands_.restart();
}

void MainWindow::ShowDocumentProperties() {
    DocumentWindow* frame = IsDocumentAreaShown() ? ActiveFrame() : nullptr;
    if (!frame)
        return;
    PdfDocument* document = frame->GetActiveDocument();
    PdfView* view = GetActivePDFView();
    // The page is counted from 0, and 0 also stands in when the window has no page view.
    DocumentPropertiesDialog properties(document->GetPDFDocument(), document->PathName(),
                                        view ? view->CurrentPage() : 0, this);
    // The dialog does not change the security settings itself: it closes with this result, and the
    // page view takes over from there.
    if (properties.exec() == DocumentPropertiesDialog::kChangeSecurity && view)
        view->ChangeSecurity(false);
}

void MainWindow::OpenSitePage(const QString& path, const QString& query) {
    QDesktopServices::openUrl(QUrl(BuildSiteUrl(path, query)));
}

// MakeDefaultPdfReader runs while the arguments are put together, and its result picks the text,
// so the notice appears after the attempt.
void MainWindow::SetAsDefaultReader() {
    PromptDialog::ShowNotice(
        QString(), LoadLangString(MakeDefaultPdfReader() ? strings::kDefaultReaderSet : strings::kDefaultReaderFailed),
        this);
}

// Tabs without a saved file are skipped, so a position in this list need not be the tab's index:
// with tabs A, unsaved and B, B is entry 1 here but tab 2.
QStringList MainWindow::OpenDocumentPaths() const {
    QStringList paths;
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* frame = qobject_cast<DocumentWindow*>(tabs_->widget(i));
        PdfDocument* document = frame ? frame->GetActiveDocument() : nullptr;
        if (document && !document->NeedsFileName())
            paths << document->PathName();
    }
    return paths;
}

// An empty result means there is no file to work on. The batch commands pass it on as their
// current file, and the page menu disables its folder entry by it.
QString MainWindow::ActiveDocumentPath() const {
    DocumentWindow* frame = IsDocumentAreaShown() ? ActiveFrame() : nullptr;
    if (!frame || frame->GetActiveDocument()->NeedsFileName())
        return {};
    return frame->GetActiveDocument()->PathName();
}

void MainWindow::ShowActiveDocumentInFolder() { ShowFileInFolder(ActiveDocumentPath()); }

// The view counts pages from 0 and the prompt from 1. In a document of 12 pages with CurrentPage()
// at 4, the entry starts as 5 and accepts 1 to 12; the number is then passed to OnGoToPageNumber
// as typed.
void MainWindow::GoToPageWithPrompt() {
    PdfView* view = GetActivePDFView();
    const int pages = view ? view->GetPageCount() : 0;
    // Also covers the missing view, whose count was set to 0 above, so view can be used without
    // another check below.
    if (pages < 1)
        return;
    PromptDialog ask(LoadLangString(strings::kGoToPageTitle), LoadLangString(strings::kGoToPageLabel).arg(pages), this);
    QLineEdit* entry = ask.AddEntry(QString::number(view->CurrentPage() + 1));
    // The validator still lets unfinished text stand, such as an empty entry, so the OK button
    // follows hasAcceptableInput as well. The entry owns the validator.
    entry->setValidator(new QIntValidator(1, pages, entry));
    // OK goes to a page only while the entry holds one.
    connect(entry, &QLineEdit::textChanged, &ask,
            [&ask, entry] { ask.OkButton()->setEnabled(entry->hasAcceptableInput()); });
    // The entry is tested once more after the prompt, since toInt would turn an empty text into
    // page 0.
    if (ask.DoModal() != kAnswerOk || !entry->hasAcceptableInput())
        return;
    // The view may have closed while the question was open.
    if (GetCurrentView())
        GetCurrentView()->OnGoToPageNumber(entry->text().toInt());
}
