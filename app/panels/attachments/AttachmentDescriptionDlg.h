// AttachmentDescriptionDlg: the modal dialog that edits an attachment's description: a text
// box with Apply and Cancel, opened with its top-left corner at the top-right corner of the
// row it describes. It has the program's dialog look: a painted caption band and frame.
#pragma once

#include <QString>

#include "ui/kit/CVktEdt_SkinnedDialog.h"

class QPlainTextEdit;

class AttachmentDescriptionDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    AttachmentDescriptionDlg(const QRect& rowOnScreen, const QString& description, QWidget* parent);

    QString Text() const;

private:
    QPlainTextEdit* edit_;
};
