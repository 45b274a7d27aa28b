/*
 * Lists the installed plugins with their state and the outcome of their checks, and lets the user
 * enable, disable, uninstall, run or import them. Actions find their plugin through the id stored
 * in the selected row, look it up afresh with FindInstalled, and then rebuild the list, so the
 * rows follow what is really installed. Changes that take effect only at the next start are
 * gathered in changedIds_; ShowPluginManager reads them once the dialog is closed and offers the
 * restart.
 */
#include "plugins/ui/PluginManagerDialog.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "base/lang/LanguageLayer.h"
#include "base/resources/SentenceText.h"
#include "base/resources/StringTable.h"
#include "plugins/PluginFolders.h"
#include "plugins/install/PackInstall.h"
#include "plugins/ui/LocalImportFlow.h"
#include "plugins/ui/PluginCenterWindow.h"
#include "plugins/ui/PluginRunTexts.h"
#include "plugins/ui/TaskPluginRun.h"
#include "ui/ScreenFit.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 840;
constexpr int kHeight = 460;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 8;
constexpr int kFoldersHeight = 36;
// Both roles are stored on the title column of a row: the plugin's id, and whether it is enabled.
constexpr int kIdRole = Qt::UserRole;
constexpr int kEnabledRole = Qt::UserRole + 1;

// What the checks found, naming the plugin titled title when it is not used.
QString VerdictText(const plugins::PluginVerdict& verdict, const QString& title) {
    using Kind = plugins::PluginVerdict::Kind;
    switch (verdict.kind) {
    case Kind::Disabled: return LoadLangString(strings::kPluginDisabled);
    case Kind::NoManifest: return LoadLangString(strings::kPluginNoManifest).arg(title);
    case Kind::Refused:
        // Both values go into one arg call, which fills the places in a single pass. With two
        // chained calls, a title that itself contains "%2" would be taken for a place to fill.
        return LoadLangString(strings::kPluginRefused).arg(title, AsSentence(QString::fromStdString(verdict.message)));
    case Kind::TaskPlugin: return LoadLangString(strings::kPluginTask);
    case Kind::Ready: return LoadLangString(strings::kPluginVerified);
    }
    return {};
}

// The pieces are joined with nothing between them, so any separator has to come from the texts
// themselves.
QString StatusText(const plugins::InstalledPluginInfo& info) {
    QString text = LoadLangString(info.enabled ? strings::kPluginEnabled : strings::kPluginDisabledShort);
    text += LoadLangString(plugins::IsTaskPluginClass(info.pluginClass) ? strings::kPluginClassSandbox
                                                                        : strings::kPluginClassNative);
    if (info.inUserFolder)
        text += LoadLangString(strings::kPluginLocal);
    return text;
}

QString FolderText(const std::filesystem::path& folder) {
    return folder.empty() ? QStringLiteral("-") : QString::fromStdString(folder.string());
}

}  // namespace

// The prompts are taken as a set and not merged: without ask, the whole set is the program's. A
// caller that gives ask must therefore also give tell and showFolder, which are called here
// without a test.
PluginManagerDialog::PluginManagerDialog(plugins::PluginPlaces places, plugins::PluginCheckSetting checks,
                                         PluginManagerPrompts prompts, QWidget* parent)
    : SkinnedDialog(parent), places_(std::move(places)), checks_(std::move(checks)),
      prompts_(prompts.ask ? std::move(prompts) : PluginManagerPrompts::ProgramPrompts(this)) {
    setWindowTitle(LoadLangString(strings::kPluginsTitle));
    // As wide as the screen it opens on allows: on a small screen, or at a large scale, the list
    // narrows instead of the dialog running past the screen's edge.
    const QWidget* owner = parent ? parent->window() : nullptr;
    const QRect screen = AvailableScreenArea(owner ? owner->geometry().center() : QPoint());
    // A screen 800 pixels wide gives a dialog of 800 instead of 840; when no screen area is known,
    // the full width is used.
    const int dialogWidth = screen.isEmpty() ? kWidth : std::min(kWidth, screen.width());
    setFixedSize(dialogWidth, kHeight);

    // The bottom inset of 60 keeps the list above the button row, which is 30 high and ends 18
    // above the dialog's lower edge.
    const QRect client = ClientArea().adjusted(kMargin, 12, -kMargin, -(kButtonHeight + 30));
    auto* folders = new QLabel(LoadLangString(strings::kPluginsFolders)
                                   .arg(FolderText(places_.programPlugins), FolderText(places_.userPlugins)),
                               this);
    folders->setWordWrap(true);
    folders->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folders->setGeometry(client.left(), client.top(), client.width(), kFoldersHeight);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({LoadLangString(strings::kPluginColumnName), LoadLangString(strings::kPluginColumnStatus),
                            LoadLangString(strings::kPluginColumnVersion), QString()});
    list_->setGeometry(client.left(), client.top() + kFoldersHeight + 8, client.width(),
                       client.height() - kFoldersHeight - 8);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(kTitleColumn, 170);
    list_->setColumnWidth(kStatusColumn, 190);
    list_->setColumnWidth(kVersionColumn, 70);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &PluginManagerDialog::ShowContextMenu);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &PluginManagerDialog::UpdateButtons);
    empty_ = new QLabel(LoadLangString(strings::kPluginsNone), this);
    empty_->setAlignment(Qt::AlignCenter);
    // The label lies over the empty list, so it must let the mouse through; otherwise a right
    // click there would not reach the list and its menu.
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty_->setGeometry(list_->geometry().adjusted(1, list_->header()->sizeHint().height() + 1, -1, -1));

    // Each button is as wide as its words need, at least the usual width's smaller part.
    int x = kMargin;
    // Places the buttons from left to right; x is captured by reference and moves on with each
    // call, so the order of the calls is the order on screen.
    const auto addButton = [this, &x](unsigned text) {
        auto* button = new PushButton(LoadLangString(text), this);
        ApplyDialogButtonColors(nullptr, button);
        // The least width is 110 - 30 = 80. Words 40 pixels wide need 68 and get 80, while words
        // 90 wide get 118, and the next button then starts 126 further right.
        const int width = std::max(kButtonWidth - 30, button->fontMetrics().horizontalAdvance(button->text()) + 28);
        button->setGeometry(x, kHeight - kButtonHeight - 18, width, kButtonHeight);
        x += width + kButtonGap;
        return button;
    };
    enable_ = addButton(strings::kPluginEnable);
    disable_ = addButton(strings::kPluginDisable);
    uninstall_ = addButton(strings::kPluginUninstall);
    run_ = addButton(strings::kPluginRun);
    center_ = addButton(strings::kPluginCenter);
    import_ = addButton(strings::kImportLocalPlugin);
    connect(enable_, &QAbstractButton::clicked, this, &PluginManagerDialog::EnableSelected);
    connect(disable_, &QAbstractButton::clicked, this, &PluginManagerDialog::DisableSelected);
    connect(uninstall_, &QAbstractButton::clicked, this, &PluginManagerDialog::UninstallSelected);
    connect(run_, &QAbstractButton::clicked, this, &PluginManagerDialog::RunSelected);
    connect(center_, &QAbstractButton::clicked, this, &PluginManagerDialog::OpenPluginCenter);
    // Goes through the menu's command, so that button and menu import in the same way and both
    // refresh the list.
    connect(import_, &QAbstractButton::clicked, this, [this] { RunContextCommand(kImportCommand); });

    auto* close = new PushButton(LoadLangString(strings::kClose), this);
    ApplyDialogButtonColors(close, nullptr);
    // The button is 90 wide and ends kMargin before the right edge: in a dialog of 840 it runs
    // from 730 to 820.
    close->setGeometry(dialogWidth - kMargin - kButtonWidth + 20, kHeight - kButtonHeight - 18, kButtonWidth - 20,
                       kButtonHeight);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    // Comes last, because it uses the list, the empty label and the buttons, which all have to
    // exist by now.
    RefreshInstalledList();
}

void PluginManagerDialog::OpenPluginCenter() {
    const plugins::InstallerPlaces installer{places_.stateFolder, plugins::PacksFolderIn(places_.stateFolder),
                                             places_.programPlugins, places_.userPlugins};
    // The leading :: is needed: inside this class the plain name finds the method itself and not
    // the function that opens the window. The ids it returns are plugins whose packs wait for the
    // restart, so they join the changed ones.
    for (const std::string& id : ::OpenPluginCenter(this, {installer, checks_, cloud::ApiClient::Instance().Context()}))
        changedIds_.push_back(id);
    // Portable plugins are installed while the window is open and are not among the returned ids,
    // so the list is rebuilt even when none came back.
    RefreshInstalledList();
}

// An empty id means that no row is selected; callers test for it before they look up a plugin.
std::string PluginManagerDialog::SelectedId() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? std::string() : selected.front()->data(kTitleColumn, kIdRole).toString().toStdString();
}

// Selects the row with this id, or clears the selection when the plugin is no longer listed, for
// example after it was uninstalled.
void PluginManagerDialog::SelectId(const std::string& id) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        if (row->data(kTitleColumn, kIdRole).toString().toStdString() == id) {
            list_->setCurrentItem(row);
            return;
        }
    }
    list_->clearSelection();
}

// Clearing the list destroys its rows and with them the selection, so the selected id is read
// first and selected again at the end. Each plugin's folder is checked anew on every call, which
// lets a changed plugin show its new verdict.
void PluginManagerDialog::RefreshInstalledList() {
    const std::string keep = SelectedId();
    list_->clear();
    const plugins::PluginChecks checks(checks_);
    for (const plugins::InstalledPluginInfo& info : plugins::ListInstalled(places_)) {
        const plugins::PluginVerdict verdict = checks.Check(info.id, info.folder);
        const QString title = QString::fromStdString(info.title);
        auto* row = new QTreeWidgetItem(
            list_, {title, StatusText(info), QString::fromStdString(info.version), VerdictText(verdict, title)});
        row->setData(kTitleColumn, kIdRole, QString::fromStdString(info.id));
        row->setData(kTitleColumn, kEnabledRole, info.enabled);
        row->setToolTip(kTitleColumn, FolderText(info.folder));
        // The last column can be too narrow for a long verdict, so the tooltip repeats it in full.
        row->setToolTip(kChecksColumn, row->text(kChecksColumn));
    }
    empty_->setVisible(list_->topLevelItemCount() == 0);
    empty_->raise();
    if (!keep.empty())
        SelectId(keep);
    // Called directly, because a list that had no selection before and has none now need not
    // report a selection change.
    UpdateButtons();
}

// Enable and Disable are never both available: an enabled plugin offers only Disable, a disabled
// one only Enable, and without a selection both are off. Run is open to plugins of any class, as
// RunSelected explains itself when the class does not fit.
void PluginManagerDialog::UpdateButtons() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    const bool any = !selected.isEmpty();
    const bool enabled = any && selected.front()->data(kTitleColumn, kEnabledRole).toBool();
    enable_->setEnabled(any && !enabled);
    disable_->setEnabled(enabled);
    uninstall_->setEnabled(any);
    run_->setEnabled(any);
}

// Keeps each id once, however often its plugin is changed through here. Disabling a plugin and
// enabling it again still leaves its id in the list, as nothing here compares the end state with
// the first one.
void PluginManagerDialog::NeedRestartFor(const std::string& id) {
    if (std::find(changedIds_.begin(), changedIds_.end(), id) == changedIds_.end())
        changedIds_.push_back(id);
}

void PluginManagerDialog::SetSelectedEnabled(bool enable) {
    const std::string id = SelectedId();
    // The row may be out of date, so the plugin is looked up again; if it has gone in the
    // meantime, nothing happens.
    const std::optional<plugins::InstalledPluginInfo> info =
        id.empty() ? std::nullopt : plugins::FindInstalled(places_, id);
    if (!info)
        return;
    if (enable)
        plugins::EnablePlugin(places_, info->id);
    else
        plugins::DisablePlugin(places_, info->id);
    // A task plugin is read afresh for every run; only a plugin loaded into the program waits
    // for its next start.
    if (!plugins::IsTaskPluginClass(info->pluginClass))
        NeedRestartFor(info->id);
    RefreshInstalledList();
}

void PluginManagerDialog::EnableSelected() { SetSelectedEnabled(true); }

void PluginManagerDialog::DisableSelected() { SetSelectedEnabled(false); }

// There are two ways to remove a plugin. One that can go at once is deleted here and needs no
// restart; for any other the removal is only noted, and its id goes to the restart list. Either
// way nothing is touched before the user agrees.
void PluginManagerDialog::UninstallSelected() {
    const std::string id = SelectedId();
    const std::optional<plugins::InstalledPluginInfo> info =
        id.empty() ? std::nullopt : plugins::FindInstalled(places_, id);
    if (!info)
        return;
    if (plugins::IsRemovedAtOnce(*info)) {
        if (!prompts_.ask(LoadLangString(strings::kUninstallLocalQuestion)
                              .arg(QString::fromStdString(info->title), FolderText(info->folder))))
            return;
        const bool removed = plugins::UninstallPlugin(places_, *info);
        // Refreshed before the failure is told, so that the list behind the message already shows
        // whether the plugin is still there.
        RefreshInstalledList();
        if (!removed)
            prompts_.tell(LoadLangString(strings::kPluginRemoveFailed));
        return;
    }
    if (!prompts_.ask(LoadLangString(strings::kUninstallQuestion).arg(QString::fromStdString(info->id))))
        return;
    plugins::UninstallPlugin(places_, *info);
    NeedRestartFor(info->id);  // removed at the next start
    RefreshInstalledList();
}

void PluginManagerDialog::RunSelected() {
    const std::string id = SelectedId();
    const std::optional<plugins::InstalledPluginInfo> info =
        id.empty() ? std::nullopt : plugins::FindInstalled(places_, id);
    if (!info)
        return;
    // Only task plugins can be run on demand; for any other class the user is told so and nothing
    // starts.
    if (!plugins::IsTaskPluginClass(info->pluginClass)) {
        prompts_.tell(plugin_run_texts::Text(plugin_run_texts::kOnlyTaskPlugins));
        return;
    }
    const TaskRunPlaces places{places_, {checks_, places_.programPlugins, places_.userPlugins, places_.workBase}};
    // The run's messages and questions come from this window, like its other ones.
    TaskRunPrompts prompts = TaskRunPrompts::Program(this);
    // These three replace the program's own prompts, with warnings shown through tell as well.
    // They must be set before the run starts, which is when the prompts are handed over.
    prompts.tell = prompts_.tell;
    prompts.warn = prompts_.tell;
    prompts.ask = prompts_.ask;
    RunTaskPluginInteractive(this, info->id, {}, {}, places, prompts);
    // A run that failed too often in a row disabled the plugin: the list shows it.
    RefreshInstalledList();
}

// Carries out a command of the context menu or of the Import button; a number that is none of the
// commands does nothing.
void PluginManagerDialog::RunContextCommand(int command) {
    switch (command) {
    case kRunCommand: RunSelected(); break;
    case kImportCommand:
        ImportLocalPlugin(prompts_, places_);
        RefreshInstalledList();
        break;
    case kOpenFolderCommand: {
        const std::string id = SelectedId();
        // The folder comes from a fresh lookup and not from the row, so nothing opens for a plugin
        // that is no longer installed.
        if (const auto info = id.empty() ? std::nullopt : plugins::FindInstalled(places_, id))
            prompts_.showFolder(info->folder);
        break;
    }
    case kRefreshCommand: RefreshInstalledList(); break;
    default: break;
    }
}

void PluginManagerDialog::ShowContextMenu(const QPoint& at) {
    // A right click on a row selects it first, because the commands work on the selection and not
    // on the point clicked. A click beside the rows keeps the earlier selection, and the menu then
    // applies to that plugin.
    if (QTreeWidgetItem* hit = list_->itemAt(at))
        list_->setCurrentItem(hit);
    PopupMenu menu(this);
    menu.AppendItem(LoadLangString(strings::kImportLocalPlugin), kImportCommand);
    menu.AppendItem(LoadLangString(strings::kRunSandboxPlugin), kRunCommand);
    menu.AppendItem(LoadLangString(strings::kOpenPluginFolder), kOpenFolderCommand);
    menu.AppendSeparator();
    menu.AppendItem(LoadLangString(strings::kRefreshPlugins), kRefreshCommand);
    // Running and opening the folder need a selected plugin; importing and refreshing stay
    // available without one.
    if (SelectedId().empty()) {
        menu.SetItemState(kRunCommand, PopupMenu::kGrayed);
        menu.SetItemState(kOpenFolderCommand, PopupMenu::kGrayed);
    }
    // The point is relative to the list's viewport, which lies below the header; mapping it from
    // the list itself would put the menu too high.
    const QPoint global = list_->viewport()->mapToGlobal(at);
    RunContextCommand(menu.TrackPopup(0, global.x(), global.y()));
}

// The empty prompts make the dialog use the program's own. The restart is offered only after the
// dialog has closed, so several changes lead to a single question, and the result is the answer to
// it, or false when no change needs a restart.
bool ShowPluginManager(QWidget* parent) {
    PluginManagerDialog dialog(plugins::PluginPlaces::Program(), plugins::PluginChecks::ProgramSetting(), {}, parent);
    dialog.exec();
    if (!dialog.RestartNeeded())
        return false;
    std::vector<MyPluginEntry> changed;
    // Only ids were gathered, so the id fills the first two fields of each entry and the others
    // stay empty.
    for (const std::string& id : dialog.ChangedIds())
        changed.push_back({id, id, {}, {}});
    return PluginManagerPrompts::ProgramPrompts(parent).offerRestart(changed);
}
