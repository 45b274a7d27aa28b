/*
 * Fills the callbacks of PluginManagerPrompts with real dialogs and desktop calls; those that open
 * a dialog hold the parent through a QPointer, which turns null when that widget is destroyed, so
 * a late call opens its dialog without a parent.
 */
#include "plugins/ui/PluginManagerPrompts.h"

#include <QFileDialog>
#include <QPointer>
#include <QPushButton>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "plugins/ui/PluginInstallPromptDialog.h"
#include "platform/shell/FileManager.h"

PluginManagerPrompts PluginManagerPrompts::ProgramPrompts(QWidget* parent) {
    const QPointer<QWidget> owner(parent);
    PluginManagerPrompts prompts;
    prompts.ask = [owner](const QString& question) {
        PromptDialog prompt(QString(), question, owner);
        // Only a result of 1 is a yes; anything else counts as no.
        return prompt.DoModal() == 1;
    };
    prompts.tell = [owner](const QString& message) {
        PromptDialog prompt(QString(), message, owner);
        prompt.CancelButton()->hide();
        prompt.DoModal();
    };
    prompts.chooseFolder = [owner] {
        const QString folder = QFileDialog::getExistingDirectory(owner, LoadLangString(strings::kImportLocalPlugin));
        // A cancelled picker returns an empty string, which becomes the empty path that means no
        // choice.
        return folder.isEmpty() ? std::filesystem::path() : std::filesystem::path(folder.toStdString());
    };
    prompts.offerRestart = [owner](const std::vector<MyPluginEntry>& changed) {
        return PluginInstallPromptDialog::Ask(PromptMode::RestartAfterChange, changed, owner) == PromptAnswer::Accept;
    };
    prompts.showFolder = [](const std::filesystem::path& folder) {
        // The path handed over is plugin.json inside the folder, not the folder itself.
        platform::ShowInFolder(QString::fromStdString((folder / "plugin.json").string()));
    };
    return prompts;
}
