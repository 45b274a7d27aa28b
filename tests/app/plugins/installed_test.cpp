// The installed-plugins listing and the clean-up of the old staging folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "plugins/InstalledPlugins.h"
#include "plugins/PluginListFiles.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Builds small plugin trees on disk and checks the rows the listing makes from them, then that the
// clean-up deletes the staging folder but not its parent. Put makes missing parent folders first,
// so a test can lay out a tree one file at a time. In the listing test the labels come from a
// manifest, from the folder's own name or from the install state, depending on what each folder
// holds.
void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    pelcaro_test::WriteFile(path, bytes);
}

TEST(InstalledPlugins, ListsEachPluginOnceWithItsLabels) {
    const fs::path root = pelcaro_test::NewTempFolder("installed");
    const fs::path program = root / "program", user = root / "user", state = root / "state";
    Put(program / "both" / "plugin.json", R"({"name":"两处都有","version":"2.0","class":"B"})");
    // The same id is in both places: the program folder's copy wins and this one gives no row.
    Put(user / "both" / "plugin.json", R"({"name":"user copy"})");
    Put(program / "library-only" / "library-only.so", "x");
    // With neither a manifest nor a library named after the folder, this is not listed.
    Put(program / "text-only" / "readme.txt", "x");
    // The dot breaks the id rule, so the folder is passed over although it has a manifest.
    Put(program / "bad.name" / "plugin.json", "{}");
    Put(user / "user-only" / "plugin.json", "not json");
    plugins::PluginInstallState installState;
    installState.Get("user-only").installedTitle = "From the state";
    installState.Get("user-only").installedVersion = "1.5";
    plugins::SetPluginDisabled(state, "library-only", true);

    const auto rows = plugins::ListInstalledPlugins(program, user, state, installState);
    // A map alone would hide a repeated id, so the number of rows is checked as well.
    std::map<std::string, plugins::InstalledPluginInfo> byId;
    for (const auto& row : rows)
        byId[row.id] = row;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(byId["both"].title, "两处都有");
    EXPECT_EQ(byId["both"].version, "2.0");
    EXPECT_EQ(byId["both"].pluginClass, "B");
    EXPECT_EQ(byId["both"].folder, program / "both");
    EXPECT_FALSE(byId["both"].inUserFolder);
    EXPECT_EQ(byId["library-only"].title, "library-only");
    EXPECT_EQ(byId["library-only"].pluginClass, "A");
    EXPECT_FALSE(byId["library-only"].enabled);
    EXPECT_EQ(byId["user-only"].title, "From the state");
    EXPECT_EQ(byId["user-only"].version, "1.5");
    EXPECT_TRUE(byId["user-only"].inUserFolder);
    EXPECT_TRUE(byId["user-only"].enabled);
}

TEST(InstalledPlugins, CleansTheOldStagingFolder) {
    const fs::path state = pelcaro_test::NewTempFolder("installed");
    Put(state / "plugin-staging" / "x" / "y.bin", "x");
    plugins::CleanLegacyStaging(state);
    EXPECT_FALSE(fs::exists(state / "plugin-staging"));
    EXPECT_TRUE(fs::exists(state));
}

}  // namespace
