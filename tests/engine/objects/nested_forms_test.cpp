// Forms drawn again and again: a form drawn repeatedly under one state is read once and its
// list shared, a page that multiplies past the parse budget stops and is only partly read,
// and an edit of one drawing of a shared form leaves the other drawings as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IPDF_PageObject.h"
#include "hand_made_pdf.h"
#include "nested_forms_page.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/path_object.h"
#include "support/engine_handles.h"
#include "support/test_env.h"

using namespace objects_test;

namespace {

constexpr int kDraws = kNestedFormDraws;

const FormContentObjects* FormAt(const ContentObjects& list, int index) {
    const PageObject* object = list.GetObjectByIndex(index);
    return object && object->AsForm() ? object->AsForm()->Form() : nullptr;
}

}  // namespace

TEST(NestedForms, RepeatedDrawingsShareOneListPerFormAndLevel) {
    // 8^6 drawings of the innermost form: within the budget once the lists are shared.
    constexpr int kLevels = 6;
    OpenedPage opened(NestedForms(kLevels));
    ASSERT_TRUE(opened.Loaded());
    const PageContentObjects& page = opened.Model();
    EXPECT_TRUE(page.IsComplete());
    const ContentObjects* list = &page;
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(list->CountObjects(), kDraws);
        const FormContentObjects* form = FormAt(*list, 0);
        ASSERT_NE(form, nullptr);
        for (int i = 1; i < kDraws; ++i)
            EXPECT_EQ(FormAt(*list, i), form);
        // Each drawing keeps its own placement.
        EXPECT_EQ(list->GetObjectByIndex(kDraws - 1)->AsForm()->Matrix().e, (kDraws - 1) * (level == 1 ? 20 : 2));
        list = form;
    }
    ASSERT_EQ(list->CountObjects(), 1);
    EXPECT_NE(list->GetObjectByIndex(0)->AsPath(), nullptr);
}

TEST(NestedForms, APageDrawnPastTheBudgetIsPartlyReadAndNeverWrittenBackNorErased) {
    // 8^7 and 8^12 drawings of the innermost form: more objects than any real page has.
    for (int levels : {7, 12}) {
        SCOPED_TRACE(levels);
        OpenedPage opened(NestedForms(levels));
        ASSERT_TRUE(opened.Loaded());
        EXPECT_FALSE(opened.Model().IsComplete());
        EXPECT_LT(opened.Model().CountObjects(), kDraws);

        IPDF_Page& page = *opened.Page();
        const std::string before = PageContentText(page);
        page.ParseContent();
        page.GenerateContent();
        EXPECT_EQ(PageContentText(page), before);

        // Erasing would write the page back from the part that was read: it is refused.
        const PageRect everything{0, 0, 1000, 1000};
        EXPECT_EQ(page.EraseObjectsInRects(&everything, 1), -1);
        EXPECT_EQ(PageContentText(page), before);
    }
}

TEST(NestedForms, AFormDrawnUnderAnotherStateGetsItsOwnList) {
    const std::string form = Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 5 5 re f");
    OpenedPage opened(
        HandMadePage{"/Fm Do q 1 0 0 1 20 0 cm /Fm Do Q 1 0 0 rg /Fm Do", "/XObject << /Fm 6 0 R >>", {form}});
    ASSERT_TRUE(opened.Loaded());
    const PageContentObjects& page = opened.Model();
    ASSERT_EQ(page.CountObjects(), 3);
    EXPECT_EQ(FormAt(page, 0), FormAt(page, 1));
    ASSERT_NE(FormAt(page, 2), FormAt(page, 0));
    EXPECT_EQ(FormAt(page, 0)->GetObjectByIndex(0)->ColorState()->fillRGB, 0x000000);
    EXPECT_EQ(FormAt(page, 2)->GetObjectByIndex(0)->ColorState()->fillRGB, 0x0000FF);
}

// Two drawings of one form share its list until one of them is edited.
TEST(NestedForms, EditingOneDrawingOfASharedFormLeavesTheOthersAsTheyWere) {
    const std::string form =
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f 50 50 10 10 re f");
    OpenedPage opened(
        HandMadePage{"/Fm Do q 1 0 0 1 100 0 cm /Fm Do Q", "/XObject << /Fm 6 0 R >>", {form}, "0 0 300 200"});
    ASSERT_TRUE(opened.Loaded());
    IPDF_Page& page = *opened.Page();
    page.ParseContent();
    ASSERT_EQ(page.CountObjects(), 2);
    IPDF_FormObject* first = page.GetObject(0)->AsFormObject();
    IPDF_FormObject* second = page.GetObject(1)->AsFormObject();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // A clone shares the list as well; removing from it changes neither drawing.
    pelcaro_test::Released<IPDF_PageObject> clone(page.GetObject(1)->Clone());
    IPDF_FormObject* cloned = clone->AsFormObject();
    pelcaro_test::Released<IPDF_PageObject> clonedChild(cloned->GetObject(0));
    EXPECT_EQ(cloned->RemoveObject(clonedChild.get()), 1);
    EXPECT_EQ(cloned->CountObjects(), 1);

    // Moving and removing children of the first drawing.
    pelcaro_test::Released<IPDF_PageObject> moved(first->GetObject(1));
    moved->SetMatrix(5, 0);
    pelcaro_test::Released<IPDF_PageObject> removed(first->GetObject(0));
    EXPECT_EQ(first->RemoveObject(removed.get()), 1);
    EXPECT_EQ(first->CountObjects(), 1);
    ASSERT_EQ(second->CountObjects(), 2);
    pelcaro_test::Released<IPDF_PageObject> untouched(second->GetObject(1));
    PageRect bounds{};
    untouched->GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.left, 150);

    // Erasing in the second drawing writes its objects into a copy of the form: the
    // square the first drawing lost is still there.
    const PageRect upperSquare{149, 49, 161, 61};
    EXPECT_EQ(page.EraseObjectsInRects(&upperSquare, 1), 1);
    ASSERT_EQ(page.CountObjects(), 2);
    IPDF_FormObject* erased = page.GetObject(1)->AsFormObject();
    ASSERT_NE(erased, nullptr);
    ASSERT_EQ(erased->CountObjects(), 1);
    pelcaro_test::Released<IPDF_PageObject> kept(erased->GetObject(0));
    kept->GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.left, 100);
    EXPECT_FLOAT_EQ(bounds.top, 10);
}

TEST(NestedForms, EveryCorpusPageIsReadWhole) {
    PELCARO_REQUIRE_CORPUS();
    // The files that open only with a password; every other file opens.
    const std::filesystem::path unopened[] = {pelcaro_test::CorpusDir() / pelcaro_test::kCorpusPasswordProtected};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pelcaro_test::CorpusDir())) {
        if (entry.path().extension() != ".pdf")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        OpenedPage first(bytes);
        const bool locked = std::find(std::begin(unopened), std::end(unopened), entry.path()) != std::end(unopened);
        ASSERT_EQ(first.Loaded(), !locked) << (locked ? "opened without its password" : "did not open");
        if (locked)
            continue;
        // The pages of the file that lost its page tree name fonts and colour spaces that were
        // lost with it: their content is read only up to what is missing.
        const bool resourcesLost = entry.path() == pelcaro_test::CorpusDir() / pelcaro_test::kCorpusLostPageTree;
        for (int i = 0; i < first.Document()->GetPageCount(); ++i) {
            OpenedPage opened(bytes, i);
            ASSERT_TRUE(opened.Loaded());
            EXPECT_TRUE(opened.Model().IsComplete() || resourcesLost) << "page " << i;
        }
    }
}
