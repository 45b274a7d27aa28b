// Forms that draw themselves, each other or a chain deeper than the parse enters: every walk of
// a page's forms (paragraphs, page text, the object tree, erasing, page marks) ends, and the
// paragraphs hold the text of the forms the page's parse entered, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "IPDF_PageDesigner.h"
#include "IPDF_PageObject.h"
#include "IPDF_PageText.h"
#include "IPDF_Paragraph.h"
#include "hand_made_pdf.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "implementation/document.h"
#include "support/engine_handles.h"
#include "support/param_names.h"
#include "support/test_env.h"

using namespace objects_test;
using pelcaro_test::Released;

namespace {

struct CyclePage {
    const char* name;
    std::string bytes;
};

void PrintTo(const CyclePage& c, std::ostream* os) { *os << c.name; }

std::string Form(const std::string& content, const std::string& resources = "") {
    return Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200]" +
                      (resources.empty() ? std::string() : " /Resources << " + resources + " >>"),
                  content);
}

// The page shows "Page text" and draws form 6 (/F0); form k is object 6 + k and draws the form
// named in next(k), by its own resources; the form without a next shows "Deep text".
std::string FormsDrawingForms(int count, int (*next)(int, int)) {
    HandMadePage page;
    page.content = "BT /F1 12 Tf 20 170 Td (Page text) Tj ET /F0 Do";
    page.resources = "/XObject << /F0 6 0 R >>";
    for (int k = 0; k < count; ++k) {
        const int to = next(k, count);
        page.objects.push_back(to < 0 ? Form("BT /F1 12 Tf 20 120 Td (Deep text) Tj ET", "/Font << /F1 5 0 R >>")
                                      : Form("/F Do", "/XObject << /F " + std::to_string(6 + to) + " 0 R >>"));
    }
    return page.Bytes();
}

int Ring(int k, int count) { return (k + 1) % count; }
int Chain(int k, int count) { return k + 1 < count ? k + 1 : -1; }

std::vector<CyclePage> CyclePages() {
    HandMadePage ownResources;
    ownResources.content = "BT /F1 12 Tf 20 170 Td (Page text) Tj ET /X Do";
    ownResources.resources = "/XObject << /X 6 0 R >>";
    ownResources.objects = {Form("/X Do", "/XObject << /X 6 0 R >>")};
    return {
        {"DrawsItselfThroughThePageResources",
         pelcaro_test::ReadFile(pelcaro_test::TestDataDir() / "form-drawing-itself.pdf")},
        {"DrawsItselfThroughItsOwnResources", ownResources.Bytes()},
        {"TwoFormsDrawEachOther", FormsDrawingForms(2, Ring)},
        {"RingLongerThanTheNestingEntered", FormsDrawingForms(30, Ring)},
        {"ChainDeeperThanTheNestingEntered", FormsDrawingForms(40, Chain)},
    };
}

// The text objects of the list and of the forms inside it, as the parse made them.
void CollectTexts(const ContentObjects& list, std::vector<std::u16string>& texts) {
    for (const auto& object : list) {
        if (const PageTextObject* text = object->AsText())
            texts.push_back(text->GetUnicodeText());
        else if (const PageFormObject* form = object->AsForm())
            CollectTexts(*form->Form(), texts);
    }
}

// The objects of the list and of the forms inside it, as the parse made them.
int CountTree(const ContentObjects& list) {
    int count = 0;
    for (const auto& object : list)
        count += 1 + (object->AsForm() ? CountTree(*object->AsForm()->Form()) : 0);
    return count;
}

// The objects under object through the engine's object interface, itself included.
int CountTree(IPDF_PageObject* object) {
    int count = 1;
    if (IPDF_FormObject* form = object->AsFormObject())
        for (int i = 0; i < form->CountObjects(); ++i)
            count += CountTree(Released<IPDF_PageObject>(form->GetObject(i)).get());
    return count;
}

class FormCycles : public testing::TestWithParam<CyclePage> {};

TEST_P(FormCycles, EveryWalkOfThePageEnds) {
    OpenedPage opened(GetParam().bytes);
    ASSERT_TRUE(opened.Loaded());
    IPDF_Page* page = opened.Page();
    page->ParseContent();

    std::vector<std::u16string> parsed;
    CollectTexts(opened.Model(), parsed);
    ASSERT_FALSE(parsed.empty());
    EXPECT_EQ(parsed.front(), u"Page text");
    Released<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
    ASSERT_EQ(analyser->Analyse(page), 1);
    std::vector<std::u16string> recognised;
    for (int i = 0; i < analyser->CountParagraphs(); ++i)
        recognised.emplace_back(analyser->GetParagraph(i)->GetText(-1, -1));
    std::sort(parsed.begin(), parsed.end());
    std::sort(recognised.begin(), recognised.end());
    EXPECT_EQ(recognised, parsed);

    Released<IPDF_PageText> text(page->CreatePageText());
    ASSERT_TRUE(text);
    text->Load();
    EXPECT_GE(text->CountChars(), 9);

    int objects = 0;
    for (int i = 0; i < page->CountObjects(); ++i)
        objects += CountTree(page->GetObject(i));
    EXPECT_EQ(objects, CountTree(opened.Model()));

    IPDF_PageDesigner* marks = opened.Document()->CreatePageDesigner();
    marks->SetColor(IPDF_PageDesigner::kBackground, 0x00FF00);
    EXPECT_EQ(marks->AddToPage(page, 0, IPDF_PageDesigner::kBackground), 1);
    EXPECT_EQ(marks->RemoveFromPage(page, IPDF_PageDesigner::kBackground), 1);
    marks->Destroy();

    const PageRect whole{0, 0, 200, 200};
    EXPECT_GT(page->EraseObjectsInRects(&whole, 1), 0);
    EXPECT_EQ(page->GenerateContent(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, FormCycles, testing::ValuesIn(CyclePages()), pelcaro_test::CaseName());

// An appearance read on its own, as a text box reads its own: it is one of the forms being
// read, so a drawing of itself inside adds nothing, as in any reader, and it is read once.
TEST(FormCycles, AFormReadOnItsOwnIsNotEnteredAgainFromInside) {
    HandMadePage page;
    page.objects = {
        Form("BT /F1 12 Tf 20 120 Td (Form text) Tj ET /X Do", "/Font << /F1 5 0 R >> /XObject << /X 6 0 R >>")};
    OpenedPage opened(page.Bytes());
    ASSERT_TRUE(opened.Loaded());
    auto* document = static_cast<DocumentImpl*>(opened.Document());
    fz_context* ctx = pdsdk::Ctx();
    const pdsdk::PdfObjPtr stream(pdf_new_indirect(ctx, document->Pdf(), 6, 0));
    FormContentObjects form(&document->ModelFonts(), stream.get(), nullptr);
    form.ParseContent();
    form.ParseContent();
    std::vector<std::u16string> texts;
    CollectTexts(form, texts);
    EXPECT_EQ(texts, std::vector<std::u16string>{u"Form text"});
}

}  // namespace
