// Every page of the shared corpus parsed into the object model.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hand_made_pdf.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/rect_util.h"
#include "core/objects/text_object.h"
#include "core/text_encoding.h"
#include "support/test_env.h"

using namespace objects_test;

namespace {

// How far objects may reach past the media box (anti-aliasing, stroke ends, glyph overshoot).
constexpr float kMargin = 12;

// Files whose text is laid out in one column, so that content order is reading order.
const char* const kSingleColumn[] = {
    "001-trivial/minimal-document.pdf",
    "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf",
    "004-pdflatex-4-pages/pdflatex-4-pages.pdf",
    "011-google-doc-document/google-doc-document.pdf",
    "022-pdfkit/pdfkit.pdf",
};

std::string WithoutSpace(const std::u16string& text) {
    std::u16string kept;
    for (char16_t c : text)
        if (c > 0x20 && c != 0xA0 && c != 0xFFFD)
            kept += c;
    return pdsdk::Utf16ToUtf8(kept);
}

// The Unicode text of the list's text objects in order, forms included.
void JoinText(const ContentObjects& list, std::u16string& out) {
    for (const auto& object : list) {
        if (const PageTextObject* text = object->AsText())
            out += text->GetUnicodeText();
        else if (const PageFormObject* form = object->AsForm())
            JoinText(*form->Form(), out);
    }
}

// MuPDF's own extraction of the text of the page's content (annotations left out).
std::u16string ExtractedText(const std::string& path, int pageIndex) {
    fz_context* ctx = pdsdk::Ctx();
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_stext_page* text = nullptr;
    fz_device* device = nullptr;
    fz_buffer* buffer = nullptr;
    const char* utf8 = "";
    pdsdk::TryMu(ctx, [&] {
        doc = fz_open_document(ctx, path.c_str());
        page = fz_load_page(ctx, doc, pageIndex);
        fz_stext_options options = {FZ_STEXT_PRESERVE_LIGATURES, 1.0f};
        text = fz_new_stext_page(ctx, fz_bound_page(ctx, page));
        device = fz_new_stext_device(ctx, text, &options);
        fz_run_page_contents(ctx, page, device, fz_identity, nullptr);
        fz_close_device(ctx, device);
        buffer = fz_new_buffer_from_stext_page(ctx, text);
        utf8 = fz_string_from_buffer(ctx, buffer);
    });
    fz_drop_device(ctx, device);
    const std::u16string result = pdsdk::Utf8ToUtf16(utf8);
    fz_drop_buffer(ctx, buffer);
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
    return result;
}

std::string Bytes(const std::filesystem::path& path) { return pelcaro_test::ReadFile(path); }

// The box MuPDF's bounding-box device gives the page's content.
fz_rect DrawnBounds(const std::string& path, int pageIndex) {
    fz_context* ctx = pdsdk::Ctx();
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_device* device = nullptr;
    fz_rect drawn = fz_empty_rect;
    pdsdk::TryMu(ctx, [&] {
        doc = fz_open_document(ctx, path.c_str());
        page = fz_load_page(ctx, doc, pageIndex);
        // Page space with y upwards, as the object model has it.
        fz_matrix toDevice = fz_identity;
        pdf_page_transform(ctx, pdf_page_from_fz_page(ctx, page), nullptr, &toDevice);
        device = fz_new_bbox_device(ctx, &drawn);
        fz_run_page_contents(ctx, page, device, fz_invert_matrix(toDevice), nullptr);
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
    return drawn;
}

// An object its clip hides entirely (whose bounds are then its unclipped ones).
bool ClippedAway(const PageObject& object) {
    const ClipPathData* clip = object.ClipPath();
    return clip && !pdsdk::HoldsBox(fz_intersect_rect(object.GetRect(), clip->Bounds()));
}

bool Within(const fz_rect& inner, const fz_rect& outer, float margin) {
    return inner.x0 >= outer.x0 - margin && inner.y0 >= outer.y0 - margin && inner.x1 <= outer.x1 + margin &&
           inner.y1 <= outer.y1 + margin;
}

// The objects' bounds lie on the page, or where MuPDF itself draws content off the page,
// there; and they cover what MuPDF draws.
TEST(CorpusObjects, EveryPageParsesAndItsObjectsCoverWhatIsDrawn) {
    PELCARO_REQUIRE_CORPUS();
    // The files that open only with a password; every other file opens.
    const std::filesystem::path unopened[] = {pelcaro_test::CorpusDir() / pelcaro_test::kCorpusPasswordProtected};
    for (const auto& file : pelcaro_test::CorpusPdfs()) {
        SCOPED_TRACE(file.string());
        OpenedPage first(Bytes(file));
        const bool locked = std::find(std::begin(unopened), std::end(unopened), file) != std::end(unopened);
        ASSERT_EQ(first.Loaded(), !locked) << (locked ? "opened without its password" : "did not open");
        if (locked)
            continue;
        const int pages = first.Document()->GetPageCount();
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(i);
            OpenedPage opened(Bytes(file), i);
            ASSERT_TRUE(opened.Loaded());
            PageRect media;
            ASSERT_TRUE(opened.Page()->GetMediaBox(&media));
            fz_rect objects = fz_empty_rect;
            for (const auto& object : opened.Model())
                if (!ClippedAway(*object))
                    objects = pdsdk::UnionBox(objects, object->GetVisibleBounds());
            const fz_rect drawn = DrawnBounds(file.string(), i);
            if (!pdsdk::HoldsBox(drawn))
                continue;
            const fz_rect page = fz_make_rect(media.left, media.bottom, media.right, media.top);
            EXPECT_TRUE(Within(objects, pdsdk::UnionBox(page, drawn), kMargin));
            EXPECT_TRUE(Within(drawn, objects, kMargin));
        }
    }
}

TEST(CorpusObjects, TextObjectsJoinedInOrderAreThePageText) {
    PELCARO_REQUIRE_CORPUS();
    for (const char* name : kSingleColumn) {
        const std::filesystem::path file = pelcaro_test::CorpusDir() / name;
        SCOPED_TRACE(name);
        OpenedPage first(Bytes(file));
        ASSERT_TRUE(first.Loaded());
        for (int i = 0; i < first.Document()->GetPageCount(); ++i) {
            SCOPED_TRACE(i);
            OpenedPage opened(Bytes(file), i);
            std::u16string joined;
            JoinText(opened.Model(), joined);
            EXPECT_EQ(WithoutSpace(joined), WithoutSpace(ExtractedText(file.string(), i)));
        }
    }
}

}  // namespace
