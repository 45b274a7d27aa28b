// What the attachments view asks the user and hands to the desktop: files to add, where to
// save, a new description, a failure to tell, and a data file to show in the desktop's viewer.
// The program asks with dialogs; tests answer in their place.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

class AttachmentPrompts {
public:
    virtual ~AttachmentPrompts() = default;
    // The files to embed, in the order chosen; empty when cancelled.
    virtual QStringList AskFilesToAdd(QWidget* parent) = 0;
    // Where to save an attachment of that name; empty when cancelled.
    virtual QString AskSavePath(QWidget* parent, const QString& name) = 0;
    // The new description, asked beside the row (screen coordinates); false when cancelled.
    virtual bool AskDescription(QWidget* parent, const QRect& rowOnScreen, QString& description) = 0;
    virtual void ReportFailure(QWidget* parent, const QString& message) = 0;
    // Shows a data file in the desktop's viewer for its type.
    virtual void ShowInDesktopViewer(const QString& path) = 0;
};

std::unique_ptr<AttachmentPrompts> MakeAttachmentDialogPrompts();
