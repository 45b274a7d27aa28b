// The document's Keywords, its optional-content groups, whether its file was repaired, and
// the check of its page tree left for after its first page is shown.
#include <algorithm>
#include <cstring>
#include <string>

#include "pdsdk_document_queries.h"
#include "implementation/document.h"

using namespace pdsdk;

namespace {

pdf_document* PdfOf(IPDF_Document* document) {
    return document ? static_cast<DocumentImpl*>(document)->Pdf() : nullptr;
}

// Copies the text into the caller's buffer as the header describes; answers its length.
int CopyOut(const std::string& text, char* buffer, int size) {
    // One byte is kept for the terminator: "Keywords" in a buffer of 5 becomes "Keyw", and the
    // answer is still 8, which tells the caller what size it needs. A null buffer just asks for
    // the length.
    if (buffer && size > 0) {
        const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(text.size());
}

// A null document or a failed count gives 0, so the range checks below refuse every index.
int LayerCount(fz_context* ctx, pdf_document* pdf) {
    int count = 0;
    if (pdf)
        TryMu(ctx, [&] { count = pdf_count_layers(ctx, pdf); });
    return count;
}

}  // namespace

PDSDK_EXPORT int PDSDK_WasDocumentRepaired(IPDF_Document* document) {
    pdf_document* pdf = PdfOf(document);
    if (!pdf)
        return 0;
    fz_context* ctx = Ctx();
    int repaired = 0;
    TryMu(ctx, [&] { repaired = pdf_was_repaired(ctx, pdf); });
    // Either sign is enough: MuPDF repaired the file, or the document reports that its pages were
    // found by objects.
    return repaired || static_cast<DocumentImpl*>(document)->PagesFoundByObjects() ? 1 : 0;
}

PDSDK_EXPORT void PDSDK_DeferPageTreeCheck(IPDF_Document* document) {
    if (document)
        static_cast<DocumentImpl*>(document)->DeferPageTreeCheck();
}

PDSDK_EXPORT int PDSDK_FinishPageTreeCheck(IPDF_Document* document) {
    // A null document answers 0, just as a check that returns false does.
    return document && static_cast<DocumentImpl*>(document)->FinishPageTreeCheck() ? 1 : 0;
}

PDSDK_EXPORT int PDSDK_GetDocumentKeywords(IPDF_Document* document, char* buffer, int size) {
    std::string keywords;
    if (pdf_document* pdf = PdfOf(document)) {
        fz_context* ctx = Ctx();
        // The text stays the library's memory, so it is copied into a string and not freed here. A
        // missing Info or Keywords entry and a failed read alike end as an empty string of length
        // 0.
        const char* text = nullptr;
        TryMu(ctx, [&] {
            pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Info));
            text = pdf_to_text_string(ctx, pdf_dict_get(ctx, info, PDF_NAME(Keywords)));
        });
        if (text)
            keywords = text;
    }
    return CopyOut(keywords, buffer, size);
}

PDSDK_EXPORT int PDSDK_CountLayers(IPDF_Document* document) { return LayerCount(Ctx(), PdfOf(document)); }

PDSDK_EXPORT int PDSDK_GetLayerName(IPDF_Document* document, int index, char* buffer, int size) {
    fz_context* ctx = Ctx();
    pdf_document* pdf = PdfOf(document);
    std::string name;
    // This check also turns away a null document, whose count is 0. The caller then gets an empty,
    // terminated string.
    if (index >= 0 && index < LayerCount(ctx, pdf)) {
        const char* text = nullptr;
        TryMu(ctx, [&] { text = pdf_layer_name(ctx, pdf, index); });
        if (text)
            name = text;
    }
    return CopyOut(name, buffer, size);
}

PDSDK_EXPORT int PDSDK_IsLayerVisible(IPDF_Document* document, int index) {
    fz_context* ctx = Ctx();
    pdf_document* pdf = PdfOf(document);
    // -1 sets a bad index or null document apart from a hidden layer, which is 0. A query that
    // fails also reads as 0.
    if (index < 0 || index >= LayerCount(ctx, pdf))
        return -1;
    int enabled = 0;
    TryMu(ctx, [&] { enabled = pdf_layer_is_enabled(ctx, pdf, index); });
    return enabled ? 1 : 0;
}

PDSDK_EXPORT int PDSDK_SetLayerVisible(IPDF_Document* document, int index, int visible) {
    fz_context* ctx = Ctx();
    pdf_document* pdf = PdfOf(document);
    if (index < 0 || index >= LayerCount(ctx, pdf))
        return 0;
    // Answers whether the change went through, not the new visibility: hiding a layer successfully
    // gives 1.
    return TryMu(ctx, [&] { pdf_enable_layer(ctx, pdf, index, visible ? 1 : 0); }) ? 1 : 0;
}
