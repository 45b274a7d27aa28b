// PageDialogFrame: what the page-organising dialogs share over the skinned frame: OK (and
// Cancel) at the bottom right, a line that says what is wrong with a choice, painted labels,
// read-only values and section headings, framed text boxes, and Enter answering OK from
// every control.
#pragma once

#include <QString>

#include <initializer_list>

#include "ui/kit/SkinnedDialog.h"

class SkinnedEdit;
class PushButton;
class RadioButton;
class QLabel;

class PageDialogFrame : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kMargin = 24;
    static constexpr int kRowHeight = 30;

    PushButton* OkButton() const { return ok_; }
    // What is wrong with the choice OK refused; empty otherwise.
    QString ProblemText() const;

protected:
    // OK and Cancel stand at the bottom right.
    PageDialogFrame(const QString& title, QSize size, QWidget* parent);

    // Checks the choice and accepts the dialog, or shows what is wrong.
    virtual void OnOk() = 0;

    QLabel* AddLabel(const QString& text, const QRect& place);
    // A value the user reads but does not type, on a box of its own.
    QLabel* AddValueBox(const QRect& place);
    QLabel* AddHeading(const QString& text, int top);
    // Makes the buttons one group: checking one unchecks the others.
    static void JoinRadioGroup(std::initializer_list<RadioButton*> buttons);
    // The text box loses its own edge for the dialog's rounded frame.
    void FrameTextBox(SkinnedEdit* edit, bool filled);
    // The problem line spans the dialog from this height.
    void PlaceProblemLine(int top);
    void ShowProblem(const QString& text);
    void ClearProblem();

    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* problem_ = nullptr;
    PushButton* ok_ = nullptr;
};
