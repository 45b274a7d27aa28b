// A text watermark on every page of the largest corpus file:
// - the engine: load, stamp through the page designer page by page (parse, add, regenerate
//   the content), save;
// - qpdf, started as a process of its own: `qpdf FILE --overlay MARK --repeat=1 -- OUT` with a
//   one-page PDF of the same watermark that the engine made once beforehand.
// The two run in turn and the minimum and median of their ratio are printed, with the size of
// the file each wrote; --rounds=N sets how many pairs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/interleaved_ratio.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

const std::string kLargest = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr float kA4Width = 595.0f;
constexpr float kA4Height = 842.0f;

struct DesignerDestroy {
    void operator()(IPDF_PageDesigner* designer) const { designer->Destroy(); }
};
using DesignerPtr = std::unique_ptr<IPDF_PageDesigner, DesignerDestroy>;

std::string OutputPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelcaro-bench-" + name + ".pdf")).string();
}

bool Save(IPDF_Document* document, const std::string& out) {
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    return creator->Attach(document, kCreatorObjectStreams) && creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
}

void SetUpWatermark(IPDF_PageDesigner& designer) {
    constexpr int type = IPDF_PageDesigner::kWatermark;
    designer.SetSource(type, IPDF_PageDesigner::kSourceText, u"CONFIDENTIAL", nullptr, nullptr, 0);
    designer.SetScaleRotationOpacity(type, -0.5f, 45.0f, 0.5f);
    designer.SetPageRange(type, -1, -1, 1, 1);
}

// Stamps the watermark on every page of the document; false when a page fails.
bool StampEveryPage(IPDF_Document* document) {
    DesignerPtr designer(document->CreatePageDesigner());
    SetUpWatermark(*designer);
    for (int index = 0; index < document->GetPageCount(); ++index) {
        pelcaro_test::Released<IPDF_Page> page(document->LoadPage(index));
        if (!page)
            return false;
        if (!page->IsParsed())
            page->ParseContent();
        designer->AddToPage(page.get(), index, IPDF_PageDesigner::kWatermark);
        page->GenerateContent();
    }
    return true;
}

// Loads the file, stamps every page and saves it; false when any step fails.
bool EngineStamp(const std::string& out) {
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    return document->LoadFromFile(kLargest.c_str(), 0) == kLoadSuccess && StampEveryPage(document.get()) &&
           Save(document.get(), out);
}

bool QpdfOverlay(const std::string& mark, const std::string& out) {
    // qpdf answers 3 for a file it wrote with warnings.
    const int status = pelcaro_test::RunCommand("qpdf '" + kLargest + "' --overlay '" + mark + "' --repeat=1 -- '" + out + "'");
    return status == 0 || status == 3;
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::string mark = OutputPath("one-page-watermark");
    const std::string engineOut = OutputPath("watermarked");
    const std::string qpdfOut = OutputPath("qpdf-watermarked");
    PDF_LoadSDK();
    {
        pelcaro_test::DocumentPtr blank(PDSDK_NewDocument());
        if (!blank->CreateNew(kA4Width, kA4Height, 1) || !StampEveryPage(blank.get()) || !Save(blank.get(), mark)) {
            std::fprintf(stderr, "the engine did not make the one-page watermark\n");
            return 1;
        }
    }
    const bench::RatioFigures figures =
        bench::CompareInterleaved("watermark on every page of " + fs::path(kLargest).filename().string() + " / qpdf --overlay",
                                  [&] { return EngineStamp(engineOut); }, [&] { return QpdfOverlay(mark, qpdfOut); },
                                  rounds);
    std::printf("  bytes written: A %ju, B %ju\n", SizeOf(engineOut), SizeOf(qpdfOut));
    std::error_code ec;
    for (const std::string& path : {mark, engineOut, qpdfOut})
        fs::remove(path, ec);
    return figures.complete ? 0 : 1;
}
