/*
 * Feeds JSON configuration text to the toolbar layout loaders and compares what comes out with
 * expected values. One table drives LoadCustomToolbarConfig, a second drives
 * LoadFloatingGroupConfig, and a last test applies three texts in turn to one ToolbarConfiguration
 * to show that each replaces the one before. A member that is missing, of the wrong type or cut
 * short leads to empty or false defaults rather than to an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbars/layout/ToolbarLayoutConfig.h"

namespace {

// A configuration whose layout object holds the given members.
std::string Layout(const std::string& members) { return R"({"config":{"layout":{)" + members + "}}}"; }

// One row of the custom tab table. Rows with loaded false also expect an empty name and no
// buttons: a valid name beside unusable buttons is dropped together with them.
struct CustomCase {
    const char* title;
    std::string text;
    bool loaded;
    QString name;
    QStringList buttons;
};

class CustomTabConfig : public testing::TestWithParam<CustomCase> {};

TEST_P(CustomTabConfig, ReadsTheCustomTabOrNothing) {
    const CustomCase& c = GetParam();
    const CustomToolbarConfig config = LoadCustomToolbarConfig(c.text);
    EXPECT_EQ(config.loaded, c.loaded) << c.title;
    EXPECT_EQ(config.name, c.name) << c.title;
    EXPECT_EQ(config.buttons, c.buttons) << c.title;
}

// A bare member without braces, placed after a name and a comma inside the toolbar_custom object;
// the caller adds the closing brace.
const std::string kTwoButtons = R"("buttons":["ID_MBTN_VIEW_ZOOMIN","ID_MBTN_PROTECT_REDACTION"])";

// Names are cut to 12 UTF-16 units. Ten letters and a surrogate pair make exactly 12 and stay
// whole; after eleven letters a cut at 12 would leave half a pair, so just the eleven letters
// remain. Blank entries and entries that are not strings are skipped one by one in the button
// list, while unknown and repeated names pass through for later code to resolve.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomTabConfig,
    testing::Values(
        CustomCase{"short name",
                   Layout(R"("toolbar_custom":{"name":"Mine",)" + kTwoButtons + "}"),
                   true,
                   "Mine",
                   {"ID_MBTN_VIEW_ZOOMIN", "ID_MBTN_PROTECT_REDACTION"}},
        CustomCase{"twenty letters keep twelve",
                   Layout(R"("toolbar_custom":{"name":"ABCDEFGHIJKLMNOPQRST",)" + kTwoButtons + "}"),
                   true,
                   "ABCDEFGHIJKL",
                   {"ID_MBTN_VIEW_ZOOMIN", "ID_MBTN_PROTECT_REDACTION"}},
        // Units 12 and 13 are the surrogate pair of U+1F600: the pair is not split.
        CustomCase{"surrogate pair at the cut",
                   Layout(R"("toolbar_custom":{"name":"ABCDEFGHIJK\ud83d\ude00XY",)" + kTwoButtons + "}"),
                   true,
                   "ABCDEFGHIJK",
                   {"ID_MBTN_VIEW_ZOOMIN", "ID_MBTN_PROTECT_REDACTION"}},
        CustomCase{"pair before the cut stays",
                   Layout(R"("toolbar_custom":{"name":"ABCDEFGHIJ\ud83d\ude00XY",)" + kTwoButtons + "}"),
                   true,
                   QString::fromUtf8("ABCDEFGHIJ\U0001F600"),
                   {"ID_MBTN_VIEW_ZOOMIN", "ID_MBTN_PROTECT_REDACTION"}},
        CustomCase{"control characters and blanks only",
                   Layout(R"("toolbar_custom":{"name":" \t\u0001\u007f ",)" + kTwoButtons + "}"),
                   false,
                   "",
                   {}},
        CustomCase{"control characters removed inside",
                   Layout(R"("toolbar_custom":{"name":"  My\u0007Tab  ",)" + kTwoButtons + "}"),
                   true,
                   "MyTab",
                   {"ID_MBTN_VIEW_ZOOMIN", "ID_MBTN_PROTECT_REDACTION"}},
        CustomCase{"non-ASCII name unchanged",
                   Layout(R"("toolbar_custom":{"name":"Outils \u00e9t\u00e9",)" + kTwoButtons + "}"),
                   true,
                   QString::fromUtf8("Outils été"),
                   {"ID_MBTN_VIEW_ZOOMIN", "ID_MBTN_PROTECT_REDACTION"}},
        CustomCase{"no usable button names",
                   Layout(R"("toolbar_custom":{"name":"Mine","buttons":[""," ",7,null,{}]})"),
                   false,
                   "",
                   {}},
        CustomCase{
            "names trimmed, duplicates and unknown kept",
            Layout(
                R"("toolbar_custom":{"name":"Mine","buttons":[" ID_MBTN_VIEW_HAND ",3,"ID_MBTN_VIEW_HAND","nope"]})"),
            true,
            "Mine",
            {"ID_MBTN_VIEW_HAND", "ID_MBTN_VIEW_HAND", "nope"}},
        CustomCase{"buttons not an array",
                   Layout(R"("toolbar_custom":{"name":"Mine","buttons":"ID_MBTN_VIEW_HAND"})"),
                   false,
                   "",
                   {}},
        CustomCase{"name not a string", Layout(R"("toolbar_custom":{"name":5,)" + kTwoButtons + "}"), false, "", {}},
        CustomCase{"custom tab not an object", Layout(R"("toolbar_custom":["Mine"])"), false, "", {}},
        CustomCase{"missing toolbar_custom", Layout(R"("toolbar_hidden":[])"), false, "", {}},
        CustomCase{"layout not an object", R"({"config":{"layout":"x"}})", false, "", {}},
        CustomCase{"root not an object", R"([1,2])", false, "", {}},
        CustomCase{"bad JSON", R"({"config":{"layout":{"toolbar_custom":)", false, "", {}},
        CustomCase{"empty text", "", false, "", {}}));

// One row of the floating switches table; a switch whose member is absent from the text is
// expected false.
struct SwitchCase {
    const char* title;
    std::string text;
    bool file;
    bool zoom;
    bool tab;
};

class FloatSwitches : public testing::TestWithParam<SwitchCase> {};

TEST_P(FloatSwitches, OnlyJsonBooleansCount) {
    const SwitchCase& c = GetParam();
    const FloatingGroupSwitches switches = LoadFloatingGroupConfig(c.text);
    EXPECT_EQ(switches.file, c.file) << c.title;
    EXPECT_EQ(switches.zoom, c.zoom) << c.title;
    EXPECT_EQ(switches.tab, c.tab) << c.title;
}

// Neither the string "true" nor the number 1 converts to a set switch. In the bad JSON row
// file_group_float is already true before the text breaks off, yet false is expected: nothing is
// kept from a text that does not parse. In the last row the member sits at the root beside config,
// not under config.layout, and does not count there.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatSwitches,
    testing::Values(
        SwitchCase{"booleans", Layout(R"("file_group_float":true,"zoom_group_float":true,"tab_group_float":false)"),
                   true, true, false},
        SwitchCase{"the string true is no flag", Layout(R"("file_group_float":"true","zoom_group_float":1)"), false,
                   false, false},
        SwitchCase{"missing members", Layout(R"("tab_group_float":true)"), false, false, true},
        SwitchCase{"bad JSON", R"({"config":{"layout":{"file_group_float":true)", false, false, false},
        SwitchCase{"config not an object", R"({"config":true,"file_group_float":true})", false, false, false}));

TEST(ToolbarConfiguration, ALaterConfigurationWithoutACustomTabRemovesIt) {
    ToolbarConfiguration configuration;
    // The raw string after kTwoButtons starts with the brace that closes toolbar_custom, so
    // toolbar_hidden and file_group_float are its siblings in the layout object.
    configuration.Apply(Layout(R"("toolbar_custom":{"name":"Mine",)" + kTwoButtons +
                               R"(},"toolbar_hidden":["ID_MBTN_VIEW_HAND"],"file_group_float":true)"));
    EXPECT_TRUE(configuration.Custom().loaded);
    EXPECT_TRUE(configuration.Floating().file);
    EXPECT_EQ(configuration.HiddenIdsToApply(), QStringList({"ID_MBTN_VIEW_HAND"}));
    // This text names the zoom switch alone, so the custom tab, the hidden list and the file
    // switch of the first text must all be gone: Apply replaces the state and does not merge.
    configuration.Apply(Layout(R"("zoom_group_float":true)"));
    EXPECT_FALSE(configuration.Custom().loaded);
    EXPECT_FALSE(configuration.Floating().file);
    EXPECT_TRUE(configuration.Floating().zoom);
    EXPECT_TRUE(configuration.HiddenIdsToApply().isEmpty());
    // Text that cannot be parsed clears the state too: zoom was true after the second Apply and is
    // false now.
    configuration.Apply("not json");
    EXPECT_FALSE(configuration.Floating().zoom);
}

}  // namespace
