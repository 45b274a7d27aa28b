// AttachmentDescriptionDlg: the modal dialog that edits an attachment's description: a text
// box with Apply and Cancel, opened with its top-left corner at the top-right corner of the
// row it describes.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class AttachmentDescriptionDlg : public QDialog {
    Q_OBJECT
public:
    AttachmentDescriptionDlg(const QRect& rowOnScreen, const QString& description, QWidget* parent);

    QString Text() const;

private:
    QPlainTextEdit* edit_;
};
