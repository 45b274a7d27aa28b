// The table of plugin entries: what it accepts, the ids, slots and command numbers it hands
// out, and which plugin callbacks its removals and commands reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/runtime/PluginEntryRegistry.h"

namespace {

using plugins::EntrySurface;
using plugins::PluginEntryRegistry;

// Tests the registry that plugins fill with commands, panels, ribbon buttons, ribbon tabs and menu
// items. Small helpers build a valid descriptor for each kind, and a test passes it to the
// registry as it is or spoils it first. The callbacks in the descriptors write to one shared list,
// which the tests compare with the calls they expect, in order. The fixture empties that list and
// supplies a new registry for each test, so ids start again from 1.
const uint32_t kPixel = 0xFF000000u;
// The descriptors below store its address, so it has to outlive them. Like them, it begins with
// its own size.
const PluginImage kImage = {sizeof(PluginImage), 1, 1, &kPixel};

// What the plugin callbacks saw, in order.
std::vector<std::string>& Calls() {
    // Static because the callbacks are plain functions with no access to the fixture. It outlives
    // each test, so it has to be cleared between them.
    static std::vector<std::string> calls;
    return calls;
}
void OnCommand(int64_t id) { Calls().push_back("command " + std::to_string(id)); }
// Records only whether a page was passed and never reads it, so a test may pass a made-up pointer.
void OnInvoke(int64_t id, void*, PluginPageObject* page) {
    Calls().push_back("invoke " + std::to_string(id) + (page ? " with page" : ""));
}
// Hands the parent back as the panel's window, so no real window is created.
PluginWindow* CreatePanel(PluginWindow* parent, int64_t, void*) { return parent; }
// Writes the pointer as a decimal number and never follows it, which lets tests use small invented
// values such as 11 as windows.
void DestroyPanel(PluginWindow* window, int64_t id, void*) {
    Calls().push_back("destroy " + std::to_string(reinterpret_cast<intptr_t>(window)) + " of " + std::to_string(id));
}

PluginCommandDesc Command(const char16_t* title = u"Count") {
    return {sizeof(PluginCommandDesc), title, PELCARO_SURFACE_COMMAND, OnCommand, nullptr};
}
PluginNavPanelDesc Panel(const char* key) {
    return {sizeof(PluginNavPanelDesc), key, &kImage, nullptr, u"Panel", nullptr, CreatePanel, DestroyPanel};
}
PluginRibbonButtonDesc Button(const char* key, int32_t slot) {
    return {sizeof(PluginRibbonButtonDesc), key, u"Button", &kImage, nullptr, slot, nullptr, OnInvoke};
}
// slot is an output: registration writes the number given to the tab through this pointer.
PluginRibbonTabDesc Tab(const char* key, int32_t* slot = nullptr) {
    return {sizeof(PluginRibbonTabDesc), key, u"Tab", &kImage, nullptr, slot};
}
PluginMenuItemDesc Item(const char* key, int32_t context) {
    return {sizeof(PluginMenuItemDesc), key, u"Item", context, nullptr, OnInvoke};
}

class EntryRegistry : public testing::Test {
protected:
    // googletest constructs the fixture anew for each test, so this runs before every test body.
    EntryRegistry() { Calls().clear(); }
    PluginEntryRegistry registry;
};

TEST_F(EntryRegistry, IdsCountUpOverAllKindsAndTabsTakeSlotsFrom100) {
    // Starts at -1 so that reading 100 later proves the registry wrote it.
    int32_t slot = -1;
    const PluginRibbonTabDesc first = Tab("first", &slot);
    EXPECT_EQ(registry.RegisterRibbonTab(&first), 1);
    EXPECT_EQ(slot, 100);
    const PluginCommandDesc command = Command();
    EXPECT_EQ(registry.RegisterCommand(&command), 2);
    const PluginRibbonTabDesc second = Tab("second", &slot);
    EXPECT_EQ(registry.RegisterRibbonTab(&second), 3);
    EXPECT_EQ(slot, 101);
    // The argument counts tabs only, from 0: the second tab is 1 although a command was registered
    // between the two. Index 2 is past the last tab and gives -1.
    EXPECT_EQ(registry.RibbonTabSlot(1), 101);
    EXPECT_EQ(registry.RibbonTabSlot(2), -1);
}

TEST_F(EntryRegistry, RefusesMalformedDescriptors) {
    PluginCommandDesc command = Command();
    command.size = 20;  // the size of the record on another platform
    PluginCommandDesc untitled = Command(u"");
    PluginCommandDesc wrongSurface = Command();
    // The surface inside the record must match the function it is passed to.
    wrongSurface.surface = PELCARO_SURFACE_NAV_PANEL;
    PluginNavPanelDesc noImage = Panel("p");
    noImage.image = nullptr;
    PluginNavPanelDesc noDestroy = Panel("p");
    noDestroy.destroy = nullptr;
    // Slots 0, 2 and 100 are accepted in other tests.
    const PluginRibbonButtonDesc negativeSlot = Button("b", -1);
    const PluginRibbonTabDesc noKey = Tab("");
    const PluginMenuItemDesc contextZero = Item("m", 0);
    EXPECT_EQ(registry.RegisterCommand(nullptr), -1);
    EXPECT_EQ(registry.RegisterCommand(&command), -1);
    EXPECT_EQ(registry.RegisterCommand(&untitled), -1);
    EXPECT_EQ(registry.RegisterCommand(&wrongSurface), -1);
    EXPECT_EQ(registry.RegisterNavPanel(&noImage), -1);
    EXPECT_EQ(registry.RegisterNavPanel(&noDestroy), -1);
    EXPECT_EQ(registry.RegisterRibbonButton(&negativeSlot), -1);
    EXPECT_EQ(registry.RegisterRibbonTab(&noKey), -1);
    EXPECT_EQ(registry.RegisterContextMenuItem(&contextZero), -1);
    // A refusal must leave nothing behind in the table.
    EXPECT_EQ(registry.Size(), 0u);
    const PluginMenuItemDesc contextOne = Item("m", 1);
    // Context 1 is the counterpart to the refused 0, and the id of 1 shows that the nine refusals
    // before it used up no ids.
    EXPECT_EQ(registry.RegisterContextMenuItem(&contextOne), 1);
}

TEST_F(EntryRegistry, AKeyIsTakenOnlyWhileLiveAndOnlyWithinItsKind) {
    const PluginRibbonButtonDesc button = Button("same", 2);
    EXPECT_GT(registry.RegisterRibbonButton(&button), 0);
    // The key is still held by a live button. The panel and the menu item below may use the same
    // key because they are of other kinds.
    EXPECT_EQ(registry.RegisterRibbonButton(&button), -1);
    const PluginNavPanelDesc panel = Panel("same");
    const PluginMenuItemDesc item = Item("same", 2);
    EXPECT_GT(registry.RegisterNavPanel(&panel), 0);
    EXPECT_GT(registry.RegisterContextMenuItem(&item), 0);
    // The result is the number of entries removed, so a repeat on the same key gives 0.
    EXPECT_EQ(registry.UnregisterByKey("same", EntrySurface::RibbonButton), 1);
    EXPECT_EQ(registry.UnregisterByKey("same", EntrySurface::RibbonButton), 0);
    EXPECT_GT(registry.RegisterRibbonButton(&button), 0);
    // Two registrations for slot 2 succeeded, but the removed one is not counted.
    EXPECT_EQ(registry.CountRibbonButtons(2), 1);
}

TEST_F(EntryRegistry, NoMoreThanAHundredRegistrationsEver) {
    const PluginCommandDesc command = Command();
    for (int i = 0; i < 100; ++i) {
        const int32_t id = registry.RegisterCommand(&command);
        // Ids go on counting after a removal and are not handed out again.
        ASSERT_EQ(id, i + 1);
        if (i % 2 == 0)
            registry.UnregisterById(id);
    }
    // Every second entry was removed, so only 50 are live, yet the limit has been reached because
    // it counts registrations. It is shared by all kinds, as the menu item below shows.
    EXPECT_EQ(registry.RegisterCommand(&command), -1);
    const PluginMenuItemDesc item = Item("late", 2);
    EXPECT_EQ(registry.RegisterContextMenuItem(&item), -1);
}

TEST_F(EntryRegistry, CommandNumbersComeFromPositions) {
    const PluginCommandDesc command = Command();
    const PluginMenuItemDesc item = Item("m", 2);
    const PluginRibbonButtonDesc button = Button("b", 0);
    // With no command registered there is no number to give, and the answer is 0.
    EXPECT_EQ(registry.GetCommandId(EntrySurface::Command, 0), 0);
    const int32_t firstId = registry.RegisterCommand(&command);
    registry.RegisterContextMenuItem(&item);
    registry.RegisterRibbonButton(&button);
    const int32_t secondId = registry.RegisterCommand(&command);
    // The 1 picks the second command, which was registered fourth. Its position in the whole table
    // is 3, so its number is 34900 + 3.
    EXPECT_EQ(registry.GetCommandId(EntrySurface::Command, 1), 34903);
    // Asks for the first item of context 2. It sits at position 1 in the table, hence 0x9000 + 1.
    EXPECT_EQ(registry.GetMenuCommandId(2, 0), 0x9001);

    EXPECT_FALSE(registry.OnEntryCommand(35000, EntrySurface::Command));
    // The return value says whether the number lies in the range 34900 to 34999, not whether
    // something ran. This one is in range but has no entry, so it is claimed and calls nothing.
    EXPECT_TRUE(registry.OnEntryCommand(34999, EntrySurface::Command));
    EXPECT_TRUE(registry.OnEntryCommand(34903, EntrySurface::Command));
    EXPECT_TRUE(registry.OnEntryCommand(34900, EntrySurface::NavPanel));  // not a panel: nothing runs
    // Of the four numbers sent, only 34903 matches a live entry of the requested kind.
    EXPECT_EQ(Calls(), std::vector<std::string>{"command " + std::to_string(secondId)});
    (void)firstId;
}

TEST_F(EntryRegistry, ARemovedMenuItemKeepsItsNumberButCallsNothing) {
    const PluginMenuItemDesc item = Item("m", 3);
    const int32_t id = registry.RegisterContextMenuItem(&item);
    EXPECT_TRUE(registry.InvokeMenuCommand(0x9000, nullptr));
    registry.UnregisterByKey("m", EntrySurface::MenuItem);
    int32_t context = 0;
    // The number and context outlast the removal, so positions of later entries don't shift and a
    // menu built earlier still resolves to the right item.
    EXPECT_TRUE(registry.GetMenuCommandContext(0x9000, &context));
    EXPECT_EQ(context, 3);
    EXPECT_TRUE(registry.InvokeMenuCommand(0x9000, nullptr));
    // Nothing was registered at this position. Unlike OnEntryCommand, the menu call answers false
    // for it.
    EXPECT_FALSE(registry.InvokeMenuCommand(0x9001, nullptr));
    EXPECT_EQ(Calls(), std::vector<std::string>{"invoke " + std::to_string(id)});
}

TEST_F(EntryRegistry, OnlyButtonsAndMenuItemsAreInvokedById) {
    const PluginNavPanelDesc panel = Panel("p");
    const PluginRibbonButtonDesc button = Button("b", 100);
    const int32_t panelId = registry.RegisterNavPanel(&panel);
    const int32_t buttonId = registry.RegisterRibbonButton(&button);
    EXPECT_FALSE(registry.InvokeEntryById(panelId, nullptr));
    EXPECT_FALSE(registry.InvokeEntryById(0, nullptr));
    // The low 32 bits equal the button's id, so a registry that narrowed the value to 32 bits
    // would wrongly run the button.
    EXPECT_FALSE(registry.InvokeEntryById(int64_t{1} << 32 | buttonId, nullptr));
    // Any non-null pointer will do, since OnInvoke only tests it.
    auto* page = reinterpret_cast<PluginPageObject*>(this);
    EXPECT_TRUE(registry.InvokeEntryById(buttonId, page));
    EXPECT_EQ(Calls(), std::vector<std::string>{"invoke " + std::to_string(buttonId) + " with page"});
}

TEST_F(EntryRegistry, APanelsWindowsGoBackToItsPluginInOrder) {
    const PluginNavPanelDesc panel = Panel("p");
    const int32_t id = registry.RegisterNavPanel(&panel);
    auto* first = reinterpret_cast<PluginWindow*>(intptr_t{11});
    auto* second = reinterpret_cast<PluginWindow*>(intptr_t{22});
    registry.AddPanelWindow(id, first);
    registry.AddPanelWindow(id, second);
    registry.AddPanelWindow(id + 1, first);  // no such entry: ignored
    // The result counts entries, so it is 1 even though two windows are destroyed.
    EXPECT_EQ(registry.UnregisterByKey("p", EntrySurface::NavPanel), 1);
    // A second removal must not pass the same windows to the plugin again; the list checked below
    // would show it.
    EXPECT_EQ(registry.UnregisterByKey("p", EntrySurface::NavPanel), 0);
    const std::string suffix = " of " + std::to_string(id);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"destroy 11" + suffix, "destroy 22" + suffix}));

    Calls().clear();
    const PluginNavPanelDesc other = Panel("q");
    // Ids count on, so this panel gets the id that had no entry when a window was added to it
    // above.
    const int32_t otherId = registry.RegisterNavPanel(&other);
    registry.AddPanelWindow(otherId, first);
    registry.AddPanelWindow(otherId, second);
    // A window taken off the list is no longer the registry's to destroy, so only 22 is reported
    // below.
    registry.RemovePanelWindow(otherId, first);
    registry.DestroyAllNavPanels();
    EXPECT_EQ(Calls(), std::vector<std::string>{"destroy 22 of " + std::to_string(otherId)});
    EXPECT_EQ(registry.CountEntries(EntrySurface::NavPanel), 0);
}

}  // namespace
