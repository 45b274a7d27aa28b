// Rows of a label and a control, one under the other, in the signing dialogs.
#pragma once

#include <QString>

class CRedactUiDlg;
class CVktEdt_PushButton;
class QLabel;
class QWidget;

constexpr int kDialogRowHeight = 28;
constexpr int kDialogRowGap = 8;
constexpr int kDialogButtonWidth = 96;
constexpr int kDialogButtonHeight = 30;

// Puts the label at the left of the row at top and control beside it; answers the next row's top.
int AddDialogRow(CRedactUiDlg& dialog, int top, int labelWidth, const QString& label, QWidget* control);

// The top of the row of buttons at the bottom of the dialog.
int DialogButtonsTop(const CRedactUiDlg& dialog);
// The dialog's message in the body, above the buttons, from left to the right margin.
QLabel* AddDialogMessage(CRedactUiDlg& dialog, int left, const QString& text);
// The answer of a question dialog at the bottom right: reject (secondary look) at the right
// edge, accept (primary look, acceptWidth wide) before it; they close the dialog so.
void AddAnswerButtons(CRedactUiDlg& dialog, CVktEdt_PushButton* accept, int acceptWidth, CVktEdt_PushButton* reject);
