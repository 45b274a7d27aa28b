// Page-mark behaviours that once went wrong: optional-content groups made per page, content
// shrunk again at every add, cached blocks showing an old date, builds that claimed success
// after a failed load or cached an empty form, and placement on rotated pages.
#include <gtest/gtest.h>

#include <sstream>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_PageDesigner.h"
#include "engine/page-design/mark_test_support.h"
#include "engine/save/saved_pdf.h"
#include "page-design/mark_element.h"
#include "page-design/mark_geometry.h"
#include "page-design/mark_tags.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "core/objects/form_object.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "core/mupdf_guard.h"

using namespace pelcaro_test;
using namespace save_test;
using mark_test::DesignerPtr;

namespace {

pdf_document* PdfOf(IPDF_Document* document) { return static_cast<DocumentImpl*>(document)->Pdf(); }

DocumentPtr Created(int pages) {
    DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->CreateNew(612, 792, pages), 1);
    return document;
}

// Removes and adds the mark on every page, as the document view does.
void Apply(IPDF_Document* document, IPDF_PageDesigner* designer, int type) {
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        page->ParseContent();
        designer->RemoveFromPage(page, type);
        EXPECT_EQ(designer->AddToPage(page, i, type), 1);
        page->GenerateContent();
        page->Release();
    }
}

int CountGroups(IPDF_Document* document) {
    fz_context* ctx = pdsdk::Ctx();
    int count = 0;
    pdsdk::TryMu(ctx, [&] {
        count = pdf_array_len(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, PdfOf(document)), "Root/OCProperties/OCGs"));
    });
    return count;
}

std::vector<std::string> TextsOf(IPDF_Document* document) {
    const std::filesystem::path path = NewTempFolder("texts") / "saved.pdf";
    EXPECT_EQ(Save(document, path), 1);
    return PageTexts(path);
}

TEST(PageMarkFaults, OneOptionalContentGroupPerKindAndDocument) {
    DocumentPtr document = Created(4);
    for (int round = 0; round < 2; ++round) {
        DesignerPtr designer(document->CreatePageDesigner());
        designer->SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, u"f", nullptr, nullptr);
        designer->SetColor(IPDF_PageDesigner::kBackground, 0x00FF00);
        Apply(document.get(), designer.get(), IPDF_PageDesigner::kHeaderFooter);
        Apply(document.get(), designer.get(), IPDF_PageDesigner::kBackground);
        EXPECT_EQ(CountGroups(document.get()), 2) << "round " << round;
    }
}

// The content is shrunk once for the marks of a kind, and restored when they go.
TEST(PageMarkFaults, ShrinkIsMadeOnceAndUndoneOnRemoval) {
    DocumentPtr document = Created(1);
    IPDF_Page* page = document->LoadPage(0);
    page->ParseContent();
    const FloatPoint corners[] = {{0, 0}, {612, 0}, {612, 792}, {0, 792}};
    const int kinds[] = {kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineTo | kPathCloseFlag};
    ASSERT_NE(page->AddPathObject(0, 0, 0x0000FF, corners, kinds, 4), nullptr);
    page->GenerateContent();
    page->Release();

    DesignerPtr designer(document->CreatePageDesigner());
    designer->SetShrinkToFit(IPDF_PageDesigner::kHeaderFooter, 1);
    designer->SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, u"<<1>>", nullptr);
    auto squareBox = [&] {
        IPDF_Page* p = document->LoadPage(0);
        p->ParseContent();
        PageRect box{};
        for (int i = 0; i < p->CountObjects(); ++i)
            if (p->GetObject(i)->GetType() == 2)
                p->GetObject(i)->GetBounds(&box);
        p->Release();
        return box;
    };
    auto add = [&] {
        IPDF_Page* p = document->LoadPage(0);
        p->ParseContent();
        designer->AddToPage(p, 0, IPDF_PageDesigner::kHeaderFooter);
        p->GenerateContent();
        p->Release();
    };
    const PageRect original = squareBox();
    add();
    const PageRect shrunk = squareBox();
    EXPECT_NEAR(shrunk.top - shrunk.bottom, 720, 0.01);
    EXPECT_NEAR(shrunk.bottom, 36, 0.01);
    add();
    EXPECT_NEAR(squareBox().top - squareBox().bottom, 720, 0.01);

    IPDF_Page* p = document->LoadPage(0);
    p->ParseContent();
    EXPECT_EQ(designer->RemoveFromPage(p, IPDF_PageDesigner::kHeaderFooter), 1);
    p->GenerateContent();
    p->Release();
    const PageRect restored = squareBox();
    EXPECT_NEAR(restored.bottom, original.bottom, 0.01);
    EXPECT_NEAR(restored.top, original.top, 0.01);
}

// A cached block is used only while it shows the same text: a new date makes a new block.
TEST(PageMarkFaults, CachedBlocksFollowTheDate) {
    DocumentPtr document = Created(2);
    DesignerPtr designer(document->CreatePageDesigner());
    designer->SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"<<m/d/yyyy>>", nullptr, nullptr);
    designer->SetDateFormat(2);
    for (int i = 0; i < 2; ++i) {
        designer->SetHeaderFooterValues(2024 + i, 1 + i, 10 + i);
        IPDF_Page* page = document->LoadPage(i);
        page->ParseContent();
        designer->AddToPage(page, i, IPDF_PageDesigner::kHeaderFooter);
        page->GenerateContent();
        page->Release();
    }
    const std::vector<std::string> texts = TextsOf(document.get());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("1/10/2024"), std::string::npos);
    EXPECT_NE(texts[1].find("2/11/2025"), std::string::npos);
}

// Updating a header and footer in place rebuilds it.
TEST(PageMarkFaults, UpdateOnPageRebuildsHeadersAndFooters) {
    DocumentPtr document = Created(1);
    DesignerPtr designer(document->CreatePageDesigner());
    designer->SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, u"old", nullptr, nullptr);
    Apply(document.get(), designer.get(), IPDF_PageDesigner::kHeaderFooter);
    designer->SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, u"new", nullptr, nullptr);
    IPDF_Page* page = document->LoadPage(0);
    page->ParseContent();
    EXPECT_EQ(designer->UpdateOnPage(page, 0, IPDF_PageDesigner::kHeaderFooter), 1);
    page->GenerateContent();
    page->Release();
    const std::vector<std::string> texts = TextsOf(document.get());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].find("old"), std::string::npos);
    EXPECT_NE(texts[0].find("new"), std::string::npos);
}

// A source that cannot be loaded adds nothing and reports it; nothing empty is kept, so
// the file works once it is there.
TEST(PageMarkFaults, FailedSourceLoadAddsNothingAndIsNotCached) {
    DocumentPtr document = Created(1);
    DesignerPtr designer(document->CreatePageDesigner());
    const std::filesystem::path source = NewTempFolder("source") / "later.pdf";
    designer->SetSource(IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kSourcePdf, nullptr,
                        source.u16string().c_str(), nullptr, 0);
    IPDF_Page* page = document->LoadPage(0);
    page->ParseContent();
    const int before = page->CountObjects();
    EXPECT_EQ(designer->AddToPage(page, 0, IPDF_PageDesigner::kBackground), 0);
    EXPECT_EQ(page->CountObjects(), before);

    pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / "minimal-document.pdf", source);
    EXPECT_EQ(designer->AddToPage(page, 0, IPDF_PageDesigner::kBackground), 1);
    EXPECT_EQ(page->CountObjects(), before + 1);
    page->Release();
}

// A source named in a document's settings is a label: loading the settings opens nothing,
// and a mark made again from them draws what the document's mark draws, the file gone.
TEST(PageMarkFaults, SourceNamesReadFromDocumentsAreNotOpened) {
    DocumentPtr document = Created(1);
    const std::filesystem::path source = NewTempFolder("named") / "stamp.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / "minimal-document.pdf", source);
    {
        DesignerPtr designer(document->CreatePageDesigner());
        designer->SetSource(IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kSourcePdf, nullptr,
                            source.u16string().c_str(), nullptr, 0);
        Apply(document.get(), designer.get(), IPDF_PageDesigner::kBackground);
    }
    std::filesystem::remove(source);
    DesignerPtr reader(document->CreatePageDesigner());
    ASSERT_EQ(reader->LoadBackgroundFromPage(0, 1), 1);
    EXPECT_EQ(std::u16string(reader->GetSourceFile(IPDF_PageDesigner::kBackground)), u"stamp.pdf");
    EXPECT_EQ(reader->GetSourceKind(IPDF_PageDesigner::kBackground), IPDF_PageDesigner::kSourcePdf);
    IPDF_Page* page = document->LoadPage(0);
    page->ParseContent();
    const int before = page->CountObjects();
    EXPECT_TRUE(reader->RemoveFromPage(page, IPDF_PageDesigner::kBackground));
    EXPECT_EQ(reader->AddToPage(page, 0, IPDF_PageDesigner::kBackground), 1);
    EXPECT_EQ(page->CountObjects(), before);
    page->GenerateContent();
    page->Release();
    const std::vector<std::string> texts = TextsOf(document.get());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Lorem ipsum"), std::string::npos) << texts[0];
}

// A mark built while the preview flag was set lacks the optional content and settings a mark
// in the document carries: the drawing made for it is not used again once the flag is off.
TEST(PageMarkFaults, DrawingsMadeForPreviewsStayOutOfTheDocument) {
    const std::pair<int, const char*> kinds[] = {{IPDF_PageDesigner::kBackground, pdsdk::kBackgroundKind},
                                                 {IPDF_PageDesigner::kWatermark, pdsdk::kWatermarkKind},
                                                 {IPDF_PageDesigner::kHeaderFooter, pdsdk::kHeaderFooterKind}};
    for (const auto& [type, kindName] : kinds) {
        SCOPED_TRACE(kindName);
        DocumentPtr document = Created(1);
        DesignerPtr designer(document->CreatePageDesigner());
        designer->SetColor(IPDF_PageDesigner::kBackground, 0x80E0FF);
        designer->SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr,
                            0);
        designer->SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"Report", nullptr, nullptr);
        IPDF_Page* page = document->LoadPage(0);
        page->ParseContent();
        designer->SetPreviewFlag(1);
        ASSERT_EQ(designer->AddToPage(page, 0, type), 1);
        designer->RemoveFromPage(page, type);
        designer->SetPreviewFlag(0);
        ASSERT_EQ(designer->AddToPage(page, 0, type), 1);
        int marks = 0;
        auto& model = static_cast<PageImpl*>(page)->Model();
        for (const auto& object : model) {
            const PageFormObject* form = object->AsForm();
            pdf_obj* stream = form && form->Form() ? form->Form()->Stream() : nullptr;
            if (!stream || !pdsdk::HasCompoundTypePrivate(stream, kindName))
                continue;
            ++marks;
            fz_context* ctx = pdsdk::Ctx();
            pdf_obj* group = nullptr;
            pdsdk::TryMu(ctx, [&] { group = pdf_dict_get(ctx, stream, PDF_NAME(OC)); });
            EXPECT_NE(group, nullptr);
            EXPECT_FALSE(pdsdk::ReadDocSettings(stream).empty());
        }
        EXPECT_EQ(marks, 1);
        page->Release();
    }
}

// Dark pixels of the page as pdftoppm shows it (rotation applied), by band: the top and
// bottom tenth and the rest.
struct Bands {
    int top = 0;
    int middle = 0;
    int bottom = 0;
};

Bands DarkBands(const std::filesystem::path& file) {
    const std::filesystem::path prefix = NewTempFolder("bands") / "page";
    EXPECT_EQ(pelcaro_test::RunTool({"pdftoppm", "-gray", "-singlefile", "-r", "36", file.string(), prefix.string()}),
              0);
    const std::string bytes = ReadFile(prefix.string() + ".pgm");
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    const size_t start = static_cast<size_t>(in.tellg());
    Bands bands;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (static_cast<unsigned char>(bytes[start + size_t(y) * width + x]) < 128)
                (y < height / 10 ? bands.top : y >= height - height / 10 ? bands.bottom : bands.middle)++;
    return bands;
}

// On a page turned by /Rotate, headers and footers lie at the top and bottom edges of the
// page as it is shown, whether the page or its page tree holds the rotation.
TEST(PageMarkFaults, HeadersFollowThePageAsShown) {
    for (const bool inherited : {false, true}) {
        SCOPED_TRACE(inherited ? "inherited" : "own");
        DocumentPtr document = Created(1);
        fz_context* ctx = pdsdk::Ctx();
        pdsdk::TryMu(ctx, [&] {
            pdf_obj* page = pdf_lookup_page_obj(ctx, PdfOf(document.get()), 0);
            pdf_obj* holder = inherited ? pdf_dict_get(ctx, page, PDF_NAME(Parent)) : page;
            pdf_dict_del(ctx, page, PDF_NAME(Rotate));
            pdf_dict_put_int(ctx, holder, PDF_NAME(Rotate), 90);
        });
        DesignerPtr designer(document->CreatePageDesigner());
        designer->SetFont(IPDF_PageDesigner::kHeaderFooter, nullptr, nullptr, 24, 0, 0);
        designer->SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"HEADER", nullptr, nullptr);
        designer->SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, nullptr, u"FOOTER");
        Apply(document.get(), designer.get(), IPDF_PageDesigner::kHeaderFooter);
        const std::filesystem::path path = NewTempFolder("rotated") / "rotated.pdf";
        ASSERT_EQ(Save(document.get(), path), 1);
        const Bands bands = DarkBands(path);
        EXPECT_GT(bands.top, 0);
        EXPECT_GT(bands.bottom, 0);
        EXPECT_EQ(bands.middle, 0);
        const std::vector<std::string> texts = PageTexts(path);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("HEADER"), std::string::npos);
        EXPECT_NE(texts[0].find("FOOTER"), std::string::npos);
    }
}

// Fixed-print marks are annotations: a page whose annotation list is already in use (the
// view drew it) shows them at once and forgets them when they go.
TEST(PageMarkFaults, FixedPrintBlocksJoinAndLeaveTheAnnotationListInUse) {
    DocumentPtr document = Created(1);
    DesignerPtr designer(document->CreatePageDesigner());
    designer->SetFixedPrint(IPDF_PageDesigner::kWatermark, 1);
    designer->SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"PRINTED", nullptr, nullptr, 0);
    IPDF_Page* page = document->LoadPage(0);
    page->ParseContent();
    IPDF_AnnotList* list = page->GetAnnotList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 0);
    ASSERT_EQ(designer->AddToPage(page, 0, IPDF_PageDesigner::kWatermark), 1);
    ASSERT_EQ(list->GetCount(), 1) << "the new block is drawn from the list";
    EXPECT_NE(list->GetAnnot(0), nullptr);
    EXPECT_EQ(designer->RemoveFromPage(page, IPDF_PageDesigner::kWatermark), 1);
    EXPECT_EQ(list->GetCount(), 0) << "a removed block is no longer drawn";
    page->Release();
}

TEST(MarkGeometry, ZeroSizedBoxesFitAtScaleOne) {
    EXPECT_EQ(pdsdk::GetFitScale(fz_identity, fz_make_rect(0, 0, 0, 50), fz_make_rect(0, 0, 612, 792)), 1.0f);
    EXPECT_NEAR(pdsdk::GetFitScale(fz_identity, fz_make_rect(0, 0, 100, 50), fz_make_rect(0, 0, 612, 792)), 6.12f,
                1e-5);
}

// A /Rotate held by the page tree counts as the page's own.
TEST(MarkGeometry, InheritedRotationIsHonoured) {
    DocumentPtr document = Created(1);
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* page = nullptr;
    pdsdk::TryMu(ctx, [&] {
        page = pdf_lookup_page_obj(ctx, PdfOf(document.get()), 0);
        pdf_dict_del(ctx, page, PDF_NAME(Rotate));
        pdf_dict_put_int(ctx, pdf_dict_get(ctx, page, PDF_NAME(Parent)), PDF_NAME(Rotate), 450);
    });
    EXPECT_EQ(pdsdk::PageQuarterTurns(page), 1);
    const fz_rect displayed = pdsdk::DisplayedPageBox(page);
    EXPECT_EQ(displayed.x1, 792);
    EXPECT_EQ(displayed.y1, 612);
    // The displayed top-left corner is the page's origin.
    const fz_point corner = fz_transform_point(fz_make_point(0, 612), pdsdk::DisplayToPage(page));
    EXPECT_NEAR(corner.x, 0, 1e-4);
    EXPECT_NEAR(corner.y, 0, 1e-4);
}

}  // namespace
