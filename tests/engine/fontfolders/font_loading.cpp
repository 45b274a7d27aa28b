/*
 * Builds a small PDF around font dictionaries and reports which face MuPDF loads for one of them.
 * The two functions share a numbering: three fixed objects come first, so the first dictionary is
 * object 4, the second object 5, and that number is what the lookup takes.
 */
#include "font_loading.h"

#include <vector>

#include "pdsdk.h"
#include "implementation/document.h"
#include "core/mupdf_guard.h"
#include "support/raw_pdf.h"

std::string PdfWithFonts(const std::vector<std::string>& fontDicts) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    };
    objects.insert(objects.end(), fontDicts.begin(), fontDicts.end());
    return pelcaro_test::RawPdf(objects);
}

std::string LoadedFaceName(const std::string& pdf, int objectNumber) {
    DocumentImpl document;
    if (document.LoadFromMemory(pdf.data(), static_cast<uint32_t>(pdf.size())) != kLoadSuccess)
        return {};
    fz_context* ctx = pdsdk::Ctx();
    // Both stay null when MuPDF throws inside the guarded call, which leads to an empty result.
    pdf_font_desc* font = nullptr;
    const char* name = nullptr;
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* dict = pdf_load_object(ctx, document.Pdf(), objectNumber);
        font = pdf_load_font(ctx, document.Pdf(), nullptr, dict);
        pdf_drop_obj(ctx, dict);
        name = fz_font_name(ctx, font->font);
    });
    // The name belongs to the font, so it is copied before the font is dropped.
    std::string result = name ? name : "";
    pdf_drop_font(ctx, font);
    return result;
}
