#include "plugins/ui/PluginMessageBox.h"

#include "dialogs/CVktEdt_PromptDlg.h"

void TellPluginMessage(QWidget* parent, const QString& message) { CVktEdt_PromptDlg::ShowNotice(QString(), message, parent); }

bool AskPluginQuestion(QWidget* parent, const QString& question) { return CVktEdt_PromptDlg::Ask(QString(), question, parent); }
