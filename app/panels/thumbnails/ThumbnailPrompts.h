// What the thumbnails' page commands ask the user: how many blank pages, which file and pages
// to insert or to replace with, which pages to extract; and where an extracted document goes.
// The program asks with dialogs; tests answer in their place.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "base/engine/EngineHandle.h"
#include "security/UnlockPromptLoop.h"
#include "panels/thumbnails/PageRanges.h"

class IPDF_Document;
class QWidget;
class AppHost;

struct InsertFromFileChoice {
    int position = 0;  // the pages go before the page of this index (page count: at the end)
    bool all = true;
    QString rangeText;  // 1-based pieces, as typed, when not all
    PageSubset subset = PageSubset::All;
};

struct ReplaceChoice {
    QString sourcePath;
    int targetFrom = 0;  // 0-based, inclusive
    int targetTo = 0;
    int sourceFrom = 0;
    int sourceTo = 0;
    QString documentPath;  // the open document's file, shown beside the pages to replace
    // The source as the dialog read it to count its pages, already unlocked; empty when the
    // prompt did not load it, and the command then loads it itself.
    EngineDocumentHandle source;
};

struct ExtractChoice {
    QString rangeText;
    PageSubset subset = PageSubset::All;
};

class ThumbnailPrompts {
public:
    virtual ~ThumbnailPrompts() = default;
    // The number of blank pages to insert; 0 when cancelled.
    virtual int AskBlankPageCount(QWidget* parent) = 0;
    // A PDF file to insert pages from, looked for first in the folder given (the document's);
    // empty when cancelled.
    virtual QString AskInsertFile(QWidget* parent, const QString& folder) = 0;
    // Which pages of the loaded source go where; false when cancelled.
    virtual bool AskInsertPages(QWidget* parent, const QString& path, int pageCount, int sourcePageCount,
                                InsertFromFileChoice& choice) = 0;
    // The pages to replace and the file and pages that replace them; choice holds the
    // selected run on entry. False when cancelled.
    virtual bool AskReplacePages(QWidget* parent, int pageCount, ReplaceChoice& choice) = 0;
    // The pages to extract; choice holds the selection's range text on entry. False when
    // cancelled.
    virtual bool AskExtractPages(QWidget* parent, int firstPage, int pageCount, ExtractChoice& choice) = 0;
    // The password of a file to read pages from; empty when cancelled.
    virtual QString AskSourcePassword(QWidget* parent, const QString& path, bool again) = 0;
    // The permission password of a file whose pages go into another document only with it;
    // a password that isRight refuses is not taken. Nothing when the user gave up.
    virtual std::optional<QByteArray> AskSourcePermissionPassword(QWidget* parent, const QString& path,
                                                                  const PasswordCheck& isRight) = 0;
    // Tells the user why the pages of the file were left out.
    virtual void TellSourceRefused(QWidget* parent, const QString& path) = 0;
    // Tells the user that a document keeps at least one page.
    virtual void RefuseDeletingAllPages(QWidget* parent) = 0;
    // Opens the extracted pages in a window of their own, which then owns the document;
    // false when no window took it (the caller releases it then).
    virtual bool OpenExtracted(IPDF_Document* document) = 0;
};

// The prompts of the running program: its dialogs and its host's document windows.
std::unique_ptr<ThumbnailPrompts> MakeDialogPrompts(AppHost& host);
