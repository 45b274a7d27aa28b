/*
 * Builds or changes a document in memory, then writes it to the output path. Each command checks
 * its argument count first, returning 2 through Usage, and then runs its steps so that one that
 * fails stops the rest and gives 1. Save is the last step they share, so no output is written from
 * a document whose earlier steps failed.
 */
#include "save_commands.h"

#include <cstdio>
#include <filesystem>

#include "IPDF_Combiner.h"
#include "IPDF_Creator.h"
#include "IPDF_Optimizer.h"
#include "IPDF_Page.h"
#include "document_open.h"

namespace bench_cli {

namespace {

// A4 in points, 72 to the inch, rounded: 210 mm is about 595.3 and 297 mm about 841.9.
constexpr float kA4Width = 595.0f;
constexpr float kA4Height = 842.0f;
constexpr char16_t kWatermarkText[] = u"CONFIDENTIAL";
// Every permission bit, as the security's P entry takes it.
constexpr int32_t kEveryPermission = -4;
constexpr int kAes256KeyBytes = 32;
// The outline mode that gives every combined file an entry over its own outlines.
constexpr int kOutlinePerFile = 1;

// Says how the command is used; the exit status of a command given wrong arguments.
int Usage(const char* text) {
    std::fprintf(stderr, "usage: %s\n", text);
    return 2;
}

// Saves the document into out with the creator's flags, and the security when one is given.
bool Save(IPDF_Document& document, const std::string& out, uint32_t flags,
          const PDSDK_StandardSecurityInfo* security = nullptr) {
    const Released<IPDF_Creator> creator(PDSDK_NewCreator());
    return creator && creator->Attach(&document, flags) && (!security || creator->SetStandardSecurity(*security)) &&
           creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
}

// The threshold is one and a half times the target, so a colour image at 200 dpi keeps its
// resolution while one at 300 dpi goes down to 150.
PdfOptimizeOptions CompressionOptions() {
    PdfOptimizeOptions options{};
    options.colorImageMode = 1;
    options.monoImageMode = 2;
    options.jpegQuality = 75;
    options.targetDpi = 150;
    options.thresholdDpi = 225;
    options.replaceOnlySmaller = 1;
    options.compressUnfiltered = 1;
    options.lzwToFlate = 1;
    options.removeUnreferenced = 1;
    return options;
}

// Stamps the watermark on every page; false when a page fails.
bool StampEveryPage(IPDF_Document& document) {
    const DesignerPtr designer(document.CreatePageDesigner());
    if (!designer)
        return false;
    // The same type goes to every designer call: the text, look and page range are set once for
    // it, and AddToPage then stamps that type on each page.
    constexpr int type = IPDF_PageDesigner::kWatermark;
    designer->SetSource(type, IPDF_PageDesigner::kSourceText, kWatermarkText, nullptr, nullptr, 0);
    designer->SetScaleRotationOpacity(type, -0.5f, 45.0f, 0.5f);
    designer->SetPageRange(type, -1, -1, 1, 1);
    for (int index = 0; index < document.GetPageCount(); ++index) {
        const Released<IPDF_Page> page(document.LoadPage(index));
        if (!page)
            return false;
        // The page is parsed before the stamp is added and its content generated afterwards, so
        // that what is generated includes the stamp.
        if (!page->IsParsed())
            page->ParseContent();
        designer->AddToPage(page.get(), index, type);
        page->GenerateContent();
    }
    return true;
}

}  // namespace

int RewriteCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return Usage("rewrite FILE OUT");
    // The password is empty, so a file that asks for one does not open and the command returns 1.
    const DocumentPtr document = OpenDocument(arguments[0].c_str(), "");
    return document && Save(*document, arguments[1], 0) ? 0 : 1;
}

int EncryptCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 4)
        return Usage("encrypt USER OWNER FILE OUT");
    // The command line names the user password first, but the structure takes the owner's first,
    // so the indexes cross. The pointers refer to strings in arguments, which outlive the save.
    const PDSDK_StandardSecurityInfo security{kEveryPermission,    arguments[1].c_str(), arguments[0].c_str(),
                                              kCipherAesRevision6, kAes256KeyBytes,      1};
    const DocumentPtr document = OpenDocument(arguments[2].c_str(), "");
    return document && Save(*document, arguments[3], kCreatorObjectStreams, &security) ? 0 : 1;
}

int CombineCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return Usage("combine OUT FILE...");
    const Released<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
    for (size_t i = 1; i < arguments.size(); ++i) {
        // The outline entry is titled with the bare file name: `docs/report.pdf` gives `report`.
        const std::string title = std::filesystem::path(arguments[i]).stem().string();
        if (combiner->AddFileUtf8(arguments[i].c_str(), title.c_str(), nullptr) != 0)
            return 1;
    }
    // Outlines are merged once, after all files are added. Success is 1 here, but 0 for
    // AddFileUtf8. The combiner stays alive until its document is saved.
    return combiner->MergeOutlines(kOutlinePerFile) == 1 &&
                   Save(*combiner->GetDocument(), arguments[0], kCreatorObjectStreams)
               ? 0
               : 1;
}

int OptimizeCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return Usage("optimize FILE OUT");
    const PdfOptimizeOptions options = CompressionOptions();
    const DocumentPtr document = OpenDocument(arguments[0].c_str(), "");
    const Released<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
    PdfOptimizeResult result{};
    // Optimize works on the open document itself, so the Save after it writes the optimized state.
    return document && optimizer && optimizer->Optimize(document.get(), &options, &result, nullptr) == kOptimizeDone &&
                   Save(*document, arguments[1], kCreatorObjectStreams)
               ? 0
               : 1;
}

int WatermarkCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return Usage("watermark FILE OUT");
    const DocumentPtr document = OpenDocument(arguments[0].c_str(), "");
    return document && StampEveryPage(*document) && Save(*document, arguments[1], kCreatorObjectStreams) ? 0 : 1;
}

int BlankWatermarkCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1)
        return Usage("blank-watermark OUT");
    const DocumentPtr document(PDSDK_NewDocument());
    return document->CreateNew(kA4Width, kA4Height, 1) && StampEveryPage(*document) &&
                   Save(*document, arguments[0], kCreatorObjectStreams)
               ? 0
               : 1;
}

}  // namespace bench_cli
