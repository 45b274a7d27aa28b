#include "plugins/ui/PluginMessageBox.h"

#include <QPushButton>

#include "dialogs/CVktEdt_PromptDlg.h"

void TellPluginMessage(QWidget* parent, const QString& message) {
    CVktEdt_PromptDlg prompt(QString(), message, parent);
    prompt.CancelButton()->hide();
    prompt.DoModal();
}

bool AskPluginQuestion(QWidget* parent, const QString& question) {
    CVktEdt_PromptDlg prompt(QString(), question, parent);
    return prompt.DoModal() == 1;
}
