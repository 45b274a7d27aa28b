// Applying redaction marks: everything a mark covers leaves the page for good (characters
// that touch it, the covered pixels of images, the covered parts of paths, what forms draw
// there, and the annotations reaching into it), an opaque cover block with the mark's overlay
// text is written into the page content in its place, and the marks go. Applying cannot be
// undone: the document's undo history is cleared. It is whole or nothing: when one page
// cannot be erased or written again, the pages done before it draw again what they drew, and
// every mark and annotation stays.
#pragma once

#include <QString>

#include <functional>

#include "pdsdk_types.h"
#include "security/redaction/RedactionAppearance.h"

class FontList;
class IPDF_Document;
class IPDF_Page;
class DocumentInterface;

struct RedactApplyResult {
    enum Status {
        kApplied = 0,
        kNoDocument = -1,
        kNotPermitted = -2,
        kNoMarks = -3,
        // A page with marks could not be read whole or written again: nothing was applied on
        // any page, every mark stays and the user is told.
        kPageNotErased = -4,
        // The pages could not be kept before the change, so none was changed.
        kNotKept = -5,
    };
    int marksApplied = 0;
    // Page objects erased and annotations removed from under the marks.
    int objectsRemoved = 0;
    int pagesCovered = 0;
    int pagesFailed = 0;
    // The zero-based page that could not be changed; -1 when none.
    int failedPage = -1;
    int status = kApplied;
};

// Told the percentage done before each page in range.
using RedactProgressFn = std::function<void(int percent)>;

// Applies the marks of the pages from first to last (zero-based, both included); a first
// page below 0 means every page. fonts finds the overlay text's font (null: plain blocks).
RedactApplyResult ApplyRedactionMarks(DocumentInterface* document, const RedactionAppearance& appearance,
                                      FontList* fonts, int first, int last, const RedactProgressFn& progress);

// Writes one cover block, and its overlay text when there is one, on top of the page's
// content. False only when the block itself could not be added.
bool DrawRedactionCover(IPDF_Page* page, IPDF_Document* engine, FontList* fonts, PageRect rect, const QString& text,
                        const RedactionAppearance& appearance);

// The estimated width of the overlay text at the size: narrow for ASCII, square otherwise.
float EstimatedOverlayWidth(const QString& text, float size);

// Removes the document information (title, author, keywords, producer and the rest), the XMP
// metadata and the private data applications keep with the document and its pages; false when
// the document could not be changed.
bool RemoveDocumentMetadata(DocumentInterface* document);

// Removes the document's attachments, its file-attachment annotations and its bookmarks;
// answers how many it removed.
int RemoveHiddenContent(DocumentInterface* document);
