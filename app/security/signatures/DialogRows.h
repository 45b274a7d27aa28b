// Rows of a label and a control, one under the other, in the signing dialogs.
#pragma once

#include <QString>

class CRedactUiDlg;
class QWidget;

constexpr int kDialogRowHeight = 28;
constexpr int kDialogRowGap = 8;
constexpr int kDialogButtonWidth = 96;
constexpr int kDialogButtonHeight = 30;

// Puts the label at the left of the row at top and control beside it; answers the next row's top.
int AddDialogRow(CRedactUiDlg& dialog, int top, int labelWidth, const QString& label, QWidget* control);
