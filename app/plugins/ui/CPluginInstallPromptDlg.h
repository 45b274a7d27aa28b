// CPluginInstallPromptDlg: the small question around installing plugins: install the plugins
// offered, restart now to install the downloaded packs, or restart after plugin changes. The
// caption holds the mode's title, then the plugins concerned, then the explanation above the
// two buttons. DoModal answers 1 for the first button and 2 for the second or for closing.
#pragma once

#include <QStringList>

#include <vector>

#include "plugins/ui/PluginPromptLines.h"
#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_PushButton;

class CPluginInstallPromptDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kAnswerFirst = 1;
    static constexpr int kAnswerSecond = 2;

    CPluginInstallPromptDlg(PromptMode mode, const std::vector<MyPluginEntry>& entries, QWidget* parent = nullptr);
    int DoModal();

    const QStringList& Lines() const { return lines_; }
    CVktEdt_PushButton* FirstButton() const { return first_; }
    CVktEdt_PushButton* SecondButton() const { return second_; }

private:
    QStringList lines_;
    CVktEdt_PushButton* first_ = nullptr;
    CVktEdt_PushButton* second_ = nullptr;
};
