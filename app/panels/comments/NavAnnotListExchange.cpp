// CommentsPanel: sorting the cards, and the document's comments written to a file
// and read back from one. The file holds the program's annotation container (the one that
// copying annotations puts on the clipboard), each annotation marked with its page.
#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotClipboard.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/AnnotXmlFilter.h"
#include "IPDF_XmlElement.h"
#include "panels/comments/CommentsPanel.h"
#include "panels/comments/CommentFilePrompts.h"
#include "pdsdk.h"
#include "base/resources/StringTable.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"

namespace {

// The key joins the two directions: AppendMarked writes it and AddComments reads it back. The
// value is the zero-based page index from the loop in SerializeComments. Renaming the key would
// make files exported earlier import nothing, since a comment without it counts as having no page.
constexpr char kPageIndexKey[] = "PageIndex";
constexpr char kImportStepName[] = "Import Comments";
// A comment file larger than this is not read.
constexpr qint64 kLargestCommentFile = 64 * 1024 * 1024;

// Returns false for a null annotation or one that yields no XML, leaving the root untouched. The
// caller then skips the annotation together with its pop-up, so no pop-up is written without its
// owner.
bool AppendMarked(IPDF_XmlElement* root, IPDF_Annot* annotation, int page) {
    XmlElementPtr element(annotation ? annotation->ExportXml() : nullptr);
    if (!element)
        return false;
    element->SetAttributeInteger(kPageIndexKey, page);
    root->AppendChild(element.get());
    return true;
}

}  // namespace

void CommentsPanel::SetFilePrompts(std::unique_ptr<CommentFilePrompts> prompts) { filePrompts_ = std::move(prompts); }

// The dialogs are made at the first question, so prompts set before that are used instead of them.
// Setting null prompts brings the dialogs back at the next call.
CommentFilePrompts& CommentsPanel::FilePrompts() {
    if (!filePrompts_)
        filePrompts_ = MakeCommentFileDialogPrompts();
    return *filePrompts_;
}

// The flag flips before the rebuild because SortCards reads it. The new cards have no valid place
// until Relayout has run.
void CommentsPanel::ToggleSortByDate() {
    sortByDate_ = !sortByDate_;
    Rebuild();
    Relayout();
    update();
}

// Sorts the list in place, and leaves the page's order alone while sorting is off. The sort must
// be stable: A from March, B undated, C from May and D undated become C, A, B, D, with B still
// before D.
void CommentsPanel::SortCards(std::vector<IPDF_Annot*>& annotations) const {
    if (!sortByDate_)
        return;
    // Newest first; comments without a date keep their page order after the dated ones.
    std::stable_sort(annotations.begin(), annotations.end(),
                     [](IPDF_Annot* a, IPDF_Annot* b) { return CommentDateKey(a) > CommentDateKey(b); });
}

QByteArray CommentsPanel::SerializeComments() const {
    XmlElementPtr root(PDSDK_NewXmlElement("", "Annots"));
    const int count = document_ ? document_->GetPageCount() : 0;
    if (!root)
        return {};
    // Tells a document without comments from one with some, so that a bare root element is never
    // exported as a file.
    bool any = false;
    for (int page = 0; page < count; ++page) {
        for (IPDF_Annot* annotation : ListedAnnotations(AnnotListOf(page))) {
            if (!AppendMarked(root.get(), annotation, page))
                continue;
            any = true;
            if (IPDF_Annot* popup = annotation->GetPopup())
                AppendMarked(root.get(), popup, page);
        }
    }
    // Serialize runs twice: with a null buffer it only gives the size, then it fills a buffer of
    // exactly that size. The tree must not change between the two calls.
    const int size = any ? root->Serialize(nullptr, -1) : 0;
    if (size <= 0)
        return {};
    QByteArray bytes(size, '\0');
    root->Serialize(bytes.data(), size);
    return bytes;
}

void CommentsPanel::ExportComments() {
    const QByteArray container = SerializeComments();
    if (container.isEmpty()) {
        FilePrompts().ReportFailure(this, LoadLangString(strings::kCommentExportNone));
        return;
    }
    const QString path = FilePrompts().AskExportPath(this);
    if (path.isEmpty())
        return;
    // Written beside the target and put in its place whole, or not at all.
    QSaveFile file(path);
    // The chain stops at the first failure, so a short write never reaches commit. A QSaveFile
    // destroyed without a commit drops its temporary data and leaves an existing target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(container) != container.size() || !file.commit())
        FilePrompts().ReportFailure(this, LoadLangString(strings::kCommentExportFailed).arg(path));
}

void CommentsPanel::ImportComments() {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    // The right to annotate is checked before the file is asked for, so a user who lacks it never
    // picks a file in vain.
    if (!engine || !EnsureDocumentRight(document_, DocumentRight::AnnotateAndFill, this))
        return;
    const QString path = FilePrompts().AskImportPath(this);
    if (path.isEmpty())
        return;
    QFile file(path);
    QByteArray bytes;
    // A file that can't be opened or exceeds the limit leaves the bytes empty, which ends in the
    // same message as a file without usable comments. The limit also keeps the size within int for
    // the cast in AddComments.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kLargestCommentFile)
        bytes = file.readAll();
    const int added = bytes.isEmpty() ? 0 : AddComments(bytes);
    if (added == 0)
        FilePrompts().ReportFailure(this, LoadLangString(strings::kCommentImportUnreadable).arg(path));
}

int CommentsPanel::AddComments(const QByteArray& container) {
    AnnotationContainer read = ReadAnnotationContainer(container.constData(), static_cast<int>(container.size()));
    const int pageCount = document_->GetPageCount();
    // With 5 pages, index 4 stays 4, while 5 or a missing key gives -1. A negative index in the
    // file passes through, so callers must test for >= 0 and not compare with -1.
    const auto pageOf = [pageCount](const PastedAnnotation& entry) {
        const int page =
            entry.annotation->HasAttribute(kPageIndexKey) ? entry.annotation->GetAttributeInteger(kPageIndexKey) : -1;
        return page < pageCount ? page : -1;
    };
    // Nothing is added unless some comment has a page in this document.
    if (std::none_of(read.annotations.begin(), read.annotations.end(),
                     [&](const PastedAnnotation& entry) { return pageOf(entry) >= 0; }))
        return 0;
    IPDF_Document* engine = document_->GetPDFDocument();
    UndoManager* undo = document_->GetUndoManager();
    if (undo)
        undo->BeginGroup(QString::fromLatin1(kImportStepName), 1);
    int added = 0;
    PageViewItem* lastItem = nullptr;
    for (PastedAnnotation& entry : read.annotations) {
        const int page = pageOf(entry);
        PageViewItem* item = page >= 0 ? PageItemOf(page) : nullptr;
        IPDF_AnnotList* list = item && item->GetPage() ? item->GetPage()->GetAnnotList() : nullptr;
        IPDF_Annot* annotation = list ? AddAnnotFromXml(entry.annotation.get(), engine, list) : nullptr;
        // Skips comments whose page or list is absent or whose XML makes no annotation. It stands
        // before the pop-up is added, so a pop-up never arrives alone, and past it the list is
        // known to be non-null.
        if (!annotation)
            continue;
        IPDF_Annot* popup = AddAnnotFromXml(entry.popup.get(), engine, list);
        if (popup)
            annotation->SetPopup(popup);
        // The page view draws an annotation by its appearance, which the file need not carry.
        annotation->GenerateAppearance();
        // Recorded only after the pop-up is attached, because the undo action takes the pop-up's
        // dictionary along with the annotation.
        if (undo)
            undo->AddAction(
                new AnnotAddUndo(host_, AnnotRef::Of(item, annotation), popup ? popup->GetDict() : nullptr));
        TellAnnotationAdded(item, annotation);
        lastItem = item;
        ++added;
    }
    if (undo)
        undo->EndGroup();
    // Runs once for the whole import, after the undo group is closed, with the last page that
    // received a comment.
    if (lastItem)
        AfterAnnotationsChanged(lastItem, true);
    return added;
}
