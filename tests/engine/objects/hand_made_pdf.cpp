#include "hand_made_pdf.h"

#include <cstdio>

#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "sdk/document.h"

namespace objects_test {

std::string PageContentText(IPDF_Page& page) {
    fz_context* ctx = pdsdk::Ctx();
    fz_buffer* buffer = pdf_load_stream(ctx, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Contents)));
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    std::string text(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, buffer);
    return text;
}

std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string HandMadePage::Bytes() const {
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Resources << /Font << /F1 5 0 R >> " +
            resources + " >> /Contents 4 0 R >>",
        Stream("", content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    bodies.insert(bodies.end(), objects.begin(), objects.end());
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

OpenedPage::OpenedPage(const std::string& pdfBytes, int pageIndex)
    : bytes_(pdfBytes), document_(PDSDK_NewDocument()) {
    if (document_->LoadFromMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size())) == kLoadSuccess)
        page_ = document_->LoadPage(pageIndex);
}

OpenedPage::~OpenedPage() {
    model_.reset();
    if (page_)
        page_->Release();
    PDSDK_ReleaseDocument(document_);
}

CPDF_Page& OpenedPage::Model() {
    if (!model_) {
        auto* document = static_cast<CPDSDK_DocumentImpl*>(document_);
        model_ = std::make_unique<CPDF_Page>(&document->ModelFonts(), page_->GetPageDict());
        model_->ParseContent();
    }
    return *model_;
}

}  // namespace objects_test
