/*
 * Opens both boxes through PromptDialog with an empty title, passing message and parent on
 * unchanged.
 */
#include "plugins/ui/PluginMessageBox.h"

#include "dialogs/PromptDialog.h"

void TellPluginMessage(QWidget* parent, const QString& message) {
    PromptDialog::ShowNotice(QString(), message, parent);
}

bool AskPluginQuestion(QWidget* parent, const QString& question) {
    return PromptDialog::Ask(QString(), question, parent);
}
