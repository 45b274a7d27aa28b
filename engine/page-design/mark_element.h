// MarkElement: the common part of the four page-mark elements. A mark is a form
// XObject tagged with its kind; a page receives a form object drawing it, in marked content
// "/Artifact <<...>> BDC ... EMC", or a fixed-print annotation whose appearance draws it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "page-design/mark_fonts.h"
#include "page-design/mark_settings.h"
#include "core/objects/mu_ref.h"

class DocumentFonts;
class FormContentObjects;
class PageFormObject;
class PageContentObjects;
class PageObject;

class MarkElement {
public:
    explicit MarkElement(pdf_document* doc) : doc_(doc) {}
    virtual ~MarkElement() = default;
    MarkElement(const MarkElement&) = delete;
    MarkElement& operator=(const MarkElement&) = delete;

    virtual int GetKind() const = 0;
    virtual const char* KindName() const = 0;
    virtual MarkSettings& Settings() = 0;

    // Removes the page's marks of this kind, then builds the mark again; the build result.
    virtual int ApplyToPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview);
    // Makes the element's optional-content group ready (one per kind and document) and sets
    // its usage from the settings.
    virtual void SetupUsage() = 0;
    // Adds the mark to the page's objects (or annotations); 1 when a mark was added. The
    // caller writes the page's content stream afterwards.
    virtual int BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) = 0;
    // Removes every mark of kindName from the page: fixed-print annotations and form
    // objects, with their /XObject entries unless keepResources. A shrink the marks of
    // the kind applied to the page content is undone. 1 when anything was removed.
    int RemoveFromPage(PageContentObjects& page, const char* kindName, bool keepResources);

    // Back to new settings; cached drawings are dropped.
    virtual void Reset();
    // Drops the drawings built for the current values.
    virtual void DropCache() = 0;
    // Moves the element to another document: its group, drawings and date are forgotten.
    void Rebind(pdf_document* doc);
    pdf_document* Document() const { return doc_; }

protected:
    // A new, empty form XObject tagged with the kind, with /OC naming the element's group
    // when referToGroup and a group exists.
    std::shared_ptr<FormContentObjects> CreateMarkForm(DocumentFonts* fonts, const char* kindName, bool referToGroup);
    // Stores the settings text in the form's /DocSettings stream.
    void StoreSettings(pdf_obj* formStream);
    // Puts the object in marked content "/Artifact <</Type /Pagination /Subtype ...>>",
    // with /Contents when given.
    static void TagAsArtifact(PageObject& object, const char* subtype, const std::u16string* contents);
    // The group of this kind in the document (found or made, and listed in the catalog's
    // optional-content properties once); its /Usage /PageElement /Subtype is the given one.
    pdf_obj* EnsureGroup(const char* name, const char* pageElementSubtype);
    // Sets the group's view and print states.
    void SetGroupUsage(bool onScreen, bool onPrint);
    // A new fixed-print annotation of the subtype on the page, appended to /Annots; answers
    // its normal appearance stream (borrowed), whose /BBox, /Resources and content the
    // caller fills, or null.
    pdf_obj* CreateFixedPrintAnnot(PageContentObjects& page, const char* subtype, const fz_rect& rect);
    const std::string& ModificationDate();

    // Scales the page content by m once per kind: the first mark of the kind records it in
    // the page's piece dictionary, so that adding again does not shrink again and removing
    // the marks restores the content.
    void ShrinkContentOnce(PageContentObjects& page, const char* kindName, const fz_matrix& m);

    pdf_document* doc_;
    pdsdk::PdfRef group_;
    // The embedded copies of the fonts the element's texts are written in.
    pdsdk::MarkFonts markFonts_;

private:
    std::string date_;
};

namespace pdsdk {

// Maps the displayed page (origin at 0, 0, size as shown after /Rotate) into page space.
fz_matrix DisplayToPage(pdf_obj* pageDict);

}  // namespace pdsdk
