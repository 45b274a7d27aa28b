// The plugin folders under the private XDG folders, the folder a named plugin is used from,
// the manifest path rule, and the plugin log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plugins/PluginFolders.h"
#include "plugins/PluginLog.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using pelcaro_test::NewTempFolder;
using pelcaro_test::ReadFile;
using pelcaro_test::WriteFile;

// Tests where plugins and their log are stored, which copy of a plugin is used, which manifest
// paths are accepted, and how log lines are written. The folder tests lay out small trees in
// temporary folders, using the helper below to create missing parents before writing a file. The
// log tests append through the real functions and compare the whole file byte for byte. Tests of
// the per-user locations depend on the XDG variables instead.
void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    WriteFile(path, bytes);
}

TEST(PluginFolders, PerUserFoldersLieUnderTheXdgFolders) {
    // Both variables must be set before this runs, because building a path from a null pointer is
    // undefined.
    const fs::path config = std::getenv("XDG_CONFIG_HOME");
    const fs::path data = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(plugins::GetPluginStateFolder(), config / "Pelcaro");
    EXPECT_EQ(plugins::GetPluginLogPath(), config / "Pelcaro" / "plugin.log");
    EXPECT_EQ(plugins::GetUserPluginsFolder(), data / "Pelcaro" / "plugins");
    // Only the last part is compared, since the rest depends on where the program lies.
    EXPECT_EQ(plugins::GetProgramPluginsFolder().filename(), "plugins");
    EXPECT_TRUE(fs::is_directory(plugins::GetProgramFolder()));
}

TEST(PluginFolders, ResolvesTheCopyThatHoldsAManifest) {
    const fs::path root = NewTempFolder("resolve");
    const fs::path program = root / "program";
    const fs::path user = root / "user";
    // both have a manifest: the program copy wins
    Put(program / "both" / "plugin.json", "{}");
    Put(user / "both" / "plugin.json", "{}");
    // the program folder without a manifest, the user copy with one
    fs::create_directories(program / "userhas");
    Put(user / "userhas" / "plugin.json", "{}");
    // only a user folder, no manifest anywhere
    fs::create_directories(user / "useronly");
    // a program folder without a manifest and a user folder without one
    fs::create_directories(program / "neither");
    fs::create_directories(user / "neither");

    // The rows fix the order of choice: a program copy with a manifest, then a user copy with one,
    // then an existing program folder, then an existing user folder. If none exists, the program
    // path is still returned.
    struct Case {
        const char* name;
        // An empty path means there is no user folder, so even "userhas" falls back to the program
        // path.
        fs::path userPlugins;
        fs::path expected;
    } const cases[] = {
        {"both", user, program / "both"},
        {"userhas", user, user / "userhas"},
        {"useronly", user, user / "useronly"},
        {"neither", user, program / "neither"},
        {"absent", user, program / "absent"},
        {"userhas", fs::path(), program / "userhas"},
        {"useronly", fs::path(), program / "useronly"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugins::ResolvePluginFolder(c.name, program, c.userPlugins), c.expected)
            << c.name << " with user folder '" << c.userPlugins << "'";
}

TEST(PluginFolders, ManifestPathsStayInsideThePluginFolder) {
    struct Case {
        const char* path;
        // The expected answer for both functions: the joined path must exist exactly when the
        // relative path is accepted. Dots are refused only as a whole part, so "a..b.png" passes,
        // and a colon only after a single leading letter, so "ab:c" passes and "C:x" doesn't.
        bool safe;
    } const cases[] = {
        {"plugin.so", true},
        {"bin/plugin.so", true},
        {"res/icons/a..b.png", true},
        {"docs/readme.txt", true},
        {"lib/a:b/插件.so", true},
        {"ab:c", true},
        {"a/../b", false},
        {"../b", false},
        {"a/..", false},
        {"./a", false},
        {"a//b", false},
        {"a/", false},
        {"", false},
        {"/etc/passwd", false},
        {"C:x", false},
        {"c:/x", false},
        {"a\\b", false},
        {"..\\b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plugins::IsSafeRelativePath(c.path), c.safe) << c.path;
        const auto joined = plugins::ManifestPathInFolder("/opt/p/plugins/x", c.path);
        EXPECT_EQ(joined.has_value(), c.safe) << c.path;
    }
    EXPECT_EQ(plugins::ManifestPathInFolder("/opt/p/plugins/x", "bin/a.so"), fs::path("/opt/p/plugins/x/bin/a.so"));
    // The length is given because a plain C string would end at the zero byte and leave "a", which
    // is a valid path.
    EXPECT_FALSE(plugins::IsSafeRelativePath(std::string("a\0b", 3)));
}

TEST(PluginLog, NewLogStartsWithAByteOrderMarkAndAppends) {
    // The folder "sub" doesn't exist yet, so the first append has to create it.
    const fs::path log = NewTempFolder("log") / "sub" / "plugin.log";
    plugins::AppendPluginLogLine(log, "[plugin] first");
    plugins::AppendPluginLogLine(log, "[plugin] 第二行");
    // An empty line adds nothing, not even a line break.
    plugins::AppendPluginLogLine(log, "");
    // The mark appears once, at the start. A hex escape takes in all hex digits that follow it, so
    // text placed directly after \xBF must not begin with one.
    EXPECT_EQ(ReadFile(log), "\xEF\xBB\xBF[plugin] first\n[plugin] 第二行\n");
    // Only the owner may read and write the log.
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PluginLog, ExistingLogKeepsItsContent) {
    const fs::path log = NewTempFolder("log") / "plugin.log";
    WriteFile(log, "earlier line\n");
    plugins::AppendPluginLogLine(log, "later line");
    // A file that already exists gets no byte order mark, since it would land in the middle of the
    // text.
    EXPECT_EQ(ReadFile(log), "earlier line\nlater line\n");
}

TEST(PluginLog, LongLinesAreCutAndLineBreaksCannotForgeLines) {
    const fs::path log = NewTempFolder("log") / "plugin.log";
    // 1022 ASCII characters and then two-byte characters: the cut falls after the first é
    const std::string text = std::string(1022, 'x') + "éé" + std::string(10, 'y');
    // What remains is 1022 + 2 = 1024 bytes, with no character split in half.
    plugins::AppendPluginLogLine(log, text);
    // Each line break character becomes one space, so the forged entry stays on the same line as
    // the name, and the final \r leaves a space before the real line end.
    plugins::AppendPluginLogLine(log, "name\n[plugin] packverify OK\r");
    EXPECT_EQ(ReadFile(log), "\xEF\xBB\xBF" + std::string(1022, 'x') + "é\nname [plugin] packverify OK \n");
}

TEST(PluginLog, WritesIntoThePerUserDataFolder) {
    plugins::PluginLog("[plugin] to the user's log");
    // Compares the complete file, so the test fails if something else has already written to this
    // log.
    EXPECT_EQ(ReadFile(plugins::GetPluginLogPath()), "\xEF\xBB\xBF[plugin] to the user's log\n");
}

}  // namespace
