/*
 * Checks the lists that AppHostCore keeps: tools, modules, handlers and listeners, along with the
 * annotation kind values and the theme record. Objects are registered as plain pointers that the
 * tests own, then looked up by name or index, told of an event or removed. A Log shared by the
 * fakes shows who was told and in which order. The last test goes through the whole life of a
 * host, from registering modules and installing the default handlers to Shutdown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "host_fakes.h"
#include "base/host/AppHostCore.h"

namespace {

using namespace host_fakes;

// Selects which of the host's named registries a LookupCase fills and queries, so one table can
// hold all the name rules side by side.
enum class Registry { Tool, Module, Family, Selection };

struct LookupCase {
    Registry registry;
    std::vector<std::string> registered;
    const char* query;
    int expected;  // index into `registered`, -1 for none
};

// Registers one object per name and answers the looked-up object's position, -1 for null.
int Lookup(const LookupCase& c) {
    AppHostCore host;
    Log log;
    // The vectors own the fakes. The unique_ptr keeps each fake at a fixed address when its vector
    // grows, which matters because the host holds the raw pointer.
    std::vector<std::unique_ptr<FakeTool>> tools;
    std::vector<std::unique_ptr<FakeModule>> modules;
    std::vector<std::unique_ptr<FakeObjectHandler>> families;
    std::vector<std::unique_ptr<FakeSelectionHandler>> selections;
    // Addresses in registration order, whatever the type. They are compared with the interface
    // pointer the host returns, which works because each fake has that interface as its single
    // base and so shares its address.
    std::vector<const void*> objects;
    for (const std::string& name : c.registered) {
        switch (c.registry) {
        case Registry::Tool:
            tools.push_back(std::make_unique<FakeTool>(name, &log));
            host.AddTool(tools.back().get());
            objects.push_back(tools.back().get());
            break;
        case Registry::Module:
            modules.push_back(std::make_unique<FakeModule>(name, &log));
            host.AddModule(modules.back().get());
            objects.push_back(modules.back().get());
            break;
        case Registry::Family:
            families.push_back(std::make_unique<FakeObjectHandler>(name, &log));
            host.AddObjectHandler(families.back().get());
            objects.push_back(families.back().get());
            break;
        case Registry::Selection:
            selections.push_back(std::make_unique<FakeSelectionHandler>(name));
            host.AddSelectionHandler(selections.back().get());
            objects.push_back(selections.back().get());
            break;
        }
    }
    const void* found = nullptr;
    switch (c.registry) {
    case Registry::Tool: found = host.GetToolByName(c.query); break;
    case Registry::Module: found = host.GetModuleByName(c.query); break;
    case Registry::Family: found = host.GetObjectHandler(c.query); break;
    case Registry::Selection: found = host.GetSelectionHandler(c.query); break;
    }
    // Equal names still belong to different objects, so the position shows which of them the host
    // chose. A null result matches no entry and falls through to -1.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] == found)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(HostRegistry, LookupsFollowOrderAndLetterCaseRules) {
    // Tools and modules need the exact letter case, while families and selection handlers ignore
    // it. Among equal names the earliest registration wins: "ANNOT" in TextLink, annot, Annot
    // gives position 1. Names must match as a whole, so "Bas" does not find "Base".
    const LookupCase cases[] = {
        {Registry::Tool, {"Hand", "Ink"}, "Ink", 1},
        {Registry::Tool, {"Hand"}, "hand", -1},
        {Registry::Tool, {"Ink", "Ink"}, "Ink", 0},
        {Registry::Tool, {}, "Hand", -1},
        {Registry::Module, {"SelectText", "module_annotation"}, "module_annotation", 1},
        {Registry::Module, {"Signature"}, "signature", -1},
        {Registry::Family, {"Base", "Annot"}, "annot", 1},
        {Registry::Family, {"TextLink", "annot", "Annot"}, "ANNOT", 1},
        {Registry::Family, {"Base"}, "Bas", -1},
        {Registry::Selection, {"Annot_Line", "Annot_Ink"}, "ANNOT_INK", 1},
        {Registry::Selection, {"Annot_Ink"}, "Annot_Ink2", -1},
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(Lookup(c), c.expected) << "query " << c.query;
}

TEST(HostRegistry, IndexAccessOutsideARegistryThrows) {
    AppHostCore host;
    Log log;
    FakeTool tool("T", &log);
    FakeModule module("M", &log);
    // One module and one observer are registered and the other lists stay empty. Index 1 is
    // therefore just past the end for two lists and beyond it for the rest, and -1 is outside each
    // of them.
    host.AddModule(&module);
    host.AddObserver(&tool);
    // The accessors return different types; wrapping them as void functions lets one loop test
    // them all, with the name telling which one failed.
    const std::vector<std::pair<const char*, std::function<void(int)>>> accessors = {
        {"page-op", [&](int i) { host.GetPageOpListenerAt(i); }},
        {"page-view", [&](int i) { host.GetPageViewListenerAt(i); }},
        {"doc-frame", [&](int i) { host.GetDocFrameListenerAt(i); }},
        {"observer", [&](int i) { host.GetObserverAt(i); }},
        {"text-format", [&](int i) { host.GetTextFormatListenerAt(i); }},
        {"module", [&](int i) { host.GetModuleAt(i); }},
        {"annot", [&](int i) { host.GetAnnotHandlerAt(i); }},
        {"selection", [&](int i) { host.GetSelectionHandlerAt(i); }},
    };
    for (const auto& [name, at] : accessors) {
        EXPECT_THROW(at(-1), std::out_of_range) << name;
        EXPECT_THROW(at(1), std::out_of_range) << name;
    }
    // Index 0 must still work for the two filled lists, so the exceptions above cannot come from
    // accessors that always throw.
    EXPECT_EQ(host.GetModuleAt(0), &module);
    EXPECT_EQ(host.GetObserverAt(0), &tool);
}

TEST(HostRegistry, DuplicatesAreKeptAndToldTwice) {
    AppHostCore host;
    Log log;
    FakeTool tool("Ink", &log);
    host.AddTool(&tool);
    // The null stands between two real entries, so the notification has to pass over it to reach
    // the second one.
    host.AddTool(nullptr);
    host.AddTool(&tool);
    host.NotifyToolsOnSize(3);
    // The same tool is registered twice and told twice; the host does not merge equal pointers.
    EXPECT_EQ(log, (Log{"Ink.size(3)", "Ink.size(3)"}));
    EXPECT_EQ(host.GetToolByName("Ink"), &tool);
}

TEST(HostRegistry, CurrentToolChangesTellTheOldToolFirst) {
    AppHostCore host;
    Log log;
    FakeTool hand("Hand", &log);
    FakeTool ink("Ink", &log);
    host.AddTool(&hand);
    host.AddTool(&ink);
    host.SetCurrentTool(&hand, 1);
    // Hand is already current, so this call leaves no trace: it is neither deactivated nor
    // activated again with 5.
    host.SetCurrentTool(&hand, 5);
    host.SetCurrentToolByName("Ink", 2);
    // Tool names are matched with their letter case, so "ink" finds nothing and Ink stays current.
    // The next deactivation in the log is therefore Ink's.
    host.SetCurrentToolByName("ink", 3);
    host.SetCurrentToolByName("Hand", 0);
    // At each change the old tool is told first, with the name of its successor, and only then is
    // the new one activated with its argument. The first activation has no deactivation before it
    // because no tool was current.
    EXPECT_EQ(log, (Log{"Hand.activate(1)", "Hand.deactivate(Ink)", "Ink.activate(2)", "Ink.deactivate(Hand)",
                        "Hand.activate(0)"}));
    EXPECT_EQ(host.GetCurrentTool(), &hand);
}

TEST(HostRegistry, AnnotKindValuesExistOnlyForKindsOneToTwentyEight) {
    AppHostCore host;
    struct Case {
        int index;
        int stored;
        int read;
    };
    // Indexes 1 and 28 are the ends of the valid range and give back what was stored. Storing at
    // 0, 29 or -3 is ignored, and reading there gives -1.
    const Case cases[] = {{0, 5, -1}, {1, 5, 5}, {28, 0x00FF00, 0x00FF00}, {29, 5, -1}, {-3, 5, -1}};
    for (const Case& c : cases) {
        host.SetAnnotKindValue(c.index, c.stored);
        EXPECT_EQ(host.GetAnnotKindValue(c.index), c.read) << c.index;
    }
    // The reset must also wipe the values stored at 1 and 28 above. After it, a valid kind without
    // a value reads -1, the same as an index outside the range.
    host.ResetState();
    for (int kind = 0; kind <= 29; ++kind)
        EXPECT_EQ(host.GetAnnotKindValue(kind), -1) << kind;
}

// Counts its calls and can run a callback in the middle of a broadcast, which lets a test change
// the host's listener list while the host is walking through it.
struct CountingTabListener : TabListener {
    std::function<void()> whenTold;
    int told = 0;
    void OnTabChanged(int) override {
        ++told;
        // Most listeners here have no callback, and calling an empty std::function throws.
        if (whenTold)
            whenTold();
    }
};

TEST(HostRegistry, BroadcastsSurviveListenersRemovingThemselvesOrOthers) {
    AppHostCore host;
    CountingTabListener first;
    CountingTabListener second;
    CountingTabListener third;
    CountingTabListener added;
    // Removing itself shifts the later entries in a plain list; second must still get its turn and
    // not be skipped.
    first.whenTold = [&] { host.RemoveTabListener(&first); };
    // One callback removes a listener that has not been told yet and registers a new one. The
    // removal takes effect at once, while the new listener has to wait for the next broadcast.
    second.whenTold = [&] {
        host.RemoveTabListener(&third);
        host.AddTabListener(&added);
    };
    host.AddTabListener(&first);
    host.AddTabListener(&second);
    host.AddTabListener(&third);
    host.FireTabChanged(7);
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    EXPECT_EQ(third.told, 0) << "removed before its turn";
    EXPECT_EQ(added.told, 0) << "registered during the broadcast";

    // first and third are gone by now. second registers `added` once more during this round, but
    // as before that entry does not count until the round is over, so `added` is told once.
    host.FireTabChanged(8);
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 2);
    EXPECT_EQ(added.told, 1);
}

// Writes a separate entry for each document event, so a test sees which listener was told and also
// that no other event was fired along with it.
struct RecordingDocFrameListener : DocumentFrameListener {
    Log* log;
    std::string name;
    RecordingDocFrameListener(Log* l, std::string n) : log(l), name(std::move(n)) {}
    void OnViewActivated(DocumentInterface*) override { log->push_back(name + ".activated"); }
    void OnDocDeactivated(DocumentInterface*) override { log->push_back(name + ".deactivated"); }
    void OnDocumentClosing(DocumentInterface*) override { log->push_back(name + ".closing"); }
    void OnBeforeSave(DocumentInterface*) override { log->push_back(name + ".beforeSave"); }
    void OnAfterSave(DocumentInterface*) override { log->push_back(name + ".afterSave"); }
};

TEST(HostRegistry, RemovingOnceLeavesOneOfTwoRegistrations) {
    AppHostCore host;
    Log log;
    RecordingDocFrameListener a(&log, "a");
    RecordingDocFrameListener b(&log, "b");
    host.AddDocFrameListener(&a);
    host.AddDocFrameListener(&b);
    host.AddDocFrameListener(&a);
    // The list goes from a, b, a to a, a. Removing b a second time finds nothing and must leave
    // the others alone, and removing a then takes out one of its two entries.
    host.RemoveDocFrameListener(&b);
    host.RemoveDocFrameListener(&b);
    host.RemoveDocFrameListener(&a);
    host.FireBeforeSave(nullptr);
    EXPECT_EQ(log, (Log{"a.beforeSave"}));
    EXPECT_EQ(host.GetDocFrameListenerCount(), 1);
}

TEST(HostRegistry, UiThemeRecordIsFilledOnlyWhenItsSizeIsRight) {
    AppHostCore host;
    VktUiThemeRecord wrong{};
    // The caller states in the size field how large its record is. 127 does not match, so the
    // zeroed record has to come back unchanged, with fontFace still null.
    wrong.size = 127;
    host.GetUiTheme(&wrong);
    EXPECT_EQ(wrong.size, 127u);
    EXPECT_EQ(wrong.fontFace, nullptr);
    // A null record must be tolerated; the test passes this line simply by not crashing.
    host.GetUiTheme(nullptr);

    VktUiThemeRecord record{};
    // The size has to be set before the call, because GetUiTheme reads it to decide whether it may
    // write.
    record.size = sizeof record;
    host.GetUiTheme(&record);
    EXPECT_EQ(record.colors[0], 0xF0F0F0u);
    EXPECT_EQ(record.colors[6], 0xFF7974u);
    EXPECT_EQ(record.colors[19], 0xF0F0F0u);
    // Building a string reads the face name up to its terminator, so the texts are compared and
    // not the pointers.
    EXPECT_EQ(std::u16string(record.fontFace), u"Microsoft YaHei UI");
    EXPECT_FLOAT_EQ(record.fontSizes[4], 9.0f);
    EXPECT_EQ(record.metrics[1], 22);
}

TEST(HostRegistry, ShutdownStopsModulesInOrderAndDropsThePanTool) {
    AppHostCore host;
    Log log;
    FakeModule select("SelectText", &log);
    FakeModule annot("module_annotation", &log);
    host.AddModule(&select);
    host.AddModule(&annot);
    host.InstallDefaultHandlers();
    // This has to stop the test on failure: without a Hand tool the next line would compare null
    // with null and pass.
    ASSERT_NE(host.GetToolByName("Hand"), nullptr);
    EXPECT_EQ(host.GetCurrentTool(), host.GetToolByName("Hand"));
    EXPECT_EQ(host.GetToolObjectHandler(), host.GetObjectHandler("base"));

    host.Shutdown();
    // The log holds the two stops and nothing else, so neither registration nor installing the
    // defaults called Init on the modules.
    EXPECT_EQ(log, (Log{"SelectText.stop", "module_annotation.stop"}));
    EXPECT_EQ(host.GetModuleCount(), 0);
    EXPECT_EQ(host.GetCurrentTool(), nullptr);
    EXPECT_EQ(host.GetToolByName("Hand"), nullptr);
    EXPECT_EQ(host.GetObjectHandler("Base"), nullptr);
}

}  // namespace
