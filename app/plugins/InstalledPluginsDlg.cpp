/*
 * Builds the whole window in its constructor: the folder label, the list, the text for an empty
 * list and the Close button. It loads the install state, sets up the plugin checks once and adds
 * one row for each installed plugin with the verdict on its folder. Nothing refreshes the rows
 * later, so a change on disk shows when the window is opened again. The child widgets belong to
 * the dialog and go with it.
 */
#include "plugins/InstalledPluginsDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "plugins/InstalledPlugins.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginInstallState.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 420;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
constexpr int kFoldersHeight = 36;

// Refused is the one kind whose text includes the verdict's message; the others have fixed texts.
QString StatusText(const plugins::PluginVerdict& verdict) {
    using Kind = plugins::PluginVerdict::Kind;
    switch (verdict.kind) {
    case Kind::Disabled: return LoadLangString(strings::kPluginDisabled);
    case Kind::NoManifest: return LoadLangString(strings::kPluginNoManifest);
    case Kind::Refused: return LoadLangString(strings::kPluginRefused).arg(QString::fromStdString(verdict.message));
    case Kind::TaskPlugin: return LoadLangString(strings::kPluginTask);
    case Kind::Ready: return LoadLangString(strings::kPluginVerified);
    }
    // Reached only by a value outside the kinds above; without a default case, compilers can warn
    // when a new kind is not handled.
    return {};
}

QString FolderText(const std::filesystem::path& folder) {
    return folder.empty() ? QStringLiteral("-") : QString::fromStdString(folder.string());
}

}  // namespace

InstalledPluginsDlg::InstalledPluginsDlg(Sources sources, QWidget* parent) : CVktEdt_SkinnedDialog(parent) {
    setWindowTitle(LoadLangString(strings::kPluginsTitle));
    setFixedSize(kWidth, kHeight);

    // The bottom inset of 30 + 30 = 60 pixels leaves room for the Close button, whose top edge
    // lies 30 + 18 = 48 pixels above the window's bottom.
    const QRect client = ClientArea().adjusted(kMargin, 12, -kMargin, -(kButtonHeight + 30));
    // Both paths go into one arg call, so a "%1" or "%2" inside the first path is not taken for a
    // placeholder.
    auto* folders = new QLabel(LoadLangString(strings::kPluginsFolders)
                                   .arg(FolderText(sources.programPlugins), FolderText(sources.userPlugins)),
                               this);
    folders->setWordWrap(true);
    // Lets the user select and copy the folder paths.
    folders->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folders->setGeometry(client.left(), client.top(), client.width(), kFoldersHeight);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setWordWrap(true);
    list_->setHeaderLabels({LoadLangString(strings::kPluginColumnName), LoadLangString(strings::kPluginColumnVersion),
                            LoadLangString(strings::kPluginColumnStatus)});
    list_->setGeometry(client.left(), client.top() + kFoldersHeight + 8, client.width(),
                       client.height() - kFoldersHeight - 8);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 170);
    list_->setColumnWidth(1, 70);
    // Over the list, under its header.
    empty_ = new QLabel(LoadLangString(strings::kPluginsNone), this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setGeometry(list_->geometry().adjusted(1, list_->header()->sizeHint().height() + 1, -1, -1));

    plugins::PluginInstallState state;
    state.Load(plugins::InstallStatePath());
    // Built once before the loop, so the self-test and the loading of the revocation list are not
    // repeated for each row. The checks get a copy of the setting, because the loop still reads
    // sources.checks.stateFolder.
    const plugins::PluginChecks checks(sources.checks);
    for (const plugins::InstalledPluginInfo& info : plugins::ListInstalledPlugins(
             sources.programPlugins, sources.userPlugins, sources.checks.stateFolder, state)) {
        const plugins::PluginVerdict verdict = checks.Check(info.id, info.folder);
        // Passing list_ as the parent adds the row to the list, which then owns it.
        auto* row = new QTreeWidgetItem(list_, {QString::fromStdString(info.title), QString::fromStdString(info.version),
                                                StatusText(verdict)});
        // The tooltip repeats the status, since a refusal reason can be longer than the column
        // shows.
        row->setToolTip(2, row->text(2));
        row->setToolTip(0, FolderText(info.folder));
    }
    // Must follow the loop, as it depends on the final row count.
    empty_->setVisible(list_->topLevelItemCount() == 0);
    empty_->raise();

    auto* close = new CVktEdt_PushButton(QStringLiteral("Close"), this);
    ApplyDialogButtonColors(close, nullptr);
    close->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
}

void ShowInstalledPlugins(QWidget* parent) {
    InstalledPluginsDlg dialog(
        {plugins::GetProgramPluginsFolder(), plugins::GetUserPluginsFolder(), plugins::PluginChecks::ProgramSetting()},
        parent);
    // exec blocks until the window closes, so the dialog can live on the stack.
    dialog.exec();
}
