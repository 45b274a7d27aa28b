// A page of n objects (lines of text in two fonts, coloured rectangles, now and then a new
// clip) written back by the content writer; past 4096 objects resource names come from the
// holder's cache instead of a search. Every write starts from a page without resources, so
// each one does the same work: a write registers its resources anew, and on a large page
// new names pile up beside the old ones.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "pdf-extensions/content_writer.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/path_object.h"
#include "core/objects/pdf_page.h"
#include "core/objects/text_object.h"

namespace {

// The document, its fonts and the object list a benchmark writes from, built once in memory. The
// constructor fills the page and the destructor takes it apart in a fixed order; ctx comes from
// pdsdk::Ctx() and is not dropped here.
struct SyntheticPage {
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = nullptr;
    DocumentFonts fonts;
    pdf_obj* pageDict = nullptr;
    std::unique_ptr<PageContentObjects> page;

    explicit SyntheticPage(int objects) {
        pdf_obj* fontDicts[2] = {};
        pdsdk::TryMu(ctx, [&] {
            // MuPDF reports errors by long jump, so its calls run inside the guard. The page and
            // font objects created here come with references of their own: the fonts' are dropped
            // at the end of the constructor, the page's in the destructor.
            doc = pdf_create_document(ctx);
            pageDict = pdf_add_page(ctx, doc, fz_make_rect(0, 0, 612, 792), 0, nullptr, nullptr);
            pdf_insert_page(ctx, doc, -1, pageDict);
            fontDicts[0] = pdf_add_new_dict(ctx, doc, 3);
            pdf_dict_put(ctx, fontDicts[0], PDF_NAME(Subtype), PDF_NAME(Type1));
            pdf_dict_put_name(ctx, fontDicts[0], PDF_NAME(BaseFont), "Helvetica");
            fontDicts[1] = pdf_add_new_dict(ctx, doc, 3);
            pdf_dict_put(ctx, fontDicts[1], PDF_NAME(Subtype), PDF_NAME(Type1));
            pdf_dict_put_name(ctx, fontDicts[1], PDF_NAME(BaseFont), "Times-Roman");
        });
        // The fonts are bound to the document before the page takes their address and before any
        // font is looked up.
        fonts.Bind(doc);
        page = std::make_unique<PageContentObjects>(&fonts, pdf_resolve_indirect(ctx, pageDict));
        const std::shared_ptr<PdfFont> faces[2] = {fonts.GetFont(fontDicts[0]), fonts.GetFont(fontDicts[1])};
        SharedClipPath clip;
        for (int i = 0; i < objects; ++i) {
            // One clip is shared by 500 objects in a row. Object 0 makes the first, so no object
            // is left without one.
            if (i % 500 == 0) {
                ClipPathData data;
                data.paths.push_back({});
                data.paths.back().path.AppendRect(0, 0, 612, 792 - i % 100);
                clip = SharedClipPath::Make(std::move(data));
            }
            ColorStateData colors;
            colors.SetFillColor(PaintColor::Rgb((i % 7) / 7.0f, 0, 0));
            // Objects 0, 3, 6 and so on are rectangles. The rest are text, and i % 2 still gives
            // them both fonts: 1 and 5 take Times-Roman, 2 and 4 Helvetica.
            if (i % 3 == 0) {
                auto rect = std::make_unique<PagePathObject>();
                PathData path;
                path.AppendRect(static_cast<float>(i % 500), static_cast<float>(i % 700), 20, 10);
                rect->SetPath(std::move(path));
                rect->SetPaint(PathFillRule::kWinding, false);
                rect->States().colorState = SharedColorState::Make(std::move(colors));
                rect->States().clipPath = clip;
                page->Append(std::move(rect));
                continue;
            }
            auto text = std::make_unique<PageTextObject>();
            TextStateData state;
            state.font = faces[i % 2];
            state.fontSize = 10;
            text->States().textState = SharedTextState::Make(std::move(state));
            text->States().colorState = SharedColorState::Make(std::move(colors));
            text->States().clipPath = clip;
            std::vector<TextObjectChar> chars;
            // The cast through unsigned char keeps a code above 127 from being sign-extended. The
            // adjustment depends on the object, not the character: object 5 has -50 on its whole
            // line, object 4 has 0.
            for (char c : std::string("Line of text with (parentheses)"))
                chars.push_back({static_cast<uint32_t>(static_cast<unsigned char>(c)), i % 5 ? 0.0f : -50.0f});
            text->SetChars(std::move(chars));
            text->SetOrigin(72, static_cast<float>(700 - i % 600));
            page->Append(std::move(text));
        }
        pdf_drop_obj(ctx, fontDicts[0]);
        pdf_drop_obj(ctx, fontDicts[1]);
    }

    // Takes the names the last write registered off the page. Before the first write there may be
    // nothing to delete, which MuPDF accepts.
    void DropResources() {
        pdsdk::TryMu(ctx, [&] { pdf_dict_del(ctx, pageDict, PDF_NAME(Resources)); });
    }

    // The object list goes first, as it was given a pointer to fonts. The fonts are unbound before
    // the document is dropped, because the member itself is destroyed only after this body.
    ~SyntheticPage() {
        page.reset();
        pdf_drop_obj(ctx, pageDict);
        fonts.Bind(nullptr);
        pdf_drop_document(ctx, doc);
    }
};

void WriteObjectList(benchmark::State& state) {
    SyntheticPage synthetic(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        // The reset is left out of the timing, while building the writer and growing the output
        // string are part of it.
        state.PauseTiming();
        synthetic.DropResources();
        state.ResumeTiming();
        ContentWriter writer(synthetic.page.get());
        std::string out;
        writer.WriteObjectList(out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Counts objects rather than writes, so the rate reads as objects per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// 4000 and 5000 lie on either side of the 4096 objects where the name lookup changes.
BENCHMARK(WriteObjectList)->Arg(1000)->Arg(4000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
