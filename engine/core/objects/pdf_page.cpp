/*
 * Fills a page's object list from its content stream on the first request. Construction looks up
 * only the resources; ParseContent passes the page to the interpreter, and ResetContent restores
 * the unparsed state so that the page can be read again.
 */
#include "core/objects/pdf_page.h"

#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter.h"
#include "core/page_geometry.h"

using namespace pdsdk;

namespace {

pdf_obj* PageResources(pdf_obj* page) {
    fz_context* ctx = Ctx();
    pdf_obj* resources = nullptr;
    // The pointer is borrowed from the page; the base constructor keeps its own reference.
    TryMu(ctx, [&] { resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)); });
    return resources;
}

}  // namespace

PageContentObjects::PageContentObjects(DocumentFonts* fonts, pdf_obj* pageDict)
    : ContentObjects(fonts, pageDict, PageResources(pageDict)) {}

fz_rect PageContentObjects::Area() const { return ReadPageGeometry(PageDict()).cropBox; }

void PageContentObjects::ParseContent() {
    if (parsed_)
        return;
    // Set before interpreting, so a parse that stops early is not repeated over a partly filled
    // list.
    parsed_ = true;
    fz_context* ctx = Ctx();
    pdf_obj* contents = nullptr;
    TryMu(ctx, [&] { contents = pdf_dict_get(ctx, PageDict(), PDF_NAME(Contents)); });
    if (contents)
        complete_ = InterpretContent(*this, contents, InterpreterState::Initial(), this);
}

void PageContentObjects::ResetContent() {
    ClearObjects();
    parsed_ = false;
    complete_ = true;
    needsBackgroundAlpha_ = false;
}
