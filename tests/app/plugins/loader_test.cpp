// The in-process plugin loader over real plugin libraries built beside this test: what it
// loads, what it refuses (each with its log line, the library freed again), the entries a
// plugin registers and their removal before the plugin is destroyed.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include <json/writer.h>

#include "../ui/qt_app.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginListFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginFolders.h"
#include "plugins/RunRequirements.h"
#include "plugins/runtime/PluginLoader.h"
#include "plugins/runtime/PluginPanelTables.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins::EntrySurface;
using plugins_test::TestKey;

// Loads real sample libraries through PluginLoader and judges the result by three things: the
// loader's list, the log text, and whether the library is still mapped into the process. The
// fixture signs packages into temporary folders, and its registry collects the entries the plugins
// register. A test lays out its packages and list files first, since LoadAll reads them, and then
// loads and unloads. The callback for the main window records the entry counts at the moment each
// plugin is destroyed, which shows the order of the teardown.
fs::path SampleLibrary(int variant) {
    return fs::path(SAMPLE_PLUGIN_DIR) / ("sample_plugin_" + std::to_string(variant) + ".so");
}

// True while the library at path is mapped into this process.
bool IsMapped(const fs::path& path) {
    // RTLD_NOLOAD makes dlopen answer only for a library that is already resident. A handle it
    // returns adds a reference, so it must be closed again, or this question would itself keep the
    // library mapped and spoil later checks.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// The search moves on by one character after each hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Holds what the loading tests share: the signing keys, the folders, the trust setting and the
// registry. The registry must outlive the loader that refers to it, which holds because each test
// makes its loader as a local variable.
class PluginLoading : public testing::Test {
protected:
    PluginLoading() : root(1), publisher(2) {
        EnsureQtApplication();
        state = pelcaro_test::NewTempFolder("loader-state");
        pluginsRoot = pelcaro_test::NewTempFolder("loader-plugins");
        backups = pelcaro_test::NewTempFolder("loader-backups");
        // The setting is built from the state folder and both keys, so it comes after them.
        setting = plugins_test::TrustingCheckSetting(state, root, publisher);
    }

    // A signed class "A" package named name in parent holding a copy of the variant's
    // library as bin/<name>.so.
    fs::path Package(const fs::path& parent, const std::string& name, int variant,
                     const std::function<void(Json::Value&)>& edit = nullptr) {
        const fs::path folder = parent / name;
        fs::create_directories(folder / "bin");
        fs::copy_file(SampleLibrary(variant), folder / "bin" / (name + ".so"), fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = name;
        manifest["version"] = "1.0";
        manifest["class"] = "A";
        manifest["build_signature"] = plugins::kHostBuildSignature;
        manifest["entry"]["dll"] = "bin/" + name + ".so";
        // The edit runs before signing, so the changed manifest still carries a valid signature
        // and a refusal comes from the edited value itself.
        if (edit)
            edit(manifest);
        // The signature covers the library as it is now. Tests that overwrite the library after
        // this call get a package whose check fails.
        plugins_test::WriteSignedManifest(folder, publisher, manifest, {"bin/" + name + ".so"});
        return folder;
    }
    // Returns the package folder so that a test can damage or replace its files after signing.
    fs::path Plugin(const std::string& name, int variant, const std::function<void(Json::Value&)>& edit = nullptr) {
        return Package(pluginsRoot, name, variant, edit);
    }
    std::string Revoking(const std::string& id) const { return plugins_test::SignedRevocationList(root, id); }
    static std::string Log() { return pelcaro_test::ReadFile(plugins::GetPluginLogPath()); }

    // The callback keeps a pointer to this fixture, so a loader made with the environment must not
    // be used after the fixture is gone. The surface counts it stores are read by the teardown
    // test.
    plugins::PluginHostEnvironment Environment() {
        plugins::PluginHostEnvironment environment;
        environment.hostVersion = "1.0.0.0001";
        // The sample plugins ask for the main window first thing in Destroy: what the
        // registry holds then is what the host left them.
        environment.mainWindow = [this]() -> PluginWindow* {
            commandsAtDestroy.push_back(registry.CountEntries(EntrySurface::Command));
            panelsAtDestroy.push_back(registry.CountEntries(EntrySurface::NavPanel));
            return nullptr;
        };
        environment.fillPanelUiApi = plugins::FillPluginPanelUiApi;
        environment.fillDrawApi = plugins::FillPluginDrawApi;
        environment.setPanelPainter = plugins::SetPluginPanelPainter;
        return environment;
    }

    TestKey root, publisher;
    fs::path state, pluginsRoot, backups;
    plugins::PluginCheckSetting setting;
    plugins::PluginEntryRegistry registry;
    // These gain one element for each request for the main window, so two destroyed plugins leave
    // two elements.
    std::vector<int> commandsAtDestroy, panelsAtDestroy;
};

// One good package stands among others that each fail at a different step: ABI number, build
// signature, user's disabled list, revocation, plugin class and package check. The good one must
// load regardless of its neighbours.
TEST_F(PluginLoading, EachRefusalIsLoggedAndItsLibraryFreed) {
    Plugin("good", 0);
    Plugin("abi-eight", 1);
    Plugin("abi-ten", 2);
    Plugin("capitals", 3);
    Plugin("switched-off", 0);
    plugins::SetPluginDisabled(state, "switched-off", true);
    Plugin("withdrawn", 0);
    pelcaro_test::WriteFile(state / "plugin-revocations.json", Revoking("withdrawn"));
    Plugin("task", 0, [](Json::Value& m) {
        m["class"] = "B";
        // The program named here is the library already listed in the manifest, so the package
        // check has no reason to fail and the class alone decides.
        m["entry"]["exe"] = "bin/task.so";
    });
    // A package whose library is a link to a library elsewhere.
    const fs::path linked = Plugin("linked", 0);
    fs::remove(linked / "bin/linked.so");
    // The link leads to the same bytes that were signed, so the digest would match: being a link
    // is what gets it refused.
    fs::create_symlink(SampleLibrary(0), linked / "bin/linked.so");

    plugins::PluginLoader loader(registry, Environment());
    loader.LoadAll(setting, pluginsRoot, backups);

    ASSERT_EQ(loader.Loaded().size(), 1u) << Log();
    EXPECT_EQ(loader.Loaded()[0].name, "good");
    EXPECT_TRUE(loader.IsLoaded("GOOD"));
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"abi-eight", "[plugin]   ABI mismatch (plugin 8 / host 9), skipped"},
        {"abi-ten", "[plugin]   ABI mismatch (plugin 10 / host 9), skipped"},
        {"capitals",
         "[plugin]   build signature mismatch (plugin GCC12|CXX11ABI-X86_64|QT6.4|INTL / host "
         "gcc12|cxx11abi-x86_64|qt6.4|intl), refused"},
        {"switched-off", "[plugin] switched-off is disabled by the user, skipped"},
        {"withdrawn", "[plugin] withdrawn refused: revoked by the platform: leaks documents"},
        {"task", "[plugin] task is a task plugin, started by the task host on demand"},
        {"linked", "[plugin] linked refused: package check failed: "},
    };
    const std::string log = Log();
    for (const Case& c : cases) {
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name;
        EXPECT_FALSE(loader.IsLoaded(c.name)) << c.name;
        const fs::path library = pluginsRoot / c.name / "bin" / (std::string(c.name) + ".so");
        // dlopen would follow a link to the library it points at, so the question would be about
        // another file.
        if (!fs::is_symlink(library)) {
            EXPECT_FALSE(IsMapped(library)) << c.name;
        }
    }
    EXPECT_TRUE(IsMapped(pluginsRoot / "good/bin/good.so"));
    EXPECT_NE(log.find("=== plugin loading finished, 1 loaded ==="), std::string::npos);
    loader.UnloadAll();
    // No reference may be left after UnloadAll, neither the loader's own nor one from an earlier
    // IsMapped call.
    EXPECT_FALSE(IsMapped(pluginsRoot / "good/bin/good.so"));
}

// The library is hashed through the descriptor it is loaded from: bytes that differ from
// the checked ones never run.
TEST_F(PluginLoading, ALibrarySwappedAfterItsCheckIsRefused) {
    const fs::path folder = Plugin("good", 0);
    // The digest is taken before the swap and stands for the result of an earlier package check.
    const std::string checkedDigest = plugins::FileSha256Hex(folder / "bin/good.so");
    fs::copy_file(SampleLibrary(1), folder / "bin/good.so", fs::copy_options::overwrite_existing);
    plugins::PluginLoader loader(registry, Environment());
    EXPECT_FALSE(loader.LoadPluginLibrary(folder / "bin/good.so", "good", checkedDigest));
    // Variant 1 would also fail on its ABI number, so this line is what shows that the digest
    // check stopped it first.
    EXPECT_NE(Log().find("[plugin]   the library changed since its check"), std::string::npos);
    EXPECT_FALSE(IsMapped(folder / "bin/good.so"));

    fs::remove(folder / "bin/good.so");
    fs::create_symlink(SampleLibrary(0), folder / "bin/good.so");
    // The digest given is that of the link's target and would match, which leaves the link itself
    // as the reason to refuse.
    EXPECT_FALSE(loader.LoadPluginLibrary(folder / "bin/good.so", "good", plugins::FileSha256Hex(SampleLibrary(0))));
    EXPECT_NE(Log().find("[plugin]   the library is not a regular file (or a link), skipped"), std::string::npos);
}

// A revocation list that cannot be verified stops every plugin from loading.
TEST_F(PluginLoading, ADamagedRevocationListLoadsNothing) {
    Plugin("good", 0);
    std::string damaged = Revoking("other");
    // Five characters replace five, so the JSON stays well formed while the signed content
    // changes. The new id is "good!" and not "good", so the plugin is refused because the list
    // fails its check, not because it is named there.
    damaged.replace(damaged.find("other"), 5, "good!");
    pelcaro_test::WriteFile(state / "plugin-revocations.json", damaged);
    plugins::PluginLoader loader(registry, Environment());
    loader.LoadAll(setting, pluginsRoot, backups);
    EXPECT_TRUE(loader.Loaded().empty());
    const std::string log = Log();
    EXPECT_NE(log.find("[plugin] revocation list invalid: "), std::string::npos);
    EXPECT_NE(log.find("[plugin] good refused: the revocation list cannot be verified"), std::string::npos);
    EXPECT_FALSE(IsMapped(pluginsRoot / "good/bin/good.so"));
}

TEST_F(PluginLoading, APluginsEntriesGoBeforeItIsDestroyed) {
    Plugin("good", 0);
    Plugin("second", 4);
    plugins::PluginLoader loader(registry, Environment());
    loader.LoadAll(setting, pluginsRoot, backups);
    ASSERT_EQ(loader.Loaded().size(), 2u);

    // Each of the two plugins adds a command under its own key, while they share one panel key, so
    // there are two commands but one panel.
    EXPECT_EQ(registry.CountEntries(EntrySurface::Command), 2);
    EXPECT_EQ(registry.CountEntries(EntrySurface::NavPanel), 1);  // the second plugin's key is taken
    EXPECT_EQ(registry.CountEntries(EntrySurface::RibbonTab), 1);
    EXPECT_EQ(registry.CountRibbonButtons(plugins::kFirstPluginTabSlot), 1);
    EXPECT_EQ(registry.CountContextMenuItems(PELCARO_MENU_DOCUMENT_VIEW), 1);
    std::string log = Log();
    EXPECT_NE(log.find("[plugin]   loaded: good (1 entries registered)"), std::string::npos);
    EXPECT_NE(log.find("[plugin] sample initialised"), std::string::npos);

    // The id is looked up from the position because the registry gives out the command ids.
    // Position 0 must reach one plugin's handler, and it must run once.
    EXPECT_TRUE(registry.OnEntryCommand(registry.GetCommandId(EntrySurface::Command, 0), EntrySurface::Command));
    EXPECT_EQ(CountOf(Log(), "command ran"), 1u);

    loader.UnloadAll();
    // Both elements are zero, so the entries of both plugins were gone before the first Destroy.
    // Removing them plugin by plugin would leave a 1 in the first element, for the command of the
    // plugin still waiting.
    EXPECT_EQ(commandsAtDestroy, (std::vector<int>{0, 0}));
    EXPECT_EQ(panelsAtDestroy, (std::vector<int>{0, 0}));
    log = Log();
    // Destroyed in load order, after the panels were handed back.
    const size_t sampleGone = log.find("[plugin] sample destroyed");
    const size_t secondGone = log.find("[plugin] second destroyed");
    ASSERT_NE(sampleGone, std::string::npos);
    ASSERT_NE(secondGone, std::string::npos);
    // Which plugin loads first is not assumed: the order is read from the log and the order of
    // destruction is compared with it.
    const bool sampleFirst = log.find("loaded: good") < log.find("loaded: second");
    EXPECT_EQ(sampleGone < secondGone, sampleFirst);
    EXPECT_EQ(registry.CountEntries(EntrySurface::RibbonTab), 0);
    EXPECT_EQ(registry.CountContextMenuItems(-1), 0);
}

// A new version that fails its check is replaced by its backup, and the restored folder
// goes through every check again.
TEST_F(PluginLoading, ABackupReplacesAFailedVersionAndIsCheckedAgain) {
    // The library is overwritten after signing, so the installed package fails its check, while
    // the backup of the same name is intact.
    pelcaro_test::WriteFile(Plugin("good", 0) / "bin/good.so", "half-written update");
    Package(backups, "good", 0);
    pelcaro_test::WriteFile(Plugin("task-backup", 0) / "bin/task-backup.so", "broken");
    // This backup passes the package check but is a task plugin. Once restored it must be sorted
    // by its own class and not loaded into the process in place of the broken one.
    Package(backups, "task-backup", 0, [](Json::Value& m) {
        m["class"] = "B";
        m["entry"]["exe"] = "bin/task-backup.so";
    });
    pelcaro_test::WriteFile(Plugin("bad-backup", 0) / "bin/bad-backup.so", "broken");
    // Here the backup is damaged as well, so the restored folder must fail in its turn and end in
    // a refusal.
    pelcaro_test::WriteFile(Package(backups, "bad-backup", 0) / "bin/bad-backup.so", "also broken");

    plugins::PluginLoader loader(registry, Environment());
    loader.LoadAll(setting, pluginsRoot, backups);
    EXPECT_TRUE(loader.IsLoaded("good"));
    EXPECT_FALSE(loader.IsLoaded("task-backup"));
    EXPECT_FALSE(loader.IsLoaded("bad-backup"));
    const std::string log = Log();
    // The log names the failure of the new version even though the plugin is loaded in the end
    // from its backup.
    EXPECT_NE(log.find("[plugin] good new version failed its check: package check failed: "), std::string::npos);
    EXPECT_NE(log.find("[plugin] task-backup is a task plugin"), std::string::npos);
    EXPECT_NE(log.find("[plugin] bad-backup refused: package check failed: "), std::string::npos);
    loader.UnloadAll();
}

}  // namespace
