// PluginInstallPromptDialog: the small question around installing plugins: install the plugins
// offered, restart now to install the downloaded packs, or restart after plugin changes. The
// caption holds the mode's title, then the plugins concerned, then the explanation above the
// buttons: the mode's first button and "Later", and in the offer "Not now" as well.
#pragma once

#include <QStringList>

#include <vector>

#include "plugins/ui/PluginPromptLines.h"
#include "ui/kit/SkinnedDialog.h"

class PushButton;

class PluginInstallPromptDialog : public SkinnedDialog {
    Q_OBJECT
public:
    PluginInstallPromptDialog(PromptMode mode, const std::vector<MyPluginEntry>& entries, QWidget* parent = nullptr);
    PromptAnswer DoModal();

    // Shows the prompt over parent and answers what the user chose.
    static PromptAnswer Ask(PromptMode mode, const std::vector<MyPluginEntry>& entries, QWidget* parent);

    const QStringList& Lines() const { return lines_; }
    PushButton* AcceptButton() const { return accept_; }
    PushButton* LaterButton() const { return later_; }
    // Null outside the offer.
    PushButton* NotNowButton() const { return notNow_; }

private:
    QStringList lines_;
    PushButton* accept_ = nullptr;
    PushButton* later_ = nullptr;
    PushButton* notNow_ = nullptr;
};
