/*
 * Turns a page description into the bytes of a complete PDF and opens it in the engine. Bytes()
 * lists the object bodies in number order, and OpenedPage loads them, keeping its own copy because
 * the document goes on reading from it. The object list is parsed on the first call of Model() and
 * reused afterwards.
 */
#include "hand_made_pdf.h"

#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "implementation/document.h"
#include "support/raw_pdf.h"

namespace objects_test {

std::string PageContentText(IPDF_Page& page) {
    fz_context* ctx = pdsdk::Ctx();
    fz_buffer* buffer = pdf_load_stream(ctx, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Contents)));
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    std::string text(reinterpret_cast<const char*>(data), size);
    // The text is copied out first, because data points into the buffer dropped here.
    fz_drop_buffer(ctx, buffer);
    return text;
}

std::string Stream(const std::string& dict, const std::string& data) {
    // /Length counts data alone, without the line break before endstream.
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string HandMadePage::Bytes() const {
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Resources << /Font << /F1 5 0 R >> " + resources +
            " >> /Contents 4 0 R >>",
        Stream("", content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    bodies.insert(bodies.end(), objects.begin(), objects.end());
    return pelcaro_test::RawPdf(bodies);
}

OpenedPage::OpenedPage(const std::string& pdfBytes, int pageIndex) : bytes_(pdfBytes), document_(PDSDK_NewDocument()) {
    // If loading fails, page_ stays null and Loaded() returns false; Model() needs a loaded page.
    if (document_->LoadFromMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size())) == kLoadSuccess)
        page_ = document_->LoadPage(pageIndex);
}

OpenedPage::~OpenedPage() {
    // The model goes first, since it was built on the page's dictionary and the document's fonts.
    model_.reset();
    if (page_)
        page_->Release();
    PDSDK_ReleaseDocument(document_);
}

PageContentObjects& OpenedPage::Model() {
    if (!model_) {
        auto* document = static_cast<DocumentImpl*>(document_);
        model_ = std::make_unique<PageContentObjects>(&document->ModelFonts(), page_->GetPageDict());
        model_->ParseContent();
    }
    return *model_;
}

}  // namespace objects_test
