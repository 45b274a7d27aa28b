// The install bookkeeping file: what is written is read back, defaults are left out, odd
// values read as defaults, and a failed write leaves the old file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "plugins/FileDigest.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginInstallState.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using plugins::PluginInstallState;

// Checks the install bookkeeping by saving states into fresh temporary folders and comparing the
// file's text, the records read back and the log with what is expected. Data goes from one
// PluginInstallState through Save into a file, and a second object loads it, so equal Records show
// that nothing was lost on the way. Get makes a record on first use, so a bare call is enough to
// create an entry. The later tests spoil the input or block the write, then look at what is left.
TEST(InstallState, WritesWhatItReadsBack) {
    const fs::path path = pelcaro_test::NewTempFolder("state") / "sub" / "plugins.state.json";
    PluginInstallState state;
    state.Get("only-count").failCount = 2;
    // This value does not fit in 32 bits, so a narrower type anywhere on the way would break the
    // comparison after Load.
    state.Get("Mixed").retryAfter = 5000000000LL;
    // Ids here differ by letter case alone and must stay two records, which makes five in all.
    state.Get("mixed").installedVersion = "1.0";
    state.Get("defaults");
    plugins::PluginStateRecord& pending = state.Get("pending");
    pending.pending = {true, std::string(64, 'a'), "/tmp/pack.run", std::string(64, 'b'), "2.0", "插件 2.0"};
    pending.declinedSha = std::string(64, 'c');
    ASSERT_TRUE(state.Save(path));

    const std::string text = pelcaro_test::ReadFile(path);
    EXPECT_NE(text.find(R"("only-count":{"fail_count":2})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("defaults":{})"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');

    PluginInstallState read;
    EXPECT_EQ(read.Load(path), PluginInstallState::LoadResult::Loaded);
    EXPECT_EQ(read.Records(), state.Records());
    EXPECT_EQ(read.Records().size(), 5u);
}

TEST(InstallState, OddValuesReadAsDefaults) {
    const fs::path path = pelcaro_test::NewTempFolder("state") / "plugins.state.json";
    pelcaro_test::WriteFile(path, R"({"plugins":{"a":{"fail_count":"2","retry_after":1.5,
        "pending":{"launched":"true","pack_path":"/p"}},"b":7}} // comment)");
    PluginInstallState state;
    // Both the wrong types and the trailing comment are tolerated: the file still counts as
    // loaded.
    ASSERT_EQ(state.Load(path), PluginInstallState::LoadResult::Loaded);
    plugins::PluginStateRecord expected;
    expected.pending.packPath = "/p";
    EXPECT_EQ(state.Get("a"), expected);
    EXPECT_EQ(state.Get("b"), plugins::PluginStateRecord());

    // This record must be gone after the next Load: an unparsable file empties the state instead
    // of leaving old records in it.
    state.Get("x").failCount = 1;
    pelcaro_test::WriteFile(path, "[]");
    EXPECT_EQ(state.Load(path), PluginInstallState::LoadResult::Unparsable);
    EXPECT_TRUE(state.Records().empty());
    EXPECT_NE(pelcaro_test::ReadFile(plugins::GetPluginLogPath()).find("the install state file could not be parsed"),
              std::string::npos);
    EXPECT_EQ(state.Load(path.parent_path() / "absent.json"), PluginInstallState::LoadResult::Absent);
}

TEST(InstallState, FailedWriteKeepsTheOldFile) {
    const fs::path folder = pelcaro_test::NewTempFolder("state");
    const fs::path path = folder / "plugins.state.json";
    PluginInstallState state;
    state.Get("a").failCount = 1;
    ASSERT_TRUE(state.Save(path));
    const std::string before = pelcaro_test::ReadFile(path);
    fs::create_directories(path.string() + ".tmp");  // the temporary file cannot be made
    state.Get("a").failCount = 2;
    EXPECT_FALSE(state.Save(path));
    EXPECT_EQ(pelcaro_test::ReadFile(path), before);
}

TEST(InstallState, DecliningRemembersTheInstalledLibrary) {
    const fs::path folder = pelcaro_test::NewTempFolder("state");
    const fs::path library = folder / "p" / "p.so";
    fs::create_directories(library.parent_path());
    pelcaro_test::WriteFile(library, "library");
    PluginInstallState state;
    state.Get("p").installedVersion = "1.0";
    state.Get("p").installedTitle = "P";
    state.DeclineInstalledVersion("p", library, folder / "plugins.state.json");
    // The digest is taken from the library on disk, so declining is tied to those exact bytes, and
    // the installed version is cleared with it.
    EXPECT_EQ(state.Get("p").declinedSha, plugins::FileSha256Hex(library));
    EXPECT_TRUE(state.Get("p").installedVersion.empty());
    PluginInstallState read;
    read.Load(folder / "plugins.state.json");
    EXPECT_EQ(read.Records(), state.Records());

    // There is no q.so to hash, so the digest stays empty.
    state.DeclineInstalledVersion("q", folder / "q.so", folder / "plugins.state.json");
    EXPECT_TRUE(state.Get("q").declinedSha.empty());
    EXPECT_EQ(plugins::PluginLibraryPath("p").filename(), "p.so");
}

}  // namespace
