// The bookmarks panel over a real outline: moves by dragging, additions, deletions, renames
// and Set Destination, each read back from the saved file with `mutool show FILE outline`.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <sstream>

#include "app/panels/panel_test_support.h"
#include "panels/bookmarks/BookmarkCommandIds.h"
#include "panels/bookmarks/BookmarksPanel.h"
#include "panels/bookmarks/SetDestinationDialog.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"

namespace {

using namespace bookmark_commands;

// Five top-level bookmarks: "First" (Second, Third, Fourth (Fifth, Sixth), Seventh (Eighth,
// Ninth)), "Tenth" (Eleventh to Fourteenth), "Fifteenth" (two), "Eighteenth" and
// "Nineteenth" (eight).
constexpr char kOutlines[] = "014-outlines/mistitled_outlines_example.pdf";

// Opens a copy of the outline document with its Bookmarks panel loaded. Tests act on the tree with
// mouse events and commands, then compare the tree in memory and the outline that mutool reads
// from the saved file.
class BookmarksPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        window_ = panel_test::OpenCorpusCopy(kOutlines);
        ASSERT_TRUE(window_->document);
        NavigationPanel* panel = window_->view->NavPanel();
        panel->SetExpanded(true);
        panel->OnCommand(nav_panel::kBookmarks);
        bookmarks_ = panel->BookmarksView();
        ASSERT_NE(bookmarks_, nullptr);
        // Loading is asked for directly, so the outline is in the tree before a test takes
        // pointers to its nodes.
        bookmarks_->LoadBookmarks();
        ASSERT_TRUE(bookmarks_->IsLoaded());
        tree_ = &bookmarks_->Tree();
        ASSERT_EQ(tree_->Outline().TopLevel().size(), 5u);
    }

    // Looks the node up by its present position and leaves ownership with the outline. After a
    // move or a deletion the same index gives another node, so a test that follows one bookmark
    // keeps its pointer instead.
    BookmarkTreeNode* Top(int i) { return tree_->Outline().TopLevel()[static_cast<std::size_t>(i)].get(); }

    // Outline lines of the saved file, titles only, indented by one tab per level.
    std::vector<std::string> SavedOutline() {
        // Saving is part of this helper, so the lines show the edits made so far. The check is an
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(window_->document->Save(), 1);
        std::vector<std::string> lines;
        std::istringstream text(panel_test::Outline(window_->file));
        for (std::string line; std::getline(text, line);) {
            // The title stands between the first two quotes of a line; lines without such a pair
            // are passed over.
            const std::size_t open = line.find('"');
            const std::size_t close = line.find('"', open + 1);
            if (open == std::string::npos || close == std::string::npos)
                continue;
            // A top-level line has one tab before its title, hence the minus one. Two tabs and
            // "Second" give depth 1 and the result " Second", with one space for each level.
            const std::size_t depth = std::count(line.begin(), line.begin() + static_cast<long>(open), '\t') - 1;
            lines.push_back(std::string(depth, ' ') + line.substr(open + 1, close - open - 1));
        }
        return lines;
    }

    // Titles without a leading space are top-level ones, by the way SavedOutline indents.
    static std::vector<std::string> TopLevelOf(const std::vector<std::string>& lines) {
        std::vector<std::string> top;
        for (const std::string& line : lines) {
            if (!line.empty() && line[0] != ' ')
                top.push_back(line);
        }
        return top;
    }

    // The lines right under a top-level title, up to the next top-level one.
    static std::vector<std::string> ChildrenOf(const std::vector<std::string>& lines, const std::string& title) {
        // The title is compared with whole lines, and nested lines begin with a space, so only a
        // top-level bookmark can match.
        std::vector<std::string> children;
        auto at = std::find(lines.begin(), lines.end(), title);
        for (++at; at < lines.end() && !at->empty() && (*at)[0] == ' '; ++at) {
            // Exactly one leading space marks a direct child. Under "First" the line "  Fifth" has
            // two, being a child of "Fourth", and is left out.
            if (at->size() > 1 && (*at)[1] != ' ')
                children.push_back(at->substr(1));
        }
        return children;
    }

    // Reads the file as it was last saved and does not save, so Save or SavedOutline has to come
    // first. It returns the whole line, with the destination after the title; the quotes in the
    // search keep part of a longer title from matching.
    std::string SavedLineOf(const std::string& title) {
        std::istringstream text(panel_test::Outline(window_->file));
        for (std::string line; std::getline(text, line);) {
            if (line.find("\"" + title + "\"") != std::string::npos)
                return line;
        }
        return {};
    }

    // A press, a short move of ten pixels that gets the drag going, a move to the target and a
    // release there. Both points are in the tree's own coordinates.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(tree_, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(tree_, from + QPoint(0, 10));
        // Built by hand so that the event says the left button is held during the move; sendEvent
        // delivers it before returning, which keeps the steps in order.
        QMouseEvent move(QEvent::MouseMove, to, tree_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree_, &move);
        // For the release the left button is the cause and no button is held any more.
        QMouseEvent release(QEvent::MouseButtonRelease, to, tree_->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(tree_, &release);
    }

    std::unique_ptr<panel_test::OpenWindow> window_;
    BookmarksPanel* bookmarks_ = nullptr;
    BookmarkTreeView* tree_ = nullptr;
};

TEST_F(BookmarksPanelTest, DraggingARowBelowTheLastMovesItInTheDocument) {
    // Both places are read before the drag, since the layout changes once the row has moved.
    const QRect first = tree_->RowOnScreen(Top(0));
    const QRect last = tree_->RowOnScreen(Top(4));
    // Twenty pixels under the last row is past every row, which means the end of the top level.
    Drag(first.center(), QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_TRUE(window_->document->IsModified());
    ASSERT_EQ(tree_->Outline().TopLevel().size(), 5u);
    EXPECT_EQ(Top(4)->title, "First");
    const std::vector<std::string> saved = SavedOutline();
    EXPECT_EQ(TopLevelOf(saved), (std::vector<std::string>{"Tenth", "Fifteenth", "Eighteenth", "Nineteenth", "First"}));
    // The subtree moves along with its bookmark, in its old order.
    EXPECT_EQ(ChildrenOf(saved, "First"), (std::vector<std::string>{"Second", "Third", "Fourth", "Seventh"}));
}

TEST_F(BookmarksPanelTest, DroppingARowIntoItsOwnSubtreeChangesNothing) {
    Top(0)->expanded = true;
    // The children need a new layout after the flag is set, or the row would have no place on
    // screen to drop onto.
    tree_->Relayout();
    const QRect first = tree_->RowOnScreen(Top(0));
    // Index 1 is "Third", so the row is dropped on one of its own children. Accepting that would
    // cut the branch off from the outline.
    const QRect child = tree_->RowOnScreen(Top(0)->children[1].get());
    Drag(first.center(), child.center());
    EXPECT_FALSE(window_->document->IsModified());
    EXPECT_EQ(Top(0)->title, "First");
    EXPECT_EQ(Top(0)->children.size(), 4u);
    // Saved all the same, to see that the refused drop left the file's outline alone too.
    const std::vector<std::string> saved = SavedOutline();
    EXPECT_EQ(TopLevelOf(saved).front(), "First");
    EXPECT_EQ(ChildrenOf(saved, "First"), (std::vector<std::string>{"Second", "Third", "Fourth", "Seventh"}));
}

TEST_F(BookmarksPanelTest, AddBookmarkGoesRightAfterTheSelectedRowInTheDocument) {
    Top(0)->expanded = true;
    tree_->Relayout();
    BookmarkTreeNode* second = Top(0)->children[0].get();
    QTest::mouseClick(tree_, Qt::LeftButton, Qt::NoModifier, tree_->RowOnScreen(second).center());
    ASSERT_EQ(tree_->SelectedNode(), second);
    tree_->OnCommand(kAddButton);
    // Adding opens the new row for renaming at once, with a line edit that is a child of the tree.
    ASSERT_NE(tree_->RenamingNode(), nullptr);
    auto* editor = tree_->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Added");
    // Takes the typed text as the title; the edit must reach the document before SavedOutline
    // saves it.
    tree_->FinishRenaming();
    const std::vector<std::string> saved = SavedOutline();
    EXPECT_EQ(ChildrenOf(saved, "First"), (std::vector<std::string>{"Second", "Added", "Third", "Fourth", "Seventh"}));
}

TEST_F(BookmarksPanelTest, AddChildAndDeleteReachTheDocument) {
    // The pointer is kept because deleting "First" later moves "Tenth" from index 1 to index 0.
    BookmarkTreeNode* tenth = Top(1);
    QTest::mouseClick(tree_, Qt::LeftButton, Qt::NoModifier, tree_->RowOnScreen(tenth).center());
    tree_->OnCommand(kAddChild);
    // Nothing was typed, so the new child keeps its starting title, "Untitled".
    tree_->FinishRenaming();
    EXPECT_EQ(tenth->children.back()->title, "Untitled");
    QTest::mouseClick(tree_, Qt::LeftButton, Qt::NoModifier, tree_->RowOnScreen(Top(0)).center());
    tree_->OnCommand(kDeleteButton);
    const std::vector<std::string> saved = SavedOutline();
    // Deleting "First" takes its whole subtree along: none of its children comes up to the top
    // level.
    EXPECT_EQ(TopLevelOf(saved), (std::vector<std::string>{"Tenth", "Fifteenth", "Eighteenth", "Nineteenth"}));
    EXPECT_EQ(ChildrenOf(saved, "Tenth"),
              (std::vector<std::string>{"Eleventh", "Twelfth", "Thirteenth", "Fourteenth", "Untitled"}));
}

TEST_F(BookmarksPanelTest, SetDestinationWritesThePageViewsPlace) {
    PdfView* pageView = window_->view->PageView();
    BookmarkTreeNode* tenth = Top(1);
    // The click goes to the bookmark's page; the user then scrolls to the fourth page.
    QTest::mouseClick(tree_, Qt::LeftButton, Qt::NoModifier, tree_->RowOnScreen(tenth).center());
    // Pages count from 0 here and from 1 in mutool's output, so this is the place written as
    // "#page=2".
    EXPECT_EQ(pageView->CurrentPage(), 1);
    tree_->OnCommand(kSetDestination);
    // The command has already returned while its dialog is open, which lets the user move the page
    // view before confirming. Index 3 is the fourth page.
    pageView->GoToPage(3, 1);
    auto* prompt = tree_->findChild<SetDestinationDialog*>(QString(), Qt::FindDirectChildrenOnly);
    // The dialog may belong to the tree or to another widget of the window, so the wider search is
    // made when the first finds nothing.
    if (!prompt) {
        const auto prompts = pageView->window()->findChildren<SetDestinationDialog*>();
        ASSERT_EQ(prompts.size(), 1);
        prompt = prompts.front();
    }
    EXPECT_TRUE(prompt->isVisible());
    // The place is taken from the page view as it stands at this moment, not as it stood when the
    // command was given.
    prompt->OnOK();
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(window_->document->IsModified());
    ASSERT_EQ(window_->document->Save(), 1);
    EXPECT_NE(SavedLineOf("Tenth").find("#page=4"), std::string::npos) << SavedLineOf("Tenth");
    // The other bookmark still points where it did, so just the selected one was changed.
    EXPECT_NE(SavedLineOf("First").find("#page=2"), std::string::npos);
}

TEST_F(BookmarksPanelTest, AddBookmarkAtAppendsATopLevelBookmarkWithItsPlace) {
    // Page index 2 becomes "page=3", the zoom factor 1.5 becomes 150 percent and 72 is the left
    // edge.
    EXPECT_EQ(window_->view->AddBookmark(2, "Appended", 72, 700, 1.5f), 1);
    ASSERT_EQ(window_->document->Save(), 1);
    const std::vector<std::string> saved = SavedOutline();
    // The last line of the outline follows the children of "Nineteenth" and has no leading space,
    // so the bookmark is both last and top-level.
    EXPECT_EQ(saved.back(), "Appended");
    const std::string line = SavedLineOf("Appended");
    // The text stops after "72," and so leaves the vertical position unchecked.
    EXPECT_NE(line.find("#page=3&zoom=150,72,"), std::string::npos) << line;

    // The destination names its page by reference, which qpdf follows to the page.
    std::string json;
    pelcaro_test::RunTool({"qpdf", "--json", "--json-key=outlines", window_->file.string()}, &json);
    QJsonObject appended;
    for (const QJsonValue& outline : QJsonDocument::fromJson(QByteArray::fromStdString(json))["outlines"].toArray()) {
        if (outline["title"].toString() == "Appended")
            appended = outline.toObject();
    }
    // The position counts from 1. Had no bookmark with that title been found, the empty object
    // would give 0 and the test would fail.
    EXPECT_EQ(appended["destpageposfrom1"].toInt(), 3) << json;
}

}  // namespace
