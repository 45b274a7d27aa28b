#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "view/UndoActionGroup.h"
#include "view/UndoManager.h"

namespace {

// Writes every call it gets into a shared journal, so tests see order and releases.
class JournalStep : public iVktEdt_UndoAction {
public:
    JournalStep(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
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
    std::vector<std::string>* journal_;
};

// The manager under test with its journal and the number of "modified" notices.
struct Fixture {
    std::vector<std::string> journal;
    int modified = 0;
    UndoManager manager{[this] { ++modified; }};

    JournalStep* Step(const std::string& name) { return new JournalStep(name, &journal); }
    // Records the named steps; "(" opens a group named by the next word, ")" closes a level.
    void Run(const std::vector<std::string>& script) {
        for (size_t i = 0; i < script.size(); ++i) {
            const std::string& word = script[i];
            if (word == "(")
                manager.BeginGroup(QString::fromStdString(script[++i]), 1);
            else if (word == ")")
                manager.EndGroup();
            else if (word == "undo")
                manager.Undo();
            else if (word == "redo")
                manager.Redo();
            else
                manager.AddAction(Step(word));
        }
    }
};

struct ScriptCase {
    const char* what;
    std::vector<std::string> script;
    int count;
    int position;
    std::vector<std::string> journal;  // after running the script
};

class UndoScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(UndoScriptTest, EndsInTheExpectedState) {
    const ScriptCase& c = GetParam();
    Fixture f;
    f.Run(c.script);
    EXPECT_EQ(f.manager.GetCount(), c.count);
    EXPECT_EQ(f.manager.GetPosition(), c.position);
    EXPECT_EQ(f.journal, c.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoScriptTest,
    testing::Values(
        ScriptCase{"new step after undos drops the redo steps", {"A", "B", "C", "undo", "undo", "D"}, 2, 2,
                   {"undo C", "undo B", "release C", "release B"}},
        ScriptCase{"group undoes last to first", {"(", "Delete Annots", "X", "Y", ")", "undo"}, 1, 0,
                   {"undo Y", "undo X"}},
        ScriptCase{"group redoes first to last", {"(", "G", "X", "Y", ")", "undo", "redo"}, 1, 1,
                   {"undo Y", "undo X", "redo X", "redo Y"}},
        ScriptCase{"nested groups record one step", {"(", "outer", "(", "inner", "X", ")", "Y", ")"}, 1, 1, {}},
        ScriptCase{"empty group records nothing", {"(", "G", ")"}, 0, 0, {}},
        ScriptCase{"end without begin does nothing", {")", "A", ")", "(", "G", "B", ")"}, 2, 2, {}},
        ScriptCase{"undo and redo at the ends do nothing", {"undo", "A", "redo", "undo", "undo"}, 1, 0, {"undo A"}},
        ScriptCase{"steps recorded inside a group after undo drop the redo steps",
                   {"A", "B", "undo", "(", "G", "C", ")"}, 2, 2, {"undo B", "release B"}}),
    [](const testing::TestParamInfo<ScriptCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(UndoManagerTest, KeepsAtMostTheLimitAndDropsTheOldest) {
    Fixture f;
    for (int i = 0; i <= UndoManager::kStepLimit; ++i)
        f.manager.AddAction(f.Step(std::to_string(i)));
    EXPECT_EQ(f.manager.GetCount(), UndoManager::kStepLimit);
    EXPECT_EQ(f.manager.GetPosition(), UndoManager::kStepLimit);
    EXPECT_EQ(f.journal, std::vector<std::string>{"release 0"});
    f.manager.Undo();
    EXPECT_EQ(f.journal.back(), "undo 1000");
}

TEST(UndoManagerTest, GroupTakesTheNameOfItsFirstStepWhenUnnamed) {
    Fixture f;
    UndoActionGroup* group = f.manager.BeginGroup(QString(), 1);
    f.manager.AddAction(f.Step("Move"));
    f.manager.AddAction(f.Step("Resize"));
    EXPECT_EQ(group->GetName(), "Move");
    EXPECT_EQ(f.manager.BeginGroup("ignored", 1), group);
    f.manager.EndGroup();
    f.manager.EndGroup();
    EXPECT_EQ(f.manager.GetCount(), 1);
}

TEST(UndoManagerTest, EveryUndoAndRedoMarksTheDocumentModified) {
    Fixture f;
    f.Run({"A", "undo", "redo", "redo"});
    EXPECT_EQ(f.modified, 2);
}

TEST(UndoManagerTest, TrimmingOperations) {
    struct Case {
        const char* what;
        std::function<bool(UndoManager&)> act;  // answers what the operation returned, or CanUndo
        int count;
        int position;
        bool canUndo;
    };
    const Case cases[] = {
        {"truncate below zero removes everything", [](UndoManager& m) { return m.TruncateTo(-5); }, 0, 0, false},
        {"truncate above the position keeps it", [](UndoManager& m) { return m.TruncateTo(3); }, 3, 2, true},
        {"truncate below the position moves it", [](UndoManager& m) { return m.TruncateTo(1); }, 1, 1, true},
        {"clear releases every step", [](UndoManager& m) { m.Clear(); return m.CanUndo(); }, 0, 0, false},
        {"clear redo drops what could be redone", [](UndoManager& m) { m.ClearRedo(); return m.CanUndo(); }, 2, 2,
         true},
        {"discard last drops the applied step without undoing it",
         [](UndoManager& m) { m.DiscardLast(); return m.CanUndo(); }, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.Run({"A", "B", "C", "D", "undo", "undo"});
        f.journal.clear();
        EXPECT_EQ(c.act(f.manager), c.canUndo);
        EXPECT_EQ(f.manager.GetCount(), c.count);
        EXPECT_EQ(f.manager.GetPosition(), c.position);
        EXPECT_EQ(f.manager.CanRedo(), c.position < c.count);
        for (const std::string& line : f.journal)
            EXPECT_EQ(line.rfind("release ", 0), 0u) << line;
    }
}

TEST(UndoManagerTest, RefreshReachesEveryStepOldestFirstButNotInsideGroups) {
    Fixture f;
    f.Run({"A", "(", "G", "X", ")", "B"});
    f.manager.RefreshAll();
    EXPECT_EQ(f.journal, (std::vector<std::string>{"refresh A", "refresh B"}));
}

TEST(UndoManagerTest, ReleasesEverythingItOwnsIncludingAnOpenGroup) {
    std::vector<std::string> journal;
    {
        UndoManager manager{nullptr};
        manager.AddAction(new JournalStep("A", &journal));
        manager.BeginGroup("G", 1);
        manager.AddAction(new JournalStep("X", &journal));
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"release X", "release A"}));
}

}  // namespace
