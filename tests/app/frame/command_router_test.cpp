/*
 * Checks how a command id finds the code that runs it and the state its menu item shows. Fake
 * stops stand in for the view, document and frame; they write what they ran to one shared log,
 * which the tests compare after each dispatch. The router asks the stops in route order, but a
 * stop set for the menu a command came from goes before that route. Further tests bind real
 * actions and keys to the router, and the last two check the main window's own menu and key
 * tables.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandRouter.h"
#include "commands/MenuTable.h"
#include "commands/MainWindowCommands.h"
#include "base/lang/Localize.h"

namespace {

using namespace command_ids;

// A stop that takes the ids it knows, records what ran, and answers their states.
struct FakeStop {
    std::string name;
    // Being listed here is what makes the stop take an id. An empty answer still takes the command
    // but says nothing about its state.
    std::map<int, CommandAnswer> handles;
    // Not owned: the stops of a test write to the same log, so it also shows the order in which
    // they ran.
    std::vector<std::string>* log;

    // The functions returned hold a pointer to this object, so it must stay where it is for as
    // long as they may be called. They look in the map on each call, which lets a test change the
    // handled ids after the router has been set up.
    CommandStop Stop() {
        return {[this](int id) {
                    // Returning false without logging lets the router go on to the next stop.
                    if (!handles.count(id))
                        return false;
                    log->push_back(name + ":" + std::to_string(id));
                    return true;
                },
                [this](int id) {
                    // An id not in the map gives an answer with no value set, which leaves the
                    // decision to later stops.
                    const auto found = handles.find(id);
                    return found == handles.end() ? CommandAnswer{} : found->second;
                },
                [this](int id) { return handles.count(id) > 0; }};
    }
};

class CommandRouterTest : public testing::Test {
protected:
    // The route is built anew from the fixture's stops each time the router asks for it, always
    // view, then document, then frame. The page menu is left out on purpose: it can be reached
    // only where a test sets it as the stop for an origin.
    CommandRouterTest()
        : view_{"view", {}, &log_}, document_{"document", {}, &log_}, frame_{"frame", {}, &log_}, pageMenu_{"page menu",
                                                                                                            {},
                                                                                                            &log_},
          router_([this] {
              return CommandRoute{view_.Stop(), document_.Stop(), frame_.Stop()};
          }) {}

    std::vector<std::string> log_;
    FakeStop view_;
    FakeStop document_;
    FakeStop frame_;
    FakeStop pageMenu_;
    CommandRouter router_;
};

TEST_F(CommandRouterTest, TheFirstStopOnTheRouteThatKnowsACommandTakesIt) {
    // Save is known to both view and document, and save as to both document and frame, so these
    // two ids show that the earlier stop wins. The log is compared whole, which also proves that
    // the later stop did not run.
    view_.handles = {{kZoomIn, {}}, {kFileSave, {}}};
    document_.handles = {{kFileSave, {}}, {kFileSaveAs, {}}};
    frame_.handles = {{kFileSaveAs, {}}, {kFileOpen, {}}};
    struct Case {
        int id;
        const char* takenBy;  // null: nobody
    };
    const Case cases[] = {{kZoomIn, "view"},
                          {kFileSave, "view"},
                          {kFileSaveAs, "document"},
                          {kFileOpen, "frame"},
                          {kAppearance, nullptr}};
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(router_.Dispatch(c.id), c.takenBy != nullptr) << c.id;
        // When nobody takes the command the log must stay empty, besides the dispatch returning
        // false.
        const std::vector<std::string> expected =
            c.takenBy ? std::vector<std::string>{std::string(c.takenBy) + ":" + std::to_string(c.id)}
                      : std::vector<std::string>{};
        EXPECT_EQ(log_, expected) << c.id;
    }
}

TEST_F(CommandRouterTest, TheEarliestStopThatSaysSomethingDecidesEachPointOfTheState) {
    // The three parts of an answer are enabled, checked and label, and each is settled by itself.
    // The view speaks only on checked, so its true beats the document's false; the document then
    // settles the other two before the frame is heard.
    view_.handles = {{kSelectTextTool, {std::nullopt, true, std::nullopt}}};
    document_.handles = {{kSelectTextTool, {false, false, QStringLiteral("document")}}};
    frame_.handles = {{kSelectTextTool, {true, std::nullopt, QStringLiteral("frame")}}};
    const CommandState state = router_.StateOf(kSelectTextTool);
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.checked);
    EXPECT_EQ(state.label, QStringLiteral("document"));

    const CommandState unknown = router_.StateOf(kHelp);
    EXPECT_FALSE(unknown.enabled) << "nothing would run it";
    EXPECT_FALSE(unknown.checked);
    EXPECT_TRUE(unknown.label.isEmpty());
}

TEST_F(CommandRouterTest, ACommandNoStopAnswersIsEnabledExactlyWhenAStopTakesIt) {
    frame_.handles = {{kFileOpen, {}}};
    // This answer sets checked but leaves enabled open, so enabled falls back to whether a stop
    // takes the command.
    document_.handles = {{kFileSave, {std::nullopt, true, std::nullopt}}};
    EXPECT_TRUE(router_.StateOf(kFileOpen).enabled);
    EXPECT_TRUE(router_.StateOf(kFileSave).enabled) << "taken, and no stop says otherwise";
    EXPECT_FALSE(router_.StateOf(kEditReplace).enabled);
    EXPECT_FALSE(router_.IsTaken(kEditReplace));
    // A stop that cannot tell what it takes counts as taking everything.
    CommandRouter open([] { return CommandRoute{CommandStop{[](int) { return true; }, {}, {}}}; });
    EXPECT_TRUE(open.StateOf(kEditReplace).enabled);
}

// Ids that mean one thing in the main window's menus and another in the page view's or the
// tab's context menu reach the handler of the menu they were chosen from.
TEST_F(CommandRouterTest, CollidingIdsGoWhereTheirMenuMeansThem) {
    // The view answers its own meanings (zoom, pages, organiser, tools, the plugin run).
    for (int id :
         {kViewZoomIn, kViewZoomOut, kPreviousPage, kNextPage, kOrganizerRotateLeft, kSelectTextTool, kAppearance})
        view_.handles[id] = {true, std::nullopt, std::nullopt};
    // The view also answers this id and comes before the frame on the route. Without the origin
    // stop set below, choosing it in the main window's menu would run the view's meaning.
    frame_.handles[kAppearance] = {true, false, std::nullopt};
    router_.SetOriginStop(CommandOrigin::Main, kAppearance, frame_.Stop());
    for (int id : {kPageMenuFitPage, kPageMenuActualSize, kPageMenuFitHeight, kPageMenuTwoPage, kShowInFolder}) {
        // Checked is true only for the page menu, so a state read from the wrong stop shows up in
        // the table below. Enabled is false, yet the commands still run: the router does not
        // consult the state before it dispatches.
        pageMenu_.handles[id] = {false, true, std::nullopt};
        router_.SetOriginStop(CommandOrigin::PageMenu, id, pageMenu_.Stop());
    }
    // The router keeps functions that point into this local object, so it may be asked about the
    // tab menu only while the test body runs.
    FakeStop tabMenu{"tab menu", {{kAppearance, {}}}, &log_};
    router_.SetOriginStop(CommandOrigin::TabMenu, kAppearance, tabMenu.Stop());

    struct Case {
        CommandOrigin origin;
        int id;
        const char* takenBy;
        bool checked;
    };
    const Case cases[] = {
        {CommandOrigin::Main, kViewZoomIn, "view", false},
        {CommandOrigin::PageMenu, kPageMenuFitPage, "page menu", true},
        {CommandOrigin::Main, kViewZoomOut, "view", false},
        {CommandOrigin::PageMenu, kPageMenuActualSize, "page menu", true},
        {CommandOrigin::Main, kPreviousPage, "view", false},
        {CommandOrigin::PageMenu, kPageMenuFitHeight, "page menu", true},
        {CommandOrigin::Main, kOrganizerRotateLeft, "view", false},
        {CommandOrigin::PageMenu, kPageMenuTwoPage, "page menu", true},
        {CommandOrigin::Main, kSelectTextTool, "view", false},
        {CommandOrigin::PageMenu, kShowInFolder, "page menu", true},
        {CommandOrigin::Main, kAppearance, "frame", false},
        {CommandOrigin::TabMenu, kAppearance, "tab menu", false},
        // An id without a meaning of its own there takes the main route.
        {CommandOrigin::PageMenu, kNextPage, "view", false},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_TRUE(router_.Dispatch(c.id, c.origin)) << c.id;
        EXPECT_EQ(log_, std::vector<std::string>{std::string(c.takenBy) + ":" + std::to_string(c.id)}) << c.id;
        EXPECT_EQ(router_.StateOf(c.id, c.origin).checked, c.checked) << c.id;
    }
}

TEST_F(CommandRouterTest, BoundActionsSendTheirCommandAndShowItsState) {
    frame_.handles = {{kRecentFirst, {true, std::nullopt, QStringLiteral("1 a.pdf")}},
                      {kFullScreen, {false, true, std::nullopt}}};
    QMenu menu;
    // The middle row has neither command nor text but still becomes an action, which is why full
    // screen sits at index 2.
    const MenuRow rows[] = {
        {0, kRecentFirst, "No Recent"}, {0, 0, nullptr}, {0, kFullScreen, "Full Screen", CommandOrigin::Main, true}};
    FillMenu(&menu, rows, router_);
    ASSERT_EQ(menu.actions().size(), 3);
    QAction* recent = menu.actions()[0];
    QAction* fullScreen = menu.actions()[2];
    EXPECT_EQ(CommandId(recent), kRecentFirst);

    router_.UpdateAll();
    EXPECT_EQ(recent->text(), QStringLiteral("1 a.pdf"));
    EXPECT_FALSE(fullScreen->isEnabled());
    EXPECT_TRUE(fullScreen->isChecked());

    // The label is given but empty. The item goes back to the text from its row instead of turning
    // blank.
    frame_.handles[kRecentFirst] = {false, std::nullopt, QString()};
    router_.UpdateAll();
    EXPECT_EQ(recent->text(), QStringLiteral("No Recent")) << "without a label the item reads as it did";
    EXPECT_FALSE(recent->isEnabled());

    // The action has to be enabled again and refreshed first, because Qt ignores a trigger on a
    // disabled action.
    frame_.handles[kRecentFirst] = {true, std::nullopt, std::nullopt};
    router_.UpdateAll();
    log_.clear();
    recent->trigger();
    EXPECT_EQ(log_, std::vector<std::string>{"frame:" + std::to_string(kRecentFirst)});
}

// X11 gives a keypad key to the shortcuts as the main keyboard's key: Ctrl+Num+3 must still
// go to the previous page, and Ctrl+3 keep fitting the page's height.
TEST_F(CommandRouterTest, AKeypadKeyRunsItsOwnCommandNotTheMainKeyboards) {
    view_.handles[kPreviousPage] = {};
    pageMenu_.handles[kPageMenuFitHeight] = {};
    router_.SetOriginStop(CommandOrigin::PageMenu, kPageMenuFitHeight, pageMenu_.Stop());
    QWidget window;
    const std::pair<QKeyCombination, CommandOrigin> keys[] = {
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_3, CommandOrigin::Main},
        {Qt::CTRL | Qt::Key_3, CommandOrigin::PageMenu}};
    for (const auto& [combination, origin] : keys) {
        auto* action = new QAction(&window);
        // Both actions carry the same id and differ only in key and origin. The test therefore
        // needs the previous page and fit height ids to be the same number, so that the origin
        // alone decides which stop runs.
        SetCommandId(action, kPreviousPage);
        action->setShortcut(QKeySequence(combination));
        router_.BindAction(action, origin);
        window.addAction(action);
    }
    // Shortcuts of a window work only while it is active, so the test stops here if it could not
    // be activated.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    router_.UpdateAll();

    const auto press = [&window](Qt::KeyboardModifiers modifiers) {
        // The two events go out in the order a real key press produces them. A new event counts as
        // accepted, so that flag is cleared first; if it is set afterwards, something claimed the
        // key before the shortcuts could.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_3, modifiers);
        override.ignore();
        QCoreApplication::sendEvent(&window, &override);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_3, modifiers);
        QCoreApplication::sendEvent(&window, &key);
        return override.isAccepted();
    };
    log_.clear();
    EXPECT_TRUE(press(Qt::ControlModifier | Qt::KeypadModifier)) << "kept from the shortcuts";
    // Exactly one entry is expected, so the key must not also set off the page menu's shortcut for
    // Ctrl+3.
    EXPECT_EQ(log_, std::vector<std::string>{"view:" + std::to_string(kPreviousPage)});
    log_.clear();
    EXPECT_FALSE(press(Qt::ControlModifier)) << "the main keyboard's key is left to its shortcut";
    EXPECT_EQ(log_, std::vector<std::string>{"page menu:" + std::to_string(kPageMenuFitHeight)});
}

TEST_F(CommandRouterTest, ItemsOtherThanActionsAreRefreshedUntilRemoved) {
    struct Button : iCommandItem {
        int CommandId() const override { return kZoomIn; }
        void ShowCommandState(const CommandState& state) override { shown = state; }
        // Empty until the first refresh, which tells "never refreshed" apart from "refreshed with
        // a disabled state".
        std::optional<CommandState> shown;
    } button;
    // A command that is taken without an answer would show as enabled, so false proves that the
    // view's answer reached the item.
    view_.handles = {{kZoomIn, {false, std::nullopt, std::nullopt}}};
    router_.AddItem(&button);
    router_.UpdateAll();
    ASSERT_TRUE(button.shown);
    EXPECT_FALSE(button.shown->enabled);
    button.shown.reset();
    // The router belongs to the fixture and outlives this local item, so the item must be taken
    // out before it goes. The value was reset above, so another refresh would be noticed.
    router_.RemoveItem(&button);
    router_.UpdateAll();
    EXPECT_FALSE(button.shown);
}

// The editing keys of the desktop: undo, both redo keys, and the clipboard.
TEST(MenuTable, TheEditingKeysDesktopUsersExpect) {
    const std::pair<QKeyCombination, int> expected[] = {
        {Qt::CTRL | Qt::Key_Z, kEditUndo},
        {Qt::CTRL | Qt::Key_Y, kEditRedo},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, kEditRedo},
        {Qt::CTRL | Qt::Key_A, kEditSelectAll},
        {Qt::CTRL | Qt::Key_C, kEditCopy},
        {Qt::CTRL | Qt::Key_V, kEditPaste},
    };
    for (const auto& [keys, command] : expected) {
        // The search takes the first row with exactly these keys, so if two rows shared them only
        // the first would count. Begin and end come from separate calls, which works only if the
        // table is the same sequence each time.
        const auto row = std::find_if(MainWindowKeys().begin(), MainWindowKeys().end(),
                                      [keys = keys](const KeyRow& r) { return r.keys == keys; });
        // Stops the test here, as the next line reads the row and must not do so at the end of the
        // table.
        ASSERT_NE(row, MainWindowKeys().end()) << QKeySequence(keys).toString().toStdString();
        EXPECT_EQ(row->command, command) << QKeySequence(keys).toString().toStdString();
    }
}

// The menus as tables: the English template that LocalizeMenu restores has the menu's shape,
// and no id appears twice in one menu, since LocalizeMenu finds an item by its id.
TEST(MenuTable, TemplatesFollowTheMenusAndEveryKeyHasACommand) {
    for (const MenuDefinition& definition : MainWindowMenus()) {
        // Counts afresh for each menu, so two menus may share an id. Rows with command 0 have no
        // id to look up and may repeat.
        std::map<int, int> uses;
        for (const MenuRow& row : definition.rows) {
            if (row.command != 0) {
                EXPECT_EQ(++uses[row.command], 1) << definition.key << " lists " << row.command << " twice";
            }
        }
        // An empty route is enough, since only the menu's shape is looked at and nothing is run.
        // Declared before the menu, the router is destroyed after the actions bound to it.
        CommandRouter router([] { return CommandRoute{}; });
        QMenu menu;
        FillMenu(&menu, definition.rows, router);
        const MenuTemplate english = EnglishTemplate(definition.rows);
        // The loop below uses one index for both lists, so a difference in length has to end the
        // test first.
        ASSERT_EQ(static_cast<qsizetype>(english.size()), menu.actions().size()) << definition.key;
        for (size_t i = 0; i < english.size(); ++i) {
            QAction* action = menu.actions()[static_cast<qsizetype>(i)];
            EXPECT_EQ(english[i].isPopup, action->menu() != nullptr) << definition.key << " " << i;
            EXPECT_EQ(english[i].commandId, CommandId(action)) << definition.key << " " << i;
        }
    }
    // Zero is what rows without a command carry, so a key with it would have nothing to run.
    for (const KeyRow& key : MainWindowKeys())
        EXPECT_NE(key.command, 0);
}

}  // namespace
