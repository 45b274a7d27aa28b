// Rows of a label and a control, one under the other, in the signing dialogs.
#pragma once

#include <QString>

class RedactionUiDialog;
class PushButton;
class QLabel;
class QWidget;

constexpr int kDialogRowHeight = 28;
constexpr int kDialogRowGap = 8;
constexpr int kDialogButtonWidth = 96;
constexpr int kDialogButtonHeight = 30;

// Puts the label at the left of the row at top and control beside it; answers the next row's top.
int AddDialogRow(RedactionUiDialog& dialog, int top, int labelWidth, const QString& label, QWidget* control);

// The top of the row of buttons at the bottom of the dialog.
int DialogButtonsTop(const RedactionUiDialog& dialog);
// The dialog's message in the body, above the buttons, from left to the right margin.
QLabel* AddDialogMessage(RedactionUiDialog& dialog, int left, const QString& text);
// A dialog that only shows a text: the text, selectable, in the body and a close button at the
// bottom right, which has the focus.
void AddReadOnlyText(RedactionUiDialog& dialog, const QString& text, const QString& closeText);
// The answer of a question dialog at the bottom right: reject (secondary look) at the right
// edge, accept (primary look, acceptWidth wide) before it; they close the dialog so.
void AddAnswerButtons(RedactionUiDialog& dialog, PushButton* accept, int acceptWidth, PushButton* reject);
