// PageOrganizer: the short-lived worker behind one page operation (and behind one
// input file of the document combiner). It copies pages between two documents, remapping
// everything a page refers to, and reorders or deletes pages of its target.
#pragma once

#include <utility>
#include <vector>

#include <mupdf/pdf.h>

#include "core/mupdf_guard.h"
#include "implementation/organizer/object_number_map.h"

class IPDF_Progress;

class PageOrganizer {
public:
    enum class Mode {
        kImport,   // pages come from the other document into the target
        kExtract,  // pages go from the target into the other document
    };

    explicit PageOrganizer(pdf_document* target);
    ~PageOrganizer();
    PageOrganizer(const PageOrganizer&) = delete;
    PageOrganizer& operator=(const PageOrganizer&) = delete;

    // Starts a copy with a fresh object-number map; false when it cannot be made.
    bool BeginCopy(pdf_document* other, Mode mode);
    // A new page at toIndex (0 to the page count) holding a copy of page fromIndex; the new
    // page dictionary (owned by the document), or null when either index is outside.
    pdf_obj* ImportPageAt(int toIndex, int fromIndex);
    // 1 when page fromIndex was copied to the end of the receiving document, else 0.
    int AppendSourcePage(int fromIndex);
    // Copies every page of the other document, in order, to the end of the receiving one in
    // time linear in the pages: one walk finds the source's pages, and the copies go straight
    // under the target's root page-tree node. False when a page fails.
    bool AppendAllSourcePages();
    // Copies the source pages fromIndexes[k] into new pages that go in at places[k], in turn
    // (a place counts the pages there are by then); pairs with an index outside are passed
    // over. Links and actions of the copies that lead to pages copied with them lead to the
    // copies, and the source's named destinations of those pages come along. progress (may
    // be null) is asked before each page is copied and told how many are under way; once it
    // cancels, no further page is copied.
    void ImportPages(const std::vector<int>& places, const std::vector<int>& fromIndexes,
                     IPDF_Progress* progress = nullptr);
    // The page at start + i keeps its dictionary and takes the content of source page
    // fromIndexes[i]; destinations are led to the pages as ImportPages leads them.
    void ReplacePages(int start, const std::vector<int>& fromIndexes);
    // The page at toIndex takes what page fromIndex draws (page_drawing.cpp): content,
    // resources, group, piece dictionary and page-mark annotations; its other annotations stay.
    void RestoreDrawingAt(int toIndex, int fromIndex);
    // Fresh Info, catalog type and an empty page tree for the receiving document.
    void BuildExtractDocument();
    // Ends the copy: frees the map and forgets the other document.
    void ReleaseCopyMaps();

    // For the rest of this copy (import mode), form-field widgets come along with their pages,
    // and with them the fields they belong to, instead of being left out.
    void KeepFormFields() { keepFields_ = true; }
    // Adds copies of the source's top-level form fields to the target's interactive form,
    // which is made when the target has none; a field named as one the target has already
    // gets the first free name of "name_2", "name_3" and so on. Run after the pages are
    // copied. False when the fields cannot be read or written.
    bool MergeFormFields();

    void DeletePageAt(int index);
    // Exchanges two pages of the target; false when either cannot be exchanged.
    bool SwapPages(int first, int second);
    // Moves the listed pages, in document order, to the place before the page at position.
    void MovePagesTo(int position, std::vector<int> indexes);

private:
    pdf_document* From() const { return mode_ == Mode::kExtract ? target_ : other_; }
    pdf_document* To() const { return mode_ == Mode::kExtract ? other_ : target_; }

    // These may throw MuPDF errors.
    // The source page fromIndex and the target page toIndex; nulls when either is outside.
    std::pair<pdf_obj*, pdf_obj*> PagePair(fz_context* ctx, int toIndex, int fromIndex);
    void CopyPage(fz_context* ctx, pdf_obj* source, pdf_obj* copy);
    void ReserveCopy(fz_context* ctx, pdf_obj* source, pdf_obj* copy);
    // A new page dictionary of the receiving document, owned by the caller.
    pdf_obj* NewPage(fz_context* ctx);
    // Pairs of a source page and the reserved page it is copied into; places (may be null)
    // where each goes into the page tree before it is filled; progress as for ImportPages.
    void CopyReservedPages(fz_context* ctx, const std::vector<std::pair<pdf_obj*, pdf_obj*>>& pages,
                           const std::vector<int>* places, IPDF_Progress* progress);
    // The new pages go into made (room for one a source reserved), which drops them.
    void AppendPages(fz_context* ctx, const std::vector<pdf_obj*>& sources, std::vector<pdsdk::PdfObjPtr>& made);
    pdf_obj* CopyValue(fz_context* ctx, pdf_obj* value, int depth);
    pdf_obj* CopyReference(fz_context* ctx, pdf_obj* ref);
    void CopyPendingObjects(fz_context* ctx);
    bool IsLeftOut(fz_context* ctx, pdf_obj* dict);
    void ReadSignedFlag(fz_context* ctx);
    void FixAnnotations(fz_context* ctx, pdf_obj* page);
    bool SwapPageObjects(fz_context* ctx, pdf_obj* first, pdf_obj* second);
    bool IsLeftOutWidget(fz_context* ctx, pdf_obj* dict);
    // These may throw MuPDF errors (form_fields.cpp).
    void MergeFields(fz_context* ctx);
    pdf_obj* TargetForm(fz_context* ctx, pdf_obj* sourceForm);
    bool IsSignedField(fz_context* ctx, pdf_obj* field);

    pdf_document* target_;
    pdf_document* other_ = nullptr;
    Mode mode_ = Mode::kImport;
    ObjectNumberMap map_;
    // Source numbers whose copies exist but are not filled yet.
    int* pending_ = nullptr;
    int pendingCount_ = 0;
    int pendingCapacity_ = 0;
    bool signedSource_ = false;
    bool flagPending_ = true;
    bool keepFields_ = false;
};
