/*
 * Writes small one-page PDFs by hand, opens and saves them through the engine, and gives the tests
 * outside views of the result to compare with. The path from PageWithAnnots goes to OpenPdf or
 * straight to the Poppler and mutool renderers. The path from SaveCopy goes to ReadWithQpdf, whose
 * QPDF the object-number and appearance readers then query. The two command-line renderers leave a
 * PPM file that ReadPpm loads into the same image type RenderWithEngine answers.
 */
#include "annot_fixture.h"

#include <gtest/gtest.h>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sstream>

#include "IPDF_Creator.h"
#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace annot_test {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty: it would be found at each position and
// the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::filesystem::path PageWithAnnots(const std::vector<std::string>& annots, const std::string& name,
                                     const std::vector<std::string>& others) {
    std::string refs;
    // Objects 1 to 3 are the catalog, the page tree and the page, so two annotations give "4 0 R 5
    // 0 R " and the first of the other objects is number 6.
    for (size_t i = 0; i < annots.size(); ++i)
        refs += std::to_string(4 + i) + " 0 R ";
    // With no annotations the page gets no /Annots key at all, rather than an empty array.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << >>" +
                                            (annots.empty() ? std::string() : " /Annots [" + refs + "]") + " >>"};
    for (const std::string& body : annots)
        objects.push_back(Replaced(body, "PAGE", "3 0 R"));
    objects.insert(objects.end(), others.begin(), others.end());
    const std::filesystem::path path = pelcaro_test::NewTempFolder("annots") / name;
    pelcaro_test::WriteFile(path, pelcaro_test::RawPdf(objects));
    return path;
}

DocumentPtr OpenPdf(const std::filesystem::path& path) { return render_test::OpenDocument(path); }

std::filesystem::path SaveCopy(IPDF_Document* document, const std::string& name) {
    const std::filesystem::path path = pelcaro_test::NewTempFolder("saved") / name;
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the path is
    // returned even after a failed save.
    EXPECT_EQ(save_test::Save(document, path), kSaveDone);
    return path;
}

std::unique_ptr<QPDF> ReadWithQpdf(const std::filesystem::path& path) {
    auto pdf = std::make_unique<QPDF>();
    // qpdf reads objects from the file when they are asked for, so the file must stay in place
    // while the QPDF is in use.
    pdf->processFile(path.string().c_str());
    return pdf;
}

std::vector<int> AnnotObjectNumbers(QPDF& pdf, int pageIndex) {
    std::vector<int> numbers;
    QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages().at(pageIndex).getObjectHandle();
    QPDFObjectHandle annots = page.getKey("/Annots");
    // A page without /Annots gives an empty list. An annotation written directly into the array
    // has no number of its own and counts as 0.
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i)
        numbers.push_back(annots.getArrayItem(i).getObjectID());
    return numbers;
}

std::string NormalAppearanceData(QPDF& pdf, int objectNumber) {
    QPDFObjectHandle normal = pdf.getObjectByID(objectNumber, 0).getKey("/AP").getKey("/N");
    if (!normal.isStream())
        return {};
    auto data = normal.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::string DecodedStream(pdf_obj* stream) {
    if (!pdsdk::annot::IsStream(stream))
        return {};
    fz_context* ctx = pdsdk::Ctx();
    fz_buffer* buffer = nullptr;
    unsigned char* data = nullptr;
    size_t length = 0;
    // The buffer and the data pointer live outside the lambda: if loading fails, the data stays
    // null and the text is empty. The text is copied before the buffer is dropped, since the data
    // points into it.
    pdsdk::TryMu(ctx, [&] {
        buffer = pdf_load_stream(ctx, stream);
        length = fz_buffer_storage(ctx, buffer, &data);
    });
    std::string text = data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    fz_drop_buffer(ctx, buffer);
    return text;
}

std::string AppearanceText(IPDF_Annot* annot) {
    return DecodedStream(pdsdk::annot::Get(pdsdk::annot::Get(annot->GetDict(), "AP"), "N"));
}

std::vector<double> NumbersOf(IPDF_Annot* annot, const char* key) {
    return pdsdk::annot::Numbers(pdsdk::annot::Get(annot->GetDict(), key));
}

render_test::RgbImage RenderWithEngine(IPDF_Page* page, int dpi, uint32_t flags) {
    const render_test::PagePlacement at = render_test::PlaceLikeMutool(page, dpi);
    Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, at.width, at.height));
    // White paper: pixels that nothing is drawn on keep this colour.
    bitmap->Clear(0xFFFFFFFF);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page, at.matrix.get());
    context->RenderToBitmap(bitmap.get(), at.matrix.get(), RenderOptionRecord{kRenderColorNormal, 0xFFFFFF, 0, flags});
    return render_test::FromBitmap(*bitmap);
}

namespace {

render_test::RgbImage ReadPpm(const std::string& path) {
    std::istringstream in(pelcaro_test::ReadFile(path));
    std::string magic;
    render_test::RgbImage image;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // Skips the single whitespace byte between the header and the pixels; without this each colour
    // value would be shifted by one byte.
    in.get();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return image;
}

}  // namespace

render_test::RgbImage RenderWithPoppler(const std::filesystem::path& pdf, int dpi) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("poppler") / "page";
    // With -singlefile pdftoppm adds only ".ppm" to the given name, without a page number. A
    // failed run gives an empty image.
    if (pelcaro_test::RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", pdf.string(),
                               out.string()}) != 0)
        return {};
    return ReadPpm(out.string() + ".ppm");
}

render_test::RgbImage RenderWithMutool(const std::filesystem::path& pdf, int dpi) {
    // mutool takes the picture format from the extension of the output name.
    const std::filesystem::path out = pelcaro_test::NewTempFolder("mutool") / "page.ppm";
    if (pelcaro_test::RunTool(
            {"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", out.string(), pdf.string(), "1"}) != 0)
        return {};
    return ReadPpm(out.string());
}

}  // namespace annot_test
