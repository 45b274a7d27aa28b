// Outline edits read back the same through mutool after a save, with links and counts
// that agree; the corpus outlines load whole.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/bookmarks/outline_walk.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/param_names.h"

using namespace pelcaro_test;
using namespace save_test;
using namespace outline_test;

namespace {

// One      Two      Three
//   One.a
//   One.b
std::filesystem::path Outlined(const std::filesystem::path& path) {
    // The second value of each entry is a 0-based page: One, Two and Three lead to pages 0, 1 and
    // 2, and One.b to page 2 as well.
    PdfBuilder builder;
    builder.AddPages(3).SetOutline(
        {{"One", 0, {{"One.a", 1, {}}, {"One.b", 2, {}}}}, {"Two", 1, {}}, {"Three", 2, {}}});
    return builder.WriteTo(path);
}

// The item with this title, found by walking the tree.
BookmarkPtr Find(IPDF_BookmarkTree* tree, IPDF_Bookmark* parent, const std::string& title) {
    // Depth first, so the first match in reading order wins; a null parent means the top level.
    // reset evaluates its argument before it lets the old handle go, so GetNextSibling still gets
    // a live item.
    for (BookmarkPtr item(tree->GetFirstChild(parent)); item; item.reset(tree->GetNextSibling(item.get()))) {
        if (title == item->GetTitleUtf8())
            return item;
        if (BookmarkPtr inner = Find(tree, item.get(), title))
            return inner;
    }
    return nullptr;
}

// One edit and the outline it must leave behind. The name also becomes the temporary folder's
// name, so it has to be usable as one.
struct EditCase {
    const char* name;
    std::function<void(IPDF_BookmarkTree*)> edit;
    // Lines as EngineOutline and MutoolOutline build them: one tab per level, then the title.
    std::vector<std::string> expected;
};

// gtest finds this by argument lookup when it prints a parameter; without it a failure would show
// the struct's raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class OutlineEdit : public ::testing::TestWithParam<EditCase> {};

// A call such as At(t, "Two").get() may be passed straight on, since the temporary handle lives
// until the end of the full expression. A title that is not found gives null, which the edits take
// as top level or first place.
BookmarkPtr At(IPDF_BookmarkTree* t, const char* title) { return Find(t, nullptr, title); }

}  // namespace

TEST_P(OutlineEdit, ReadsBackTheSameAfterASave) {
    const EditCase& c = GetParam();
    const auto folder = NewTempFolder(c.name);
    DocumentPtr document = Open(Outlined(folder / "outlined.pdf"));
    ASSERT_TRUE(document);
    // The starting outline has to be sound, or a fault found after the edit could not be blamed on
    // the edit.
    ASSERT_EQ(OutlineFault(document.get()), "");
    {
        // The edited tree is released before the outline is read. EngineOutline creates a tree of
        // its own, so the edit must have reached the document.
        TreePtr tree(document->CreateBookmarkTree());
        c.edit(tree.get());
    }
    EXPECT_EQ(EngineOutline(document.get()), c.expected);
    EXPECT_EQ(OutlineFault(document.get()), "");
    const auto saved = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), saved), kSaveDone);
    EXPECT_EQ(QpdfCheck(saved), 0);
    // mutool reads the saved file independently of the engine's bookmark tree and must give the
    // same listing as the document in memory.
    EXPECT_EQ(MutoolOutline(saved), c.expected);
}

// InsertBookmark takes a title, a parent and the sibling to follow; MoveBookmark takes the item
// and then the same two. A null parent is the top level and a null sibling the first place. When
// the sibling lies under another parent than the one given, the sibling's parent wins. A refused
// move answers 0 and leaves the outline as it was.
INSTANTIATE_TEST_SUITE_P(
    Edits, OutlineEdit,
    ::testing::Values(
        EditCase{"insert_first",
                 [](auto* t) { BookmarkPtr(t->InsertBookmark("New", nullptr, nullptr)); },
                 {"New", "One", "\tOne.a", "\tOne.b", "Two", "Three"}},
        EditCase{"insert_after_last",
                 [](auto* t) { BookmarkPtr(t->InsertBookmark("New", nullptr, At(t, "Three").get())); },
                 {"One", "\tOne.a", "\tOne.b", "Two", "Three", "New"}},
        EditCase{"insert_first_child",
                 [](auto* t) { BookmarkPtr(t->InsertBookmark("New", At(t, "Two").get(), nullptr)); },
                 {"One", "\tOne.a", "\tOne.b", "Two", "\tNew", "Three"}},
        EditCase{"insert_after_child_takes_its_parent",
                 [](auto* t) { BookmarkPtr(t->InsertBookmark("New", At(t, "Three").get(), At(t, "One.a").get())); },
                 {"One", "\tOne.a", "\tNew", "\tOne.b", "Two", "Three"}},
        EditCase{"move_under_other_parent",
                 [](auto* t) { EXPECT_EQ(t->MoveBookmark(At(t, "Three").get(), At(t, "Two").get(), nullptr), 1); },
                 {"One", "\tOne.a", "\tOne.b", "Two", "\tThree"}},
        EditCase{"move_child_to_top",
                 [](auto* t) { EXPECT_EQ(t->MoveBookmark(At(t, "One.b").get(), nullptr, At(t, "Two").get()), 1); },
                 {"One", "\tOne.a", "Two", "One.b", "Three"}},
        EditCase{"move_under_own_child",
                 [](auto* t) { EXPECT_EQ(t->MoveBookmark(At(t, "One").get(), At(t, "One.a").get(), nullptr), 0); },
                 {"One", "\tOne.a", "\tOne.b", "Two", "Three"}},
        EditCase{"move_after_itself",
                 [](auto* t) { EXPECT_EQ(t->MoveBookmark(At(t, "Two").get(), nullptr, At(t, "Two").get()), 0); },
                 {"One", "\tOne.a", "\tOne.b", "Two", "Three"}},
        EditCase{"retitle",
                 [](auto* t) { At(t, "Two")->SetTitleW(u"Zwei \u03a9"); },
                 {"One", "\tOne.a", "\tOne.b", "Zwei \u03a9", "Three"}},
        EditCase{
            "remove_first_with_children", [](auto* t) { t->RemoveBookmark(At(t, "One").get()); }, {"Two", "Three"}},
        EditCase{"remove_middle",
                 [](auto* t) { t->RemoveBookmark(At(t, "Two").get()); },
                 {"One", "\tOne.a", "\tOne.b", "Three"}},
        EditCase{"remove_last",
                 [](auto* t) { t->RemoveBookmark(At(t, "Three").get()); },
                 {"One", "\tOne.a", "\tOne.b", "Two"}},
        EditCase{"remove_twice_keeps_the_rest",
                 [](auto* t) {
                     // The handle is kept across both calls: looking the title up again would give
                     // null, not the item already removed.
                     BookmarkPtr child = At(t, "One.a");
                     t->RemoveBookmark(child.get());
                     t->RemoveBookmark(child.get());
                 },
                 {"One", "\tOne.b", "Two", "Three"}},
        EditCase{"remove_every_child",
                 [](auto* t) {
                     // With both children gone, One must have no First or Last left and its Count
                     // must read as 0, or OutlineFault reports it.
                     t->RemoveBookmark(At(t, "One.a").get());
                     t->RemoveBookmark(At(t, "One.b").get());
                 },
                 {"One", "Two", "Three"}}),
    pelcaro_test::CaseName());

TEST(OutlineEdit, RemovingTheLastTopLevelItemRemovesTheOutline) {
    const auto folder = NewTempFolder("remove-all");
    DocumentPtr document = Open(Outlined(folder / "outlined.pdf"));
    ASSERT_TRUE(document);
    TreePtr tree(document->CreateBookmarkTree());
    // Removing One takes One.a and One.b with it, so three removals empty the tree.
    for (const char* title : {"One", "Two", "Three"})
        tree->RemoveBookmark(Find(tree.get(), nullptr, title).get());
    EXPECT_FALSE(tree->GetFirstChild(nullptr));
    pdf_document* doc = static_cast<DocumentImpl*>(document.get())->Pdf();
    // The catalog entry itself must go; OutlineFault could not tell, as it answers empty for a
    // missing outline.
    EXPECT_FALSE(pdf_dict_getp(pdsdk::Ctx(), pdf_trailer(pdsdk::Ctx(), doc), "Root/Outlines"));
}

TEST(OutlineEdit, InsertingIntoADocumentWithoutOutlineMakesTheRoot) {
    const auto folder = NewTempFolder("new-outline");
    DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->CreateNew(200, 200, 2), 1);
    TreePtr tree(document->CreateBookmarkTree());
    EXPECT_FALSE(tree->GetFirstChild(nullptr));
    BookmarkPtr first(tree->InsertBookmarkW(u"First", nullptr, nullptr));
    // A null first would mean the first place in the next insert and put Second before First.
    ASSERT_TRUE(first);
    BookmarkPtr second(tree->InsertBookmarkW(u"Second", nullptr, first.get()));
    BookmarkPtr child(tree->InsertBookmarkW(u"Child", second.get(), nullptr));
    // The root's Count must be 3 if Second is open and 2 if it is closed.
    EXPECT_EQ(OutlineFault(document.get()), "");
    const auto saved = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), saved), kSaveDone);
    EXPECT_EQ(MutoolOutline(saved), (std::vector<std::string>{"First", "Second", "\tChild"}));
    DocumentPtr reopened = Open(saved);
    pdf_document* doc = static_cast<DocumentImpl*>(reopened.get())->Pdf();
    EXPECT_TRUE(pdf_name_eq(pdsdk::Ctx(),
                            pdf_dict_getp(pdsdk::Ctx(), pdf_trailer(pdsdk::Ctx(), doc), "Root/Outlines/Type"),
                            PDF_NAME(Outlines)));
}

TEST(CorpusOutlines, LoadWithTheirFullTrees) {
    PELCARO_REQUIRE_CORPUS();
    for (const char* relative :
         {"006-pdflatex-outline/pdflatex-outline.pdf", "014-outlines/mistitled_outlines_example.pdf"}) {
        SCOPED_TRACE(relative);
        const auto path = CorpusDir() / relative;
        DocumentPtr document = Open(path);
        ASSERT_TRUE(document);
        const std::vector<std::string> items = EngineOutline(document.get());
        // Two empty listings would compare equal below, so the engine has to find something first.
        EXPECT_FALSE(items.empty());
        EXPECT_EQ(items, MutoolOutline(path));
    }
}
