// Every page of the corpus inside this process: its content parsed into page objects and
// recognised as paragraphs, beside MuPDF building its structured text of the same page (which
// interprets the content too). The two run over the whole corpus in turn after a warm-up pair,
// and the minimum and median of their ratio are printed; --rounds=N sets how many pairs.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"
#include "paragraphs/para_recognizer.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "support/corpus_files.h"
#include "support/interleaved_ratio.h"

namespace {

// A corpus document open for the whole run, with its loaded pages.
struct OpenDocument {
    IPDF_Document* document = nullptr;
    std::vector<IPDF_Page*> pages;

    OpenDocument() = default;
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;
    ~OpenDocument() {
        for (IPDF_Page* page : pages)
            page->Release();
        if (document)
            PDSDK_ReleaseDocument(document);
    }
};

using Corpus = std::vector<std::unique_ptr<OpenDocument>>;

Corpus OpenCorpus() {
    Corpus documents;
    for (const std::string& file : bench::PdfFilesBelow(PELCARO_CORPUS_DIR)) {
        auto open = std::make_unique<OpenDocument>();
        open->document = PDSDK_NewDocument();
        if (open->document->LoadFromFile(file.c_str(), 0) != kLoadSuccess)
            continue;
        for (int index = 0; index < open->document->GetPageCount(); ++index)
            if (IPDF_Page* page = open->document->LoadPage(index))
                open->pages.push_back(page);
        documents.push_back(std::move(open));
    }
    return documents;
}

bool RecognizeCorpus(const Corpus& corpus) {
    for (const auto& open : corpus) {
        auto* impl = static_cast<DocumentImpl*>(open->document);
        for (IPDF_Page* page : open->pages) {
            PageContentObjects model(&impl->ModelFonts(), page->GetPageDict());
            model.ParseContent();
            ParaRecognizer recognizer(&model, false);
            recognizer.Recognize();
        }
    }
    return true;
}

bool MuPdfStructuredTextCorpus(const Corpus& corpus) {
    fz_context* ctx = pdsdk::Ctx();
    for (const auto& open : corpus)
        for (IPDF_Page* page : open->pages) {
            pdf_page* mu = static_cast<PageImpl*>(page)->MuPage();
            fz_stext_page* text = nullptr;
            pdsdk::TryMu(ctx, [&] { text = fz_new_stext_page_from_page(ctx, &mu->super, nullptr); });
            fz_drop_stext_page(ctx, text);
        }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    {
        const Corpus corpus = OpenCorpus();
        if (corpus.empty()) {
            std::fprintf(stderr, "the corpus folder %s is absent: nothing to measure\n", PELCARO_CORPUS_DIR);
            return 1;
        }
        bench::CompareInterleaved(
            "corpus pages parsed and recognised as paragraphs / MuPDF structured text", bench::Kind::kInProcess,
            [&] { return RecognizeCorpus(corpus); }, [&] { return MuPdfStructuredTextCorpus(corpus); }, rounds);
    }
    PDF_UnLoadSDK();
    return 0;
}
