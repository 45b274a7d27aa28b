// The cached UI configuration and the layout read out of it.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "../ui/qt_app.h"
#include "cloud/UiConfig.h"
#include "support/test_env.h"

namespace {

// Parses UI configuration text into a layout, asks a state object built from it which ids are
// hidden, and stores the raw text in a cache file. The three steps are tested apart: the cache
// test saves plain spaces, since the cache keeps text without checking that it is JSON. A layout
// object can be parsed into again, and values from the earlier text do not remain.
TEST(UiLayout, ListsKeepOrderAndSkipOtherTypes) {
    UiLayoutConfig layout;
    ASSERT_TRUE(ParseUiLayoutConfig(
        R"({"config":{"layout":{"toolbar_hidden":["a","b",3,null,{"x":1}],"sidebar_hidden":["b","c"],)"
        R"("home_hidden":["h"],"sidebar_default_open":["Search"],"sidebar_expanded":false,"file_group_right":true}}})",
        layout));
    // Toolbar ids come first, then sidebar ids. Entries that are not strings are dropped, but the
    // repeated "b" stays twice.
    EXPECT_EQ(layout.hiddenIds, (QStringList{"a", "b", "b", "c"}));
    EXPECT_EQ(layout.homeHiddenIds, QStringList{"h"});
    EXPECT_EQ(layout.sidebarDefaultOpen, QStringList{"Search"});
    EXPECT_EQ(layout.sidebarExpanded, -1);
    EXPECT_EQ(layout.fileGroupRight, 1);

    ASSERT_TRUE(ParseUiLayoutConfig(R"({"config":{"layout":{"sidebar_expanded":"true"}}})", layout));
    EXPECT_EQ(layout.sidebarExpanded, 0);
    EXPECT_EQ(layout.fileGroupRight, -1);
    // Valid JSON of an unexpected shape parses to an empty layout and returns true; just empty or
    // broken text returns false.
    for (const char* odd : {"{}", "[]", R"({"config":7})", R"({"config":{"layout":[1]}})"}) {
        EXPECT_TRUE(ParseUiLayoutConfig(odd, layout)) << odd;
        EXPECT_TRUE(layout.hiddenIds.isEmpty()) << odd;
    }
    EXPECT_FALSE(ParseUiLayoutConfig("", layout));
    EXPECT_FALSE(ParseUiLayoutConfig("{broken", layout));
}

TEST(UiLayout, StateAnswersIdsWithoutLetterCase) {
    UiLayoutConfig layout;
    ASSERT_TRUE(ParseUiLayoutConfig(R"({"config":{"layout":{"sidebar_hidden":["sidebar_search"]}}})", layout));
    UiConfigState state;
    state.Apply(layout);
    EXPECT_TRUE(state.IsIdHidden(QStringLiteral("SideBar_Search")));
    EXPECT_FALSE(state.IsIdHidden(QString()));
    UiLayoutConfig homeOnly;
    homeOnly.homeHiddenIds = {QStringLiteral("x")};
    state.Apply(homeOnly);
    // Ids hidden on the home page count as hidden items, yet IsIdHidden does not find them.
    EXPECT_TRUE(state.HasHiddenItems());
    EXPECT_FALSE(state.IsIdHidden(QStringLiteral("x")));
    state.Clear();
    EXPECT_FALSE(state.HasHiddenItems());
}

TEST(UiConfigCache, SizeLimitsAndEmptyTextKeepTheOldCache) {
    EnsureQtApplication();
    const std::string good = std::string(65536, ' ');
    ASSERT_TRUE(SaveUiConfigCache(good));
    std::string text;
    EXPECT_TRUE(LoadUiConfigCache(text));
    EXPECT_EQ(text.size(), 65536u);
    EXPECT_FALSE(SaveUiConfigCache(""));
    EXPECT_TRUE(LoadUiConfigCache(text));
    // One byte over 65536 can still be saved, but loading then fails and empties the output text.
    ASSERT_TRUE(SaveUiConfigCache(good + " "));
    EXPECT_FALSE(LoadUiConfigCache(text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(DeleteUiConfigCache());
    EXPECT_FALSE(QFileInfo::exists(GetUiConfigCachePath()));
    EXPECT_TRUE(GetUiConfigCachePath().endsWith(QStringLiteral("/Pelcaro/Pelcaro/ui-config.json")));
}

}  // namespace
