/*
 * Checks which command each language id maps to, what the new-document and tab menus hold, and
 * which answer a keyboard choice gives. The language check is a plain function call on the bare
 * TEST macro, while the menu tests build widgets and so run on the themed fixture, once per mode.
 * Entries flattens a filled menu into command and text pairs, so one comparison covers order,
 * wording and count.
 */
#include <QTest>

#include "caption_fixture.h"
#include "caption/CaptionMenus.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/PopupMenu.h"

namespace {

class CaptionMenusTest : public CaptionThemeTest {};

// Two ids may share a command: 28 and 38 both give 12006. An id without a command, like 9 or the
// negative -1, gives 0.
TEST(LanguageMenuTest, EachLanguageChecksItsEntry) {
    const struct {
        int language, command;
    } cases[] = {{0, 12001}, {15, 12004}, {13, 12002}, {17, 12005}, {28, 12006}, {38, 12006}, {23, 12007},
                 {6, 12009}, {7, 12010},  {32, 12011}, {30, 12016}, {26, 32986}, {9, 0},      {5, 0},
                 {8, 0},     {21, 0},     {29, 0},     {16, 0},     {33, 0},     {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(caption_menu::CheckedLanguageCommand(c.language), c.command) << c.language;
}

std::vector<std::pair<int, QString>> Entries(const PopupMenu& menu) {
    std::vector<std::pair<int, QString>> entries;
    for (int i = 0; i < menu.Count(); ++i)
        entries.emplace_back(menu.Item(i)->commandId, menu.Item(i)->GetText());
    return entries;
}

TEST_P(CaptionMenusTest, NewDocumentAndTabMenusHoldTheirCommands) {
    QWidget owner;
    PopupMenu create(&owner);
    caption_menu::FillNewDocumentMenu(create);
    const std::vector<std::pair<int, QString>> created = {
        {57601, "Open File..."},           {32948, "Create blank document"}, {32949, "Create From MS Word"},
        {32950, "Create From PowerPoint"}, {32951, "Create From MS Excel"},  {32954, "Create From Images..."},
        {33009, "Create From Scanner..."}, {32953, "Combine PDFs..."},
    };
    EXPECT_EQ(Entries(create), created);
    EXPECT_EQ(create.minimumWidth, caption_menu::kMenuWidth);

    PopupMenu tab(&owner);
    caption_menu::FillTabMenu(tab);
    const std::vector<std::pair<int, QString>> tabEntries = {
        {32955, "Close this tab"}, {32961, "Print..."}, {32960, "Print all"}, {32816, "Properties..."}};
    EXPECT_EQ(Entries(tab), tabEntries);

    // Chosen from the keyboard, an entry's command is the menu's answer.
    tab.Popup(0, QPoint(40, 40));
    // Stops as soon as entry 1, "Print...", is highlighted, so it does not matter where the
    // highlight starts. The bound on steps keeps a menu that never highlights it from looping for
    // ever.
    for (int step = 0; step < tab.Count() && tab.HighlightedIndex() != 1; ++step)
        QTest::keyClick(&tab, Qt::Key_Down);
    QTest::keyClick(&tab, Qt::Key_Return);
    EXPECT_EQ(tab.Result(), caption_menu::kPrint);
}

INSTANTIATE_TEST_SUITE_P(Modes, CaptionMenusTest, testing::Bool(), ModeName);

}  // namespace
