// AttachmentDescriptionDialog: the modal dialog that edits an attachment's description: a text
// box with Apply and Cancel, opened with its top-left corner at the top-right corner of the
// row it describes. It has the program's dialog look: a painted caption band and frame.
#pragma once

#include <QString>

#include "ui/kit/SkinnedDialog.h"

class QPlainTextEdit;

class AttachmentDescriptionDialog : public SkinnedDialog {
    Q_OBJECT
public:
    AttachmentDescriptionDialog(const QRect& rowOnScreen, const QString& description, QWidget* parent);

    QString Text() const;

private:
    QPlainTextEdit* edit_;
};
