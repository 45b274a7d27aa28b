#include "security/signatures/DialogRows.h"

#include <QLabel>

#include "security/look/CRedactUiDlg.h"

int AddDialogRow(CRedactUiDlg& dialog, int top, int labelWidth, const QString& label, QWidget* control) {
    auto* text = new QLabel(label, &dialog);
    text->setGeometry(dialog.BodyLeft(), top, labelWidth, kDialogRowHeight);
    text->setBuddy(control);
    control->setGeometry(dialog.BodyLeft() + labelWidth, top, dialog.BodyWidth() - labelWidth, kDialogRowHeight);
    return top + kDialogRowHeight + kDialogRowGap;
}
