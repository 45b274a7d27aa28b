// AiCommandHooks: the features the AI commands hand work to that stand above the assistant
// (or are not part of every build): the batch dialog for conversion and combining, the
// document translation, the split engine, the search panel's replace and the advanced search
// window. The frame sets
// them; a card whose hook is empty says that its action is not available.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PdfView;
class IPDF_Document;
class QWidget;

// The batch dialog with its files and settings preset (mode 1 converts, mode 8 combines).
struct BatchDialogRequest {
    int mode = 0;
    QString operationName;  // "pdf-to-word", ..., "combin"
    QString outputExtension;
    QString title;
    QStringList presetFiles;
    QString outputFolder;
    bool sameAsOriginFolder = false;
    int saveMode = 0;
    QString fileTypeFilter;
};
using BatchDialogOpener = std::function<void(const BatchDialogRequest& request, QWidget* parent)>;

// Opens the document translation with its own settings dialog on the page view.
using DocumentTranslator = std::function<void(PdfView& view)>;

// Writes the parts of the document into the folder (which exists and is empty); answers the
// files written. Modes: 1 by size (megabytes), 2 by top-level bookmarks, 3 by page count.
struct SplitRequest {
    IPDF_Document* document = nullptr;
    QString sourcePath;
    int mode = 0;
    int pagesPerPart = 1;
    int megabytes = 1;
    QString folder;
    QString baseName;
};
using DocumentSplitter = std::function<QStringList(const SplitRequest& request, QWidget* parent)>;

// Replaces the text (with the edit card's font settings when given) through the search panel.
struct TextReplaceRequest {
    QString source;
    QString target;
    bool format = false;
    QString fontName;
    float fontSize = -1;
    int colorRgb = -1;
    int bold = -1;
    int italic = -1;
};
// What a replace did: the matches replaced and the panel's result line (empty when the page
// view has no search panel).
struct TextReplaceOutcome {
    int replaced = 0;
    QString resultLine;
};
using TextReplacer = std::function<TextReplaceOutcome(PdfView& view, const TextReplaceRequest& request)>;

// Searches the current document, all open documents or a folder (chosen by the user) for the
// text in the advanced search window; false when the page view's window has none.
struct AdvancedSearchCardRequest {
    QString text;
    QString folder;
    bool currentDocument = false;
    bool allOpenDocuments = false;
};
using AdvancedSearcher = std::function<bool(PdfView& view, const AdvancedSearchCardRequest& request)>;

class AiCommandHooks {
public:
    void SetBatchDialogOpener(BatchDialogOpener opener) { batch_ = std::move(opener); }
    void SetDocumentTranslator(DocumentTranslator translator) { translator_ = std::move(translator); }
    void SetDocumentSplitter(DocumentSplitter splitter) { splitter_ = std::move(splitter); }
    void SetTextReplacer(TextReplacer replacer) { replacer_ = std::move(replacer); }
    void SetAdvancedSearcher(AdvancedSearcher searcher) { advancedSearcher_ = std::move(searcher); }

    const BatchDialogOpener& BatchDialog() const { return batch_; }
    const DocumentTranslator& Translator() const { return translator_; }
    const DocumentSplitter& Splitter() const { return splitter_; }
    const TextReplacer& Replacer() const { return replacer_; }
    const AdvancedSearcher& AdvancedSearch() const { return advancedSearcher_; }

private:
    BatchDialogOpener batch_;
    DocumentTranslator translator_;
    DocumentSplitter splitter_;
    TextReplacer replacer_;
    AdvancedSearcher advancedSearcher_;
};
