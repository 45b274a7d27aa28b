// What the comment list asks the user when comments go to or come from a file: the file, and
// a failure to tell. The program asks with dialogs; tests answer in their place.
#pragma once

#include <QString>

#include <memory>

class QWidget;

class CommentFilePrompts {
public:
    virtual ~CommentFilePrompts() = default;
    // The file to write the comments to; empty when cancelled.
    virtual QString AskExportPath(QWidget* parent) = 0;
    // The file to read comments from; empty when cancelled.
    virtual QString AskImportPath(QWidget* parent) = 0;
    virtual void ReportFailure(QWidget* parent, const QString& message) = 0;
};

std::unique_ptr<CommentFilePrompts> MakeCommentFileDialogPrompts();
