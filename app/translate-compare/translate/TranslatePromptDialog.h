// TranslatePromptDialog: the tip shown before the first translation of a selection: how to select
// text quickly, and "Don't show this message again.", which takes effect at once. The
// selection's translation shows it while the "bShowPrompt" setting (group "Common/TransMode")
// is not 0, and then sets it to 0: the tip is shown once.
#pragma once

#include <QDialog>

#include <vector>

class CheckBox;
class PushButton;
class QLabel;

class TranslatePromptDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 501;

    explicit TranslatePromptDialog(QWidget* parent = nullptr);

    CheckBox* DontShowAgain() const { return dontShow_; }
    PushButton* GotIt() const { return gotIt_; }

    // Whether the tip is still to be shown (the setting is not 0; 1 when there is none).
    static bool Wanted();
    // The tip was shown: it is not shown again.
    static void MarkShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnDontShowAgain();

    PushButton* gotIt_;
    CheckBox* dontShow_;
    std::vector<QLabel*> lines_;
    QPoint pressPoint_;
};
