/*
 * Drives an UndoManager through short scripts and checks how many steps it holds, where its
 * position stands and which calls reached the steps. The steps append a line to a journal for each
 * undo, redo, refresh and release, so order and ownership can be compared as plain text. Fixture
 * ties such a journal to a manager whose callback records, after an undo or redo, whether the
 * document is back in its saved state. Table tests give each case a new Fixture, so no case sees
 * another's steps. The later tests cover the step limit, trimming, the saved position and
 * extending the last step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/UndoActionGroup.h"
#include "document/UndoManager.h"

namespace {

// Writes every call it gets into a shared journal, so tests see order and releases.
class JournalStep : public UndoAction {
public:
    JournalStep(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
    // The journal line has to be written before the delete, since name_ dies with the object.
    // Steps must come from new, and nobody may touch one after releasing it.
    void Release() override {
        journal_->push_back("release " + name_);
        delete this;
    }
    QString GetName() const override { return QString::fromStdString(name_); }
    void Undo() override { journal_->push_back("undo " + name_); }
    void Redo() override { journal_->push_back("redo " + name_); }
    void Refresh() override { journal_->push_back("refresh " + name_); }

private:
    std::string name_;
    // Borrowed; it must outlive the step, because Release still writes to it.
    std::vector<std::string>* journal_;
};

// The manager under test with its journal and what it told after each undo and redo.
struct Fixture {
    // The journal and the two records below are declared before the manager so that they are
    // destroyed after it: the manager releases its remaining steps when it goes, and each release
    // writes here.
    std::vector<std::string> journal;
    int modified = 0;
    std::vector<bool> atSavedState;
    // The callback captures this, and steps hold the journal's address, so a Fixture must stay
    // where it was built and not be copied or moved.
    UndoManager manager{[this](bool saved) {
        ++modified;
        atSavedState.push_back(saved);
    }};

    // The caller gets a raw pointer to hand to the manager, which releases it; a step that is not
    // handed over leaks.
    JournalStep* Step(const std::string& name) { return new JournalStep(name, &journal); }
    // Records the named steps; "(" opens a group named by the next word, ")" closes a level.
    void Run(const std::vector<std::string>& script) {
        for (size_t i = 0; i < script.size(); ++i) {
            const std::string& word = script[i];
            // The word after "(" is consumed as the group's name, so "(" may not end a script. The
            // words tested here are reserved and cannot name a step.
            if (word == "(")
                manager.BeginGroup(QString::fromStdString(script[++i]), 1);
            else if (word == ")")
                manager.EndGroup();
            else if (word == "undo")
                manager.Undo();
            else if (word == "redo")
                manager.Redo();
            else if (word == "change")
                manager.NoteChange();
            else if (word == "save")
                manager.MarkSaved();
            else
                manager.AddAction(Step(word));
        }
    }
};

// count includes undone steps that can still be redone, while position counts only the applied
// ones: A, B, undo gives count 2 and position 1.
struct ScriptCase {
    const char* what;
    std::vector<std::string> script;
    int count;
    int position;
    std::vector<std::string> journal;  // after running the script
};

class UndoScriptTest : public testing::TestWithParam<ScriptCase> {};

// The journal is compared while the manager is still alive, so releases made by its destructor do
// not show up in the expected lines.
TEST_P(UndoScriptTest, EndsInTheExpectedState) {
    const ScriptCase& c = GetParam();
    Fixture f;
    f.Run(c.script);
    EXPECT_EQ(f.manager.GetCount(), c.count);
    EXPECT_EQ(f.manager.GetPosition(), c.position);
    EXPECT_EQ(f.journal, c.journal);
}

// In the first case two undos leave position 1 with B and C redoable; D then releases them newest
// first and takes their place, giving count 2 and position 2. An empty journal means that no step
// was undone, redone or released, as when nested groups merely record.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoScriptTest,
    testing::Values(
        ScriptCase{"new step after undos drops the redo steps",
                   {"A", "B", "C", "undo", "undo", "D"},
                   2,
                   2,
                   {"undo C", "undo B", "release C", "release B"}},
        ScriptCase{
            "group undoes last to first", {"(", "Delete Annots", "X", "Y", ")", "undo"}, 1, 0, {"undo Y", "undo X"}},
        ScriptCase{"group redoes first to last",
                   {"(", "G", "X", "Y", ")", "undo", "redo"},
                   1,
                   1,
                   {"undo Y", "undo X", "redo X", "redo Y"}},
        ScriptCase{"nested groups record one step", {"(", "outer", "(", "inner", "X", ")", "Y", ")"}, 1, 1, {}},
        ScriptCase{"empty group records nothing", {"(", "G", ")"}, 0, 0, {}},
        ScriptCase{"end without begin does nothing", {")", "A", ")", "(", "G", "B", ")"}, 2, 2, {}},
        ScriptCase{"undo and redo at the ends do nothing", {"undo", "A", "redo", "undo", "undo"}, 1, 0, {"undo A"}},
        ScriptCase{"steps recorded inside a group after undo drop the redo steps",
                   {"A", "B", "undo", "(", "G", "C", ")"},
                   2,
                   2,
                   {"undo B", "release B"}}),
    [](const testing::TestParamInfo<ScriptCase>& info) {
        // GoogleTest wants test names made of letters, digits and underscores, and unique within
        // the suite, so two descriptions may not differ in punctuation alone. The unsigned char
        // cast matters because isalnum is undefined for negative values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(UndoManagerTest, KeepsAtMostTheLimitAndDropsTheOldest) {
    Fixture f;
    // The <= adds one step more than the limit, named 0 up to the limit itself, so exactly step 0
    // has to go.
    for (int i = 0; i <= UndoManager::kStepLimit; ++i)
        f.manager.AddAction(f.Step(std::to_string(i)));
    EXPECT_EQ(f.manager.GetCount(), UndoManager::kStepLimit);
    EXPECT_EQ(f.manager.GetPosition(), UndoManager::kStepLimit);
    EXPECT_EQ(f.journal, std::vector<std::string>{"release 0"});
    f.manager.Undo();
    // The newest step's name equals the limit, so the literal ties this test to a kStepLimit of
    // 1000 and must change with it.
    EXPECT_EQ(f.journal.back(), "undo 1000");
}

TEST(UndoManagerTest, GroupTakesTheNameOfItsFirstStepWhenUnnamed) {
    Fixture f;
    UndoActionGroup* group = f.manager.BeginGroup(QString(), 1);
    f.manager.AddAction(f.Step("Move"));
    f.manager.AddAction(f.Step("Resize"));
    EXPECT_EQ(group->GetName(), "Move");
    // Beginning again while a group is open returns the same group and ignores the new name, but
    // adds a level. That is why two EndGroup calls follow before the single step is counted.
    EXPECT_EQ(f.manager.BeginGroup("ignored", 1), group);
    f.manager.EndGroup();
    f.manager.EndGroup();
    EXPECT_EQ(f.manager.GetCount(), 1);
}

TEST(UndoManagerTest, EveryUndoAndRedoMarksTheDocumentModified) {
    Fixture f;
    f.Run({"A", "undo", "redo", "redo"});
    // Four words but two notices: recording A gives none, and the second redo finds nothing to
    // redo and stays silent.
    EXPECT_EQ(f.modified, 2);
}

TEST(UndoManagerTest, UndoingBackToTheSavedPositionIsToldOnlyWhenEveryChangeHadAStep) {
    struct Case {
        const char* what;
        std::vector<std::string> script;  // "change" is a change the document reports
        std::vector<bool> atSavedState;   // told after each undo and redo
    };
    // With A, change, B, change, the first undo still leaves A's change (false) and the second
    // reaches the start (true). With A, change, change, one change belongs to no step, so undoing
    // A cannot restore the saved state. In the dropped case the save lies at position 2; recording
    // C after an undo discards B, so that state can no longer be reached and all three undos
    // report false.
    const Case cases[] = {
        {"steps recorded before their changes", {"A", "change", "B", "change", "undo", "undo"}, {false, true}},
        {"a step recorded after its change", {"change", "A", "undo"}, {true}},
        {"changes inside a group", {"(", "G", "change", "A", "change", ")", "undo", "redo"}, {true, false}},
        {"a change with no step after a step", {"A", "change", "change", "undo"}, {false}},
        {"a change with no step before a step", {"change", "A", "change", "undo"}, {false}},
        {"an empty group around a change", {"A", "change", "(", "G", "change", ")", "undo"}, {false}},
        {"redo back to a later save", {"A", "change", "save", "undo", "redo"}, {false, true}},
        {"the saved position dropped with the redo steps",
         {"A", "change", "B", "change", "save", "undo", "C", "change", "undo", "undo"},
         {false, false, false}},
        {"a save after a change with no step", {"change", "save", "A", "change", "undo"}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.Run(c.script);
        EXPECT_EQ(f.atSavedState, c.atSavedState);
    }
}

TEST(UndoManagerTest, ChangesMadeWhileUndoingAreTheUndosOwn) {
    // A step whose undo makes the document report a change, as a page operation does.
    struct ReportingStep : UndoAction {
        UndoManager** manager;
        explicit ReportingStep(UndoManager** m) : manager(m) {}
        void Release() override { delete this; }
        QString GetName() const override { return QStringLiteral("Rotate"); }
        void Undo() override { (*manager)->NoteChange(); }
        void Redo() override { (*manager)->NoteChange(); }
        void Refresh() override {}
    };
    std::vector<bool> told;
    UndoManager manager([&told](bool saved) { told.push_back(saved); });
    UndoManager* self = &manager;
    // The step reports a change from within its own Undo and Redo. Were those counted as new
    // changes without a step, the saved state would be lost after the first undo; instead the
    // three calls report true, false, true.
    manager.AddAction(new ReportingStep(&self));
    manager.NoteChange();
    manager.Undo();
    manager.Redo();
    manager.Undo();
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

TEST(UndoManagerTest, TheSavedPositionFollowsTheStepsTheLimitKeeps) {
    // Saved after `savedAfter` steps, then steps up to one past the limit: the oldest step
    // goes, and with it the state before it.
    for (const int savedAfter : {0, 1}) {
        SCOPED_TRACE(savedAfter);
        Fixture f;
        for (int i = 0; i <= UndoManager::kStepLimit; ++i) {
            // Saving before the step is added makes savedAfter the number of steps recorded so
            // far: 0 saves the untouched document, 1 saves it with step 0 applied.
            if (i == savedAfter)
                f.manager.MarkSaved();
            f.manager.AddAction(f.Step(std::to_string(i)));
            f.manager.NoteChange();
        }
        // Undoing all that is left ends at the oldest reachable state, which is the one after step
        // 0, because the limit dropped that step.
        while (f.manager.CanUndo())
            f.manager.Undo();
        // A save after one step matches that oldest state; a save before any step needs step 0
        // undone, which is no longer possible.
        EXPECT_EQ(f.atSavedState.back(), savedAfter == 1);
    }
}

// Picks the steps whose one-letter names are among the letters.
std::function<bool(const UndoAction&)> Named(const std::string& letters) {
    // The letters are captured by value, so the returned function can outlive its argument. The
    // test is a substring search, which fits one-letter names only.
    return
        [letters](const UndoAction& step) { return letters.find(step.GetName().toStdString()) != std::string::npos; };
}

TEST(UndoManagerTest, TrimmingOperations) {
    struct Case {
        const char* what;
        std::function<bool(UndoManager&)> act;  // answers what the operation returned, or CanUndo
        int count;
        int position;
        bool canUndo;
    };
    // Each case starts with A and B applied and C and D undone: count 4, position 2. Truncating to
    // 3 drops only D and keeps the position, truncating to 1 also drops the applied B, and -5 acts
    // like 0. Discarding the last applied step removes B from the middle, leaving A applied with C
    // and D still redoable: count 3, position 1.
    const Case cases[] = {
        {"truncate below zero removes everything", [](UndoManager& m) { return m.TruncateTo(-5); }, 0, 0, false},
        {"truncate above the position keeps it", [](UndoManager& m) { return m.TruncateTo(3); }, 3, 2, true},
        {"truncate below the position moves it", [](UndoManager& m) { return m.TruncateTo(1); }, 1, 1, true},
        {"clear releases every step",
         [](UndoManager& m) {
             m.Clear();
             return m.CanUndo();
         },
         0, 0, false},
        {"clear redo drops what could be redone",
         [](UndoManager& m) {
             m.ClearRedo();
             return m.CanUndo();
         },
         2, 2, true},
        {"discard last drops the applied step without undoing it",
         [](UndoManager& m) {
             m.DiscardLast();
             return m.CanUndo();
         },
         3, 1, true},
        {"removing an applied step by what it is moves the position down",
         [](UndoManager& m) {
             m.RemoveSteps(Named("A"));
             return m.CanUndo();
         },
         3, 1, true},
        {"removing steps that could be redone keeps the position",
         [](UndoManager& m) {
             m.RemoveSteps(Named("D"));
             return m.CanUndo();
         },
         3, 2, true},
        {"removing every applied step leaves nothing to undo",
         [](UndoManager& m) {
             m.RemoveSteps(Named("AB"));
             return m.CanUndo();
         },
         2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.Run({"A", "B", "C", "D", "undo", "undo"});
        // Drops the two undo lines from the setup, so the loop below sees only what the trimming
        // itself called.
        f.journal.clear();
        EXPECT_EQ(c.act(f.manager), c.canUndo);
        EXPECT_EQ(f.manager.GetCount(), c.count);
        EXPECT_EQ(f.manager.GetPosition(), c.position);
        EXPECT_EQ(f.manager.CanRedo(), c.position < c.count);
        // Searching backwards from position 0 is a starts-with check. Trimming may only release
        // steps; an undo or redo line here would mean that it had changed the document.
        for (const std::string& line : f.journal)
            EXPECT_EQ(line.rfind("release ", 0), 0u) << line;
    }
}

// A step removed before the saved position takes the saved state out of reach; one after it
// leaves the saved state where it was.
TEST(UndoManagerTest, RemovingStepsKeepsTheSavedStateOnlyWhenItCameBefore) {
    struct Case {
        const char* removed;
        bool atSavedState;
    } cases[] = {{"A", false}, {"C", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        Fixture f;
        // The undo returns to position 2, where the save was made, with C still redoable, so the
        // document is at its saved state before the removal.
        f.Run({"A", "B", "save", "C", "undo"});
        EXPECT_EQ(f.manager.RemoveSteps(Named(c.removed)), 1);
        EXPECT_EQ(f.manager.IsAtSavedState(), c.atSavedState);
        EXPECT_EQ(f.journal.back(), std::string("release ") + c.removed);
    }
}

TEST(UndoManagerTest, RefreshReachesEveryStepOldestFirstButNotInsideGroups) {
    Fixture f;
    f.Run({"A", "(", "G", "X", ")", "B"});
    f.manager.RefreshAll();
    // X lies inside the group and gets no refresh, so its line must be missing between A and B.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"refresh A", "refresh B"}));
}

TEST(UndoManagerTest, ReleasesEverythingItOwnsIncludingAnOpenGroup) {
    // Lives outside the inner block so that it is still there when the manager's destructor
    // releases the steps.
    std::vector<std::string> journal;
    {
        UndoManager manager{nullptr};
        manager.AddAction(new JournalStep("A", &journal));
        manager.BeginGroup("G", 1);
        manager.AddAction(new JournalStep("X", &journal));
    }
    // The open group was not yet recorded as a step, but its contents are released all the same,
    // ahead of the recorded A.
    EXPECT_EQ(journal, (std::vector<std::string>{"release X", "release A"}));
}

// Typing that goes on joins the most recent step, but never one that was undone, one inside an
// open group or one from before a save; a joined change is that step's, so undoing it reaches
// the saved state.
TEST(UndoManagerTest, TheLastStepIsOfferedForExtendingOnlyWhileNothingCameAfterIt) {
    const struct {
        const char* what;
        std::vector<std::string> script;
        bool offered;
    } cases[] = {
        {"right after it", {"A"}, true},
        {"after a change it accounts for", {"A", "change"}, true},
        {"nothing recorded", {}, false},
        {"undone", {"A", "B", "undo"}, false},
        {"inside an open group", {"A", "(", "G"}, false},
        {"saved since", {"A", "change", "save"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.Run(c.script);
        // Stays empty unless the callback runs, so the two checks tell apart a step that was not
        // offered and one that was offered but not reported as extended.
        std::string offered;
        const bool extended = f.manager.ExtendLast([&offered](UndoAction& last) {
            offered = last.GetName().toStdString();
            return true;
        });
        EXPECT_EQ(extended, c.offered);
        EXPECT_EQ(!offered.empty(), c.offered);
    }
    Fixture f;
    f.Run({"save", "A", "change"});
    // The callback's answer decides: false means the step did not take the change, and ExtendLast
    // passes that on.
    EXPECT_FALSE(f.manager.ExtendLast([](UndoAction&) { return false; }));
    ASSERT_TRUE(f.manager.ExtendLast([](UndoAction&) { return true; }));
    // This second change counts as A's because the extension was accepted. Without that it would
    // belong to no step, and the undo below would report false.
    f.manager.NoteChange();
    f.manager.Undo();
    EXPECT_EQ(f.atSavedState, std::vector<bool>{true});
}

}  // namespace
