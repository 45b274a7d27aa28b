// The plugin manager: acting on installed plugins by id, uninstalling, importing a task
// plugin from a folder (trust, staging, what the user is told), and the install prompts' lines
// and choices.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../ui/qt_app.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginListFiles.h"
#include "plugins/install/LocalPluginImport.h"
#include "plugins/install/PluginManagerActions.h"
#include "plugins/tasks/TaskFailureCounter.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "plugins/ui/PluginInstallPromptDialog.h"
#include "plugins/ui/PluginManagerDialog.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/ui/LocalImportFlow.h"
#include "plugins/ui/PluginPromptLines.h"
#include "support/test_env.h"
#include "test_signer.h"
#include "ui/ScreenFit.h"
#include "ui/ScreenFitScroller.h"
#include "ui/kit/PushButton.h"

namespace {

namespace fs = std::filesystem;
using plugins_test::TestKey;

// Every file below folder with its digest, to see that nothing changed.
std::map<std::string, std::string> Digests(const fs::path& folder) {
    std::map<std::string, std::string> digests;
    if (!fs::exists(folder))
        return digests;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            digests[fs::relative(entry.path(), folder).string()] = plugins::FileSha256Hex(entry.path());
    return digests;
}

// Answers questions from a queue (no when it runs out) and keeps everything it was shown.
struct ScriptedPrompts {
    std::vector<bool> answers;
    std::vector<QString> asked;
    std::vector<QString> told;
    fs::path folder;

    PluginManagerPrompts Prompts() {
        PluginManagerPrompts prompts;
        prompts.ask = [this](const QString& question) {
            asked.push_back(question);
            if (answers.empty())
                return false;
            const bool answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        prompts.tell = [this](const QString& message) { told.push_back(message); };
        prompts.chooseFolder = [this] { return folder; };
        prompts.showFolder = [](const fs::path&) {};
        return prompts;
    }
};

class PluginManager : public testing::Test {
protected:
    PluginManager() : root(1), publisher(2), other(3) {
        EnsureQtApplication();
        state = pelcaro_test::NewTempFolder("manager-state");
        places = {pelcaro_test::NewTempFolder("manager-program"), pelcaro_test::NewTempFolder("manager-user"), state,
                  pelcaro_test::NewTempFolder("manager-work"), plugins::TrustStoreFile{state / "trusted.json"}};
        checks = plugins_test::TrustingCheckSetting(state, root, publisher);
        checks.userTrust = places.userTrust;
    }
    // A package in parent/id signed by signer that carries its own key.
    fs::path Package(const fs::path& parent, const std::string& id, const TestKey& signer, const char* pluginClass,
                     const std::vector<std::string>& permissions = {}, const std::string& version = "1.0") {
        return plugins_test::MakeSignedPackage(parent, id, signer, [&](Json::Value& m) {
            m["id"] = id;
            m["version"] = version;
            m["class"] = pluginClass;
            m["publisher"]["id"] = "test-publisher";
            m["publisher"]["public_key"] = signer.PublicKeyText();
            if (std::string(pluginClass) == "B") {
                m["entry"] = Json::Value(Json::objectValue);
                m["entry"]["exe"] = "bin/sample.so";
            }
            for (const std::string& permission : permissions)
                m["permissions"].append(permission);
        });
    }
    std::unique_ptr<PluginManagerDialog> Manager(ScriptedPrompts& script) {
        return std::make_unique<PluginManagerDialog>(places, checks, script.Prompts());
    }
    TestKey root, publisher, other;
    fs::path state;
    plugins::PluginPlaces places;
    plugins::PluginCheckSetting checks;
};

TEST_F(PluginManager, ActionsFollowTheSelectedIdWhenTheListChangesUnderneath) {
    Package(places.programPlugins, "zeta", publisher, "A");
    ScriptedPrompts script;
    auto manager = Manager(script);
    manager->SelectId("zeta");
    // Another plugin arrives and sorts before it: the row number now names another plugin.
    Package(places.programPlugins, "alpha", publisher, "A");
    manager->DisableSelected();
    EXPECT_TRUE(plugins::IsPluginDisabled(state, "zeta"));
    EXPECT_FALSE(plugins::IsPluginDisabled(state, "alpha"));
    EXPECT_EQ(manager->List()->topLevelItemCount(), 2);
    EXPECT_EQ(manager->SelectedId(), "zeta");

    // Enabling forgives past task failures; each change is remembered for the restart offer.
    plugins::SetFailureCount(state, "zeta", 2);
    manager->EnableSelected();
    EXPECT_FALSE(plugins::IsPluginDisabled(state, "zeta"));
    EXPECT_EQ(plugins::GetFailureCount(state, "zeta"), 0);
    EXPECT_EQ(manager->ChangedIds(), std::vector<std::string>{"zeta"});

    // A plugin that went from disk is not acted on.
    manager->SelectId("alpha");
    plugins::DeleteFolderTree(places.programPlugins / "alpha");
    manager->DisableSelected();
    EXPECT_FALSE(plugins::IsPluginDisabled(state, "alpha"));
    EXPECT_EQ(manager->ChangedIds().size(), 1u);
}

// The list and the Enable and Disable buttons follow a plugin's state, also when failed runs
// disabled it while the window was open: Run refuses such a plugin at once and the list says
// so. A task plugin takes a change at once and never asks for a restart; a plugin loaded into
// the program is named once however often it changes.
TEST_F(PluginManager, TheListFollowsThePluginsStateAndOnlyLoadedPluginsWaitForARestart) {
    Package(places.userPlugins, "task", publisher, "B");
    Package(places.programPlugins, "native", publisher, "A");
    ScriptedPrompts script;
    auto manager = Manager(script);
    const auto status = [&] { return manager->List()->currentItem()->text(PluginManagerDialog::kStatusColumn); };
    manager->SelectId("task");
    EXPECT_TRUE(status().startsWith(QStringLiteral("Enabled"))) << status().toStdString();
    EXPECT_FALSE(manager->EnableButton()->isEnabled());
    EXPECT_TRUE(manager->DisableButton()->isEnabled());

    std::string message;
    for (int run = 0; run < plugins::kFailuresBeforeDisable; ++run)
        plugins::CountTaskFailure(state, "task", message);
    manager->RunSelected();
    EXPECT_EQ(script.told, std::vector<QString>{QStringLiteral(
                               "task is disabled because it failed 3 times in a row. Enable it in the plugin "
                               "manager to run it again.")});
    EXPECT_TRUE(status().startsWith(QStringLiteral("Disabled"))) << status().toStdString();
    EXPECT_TRUE(manager->EnableButton()->isEnabled());
    EXPECT_FALSE(manager->DisableButton()->isEnabled());

    manager->EnableSelected();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Enabled"))) << status().toStdString();
    manager->DisableSelected();
    manager->EnableSelected();
    EXPECT_FALSE(manager->RestartNeeded());
    manager->SelectId("native");
    manager->DisableSelected();
    manager->EnableSelected();
    manager->DisableSelected();
    EXPECT_EQ(manager->ChangedIds(), std::vector<std::string>{"native"});
}

TEST_F(PluginManager, AnEmptyListShowsItsTextAndTheButtonsDoNothing) {
    ScriptedPrompts script;
    auto manager = Manager(script);
    EXPECT_EQ(manager->List()->topLevelItemCount(), 0);
    EXPECT_FALSE(manager->EmptyText()->isHidden());
    EXPECT_FALSE(manager->EnableButton()->isEnabled());
    manager->UninstallSelected();
    EXPECT_TRUE(script.asked.empty());
    EXPECT_FALSE(manager->RunButton()->isEnabled());
    manager->RunSelected();
    EXPECT_TRUE(script.told.empty());
    manager->EnableSelected();
    manager->DisableSelected();
    EXPECT_FALSE(manager->RestartNeeded());
}

// The dialog fits the screen it opens on: no part of it, its Close button included, needs a
// scroll bar to be reached.
TEST_F(PluginManager, TheDialogFitsItsScreen) {
    ScriptedPrompts script;
    auto manager = Manager(script);
    manager->show();
    const QRect screen = AvailableScreenArea(manager->geometry().center());
    ASSERT_FALSE(screen.isEmpty());
    EXPECT_LE(manager->width(), screen.width());
    EXPECT_FALSE(manager->ScreenFit().IsScrolling());
    const auto buttons = manager->findChildren<QAbstractButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (const QAbstractButton* button : buttons)
        EXPECT_LE(button->geometry().right(), manager->width() - 1) << button->text().toStdString();
    manager->hide();
}

TEST_F(PluginManager, UninstallRemovesALocalTaskPluginAtOnceAndMarksOthersForTheNextStart) {
    Package(places.userPlugins, "local-task", publisher, "B");
    Package(places.programPlugins, "native", publisher, "A");
    fs::create_directories(places.workBase / "local-task" / "run-1");
    plugins::SetPluginDisabled(state, "local-task", true);
    ScriptedPrompts script;
    script.answers = {true, true};
    auto manager = Manager(script);

    manager->SelectId("local-task");
    manager->UninstallSelected();
    EXPECT_FALSE(fs::exists(places.userPlugins / "local-task"));
    EXPECT_FALSE(fs::exists(places.workBase / "local-task"));
    EXPECT_FALSE(plugins::IsPluginDisabled(state, "local-task"));
    EXPECT_FALSE(manager->RestartNeeded());
    EXPECT_EQ(manager->List()->topLevelItemCount(), 1);

    manager->SelectId("native");
    manager->UninstallSelected();
    EXPECT_TRUE(fs::exists(places.programPlugins / "native"));
    EXPECT_EQ(plugins::ReadPluginListFile(state / plugins::kPendingRemoveListName), std::vector<std::string>{"native"});
    EXPECT_EQ(manager->ChangedIds(), std::vector<std::string>{"native"});
    EXPECT_EQ(manager->List()->topLevelItemCount(), 1);
}

// An in-process plugin in the user plugins folder is removed at the next start like one
// beside the program.
TEST_F(PluginManager, AnUninstalledUserPluginGoesAtTheNextStart) {
    Package(places.userPlugins, "user-native", publisher, "A");
    ScriptedPrompts script;
    script.answers = {true};
    auto manager = Manager(script);
    manager->SelectId("user-native");
    manager->UninstallSelected();
    EXPECT_TRUE(manager->RestartNeeded());
    plugins::ProcessPendingUninstalls(state, places.programPlugins, places.userPlugins);
    EXPECT_FALSE(fs::exists(places.userPlugins / "user-native"));
    EXPECT_TRUE(plugins::ReadPluginListFile(state / plugins::kPendingRemoveListName).empty());
}

TEST_F(PluginManager, ALocalTaskPluginIsImportedThroughAStagedCopyAndListedAtOnce) {
    const fs::path source = Package(pelcaro_test::NewTempFolder("import-src"), "my-task", other, "B");
    ScriptedPrompts script;
    script.folder = source;
    script.answers = {true};
    auto manager = Manager(script);
    ASSERT_TRUE(manager->ImportButton()->isEnabled()) << "no selection is needed to import";
    // The button's words fit it on one line, and the row of buttons stops short of Close.
    PushButton* import = manager->ImportButton();
    EXPECT_GE(import->width(), import->fontMetrics().horizontalAdvance(import->text()) + 16);
    for (const PushButton* button : manager->findChildren<PushButton*>()) {
        if (button != import && button->geometry().intersects(import->geometry()))
            ADD_FAILURE() << button->text().toStdString() << " overlaps the import button";
    }
    manager->ImportButton()->click();

    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_TRUE(script.asked[0].contains(QStringLiteral("Permissions: None"))) << script.asked[0].toStdString();
    EXPECT_TRUE(script.asked[0].contains(QString::fromStdString(other.KeyId())));
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_EQ(script.told[0], QStringLiteral("The plugin is installed."));
    EXPECT_EQ(Digests(places.userPlugins / "my-task"), Digests(source));
    // Only the plugin's folder is left: no staging folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(places.userPlugins), fs::directory_iterator()), 1);
    manager->SelectId("my-task");
    EXPECT_EQ(manager->SelectedId(), "my-task");
    EXPECT_TRUE(manager->List()->currentItem()->text(PluginManagerDialog::kStatusColumn).endsWith(" [local]"));
}

// What the user is shown and what is left on disk, for packages that must not be installed
// and for choices that stop the import.
TEST_F(PluginManager, RefusedOrDeclinedImportsLeaveTheInstalledCopyAsItWas) {
    Package(places.userPlugins, "my-task", other, "B", {"read"});
    const std::map<std::string, std::string> before = Digests(places.userPlugins);
    const fs::path sources = pelcaro_test::NewTempFolder("import-refused");
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        std::vector<bool> answers;
        const char* told;  // the start of the one message, or empty when none
    };
    const Case cases[] = {
        {"in-process plugin",
         [&] { return Package(sources / "a", "my-task", other, "A"); },
         {true},
         "Local import supports"},
        {"broken signature",
         [&] {
             const fs::path folder = Package(sources / "b", "my-task", other, "B");
             pelcaro_test::WriteFile(folder / "docs/readme.txt", "changed");
             return folder;
         },
         {true},
         "This is not a valid local plugin package"},
        {"trust declined",
         [&] {
             return Package(sources / "c", "my-task", other, "B", {"read", "write"}, "2.0");
         },
         {false},
         ""},
        {"overwrite declined",
         [&] { return Package(sources / "d", "my-task", publisher, "B", {"write"}, "2.0"); },
         {true, false},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts script;
        script.folder = c.make();
        script.answers = c.answers;
        EXPECT_FALSE(ImportLocalPlugin(script.Prompts(), places));
        EXPECT_EQ(Digests(places.userPlugins), before);
        if (*c.told == '\0') {
            EXPECT_TRUE(script.told.empty());
        } else {
            ASSERT_EQ(script.told.size(), 1u);
            EXPECT_TRUE(script.told[0].startsWith(QString::fromUtf8(c.told))) << script.told[0].toStdString();
        }
    }
    // The re-import by another key named the new permission and the key change before asking.
    ScriptedPrompts script;
    script.folder = Package(sources / "e", "my-task", publisher, "B", {"read", "write"}, "2.0");
    ImportLocalPlugin(script.Prompts(), places);
    ASSERT_FALSE(script.asked.empty());
    EXPECT_TRUE(
        script.asked[0].endsWith(QString::fromStdString("New permissions requested by this version:\nwrite\n\n"
                                                        "Publisher key changed: " +
                                                        other.KeyId() + " -> " + publisher.KeyId())))
        << script.asked[0].toStdString();
}

TEST_F(PluginManager, AFolderChangedAfterItsCheckIsNotInstalledAndTheOldCopyStays) {
    Package(places.userPlugins, "my-task", other, "B");
    const std::map<std::string, std::string> before = Digests(places.userPlugins);
    const fs::path source = Package(pelcaro_test::NewTempFolder("import-race"), "my-task", other, "B", {}, "2.0");
    plugins::LocalImportOffer offer;
    std::string message;
    ASSERT_EQ(plugins::PrepareLocalImport(source, places.userPlugins, offer, message),
              plugins::LocalImportRefusal::None);
    pelcaro_test::WriteFile(source / "bin/sample.so", "swapped after the check");
    EXPECT_FALSE(plugins::InstallLocalImport(offer, places.userPlugins, message));
    EXPECT_NE(message.find("check"), std::string::npos) << message;
    EXPECT_EQ(Digests(places.userPlugins), before);

    // A link in the picked folder is neither followed nor copied.
    const fs::path linked = Package(pelcaro_test::NewTempFolder("import-link"), "linked-task", other, "B");
    fs::create_directory_symlink(places.programPlugins, linked / "elsewhere");
    const fs::path copy = pelcaro_test::NewTempFolder("copy") / "linked-task";
    ASSERT_TRUE(plugins::CopyFolderTree(linked, copy));
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "elsewhere")));
}

// Trust given while importing a task plugin does not let that publisher's in-process plugins load.
TEST_F(PluginManager, TrustFromAnImportCoversTaskPluginsOnly) {
    const fs::path source = Package(pelcaro_test::NewTempFolder("import-trust"), "my-task", other, "B");
    ScriptedPrompts script;
    script.folder = source;
    script.answers = {true};
    ASSERT_TRUE(ImportLocalPlugin(script.Prompts(), places));
    Package(places.programPlugins, "native", other, "A", {}, "1.0");

    const plugins::PluginChecks gate(checks);
    EXPECT_EQ(gate.Check("my-task", places.userPlugins / "my-task").kind, plugins::PluginVerdict::Kind::TaskPlugin);
    const plugins::PluginVerdict native = gate.Check("native", places.programPlugins / "native");
    EXPECT_EQ(native.kind, plugins::PluginVerdict::Kind::Refused);
    EXPECT_NE(native.message.find("task plugins only"), std::string::npos) << native.message;

    // Full trust, given elsewhere, is neither narrowed by a later import nor needed by task plugins.
    std::string message;
    ASSERT_TRUE(plugins::AddUserPublisher(places.userTrust, other.KeyId(), other.PublicKeyText(), "", message));
    ASSERT_TRUE(plugins::AddUserPublisher(places.userTrust, other.KeyId(), other.PublicKeyText(), "", message,
                                          plugins::TrustScope::TaskPluginsOnly));
    EXPECT_EQ(plugins::PluginChecks(checks)
                  .Check("native", places.programPlugins / "native")
                  .message.find("task plugins only"),
              std::string::npos);
}

TEST(PluginPromptLines, EntriesLeftOutAreAlwaysCounted) {
    const auto entries = [](int count, const std::string& explain) {
        std::vector<MyPluginEntry> list;
        for (int i = 1; i <= count; ++i)
            list.push_back({"p" + std::to_string(i), "Plugin " + std::to_string(i), "1." + std::to_string(i), explain});
        return list;
    };
    const std::string sixty(60, 'x');
    struct Case {
        const char* name;
        PromptMode mode;
        std::vector<MyPluginEntry> entries;
        QStringList lines;
    };
    const Case cases[] = {
        {"five offers with explanations",
         PromptMode::Offer,
         entries(5, "why"),
         {"Plugin 1  v1.1", "    why", "Plugin 2  v1.2", "    why", "Plugin 3  v1.3", "    why", "Plugin 4  v1.4",
          "    why", "    ... and 1 more"}},
        {"twelve changes",
         PromptMode::RestartAfterChange,
         entries(12, ""),
         {"Plugin 1  v1.1", "Plugin 2  v1.2", "Plugin 3  v1.3", "Plugin 4  v1.4", "Plugin 5  v1.5", "Plugin 6  v1.6",
          "Plugin 7  v1.7", "Plugin 8  v1.8", "    ... and 4 more"}},
        {"one download",
         PromptMode::Ready,
         entries(1, "why"),
         {"Plugin 1 (V1.1) has been downloaded and verified. Install now?"}},
        {"three downloads",
         PromptMode::Ready,
         entries(3, "why"),
         {"Plugin 1  v1.1", "Plugin 2  v1.2", "Plugin 3  v1.3",
          "3 components have been downloaded and verified. Install now?"}},
        {"explanation of sixty",
         PromptMode::Offer,
         entries(1, sixty),
         {"Plugin 1  v1.1", QString::fromStdString("    " + sixty)}},
        {"explanation of sixty-one",
         PromptMode::Offer,
         entries(1, sixty + "y"),
         {"Plugin 1  v1.1", QString::fromStdString("    " + sixty) + QChar(0x2026)}},
        {"no version", PromptMode::RestartAfterChange, {{"id", "id", "", ""}}, {"id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildPromptLines(c.mode, c.entries), c.lines);
    }
}

// The offer alone can be declined for good; every prompt can be put off, and closing one puts
// it off.
TEST(PluginInstallPrompt, TheOfferAloneOffersNotNowAndEachButtonAnswersItsChoice) {
    EnsureQtApplication();
    const std::vector<MyPluginEntry> entries{{"p", "Plugin", "1.0", "why"}};
    const QString notNow = plugin_install_texts::Text(plugin_install_texts::kPromptNotNow);
    struct Case {
        const char* name;
        PromptMode mode;
        unsigned acceptText;
        bool offersNotNow;
    };
    const Case cases[] = {
        {"offer", PromptMode::Offer, strings::kPromptInstallNow, true},
        {"ready", PromptMode::Ready, strings::kPromptInstallNow, false},
        {"restart", PromptMode::RestartAfterChange, strings::kPromptRestartNow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginInstallPromptDialog prompt(c.mode, entries);
        EXPECT_EQ(prompt.AcceptButton()->text(), LoadLangString(c.acceptText));
        EXPECT_EQ(prompt.LaterButton()->text(), LoadLangString(strings::kPromptLater));
        ASSERT_EQ(prompt.NotNowButton() != nullptr, c.offersNotNow);
        if (c.offersNotNow) {
            EXPECT_EQ(prompt.NotNowButton()->text(), notNow);
        }
    }

    const auto answerBy = [&](const std::function<void(PluginInstallPromptDialog&)>& act) {
        PluginInstallPromptDialog prompt(PromptMode::Offer, entries);
        QTimer::singleShot(0, &prompt, [&] { act(prompt); });
        return prompt.DoModal();
    };
    EXPECT_EQ(answerBy([](PluginInstallPromptDialog& p) { p.AcceptButton()->click(); }), PromptAnswer::Accept);
    EXPECT_EQ(answerBy([](PluginInstallPromptDialog& p) { p.LaterButton()->click(); }), PromptAnswer::Later);
    EXPECT_EQ(answerBy([](PluginInstallPromptDialog& p) { p.NotNowButton()->click(); }), PromptAnswer::NotNow);
    EXPECT_EQ(answerBy([](PluginInstallPromptDialog& p) { p.reject(); }), PromptAnswer::Later);
}

}  // namespace
