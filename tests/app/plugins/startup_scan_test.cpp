// The plugin checks as the program runs them at start and in its list of installed plugins:
// each folder of the plugins folder gets its verdict, and every finding reaches the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <json/writer.h>

#include <QLabel>
#include <QTreeWidget>

#include "../ui/qt_app.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginListFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginStartupScan.h"
#include "plugins/RunRequirements.h"
#include "plugins/ui/PluginManagerDialog.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using Kind = plugins::PluginVerdict::Kind;
using plugins_test::MakeSignedPackage;
using plugins_test::TestKey;

// The verdicts of the scan by folder name.
std::map<std::string, plugins::PluginVerdict> ByName(const std::vector<plugins::ScannedPlugin>& scanned) {
    // Should two results share a name, the later replaces the earlier, so the size of the map
    // counts distinct names.
    std::map<std::string, plugins::PluginVerdict> verdicts;
    for (const plugins::ScannedPlugin& plugin : scanned)
        verdicts[plugin.name] = plugin.verdict;
    return verdicts;
}

// GoogleTest builds a new fixture for each test, so folders, keys and setting are not carried from
// one test to the next. The root key signs revocation lists, the publisher key is the one the
// setting trusts, and the stranger key is left out of the setting.
class StartupScan : public testing::Test {
protected:
    StartupScan() : root(1), publisher(2), stranger(3) {
        // The state folder has to be set before the last line, which builds the check setting from
        // it.
        state = pelcaro_test::NewTempFolder("scan-state");
        plugins = pelcaro_test::NewTempFolder("scan-plugins");
        setting = plugins_test::TrustingCheckSetting(state, root, publisher);
    }
    // A class "A" plugin made for this program, in a folder of its own name.
    fs::path Plugin(const std::string& name, const TestKey& signer,
                    const std::function<void(Json::Value&)>& edit = nullptr) {
        // The edit runs last and can override the defaults set here, as "old-build" does with
        // build_signature. Changes belong in this callback: made to a finished manifest, they
        // would break its signature.
        return MakeSignedPackage(plugins, name, signer, [&](Json::Value& m) {
            m["id"] = name;
            m["version"] = "1.0";
            m["build_signature"] = plugins::kHostBuildSignature;
            if (edit)
                edit(m);
        });
    }
    void StoreRevocations(const std::string& text) { pelcaro_test::WriteFile(state / "plugin-revocations.json", text); }
    std::string Revoking(const std::string& id) const { return plugins_test::SignedRevocationList(root, id); }

    TestKey root, publisher, stranger;
    fs::path state;
    // Shares its name with the namespace. Lookup before "::" ignores data members, so plugins::X
    // still means the namespace inside the fixture.
    fs::path plugins;
    plugins::PluginCheckSetting setting;
};

TEST_F(StartupScan, EachFolderGetsItsVerdictAndTheLogSaysWhy) {
    Plugin("good", publisher);
    Plugin("strangers", stranger);
    // The file is replaced after signing. The manifest's signature still holds, and it is the
    // file's sha256 that gives the change away.
    pelcaro_test::WriteFile(Plugin("tampered", publisher) / "bin/sample.so", "other bytes");
    Plugin("switched-off", publisher);
    // The switch is kept in the state folder, so the signed package itself stays untouched.
    plugins::SetPluginDisabled(state, "switched-off", true);
    Plugin("task", publisher, [](Json::Value& m) {
        m["class"] = "B";
        m["entry"]["exe"] = "bin/sample.so";
    });
    // Properly signed, so it passes the manifest check and is turned down for the foreign build
    // signature.
    Plugin("old-build", publisher, [](Json::Value& m) { m["build_signature"] = "gcc11|other"; });
    Plugin("withdrawn", publisher);
    StoreRevocations(Revoking("withdrawn"));
    fs::create_directories(plugins / "bare");
    pelcaro_test::WriteFile(plugins / "bare/bare.so", "library without a manifest");

    const auto verdicts = ByName(plugins::ScanProgramPlugins(setting, plugins));
    struct Case {
        const char* name;
        Kind kind;
        const char* messageStart;
    };
    const Case cases[] = {
        {"good", Kind::Ready, "verified (publisher key from user)"},
        {"strangers", Kind::Refused, "manifest check failed: "},
        {"tampered", Kind::Refused, "package check failed: sha256 does not match: bin/sample.so"},
        {"switched-off", Kind::Disabled, "disabled by the user"},
        {"task", Kind::TaskPlugin, "a task plugin"},
        {"old-build", Kind::Refused, "cannot run here: "},
        {"withdrawn", Kind::Refused, "revoked by the platform: leaks documents"},
        {"bare", Kind::NoManifest, "no plugin.json"},
    };
    // Catches a folder reported beyond those in the table, which the loop below would not notice.
    ASSERT_EQ(verdicts.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto found = verdicts.find(c.name);
        ASSERT_NE(found, verdicts.end()) << c.name;
        EXPECT_EQ(found->second.kind, c.kind) << c.name << ": " << found->second.message;
        // rfind with position 0 can match at the very start alone, so this is a "starts with"
        // test; the rest of the message is free.
        EXPECT_EQ(found->second.message.rfind(c.messageStart, 0), 0u) << c.name << ": " << found->second.message;
    }

    const std::string log = pelcaro_test::ReadFile(plugins::GetPluginLogPath());
    // Each text is looked for on its own, so their order is not checked. The closing line counts 1
    // verified, since of the eight folders just "good" is ready.
    for (const char* line :
         {"=== plugin scan started root=", "[plugin] signature self-test passed",
          "[plugin] revocation list loaded: 1 entries", "[plugin] strangers refused: manifest",
          "[plugin] good manifest verified (source=user, files=2)", "=== plugin scan finished, 1 verified ==="})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// A stored revocation list that cannot be verified refuses every plugin: nothing withdrawn
// may slip through while the list is broken.
TEST_F(StartupScan, ABrokenRevocationListRefusesEveryPlugin) {
    Plugin("good", publisher);
    std::string forged = Revoking("other");
    // Both words have five letters, so the list keeps its form and it is the signature that no
    // longer fits. The new id is "good!" and not "good", so the refusal below cannot come from a
    // match with the plugin's id.
    forged.replace(forged.find("other"), 5, "good!");
    StoreRevocations(forged);
    const auto verdicts = ByName(plugins::ScanProgramPlugins(setting, plugins));
    // Has to come before at(), which throws when the name is absent.
    ASSERT_EQ(verdicts.count("good"), 1u);
    EXPECT_EQ(verdicts.at("good").kind, Kind::Refused);
    EXPECT_EQ(verdicts.at("good").message.rfind("the revocation list cannot be verified", 0), 0u);
}

// An absent folder gives an empty result and a line in the log, not an exception.
TEST_F(StartupScan, AMissingPluginsFolderIsNoError) {
    EXPECT_TRUE(plugins::ScanProgramPlugins(setting, plugins / "absent").empty());
    const std::string log = pelcaro_test::ReadFile(plugins::GetPluginLogPath());
    EXPECT_NE(log.find("[plugin] no plugins folder, skipped"), std::string::npos);
}

// Prompts that answer no and show nothing.
PluginManagerPrompts Silent() {
    // The question is answered at once, so no dialog can hold up the test.
    PluginManagerPrompts prompts;
    prompts.ask = [](const QString&) { return false; };
    prompts.tell = [](const QString&) {};
    return prompts;
}

// Menu > Plugins... lists what is installed, each plugin with what its checks found now.
TEST_F(StartupScan, ThePluginsWindowListsEachPluginWithItsVerdict) {
    // Qt needs its application object before the first widget is made.
    EnsureQtApplication();
    const fs::path empty = pelcaro_test::NewTempFolder("scan-none");
    {
        PluginManagerDialog window({empty, {}, state, {}, setting.userTrust}, setting, Silent());
        EXPECT_EQ(window.List()->topLevelItemCount(), 0);
        // The window is not shown by this test, and isVisible is false for children of an unshown
        // window. isHidden tells whether the label itself was hidden.
        EXPECT_FALSE(window.EmptyText()->isHidden());
    }
    Plugin("good", publisher);
    Plugin("strangers", stranger);
    PluginManagerDialog window({plugins, {}, state, {}, setting.userTrust}, setting, Silent());
    EXPECT_TRUE(window.EmptyText()->isHidden());
    std::map<QString, QString> status;
    for (int i = 0; i < window.List()->topLevelItemCount(); ++i)
        status[window.List()->topLevelItem(i)->text(0)] =
            window.List()->topLevelItem(i)->text(PluginManagerDialog::kChecksColumn);
    // Checked before the lookups below, because operator[] on a map adds a missing name with an
    // empty text.
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[QStringLiteral("good")], QStringLiteral("Verified. Loaded each time Pelcaro starts."));
    // The reason after the colon is left open; the comparison covers the start alone.
    EXPECT_TRUE(status[QStringLiteral("strangers")].startsWith(
        QStringLiteral("\u201Cstrangers\u201D is not used. Manifest check failed: ")))
        << status[QStringLiteral("strangers")].toStdString();
}

}  // namespace
