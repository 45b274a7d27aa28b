// PageCommands: the page commands of a document window: insert blank pages or the pages of
// another file, replace, extract, delete and rotate pages. Each checks the document's
// permissions, asks what it needs, and changes the document only through its services, in a
// named undo group where it makes several changes; the views follow from the page events.
//
// The thumbnails run them on the pages chosen there, the Organize tab of the tool strip on the
// page in view: both send the same command ids here. UI thread only.
#pragma once

#include <QString>

class QWidget;
class ThumbnailPrompts;
class DocumentInterface;

// The pages a command acts on.
struct PageChoice {
    int focus = -1;  // the focused page: new blank pages go before it; -1 when none
    int first = -1;  // first and last page of the focus and the selection together
    int last = -1;
    QString rangeText;  // the chosen pages as 1-based pieces ("1-2,5,")
};

class PageCommands {
public:
    // The document, the host and the prompts must outlive the object; dialogs open over parent.
    PageCommands(DocumentInterface* document, ThumbnailPrompts& prompts, QWidget* parent);

    // Whether the id is one of the page commands, as the thumbnails' menu or the Organize tab
    // numbers it.
    static bool Takes(int id);
    // Runs the command on the chosen pages; false for ids that are not page commands.
    bool Run(int id, const PageChoice& choice);

    void InsertBlankPages(const PageChoice& choice);
    void InsertPagesFromFile(const PageChoice& choice);
    void ReplacePages(const PageChoice& choice);
    void ExtractPages(const PageChoice& choice);
    void SplitIntoFiles();
    // True when pages were deleted.
    bool DeletePages(const PageChoice& choice);
    // A quarter turn of every chosen page; the Organize tab's variant walks the pieces from
    // the last.
    void RotatePages(const PageChoice& choice, bool left, bool lastPieceFirst);

private:
    bool HasPages(const PageChoice& choice) const;

    DocumentInterface* document_;
    ThumbnailPrompts& prompts_;
    QWidget* parent_;
};
