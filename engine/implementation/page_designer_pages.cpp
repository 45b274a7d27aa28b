// The page designer's page operations: finding a mark and its settings, adding, replacing
// and removing marks.
#include <cstring>
#include <strings.h>
#include <vector>

#include "page-design/mark_tags.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "implementation/page_designer.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"

using namespace pdsdk;

namespace {

// The form XObjects an annotation's normal appearance draws, in resource order.
std::vector<pdf_obj*> AppearanceForms(fz_context* ctx, pdf_obj* annot) {
    std::vector<pdf_obj*> forms;
    TryMu(ctx, [&] {
        // When any step of this path is missing the lookup gives null, whose length is 0, so the
        // annotation yields an empty list. The pointers are borrowed from the document and must
        // not be dropped.
        pdf_obj* xobjects = pdf_dict_getp(ctx, annot, "AP/N/Resources/XObject");
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i)
            forms.push_back(pdf_dict_get_val(ctx, xobjects, i));
    });
    return forms;
}

}  // namespace

// Returns 1 when a mark of the kind is on the page and 0 otherwise. With loadSettings at zero it
// is only a query and leaves the element's settings as they are. Annotations are searched before
// the page's own form XObjects, and the first match wins.
int PageDesignerImpl::LoadMarkSettings(int pageIndex, const char* kindName, int loadSettings) {
    // Comes first because the elements and the document pointer fetched below must belong to the
    // same PDF.
    FollowDocument();
    fz_context* ctx = Ctx();
    pdf_document* doc = document_->Pdf();
    pdf_obj* pageDict = nullptr;
    std::vector<pdf_obj*> annotations;
    std::vector<pdf_obj*> xobjects;
    TryMu(ctx, [&] {
        // An index out of range leaves pageDict null, which ends the search with 0 below.
        if (pageIndex < 0 || pageIndex >= pdf_count_pages(ctx, doc))
            return;
        pageDict = pdf_lookup_page_obj(ctx, doc, pageIndex);
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i)
            annotations.push_back(pdf_array_get(ctx, annots, i));
        pdf_obj* resources = pdf_dict_get(ctx, pageDict, PDF_NAME(Resources));
        pdf_obj* dict = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        // PDF streams are always indirect objects, so a direct entry cannot be a form. The object
        // number stored in documentForm further down also needs an indirect reference.
        for (int i = 0, n = pdf_dict_len(ctx, dict); i < n; ++i)
            if (pdf_is_indirect(ctx, pdf_dict_get_val(ctx, dict, i)))
                xobjects.push_back(pdf_dict_get_val(ctx, dict, i));
    });
    if (!pageDict)
        return 0;
    pdf_obj* found = nullptr;
    for (pdf_obj* annot : annotations) {
        // Annotation forms must match the kind name exactly, whereas the page XObjects below are
        // compared without regard to case and must also carry a compound type.
        for (pdf_obj* form : AppearanceForms(ctx, annot))
            if (!found && MarkPrivateOf(form) == kindName)
                found = form;
        if (found)
            break;
    }
    for (size_t i = 0; !found && i < xobjects.size(); ++i)
        if (CompoundTypeOf(xobjects[i]) && strcasecmp(MarkPrivateOf(xobjects[i]).c_str(), kindName) == 0)
            found = xobjects[i];
    if (!found)
        return 0;
    if (loadSettings) {
        const std::string xml = ReadDocSettings(found);
        MarkElement* element = nullptr;
        if (strcmp(kindName, kBackgroundKind) == 0)
            element = background_.get();
        else if (strcmp(kindName, kWatermarkKind) == 0)
            element = watermark_.get();
        else if (strcmp(kindName, kHeaderFooterKind) == 0)
            element = headerFooter_.get();
        else
            element = bates_.get();
        // The cache is dropped only after the XML was read successfully; without readable XML the
        // element keeps what it had built.
        if (!xml.empty() && element->Settings().FromXml(xml.data(), xml.size()))
            element->DropCache();
        // The type doubles as the index into documentSources_, which has two slots. Header/footer
        // and Bates marks get -1, for which FileSource returns null, so the block is skipped.
        const int type = element == background_.get() ? kBackground : element == watermark_.get() ? kWatermark : -1;
        if (MarkSource* source = FileSource(type)) {
            // A source that carries only a label is tied to the form found on the page, by object
            // number and document, so that the picture can still be drawn from there.
            if (source->labelOnly) {
                source->documentForm = pdf_to_num(ctx, found);
                source->formDocument = doc;
            }
            // Any other source clears the slot, so that a picture remembered from an earlier mark
            // is not taken back later.
            documentSources_[static_cast<size_t>(type)] = source->labelOnly ? *source : MarkSource{};
        }
    }
    return 1;
}

int PageDesignerImpl::LoadBackgroundFromPage(int pageIndex, int loadSettings) {
    return LoadMarkSettings(pageIndex, kBackgroundKind, loadSettings);
}

int PageDesignerImpl::LoadWatermarkFromPage(int pageIndex, int loadSettings) {
    return LoadMarkSettings(pageIndex, kWatermarkKind, loadSettings);
}

int PageDesignerImpl::LoadHeaderFooterFromPage(int pageIndex, int loadSettings) {
    return LoadMarkSettings(pageIndex, kHeaderFooterKind, loadSettings);
}

int PageDesignerImpl::LoadBatesFromPage(int pageIndex, int loadSettings) {
    return LoadMarkSettings(pageIndex, kBatesKind, loadSettings);
}

// Puts a new mark on the page through BuildOnPage. Returns 0 without touching the page for a null
// page, an unknown type or content that could not be parsed in full.
int PageDesignerImpl::AddToPage(IPDF_Page* page, int pageIndex, int type) {
    MarkElement* element = Element(type);
    if (!page || !element)
        return 0;
    FollowDocument();
    auto* impl = static_cast<PageImpl*>(page);
    PageContentObjects& model = impl->Model();
    model.ParseContent();
    // Content that could not be read in full would be lost when the page is written back.
    if (!model.IsComplete())
        return 0;
    // Header, footer and Bates marks are built with the document's page count; background and
    // watermark get a fixed 1.
    const int count = type == kHeaderFooter || type == kBates ? document_->GetPageCount() : 1;
    // A preview skips the usage setup and goes straight to building the mark.
    if (!preview_)
        element->SetupUsage();
    const int result = element->BuildOnPage(model, pageIndex, count, preview_);
    // Done whatever the result is, so a cached rendering or annotation list never outlives a
    // change to the model.
    impl->InvalidateRender();
    impl->AnnotsChanged();
    return result;
}

// Follows the same steps as AddToPage, but goes through ApplyToPage and does no usage setup.
int PageDesignerImpl::UpdateOnPage(IPDF_Page* page, int pageIndex, int type) {
    MarkElement* element = Element(type);
    if (!page || !element)
        return 0;
    FollowDocument();
    auto* impl = static_cast<PageImpl*>(page);
    impl->Model().ParseContent();
    if (!impl->Model().IsComplete())
        return 0;
    const int count = type == kHeaderFooter || type == kBates ? document_->GetPageCount() : 1;
    const int result = element->ApplyToPage(impl->Model(), pageIndex, count, preview_);
    impl->InvalidateRender();
    impl->AnnotsChanged();
    return result;
}

// The element supplies its own kind name, which selects the marks to take away, so the four types
// share this one path.
int PageDesignerImpl::RemoveFromPage(IPDF_Page* page, int type) {
    MarkElement* element = Element(type);
    if (!page || !element)
        return 0;
    FollowDocument();
    auto* impl = static_cast<PageImpl*>(page);
    impl->Model().ParseContent();
    if (!impl->Model().IsComplete())
        return 0;
    const int result = element->RemoveFromPage(impl->Model(), element->KindName(), preview_);
    impl->InvalidateRender();
    impl->AnnotsChanged();
    return result;
}
