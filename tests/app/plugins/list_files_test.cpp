// The disabled and pending-removal lists, and the start-up removal of marked plugins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginListFiles.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using Ids = std::vector<std::string>;

// Runs the list files through reading, writing, matching and the start-up removal, using real
// files in temporary folders. A plugin id goes onto the disabled list or the pending-removal list
// in the state folder, and ProcessPendingUninstalls later reads the second one to delete folders.
// Ids match without regard to letter case, and what is not a plugin id is neither added by
// SetPluginDisabled nor acted on by the removal.
TEST(PluginListFiles, ReadsBareIdsAndWritesCrLfLines) {
    const fs::path file = pelcaro_test::NewTempFolder("lists") / "list.txt";
    pelcaro_test::WriteFile(file, "  alpha \n\nbeta\r\n\t\r\ngamma");
    EXPECT_EQ(plugins::ReadPluginListFile(file), (Ids{"alpha", "beta", "gamma"}));
    ASSERT_TRUE(plugins::WritePluginListFile(file, {"alpha", "beta"}));
    EXPECT_EQ(pelcaro_test::ReadFile(file), "alpha\r\nbeta\r\n");
    // One byte more than 256 KiB (262144): the whole file then reads as an empty list, not as a
    // shortened one.
    pelcaro_test::WriteFile(file, std::string(262145, 'a'));
    EXPECT_TRUE(plugins::ReadPluginListFile(file).empty());
    EXPECT_TRUE(plugins::ReadPluginListFile(file.parent_path() / "absent.txt").empty());
    EXPECT_TRUE(plugins::PluginListContains({"Alpha"}, "aLPHA"));
    EXPECT_FALSE(plugins::PluginListContains({"alpha"}, "alpha2"));
}

TEST(PluginListFiles, DisableEnableAndMarkForUninstall) {
    const fs::path state = pelcaro_test::NewTempFolder("lists");
    const fs::path disabled = state / plugins::kDisabledListName;
    const fs::path pending = state / plugins::kPendingRemoveListName;
    plugins::SetPluginDisabled(state, "one", true);
    // Disabling twice must leave one line, not two.
    plugins::SetPluginDisabled(state, "one", true);
    plugins::SetPluginDisabled(state, "two", true);
    EXPECT_EQ(plugins::ReadPluginListFile(disabled), (Ids{"one", "two"}));
    EXPECT_TRUE(plugins::IsPluginDisabled(state, "ONE"));
    plugins::SetPluginDisabled(state, "ONE", false);
    EXPECT_EQ(plugins::ReadPluginListFile(disabled), (Ids{"two"}));
    // This is not a plugin id, so the list stays as it was.
    plugins::SetPluginDisabled(state, "../two", true);
    EXPECT_EQ(plugins::ReadPluginListFile(disabled), (Ids{"two"}));

    plugins::MarkPluginForUninstall(state, "two");
    // Already marked under another letter case, so no second line appears. Marking also takes the
    // plugin off the disabled list.
    plugins::MarkPluginForUninstall(state, "Two");
    EXPECT_EQ(plugins::ReadPluginListFile(pending), (Ids{"two"}));
    EXPECT_TRUE(plugins::ReadPluginListFile(disabled).empty());
    EXPECT_FALSE(plugins::IsPluginDisabled(state, "two"));
}

TEST(PluginListFiles, RemovesMarkedFoldersOnlyInsideThePluginsFolder) {
    const fs::path root = pelcaro_test::NewTempFolder("lists");
    const fs::path state = root / "state";
    const fs::path programPlugins = root / "plugins";
    fs::create_directories(programPlugins / "gone-soon" / "bin");
    pelcaro_test::WriteFile(programPlugins / "gone-soon" / "bin" / "a.so", "x");
    // a link inside the removed folder points at a file that must survive
    fs::create_directories(root / "keep");
    pelcaro_test::WriteFile(root / "keep" / "precious.txt", "keep");
    // The removal must delete the link itself and not walk through it into the keep folder.
    fs::create_directory_symlink(root / "keep", programPlugins / "gone-soon" / "link");
    // This folder lies beside the plugins folder, exactly where "../victim" would lead if it were
    // joined to it.
    fs::create_directories(root / "victim");
    // The state folder does not exist yet, so the write has to create it.
    ASSERT_TRUE(plugins::WritePluginListFile(state / plugins::kPendingRemoveListName,
                                             {"gone-soon", "already-gone", "../victim", "..", ""}));

    plugins::ProcessPendingUninstalls(state, programPlugins);
    EXPECT_FALSE(fs::exists(programPlugins / "gone-soon"));
    EXPECT_TRUE(fs::exists(root / "keep" / "precious.txt"));
    EXPECT_TRUE(fs::exists(root / "victim"));
    EXPECT_TRUE(fs::exists(programPlugins));
    // removed and missing folders leave the list; ids that are not plugin ids stay, untouched
    EXPECT_EQ(plugins::ReadPluginListFile(state / plugins::kPendingRemoveListName), (Ids{"../victim", ".."}));
}

}  // namespace
