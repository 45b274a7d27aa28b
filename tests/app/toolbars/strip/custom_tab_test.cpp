/*
 * Checks how a configuration's custom tab is filled with buttons from the strip's tab sets, and
 * how the tool pane's button for that tab follows the configuration. A test applies JSON text to a
 * ToolbarConfiguration, then builds a row with BuildCustomTab, selects the tab on a strip, or
 * hands the result to UpdateCustomTabButton. The configuration is applied before the tab is built
 * or selected.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "toolbar_fixture.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/layout/CustomTab.h"
#include "toolbars/layout/ToolbarLayoutConfig.h"
#include "toolbars/strip/TabToolStrip.h"

namespace {

// The list is inserted as raw JSON, so callers supply the quotes and commas.
std::string Custom(const std::string& buttons) {
    return R"({"config":{"layout":{"toolbar_custom":{"name":"Mine","buttons":[)" + buttons + "]}}}}";
}

struct CustomTabCase {
    const char* title;
    std::string buttons;
    std::vector<int> ids;  // the custom tab's buttons, in order
};

class CustomTabBuild : public ToolbarTest {};

TEST_P(CustomTabBuild, TakesButtonsOutOfTheSetsInConfigurationOrder) {
    // A name takes one matching button out of the sets, so a repeated name is met from the next
    // set that has one. A name that matches nothing is skipped without ending the list: after
    // PLUGIN_TAB_3, 12821 is still found.
    const CustomTabCase cases[] = {
        {"zoom in and redaction", R"("ID_MBTN_VIEW_ZOOMIN","ID_MBTN_PROTECT_REDACTION")", {34723, 12820}},
        {"hand twice: the Read set's, then the Edit set's",
         R"("ID_MBTN_VIEW_HAND","ID_MBTN_VIEW_HAND")",
         {34721, 34721}},
        {"lower case resolves to nothing", R"("id_mbtn_view_zoomin")", {}},
        {"plugin tabs belong to no set", R"("PLUGIN_TAB_3","ID_MBTN_CONVERT_WORD")", {12821}},
    };
    for (const CustomTabCase& c : cases) {
        RecordingWindow window;
        ToolbarConfiguration configuration;
        configuration.Apply(Custom(c.buttons));
        ASSERT_TRUE(configuration.Custom().loaded) << c.title;
        // Declared after the window and the configuration it is given, so it is destroyed before
        // both.
        TabToolStrip strip(window.owner, &configuration);
        ToolbarButtonRow group(&strip, false);
        const int count = BuildCustomTab(&strip, group, configuration);
        std::vector<int> ids;
        for (int i = 0; i < group.GetCount(); ++i)
            ids.push_back(group.GetItem(i)->CommandId());
        EXPECT_EQ(ids, c.ids) << c.title;
        EXPECT_EQ(count, static_cast<int>(c.ids.size())) << c.title;
        // Loading and filling are separate: the lower-case name counts as loaded but yields no
        // button, and the strip then refuses the tab.
        EXPECT_EQ(strip.SelectTab(TabToolStrip::kCustomTabIndex), !c.ids.empty()) << c.title;
    }
}

TEST_P(CustomTabBuild, TheSecondHandComesFromTheEditSet) {
    RecordingWindow window;
    ToolbarConfiguration configuration;
    configuration.Apply(Custom(R"("ID_MBTN_VIEW_HAND","ID_MBTN_VIEW_HAND","ID_MBTN_CONVERT_WORD")"));
    TabToolStrip strip(window.owner, &configuration);
    ASSERT_TRUE(strip.SelectTab(TabToolStrip::kCustomTabIndex));
    EXPECT_EQ(strip.GetCurrentTabCommand(), kCustomTabCommand);
    // Two distinct items (one per set), and 12821 is the Convert set's "To Word", which sends
    // its command, not the Protect set's signature button.
    ASSERT_NE(strip.GetButtonAt(0), strip.GetButtonAt(1));
    EXPECT_FALSE(strip.GetButtonAt(2)->IsNoCommand());
    EXPECT_EQ(strip.GetButtonAt(2)->Text(), QStringLiteral("To Word"));
}

TEST_P(CustomTabBuild, TheToolPanesTabButtonFollowsTheConfiguration) {
    RecordingWindow window;
    ToolbarButtonRow tabs(window.owner, false);
    CustomToolbarConfig none;
    // With nothing loaded and no button yet, the update adds none.
    UpdateCustomTabButton(tabs, window.owner, nullptr, none);
    EXPECT_EQ(tabs.GetCount(), 0);
    ToolbarConfiguration configuration;
    configuration.Apply(Custom(R"("ID_MBTN_VIEW_HAND")"));
    UpdateCustomTabButton(tabs, window.owner, nullptr, configuration.Custom());
    ASSERT_EQ(tabs.GetCount(), 1);
    EXPECT_EQ(tabs.GetItem(0)->CommandId(), kCustomTabCommand);
    EXPECT_EQ(tabs.GetItem(0)->Text(), QStringLiteral("Mine"));
    EXPECT_TRUE(tabs.GetItem(0)->IsVisible());
    // The existing button is hidden, not removed, so the count stays at 1.
    UpdateCustomTabButton(tabs, window.owner, nullptr, none);
    ASSERT_EQ(tabs.GetCount(), 1);
    EXPECT_FALSE(tabs.GetItem(0)->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Themes, CustomTabBuild, testing::Values(false));

}  // namespace
