/*
 * Makes pairs of test PDFs with the same content: one with real text, the other with only a
 * picture of each page, as a scanner would leave it. WriteFixture draws the lines into the text
 * document, renders each finished page to a grey image, stores that as a file and places it on the
 * matching page of the image document. Both documents are saved once all pages are done. Failures
 * are reported through gtest assertions, so it has to be called from within a test.
 */
#include "ocr_fixture_pages.h"

#include <QImage>
#include <QTransform>

#include <cstring>
#include <gtest/gtest.h>

#include "IPDF_Creator.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "support/engine_handles.h"

namespace ocr_fixture {
namespace {

using pelcaro_test::DocumentPtr;
using pelcaro_test::Released;

// PDF lengths are in points, 72 to the inch, so this renders at 300 dpi: 72 points become 300
// pixels.
constexpr float kPixelsPerPoint = 300.0f / 72.0f;

void Save(IPDF_Document& document, const std::filesystem::path& path) {
    Released<IPDF_Creator> creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator && creator->Attach(&document, 0));
    ASSERT_EQ(creator->SaveToFile(path.c_str(), nullptr, nullptr), kSaveDone);
}

QImage Render(IPDF_Page& page) {
    // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting the fraction off.
    const int width = int(kPageWidth * kPixelsPerPoint + 0.5f), height = int(kPageHeight * kPixelsPerPoint + 0.5f);
    Released<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, width, height));
    Released<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    Released<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    // Starts from opaque white, so that places the page does not paint come out as paper.
    bitmap->Clear(0xFFFFFFFF);
    page.GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    context->AddPageLayer(&page, matrix.get());
    context->RenderToBitmap(bitmap.get(), matrix.get(), RenderOptionRecord{kRenderColorNormal, 0xFFFFFFFF, 0, 0});
    QImage image(width, height, QImage::Format_ARGB32);
    // Copied row by row because the bitmap's pitch may differ from the image's line length; four
    // bytes per pixel are taken from each row.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bitmap->GetBuffer() + size_t(y) * bitmap->GetPitch(), size_t(width) * 4);
    return image.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace

void WriteFixture(const std::vector<FixturePage>& pages, const std::filesystem::path& textPdf,
                  const std::filesystem::path& imagePdf, const std::filesystem::path& workFolder,
                  ScanPlacement placement, ScanFile file) {
    const bool turned = placement == ScanPlacement::Turned;
    DocumentPtr text(PDSDK_NewDocument());
    ASSERT_TRUE(text->CreateNew(kPageWidth, kPageHeight, int(pages.size())));
    IPDF_Font* helvetica = text->AddStandardFont("Helvetica", 0);
    ASSERT_NE(helvetica, nullptr);
    DocumentPtr image(PDSDK_NewDocument());
    // A turned scan lies on its side, so the image pages swap width and height to match it.
    const float width = turned ? kPageHeight : kPageWidth, height = turned ? kPageWidth : kPageHeight;
    ASSERT_TRUE(image->CreateNew(width, height, int(pages.size())));
    for (size_t i = 0; i < pages.size(); ++i) {
        Released<IPDF_Page> page(text->LoadPage(int(i)));
        for (const DrawnLine& line : pages[i].lines) {
            // Each char becomes one UTF-16 unit, which holds for ASCII text only.
            const std::u16string wide(line.text.begin(), line.text.end());
            ASSERT_NE(page->AddTextObject(wide.c_str(), line.x, line.baseline, helvetica, line.size, 0), nullptr);
        }
        page->GenerateContent();
        QImage scan = Render(*page);
        Released<IPDF_Page> imagePage(image->LoadPage(int(i)));
        if (turned)
            scan = scan.transformed(QTransform().rotate(-90));
        // The stored pixels are mirrored left to right and the placed image is flipped again
        // below. The two cancel out on the page, while the raw image data stays mirrored.
        if (placement == ScanPlacement::Mirrored)
            scan = scan.mirrored(true, false);
        const std::filesystem::path stored =
            workFolder / ("scan" + std::to_string(i) + (file == ScanFile::Jpeg ? ".jpg" : ".png"));
        // The file must be written before AddImageFromFile reads it. Its suffix decides the
        // format, and the page index keeps the pages from overwriting each other.
        ASSERT_TRUE(scan.save(QString::fromStdString(stored.string())));
        IPDF_PageObject* placed = imagePage->AddImageFromFile(stored.c_str(), 0, 0, width, height, 1.0f, nullptr);
        ASSERT_NE(placed, nullptr);
        if (placement == ScanPlacement::Mirrored)
            placed->AsImageObject()->FlipHorizontal();
        if (turned)
            imagePage->SetRotation(1);
        imagePage->GenerateContent();
    }
    Save(*text, textPdf);
    Save(*image, imagePdf);
}

// Each line gives text, x, baseline and size in points; y grows upwards, so 700 is the top line.
FixturePage PlainPage() {
    return {{{"Searchable layers help readers", 72, 700, 20},
             {"Quick brown foxes jump over lazy dogs", 72, 650, 20},
             {"Invoice number 4711 paid in March", 72, 600, 20}}};
}

// Both columns share the baselines 700 and 670, so reading straight across would join "Left column
// begins" with "Right column follows"; only the gap between x 60 and x 330 separates them.
FixturePage TwoColumnPage() {
    return {{{"Left column begins", 60, 700, 18},
             {"with several words", 60, 670, 18},
             {"Right column follows", 330, 700, 18},
             {"beside the other one", 330, 670, 18}}};
}

}  // namespace ocr_fixture
