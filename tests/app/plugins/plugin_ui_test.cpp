// The plugins' entries in the program's menus and tab strip, and the panel and drawing
// tables a plugin builds its panel with.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPainter>

#include <string>
#include <vector>

#include "../ui/qt_app.h"
#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "plugins/runtime/PluginPanelTables.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/strip/PluginRibbonButtons.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PopupMenu.h"

namespace {

using plugins::EntrySurface;

// One opaque 0xAARRGGBB pixel. It has static storage because kImage holds its address, and the
// full alpha lets the colour come back unchanged from QImage::pixel().
const uint32_t kPixel = 0xFF2E7D32u;
const PluginImage kImage = {sizeof(PluginImage), 1, 1, &kPixel};

// OnInvoke is handed over as a plain function pointer and can capture nothing, so it records its
// calls here. The fixture's constructor empties the list before each test.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// The user pointer must be the C string the entry was registered with. The record joins it with
// whether a page arrived, as in "last with page"; the page itself is only tested for null, never
// read.
void OnInvoke(int64_t id, void* user, PluginPageObject* page) {
    Calls().push_back(std::string(static_cast<const char*>(user)) + (page ? " with page" : " without page"));
}

// Each test gets its own fixture object and so its own registry, which is why the tests can count
// on command numbers beginning at 0x9000.
class PluginUi : public testing::Test {
protected:
    PluginUi() {
        // Qt widgets cannot be constructed before an application object exists, so this runs
        // before any test body.
        EnsureQtApplication();
        Calls().clear();
    }
    // The key serves as user data too, so the recorded call names the item that ran. The cast only
    // drops const for the void* field; OnInvoke just reads the text.
    int32_t AddItem(const char* key, int32_t context) {
        const PluginMenuItemDesc item = {sizeof item, key, u"Item", context, const_cast<char*>(key), OnInvoke};
        return registry.RegisterContextMenuItem(&item);
    }
    plugins::PluginEntryRegistry registry;
};

TEST_F(PluginUi, AMenuGetsTheLiveItemsOfItsContextAfterASeparator) {
    PopupMenu empty(nullptr);
    // With no items for the context nothing is added, not even the separator.
    EXPECT_EQ(plugins::AppendPluginMenuItems(registry, empty, PELCARO_MENU_DOCUMENT_VIEW), 0);
    EXPECT_EQ(empty.Count(), 0);

    AddItem("first", PELCARO_MENU_DOCUMENT_VIEW);
    AddItem("elsewhere", PELCARO_MENU_MAIN);
    AddItem("middle", PELCARO_MENU_DOCUMENT_VIEW);
    AddItem("last", PELCARO_MENU_DOCUMENT_VIEW);
    // "middle" held the third number. Numbers are not handed out again or moved up, so "last"
    // keeps 0x9000 + 3 = 0x9003.
    registry.UnregisterByKey("middle", EntrySurface::MenuItem);
    PopupMenu menu(nullptr);
    EXPECT_EQ(plugins::AppendPluginMenuItems(registry, menu, PELCARO_MENU_DOCUMENT_VIEW), 2);
    // The separator is counted here but not in the 2 that AppendPluginMenuItems returned.
    ASSERT_EQ(menu.Count(), 3);
    EXPECT_TRUE(menu.Item(0)->separator);
    EXPECT_EQ(menu.Item(1)->commandId, 0x9000);
    EXPECT_EQ(menu.Item(2)->commandId, 0x9003);

    // The page reaches only the page menus' items; other commands are the menu owner's.
    auto* page = reinterpret_cast<PluginPageObject*>(&menu);
    EXPECT_TRUE(plugins::InvokePluginMenuCommand(registry, 0x9003, page));
    // An item of the main menu still runs, but gets a null page although one was passed. 33037
    // (0x810D) lies below 0x9000, so the next call reports it as not handled.
    EXPECT_TRUE(plugins::InvokePluginMenuCommand(registry, 0x9001, page));
    EXPECT_FALSE(plugins::InvokePluginMenuCommand(registry, 33037, page));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"last with page", "elsewhere without page"}));
}

TEST_F(PluginUi, ADesktopMenuIsRebuiltEachTimeItOpens) {
    QMenu menu;
    menu.addAction(QStringLiteral("Own item"));
    AddItem("main", PELCARO_MENU_MAIN);
    EXPECT_EQ(plugins::RefreshPluginMenuItems(registry, menu, PELCARO_MENU_MAIN), 1);
    // The second refresh must first remove what the first one added. If it only appended, the menu
    // would hold more than the three actions checked next.
    EXPECT_EQ(plugins::RefreshPluginMenuItems(registry, menu, PELCARO_MENU_MAIN), 1);
    ASSERT_EQ(menu.actions().size(), 3);
    menu.actions().last()->trigger();
    EXPECT_EQ(Calls(), std::vector<std::string>{"main without page"});
    registry.UnregisterByKey("main", EntrySurface::MenuItem);
    // With no item left, the refresh clears away everything it had added, and only the menu's own
    // action remains.
    EXPECT_EQ(plugins::RefreshPluginMenuItems(registry, menu, PELCARO_MENU_MAIN), 0);
    EXPECT_EQ(menu.actions().size(), 1);
}

TEST_F(PluginUi, RibbonButtonsJoinTheirTabAndCallThePluginWhenReleased) {
    QWidget owner;
    const PluginRibbonButtonDesc annotate = {
        sizeof annotate, "a", u"Stamp it", &kImage, nullptr, PELCARO_TAB_ANNOTATE, const_cast<char*>("stamp"),
        OnInvoke};
    const PluginRibbonButtonDesc other = {
        sizeof other, "b", u"Other", &kImage, nullptr, PELCARO_TAB_PAGE, const_cast<char*>("other"), OnInvoke};
    const int32_t id = registry.RegisterRibbonButton(&annotate);
    registry.RegisterRibbonButton(&other);
    ToolbarButtonRow group(&owner, false);
    // Only the entry for the annotate tab is taken, so the result is 1 of the 2 registered. The
    // last argument answers null, which is why the click below is recorded as "stamp without
    // page".
    EXPECT_EQ(AddPluginRibbonButtons(registry, group, PELCARO_TAB_ANNOTATE, &owner, &owner, [] { return nullptr; }), 1);
    ASSERT_EQ(group.GetCount(), 1);
    ToolbarButtonItem* button = group.GetItem(0);
    // The command is a fixed base plus the registry's id, which links the button to its entry.
    EXPECT_EQ(button->CommandId(), plugins::kFirstRibbonButtonCommand + id);
    ASSERT_NE(button->NormalImage(), nullptr);
    EXPECT_EQ(button->NormalImage()->pixel(0, 0), kPixel);
    // Nothing lays the row out here, so the button gets its rectangle by hand; the press and the
    // release at (5, 5) must both fall inside it.
    button->SetRect(QRect(0, 0, 40, 24));
    button->OnLButtonDown({5, 5});
    button->OnLButtonUp({5, 5});
    EXPECT_EQ(Calls(), std::vector<std::string>{"stamp without page"});
    // A button whose entry went calls nothing.
    registry.UnregisterByKey("a", EntrySurface::RibbonButton);
    // The button outlives its entry, so the same click must find nothing to call and the count
    // stays at 1.
    button->OnLButtonDown({5, 5});
    button->OnLButtonUp({5, 5});
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(PluginUi, TheTablesAreFilledOnlyWhenTheirSizeIsRight) {
    PluginPanelUiApi ui{};
    // The caller states the size of its table before the call. A size that differs from the host's
    // leaves the zeroed table as it was, so createControl stays null.
    ui.size = 96;
    plugins::FillPluginPanelUiApi(&ui);
    EXPECT_EQ(ui.createControl, nullptr);
    ui.size = sizeof ui;
    EXPECT_EQ(plugins::FillPluginPanelUiApi(&ui), &ui);
    EXPECT_NE(ui.addToGroup, nullptr);
    PluginDrawApi draw{};
    draw.size = 48;
    plugins::FillPluginDrawApi(&draw);
    EXPECT_EQ(draw.begin, nullptr);
    draw.size = sizeof draw;
    plugins::FillPluginDrawApi(&draw);
    EXPECT_NE(draw.text, nullptr);
    // A null table is accepted and handed back as null.
    EXPECT_EQ(plugins::FillPluginDrawApi(nullptr), nullptr);
}

TEST_F(PluginUi, ControlsAreMadeOnlyOnTheHostsPanelsFromSoundDescriptors) {
    PluginPanelUiApi ui{};
    ui.size = sizeof ui;
    plugins::FillPluginPanelUiApi(&ui);
    plugins::PluginPanelWidget panel;
    QWidget stranger;
    const PluginRect rect = {0, 0, 120, 24};
    // Rectangles are given as left, top, right, bottom, so this one runs from x = 10 to x = 10 and
    // has no width.
    const PluginRect flat = {10, 0, 10, 24};
    const PluginControlDesc button = {sizeof button, PELCARO_CONTROL_PUSH_BUTTON, u"Go", 7, nullptr, -1, 0};
    // A copy of the good descriptor, so the kind is the only thing that can cause the refusal.
    PluginControlDesc kindFive = button;
    kindFive.kind = 5;
    EXPECT_EQ(ui.createControl(panel.Handle(), &kindFive, &rect), nullptr);
    EXPECT_EQ(ui.createControl(panel.Handle(), &button, &flat), nullptr);
    // A real widget, but not one of the host's panels, so its pointer is refused as a parent.
    EXPECT_EQ(ui.createControl(reinterpret_cast<PluginWindow*>(&stranger), &button, &rect), nullptr);
    PluginWindow* made = ui.createControl(panel.Handle(), &button, &rect);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ui.getSelection(made), -1);  // not a drop-down
    EXPECT_EQ(ui.getCheck(reinterpret_cast<PluginWindow*>(&stranger)), 0);

    // The choices are split at semicolons, trimmed, and dropped when blank: " a ;   ;b" gives "a"
    // and "b". The initial selection 1 counts what is left, so it means "b".
    const PluginControlDesc choice = {sizeof choice, PELCARO_CONTROL_DROP_DOWN, nullptr, 8, u" a ;   ;b", 1, 0};
    PluginWindow* dropDown = ui.createControl(panel.Handle(), &choice, &rect);
    ASSERT_NE(dropDown, nullptr);
    auto* combo = qobject_cast<ComboBox*>(plugins::PluginWidget(dropDown));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Count(), 2);
    EXPECT_EQ(combo->GetItemText(0), QStringLiteral("a"));
    EXPECT_EQ(ui.getSelection(dropDown), 1);
    char16_t text[8] = {};
    EXPECT_EQ(ui.getText(dropDown, text, 8), 1);
    EXPECT_EQ(std::u16string(text), u"b");

    // A handle whose control is gone is never taken for a widget again.
    delete plugins::PluginWidget(made);
    // The pointer now refers to a deleted control, so the calls have to recognise it as stale
    // without reading through it.
    EXPECT_EQ(ui.setText(made, u"stale"), 0);
    EXPECT_EQ(plugins::PluginWidget(made), nullptr);
}

// The draw table arrives as the user pointer. Shapes count only between begin and end; the blue
// one covers the same box, so a red pixel shows that it was ignored.
void PaintBadge(PluginWindow*, PluginPainter* painter, void* table) {
    const PluginDrawApi& draw = *static_cast<PluginDrawApi*>(table);
    const PluginRect box = {0, 0, 40, 20};
    draw.begin(painter);
    draw.roundRect(nullptr, &box, 6.0f, 0.0f, 0, 1, 0xFFFF0000u);
    draw.end();
    draw.roundRect(nullptr, &box, 6.0f, 0.0f, 0, 1, 0xFF0000FFu);  // after end: nothing
}

TEST_F(PluginUi, APanelIsPaintedThroughItsPluginsCallback) {
    PluginDrawApi draw{};
    draw.size = sizeof draw;
    plugins::FillPluginDrawApi(&draw);
    plugins::PluginPanelWidget panel;
    panel.resize(60, 30);
    // The panel keeps using the address of draw while it paints. As draw is declared before panel,
    // it is destroyed after it.
    plugins::SetPluginPanelPainter(panel.Handle(), PaintBadge, &draw);
    // grab() renders the widget at once without showing it, so the callback has run when it
    // returns.
    const QImage image = panel.grab().toImage();
    // (20, 10) is the middle of the 40 x 20 box; (50, 25) is outside the box but inside the 60 x
    // 30 panel.
    EXPECT_EQ(QColor(image.pixel(20, 10)), QColor(Qt::red));
    EXPECT_NE(QColor(image.pixel(50, 25)), QColor(Qt::red));
}

}  // namespace
