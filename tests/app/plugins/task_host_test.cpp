// Task plugins run end to end: a signed class "B" package whose entry program is built
// beside this test, run through the task host in the sandbox. What the program leaves in
// its out folder is accepted only as plain files; failures are counted and a plugin that
// keeps failing is disabled.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include "plugins/PluginListFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"
#include "plugins/tasks/PluginTaskCommand.h"
#include "plugins/tasks/PluginTaskHost.h"
#include "plugins/tasks/TaskFailureCounter.h"
#include "plugins/tasks/TaskSettings.h"
#include "plugins/tasks/TaskWorkspace.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins_test::TestKey;

// Serves both as the id in the manifest and as the folder name under the plugins folder and the
// work base.
const std::string kId = "tasker";

// The mode is put in without escaping, so it must not contain quotes or backslashes.
std::string Settings(const std::string& mode) { return "{\"mode\":\"" + mode + "\"}"; }

// Each test gets a new fixture with a signed class "B" package already in place and folders of its
// own. The failure count lives in the state folder, so it starts from nothing each time.
class TaskHost : public testing::Test {
protected:
    TaskHost() : root(1), publisher(2) {
        state = pelcaro_test::NewTempFolder("task-state");
        setting.programPlugins = pelcaro_test::NewTempFolder("task-plugins");
        setting.workBase = pelcaro_test::NewTempFolder("task-work");
        output = pelcaro_test::NewTempFolder("task-output");
        // The checks must trust the same publisher key that Package signs with, or the host would
        // turn the package down before starting it.
        setting.checks = plugins_test::TrustingCheckSetting(state, root, publisher);
        Package(kId, "B");
    }
    // Builds a package around the sample program and signs it. A class "B" manifest names its
    // program under entry.exe, another class under entry.dll, and class "A" also gets a build
    // signature. The program is copied first because the manifest is then written for the files
    // listed.
    void Package(const std::string& id, const std::string& pluginClass) {
        const fs::path folder = setting.programPlugins / id;
        fs::create_directories(folder / "bin");
        fs::copy_file(SAMPLE_TASK, folder / "bin/task", fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = id;
        manifest["version"] = "1.0";
        manifest["class"] = pluginClass;
        manifest["entry"][pluginClass == "B" ? "exe" : "dll"] = "bin/task";
        if (pluginClass == "A")
            manifest["build_signature"] = "gcc12|cxx11abi-x86_64|qt6.4|intl";
        plugins_test::WriteSignedManifest(folder, publisher, manifest, {"bin/task"});
    }
    // Runs the sample in the given mode through the host, with this fixture's output folder. Tests
    // that need inputs, a probe or another time limit fill in a request themselves.
    plugins::TaskResult Run(const std::string& mode, const std::string& id = kId) {
        plugins::TaskRequest request;
        request.pluginId = id;
        request.settings = Settings(mode);
        request.outputFolder = output;
        // An upper limit of 20 seconds, not a wait: a task that ends sooner returns sooner.
        request.timeoutMs = 20000;
        request.keepWorkFolder = keepWork;
        return plugins::PluginTaskHost(request, setting);
    }
    // is_empty throws when the folder is missing, so the output folder itself must survive a
    // refused task.
    bool OutputIsEmpty() const { return fs::is_empty(output); }

    TestKey root, publisher;
    fs::path state, output;
    plugins::TaskHostSetting setting;
    // Read by Run alone; a test that builds its own request sets keepWorkFolder there.
    bool keepWork = false;
};

TEST_F(TaskHost, ASuccessfulTaskHandsOverItsOutputsAndLeavesNoWorkFolder) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    const plugins::TaskResult result = Run("ok");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.exitCode, 0);
    // Compared as a list, so the order of the outputs counts too. The paths are relative to the
    // output folder and use forward slashes.
    EXPECT_EQ(result.outputs, (std::vector<std::string>{"report.txt", "sub/b.txt"}));
    EXPECT_EQ(pelcaro_test::ReadFile(output / "report.txt"), "hello");
    EXPECT_EQ(pelcaro_test::ReadFile(output / "sub/b.txt"), "bee");
    // Compares all permission bits, so the file must be exactly 0644, with no execute bit for
    // anyone.
    EXPECT_EQ(fs::status(output / "report.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // The whole message is compared, including its leading space.
    EXPECT_EQ(result.message, " network_ok=false");
    EXPECT_TRUE(result.workFolder.empty());
    // The plugin's own folder under the work base remains, and just the folder of this task is
    // removed from it.
    EXPECT_TRUE(fs::is_empty(setting.workBase / kId));
}

TEST_F(TaskHost, TheRequestNamesTheCopiedInputs) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    keepWork = true;
    const fs::path inputs = pelcaro_test::NewTempFolder("task-inputs");
    // Each file holds its own name, so the content of a copy tells which input it came from.
    for (const char* name : {"report.pdf", "scan", ".profile"})
        pelcaro_test::WriteFile(inputs / name, name);
    plugins::TaskRequest request;
    request.pluginId = kId;
    request.settings = Settings("ok");
    // Inputs are renamed by position and keep just their extension: report.pdf becomes input0.pdf
    // and scan becomes input1. A name such as .profile has no extension by the rules of
    // std::filesystem, so it becomes input2.
    request.inputs = {inputs / "report.pdf", inputs / "scan", inputs / ".profile"};
    request.keepWorkFolder = true;
    const plugins::TaskResult result = plugins::PluginTaskHost(request, setting);
    ASSERT_TRUE(result.ok) << result.message;
    // The paths in the request are relative to the work folder, so the original names and places
    // of the inputs do not appear in it.
    EXPECT_EQ(pelcaro_test::ReadFile(result.workFolder / "request.json"),
              R"({"inputs":["in/input0.pdf","in/input1","in/input2"],"output":"out","settings":{"mode":"ok"}})");
    EXPECT_EQ(pelcaro_test::ReadFile(result.workFolder / "in/input0.pdf"), "report.pdf");
    // Only the entry program's copy may run.
    EXPECT_NE(fs::status(result.workFolder / "pkg/bin/task").permissions() & fs::perms::owner_exec, fs::perms::none);
}

// Each output the host must not take is refused: nothing reaches the output folder, the
// host never blocks, and the failure counts against the plugin.
TEST_F(TaskHost, OutputsThatAreNotPlainFilesAreRefused) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    struct Case {
        const char* mode;
        const char* message;
    };
    // A link is refused both as the file itself and as a folder on the way to it. An ordinary open
    // of a fifo waits for a writer, so that row would hang a host that opened the file before
    // looking at its type. The last row ends with exit code 0 and still fails, because a
    // result.json is required.
    const Case cases[] = {
        {"link", "the plugin's output does not exist or is not a regular file: leak.txt"},
        {"linked-folder", "the plugin's output does not exist or is not a regular file: linked/GPL-3"},
        {"fifo", "the plugin's output does not exist or is not a regular file: pipe.txt"},
        {"elf", "the plugin's output is a program or a file that runs something, refused: tool.bin"},
        {"exec-bit", "the plugin's output is a program or a file that runs something, refused: run.txt"},
        {"escape", "the plugin's output path is not valid: ../request.json"},
        {"noresult", "the plugin exited with 0 but wrote no result.json (the protocol requires one)"},
    };
    for (const Case& c : cases) {
        // Without this reset the third row would reach three failures in a row. The plugin would
        // be disabled, the message would grow, and later rows would not start at all.
        plugins::SetFailureCount(state, kId, 0);
        const plugins::TaskResult result = Run(c.mode);
        EXPECT_FALSE(result.ok) << c.mode;
        EXPECT_EQ(result.message, c.message) << c.mode;
        EXPECT_EQ(plugins::GetFailureCount(state, kId), 1) << c.mode;
        EXPECT_TRUE(OutputIsEmpty()) << c.mode;
    }
}

// The success in between sets the count back, so it runs 1, 0, 1, 2, 3. Four failures in all, but
// the plugin is disabled at the third in a row.
TEST_F(TaskHost, ThreeFailuresInARowDisableThePlugin) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    EXPECT_FALSE(Run("fail").ok);
    EXPECT_TRUE(Run("ok").ok);
    EXPECT_EQ(plugins::GetFailureCount(state, kId), 0);
    EXPECT_FALSE(Run("fail").ok);
    EXPECT_FALSE(Run("fail").ok);
    const plugins::TaskResult third = Run("fail");
    EXPECT_EQ(third.message,
              "the plugin exited with code 1 (the plugin failed 3 times in a row and was disabled; "
              "it can be enabled again in the plugin manager)");
    EXPECT_TRUE(plugins::IsPluginDisabled(state, kId));
    // The mode would succeed, so the refusal comes from the disabled state. Exit code -1 goes with
    // a program that was not started.
    const plugins::TaskResult fourth = Run("ok");
    EXPECT_EQ(fourth.message, "the plugin is disabled by the user");
    EXPECT_EQ(fourth.exitCode, -1);
}

// The task itself works; it is the user's own file that stands in the way, so the plugin's failure
// count stays at 0.
TEST_F(TaskHost, AnOutputConflictIsNotCountedAndReplacesNothing) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    pelcaro_test::WriteFile(output / "report.txt", "mine");
    const plugins::TaskResult result = Run("ok");
    EXPECT_TRUE(result.outputConflict);
    EXPECT_EQ(result.message,
              "the output folder already has a file of that name, not replaced (confirm and retry): report.txt");
    EXPECT_EQ(pelcaro_test::ReadFile(output / "report.txt"), "mine");
    // The sample also produces sub/b.txt. Its absence shows that a conflict on one output holds
    // back the whole set, not just the file concerned.
    EXPECT_FALSE(fs::exists(output / "sub"));
    EXPECT_EQ(plugins::GetFailureCount(state, kId), 0);
}

TEST_F(TaskHost, TheOutsideProbeCannotBeRead) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    plugins::TaskRequest request;
    request.pluginId = kId;
    request.settings = Settings("probe");
    // Asks the host for the probe of a file outside the sandbox. The task counts as successful
    // when the read fails, and the message reports that.
    request.probe = true;
    const plugins::TaskResult result = plugins::PluginTaskHost(request, setting);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, " outside_read=false");
    // The file used for the probe must be gone once the task has ended.
    EXPECT_FALSE(fs::exists(setting.workBase / kId / "outside-probe.txt"));
}

TEST_F(TaskHost, ATaskThatOutlivesItsTimeIsStoppedAndCounted) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    plugins::TaskRequest request;
    request.pluginId = kId;
    request.settings = Settings("sleep");
    // One second, so the sleeping task is cut off soon.
    request.timeoutMs = 1000;
    request.keepWorkFolder = true;
    const plugins::TaskResult result = plugins::PluginTaskHost(request, setting);
    // A task that was started and stopped gives 1, unlike the -1 of one that did not start.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.message, "the plugin ran out of time and was stopped");
    EXPECT_EQ(plugins::GetFailureCount(state, kId), 1);
    // Nothing of a failed task stays on the disk, even when its work folder was to be kept.
    EXPECT_TRUE(result.workFolder.empty());
    EXPECT_TRUE(fs::is_empty(setting.workBase / kId));
}

// A task that passes a limit fails by it even when it ended properly with a result: its
// outputs are not taken, its work folder goes, and the failure counts.
TEST_F(TaskHost, ATaskThatPassesItsLimitsFailsAndLeavesNothing) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    // 1 << 20 is 1048576 bytes, the 1 MiB named in the second message below.
    setting.diskBudget = 1 << 20;
    // Asks for the work folder to be kept, so its absence at the end shows that failure overrides
    // the request.
    keepWork = true;
    struct Case {
        const char* mode;
        const char* message;
    };
    const Case cases[] = {
        {"flood-log", "the plugin wrote more than 4 MiB of log output and was stopped"},
        {"fill-disk", "the plugin wrote more than its disk budget of 1 MiB and was stopped"},
    };
    for (const Case& c : cases) {
        // Each row must count from 0 to be able to end at exactly 1.
        plugins::SetFailureCount(state, kId, 0);
        const plugins::TaskResult result = Run(c.mode);
        EXPECT_FALSE(result.ok) << c.mode;
        EXPECT_EQ(result.message, c.message) << c.mode;
        EXPECT_EQ(plugins::GetFailureCount(state, kId), 1) << c.mode;
        EXPECT_TRUE(OutputIsEmpty()) << c.mode;
        EXPECT_TRUE(fs::is_empty(setting.workBase / kId)) << c.mode;
    }
}

// The package is checked where it runs: a plugin folder that changed after its check is not
// copied into the sandbox as it now is.
TEST(TaskWorkFolder, APackageThatChangedAfterItsCheckIsRefused) {
    const TestKey publisher(2);
    const fs::path folder = pelcaro_test::NewTempFolder("task-package") / kId;
    fs::create_directories(folder / "bin");
    fs::copy_file(SAMPLE_TASK, folder / "bin/task");
    Json::Value written(Json::objectValue);
    written["id"] = kId;
    written["version"] = "1.0";
    written["class"] = "B";
    written["entry"]["exe"] = "bin/task";
    plugins_test::WriteSignedManifest(folder, publisher, written, {"bin/task"});
    // Read once and used for both copies, so the second copy is measured against the hashes of the
    // unchanged package.
    plugins::PluginManifest manifest;
    std::string message;
    ASSERT_TRUE(plugins::ReadManifest(folder, manifest, message)) << message;
    const fs::path work = plugins::MakeWorkFolder(pelcaro_test::NewTempFolder("task-package-work"));
    // The first copy succeeds, which shows that package and manifest agree before the file is
    // altered.
    ASSERT_TRUE(plugins::CopyPackageFiles(folder, manifest, work / "pkg", message)) << message;

    // A new work folder, so the second copy does not meet the files of the first.
    const fs::path again = plugins::MakeWorkFolder(work.parent_path());
    // One added character is enough to change the sha256. The manifest in memory stays as it was.
    pelcaro_test::WriteFile(folder / "bin/task", pelcaro_test::ReadFile(folder / "bin/task") + "#");
    EXPECT_FALSE(plugins::CopyPackageFiles(folder, manifest, again / "pkg", message));
    EXPECT_EQ(message, "the plugin's files changed after their check, refused (sha256 does not match: bin/task)");
}

// These requests end before a program starts, so the test does not need the sandbox and is not
// skipped without it.
TEST_F(TaskHost, PluginsThatAreNoTaskPluginsNeverStart) {
    Package("inproc", "A");
    struct Case {
        // A std::string and not a pointer, because one row builds its id of 65 letters at run
        // time.
        std::string id;
        const char* message;
    };
    // The row "...." has just allowed characters and is refused all the same, so the character set
    // alone does not decide. The 65 letters fail by their length. The class "A" package has a
    // valid id and is turned down for its class.
    const Case cases[] = {
        {"", "the plugin id is empty"},
        {"....", "the plugin id is not valid (letters, digits, dots, underscores and hyphens only)"},
        {std::string(65, 'a'), "the plugin id is not valid (letters, digits, dots, underscores and hyphens only)"},
        {"with blank", "the plugin id is not valid (letters, digits, dots, underscores and hyphens only)"},
        {"inproc", "not a task plugin (class=A)"},
    };
    for (const Case& c : cases) {
        const plugins::TaskResult result = Run("ok", c.id);
        EXPECT_EQ(result.message, c.message) << c.id;
        EXPECT_EQ(result.exitCode, -1) << c.id;
    }
    // The refusal comes before any work folder is made for the plugin.
    EXPECT_FALSE(fs::exists(setting.workBase / "inproc"));
}

TEST_F(TaskHost, OnlyAnX86_64ProgramIsStarted) {
    const fs::path folder = setting.programPlugins / kId;
    // A shell script takes the program's place. The manifest is signed anew below, so the
    // signature and hash checks pass and the kind of program is what remains to refuse.
    pelcaro_test::WriteFile(folder / "bin/task", "#!/bin/sh\necho hello\n");
    Json::Value manifest(Json::objectValue);
    manifest["id"] = kId;
    manifest["version"] = "1.0";
    manifest["class"] = "B";
    manifest["entry"]["exe"] = "bin/task";
    plugins_test::WriteSignedManifest(folder, publisher, manifest, {"bin/task"});
    const plugins::TaskResult result = Run("ok");
    EXPECT_EQ(result.message, "the entry program is not an x86_64 program");
    EXPECT_EQ(result.exitCode, -1);
    // A program that was not started has not failed, so nothing is counted.
    EXPECT_EQ(plugins::GetFailureCount(state, kId), 0);
}

TEST_F(TaskHost, ThePluginTaskModeRunsARequestFile) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    const fs::path file = pelcaro_test::NewTempFolder("task-request") / "request.json";
    // Writes a request file's text. timeout_ms is a word instead of a number, and the task still
    // runs, so a value of the wrong type there does not spoil the request. The output path goes in
    // without escaping.
    const auto requestText = [&](const std::string& mode) {
        return R"({"plugin":")" + kId + R"(","output":")" + output.string() +
               R"(","timeout_ms":"soon","settings":{"mode":")" + mode + R"("}})";
    };
    std::string message;
    pelcaro_test::WriteFile(file, requestText("ok"));
    EXPECT_TRUE(plugins::RunPluginTaskCommand(file, setting, message)) << message;
    // The same mode gives " network_ok=false" through the host; on success the command leaves the
    // message empty.
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(pelcaro_test::ReadFile(output / "report.txt"), "hello");
    pelcaro_test::WriteFile(file, requestText("fail"));
    EXPECT_FALSE(plugins::RunPluginTaskCommand(file, setting, message));
    // report.txt from the first run is still in the output folder, but the failed exit is what
    // gets reported, not a conflict.
    EXPECT_EQ(message, "the plugin exited with code 1");
    // This is well-formed JSON but an array and not an object, and it gets the same message as
    // broken text.
    pelcaro_test::WriteFile(file, "[1, 2]");
    EXPECT_FALSE(plugins::RunPluginTaskCommand(file, setting, message));
    EXPECT_EQ(message, "the request is not valid JSON");
}

// Fractions are cut off, so 50.7 gives 50, and the result is held to 0 to 100, so 250 gives 100
// and -3 gives 0. A percent given as a string makes the whole file unread, while a message of the
// wrong type just becomes empty.
TEST(TaskProgress, APercentIsTruncatedAndClamped) {
    const fs::path work = pelcaro_test::NewTempFolder("task-progress");
    struct Case {
        const char* text;
        bool read;
        int percent;
        const char* message;
    };
    const Case cases[] = {
        {R"({"percent":50.7,"message":"halfway"})", true, 50, "halfway"},
        {R"({"percent":250,"message":7})", true, 100, ""},
        {R"({"percent":-3})", true, 0, ""},
        {R"({"percent":"50"})", false, 0, ""},
        {R"([50])", false, 0, ""},
    };
    for (const Case& c : cases) {
        pelcaro_test::WriteFile(work / "progress.json", c.text);
        // Both variables start with values that no row expects, so the checks also show that a
        // failed read sets them to 0 and an empty text.
        int percent = -1;
        std::string message = "old";
        EXPECT_EQ(plugins::ReadTaskProgress(work, percent, message), c.read) << c.text;
        EXPECT_EQ(percent, c.percent) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

TEST(TaskSettings, FileAndFolderSettingsAreCopiedIntoTheWorkFolder) {
    const fs::path work = pelcaro_test::NewTempFolder("task-settings");
    const fs::path source = pelcaro_test::NewTempFolder("task-settings-source");
    pelcaro_test::WriteFile(source / "stamp.pdf", "stamp");
    fs::create_directories(source / "fonts/sub");
    pelcaro_test::WriteFile(source / "fonts/sub/a.ttf", "font");
    plugins::PluginManifest manifest;
    // Settings of type file and dir are copied, and their values become paths inside the work
    // folder; other types pass through unchanged.
    manifest.settingsSchema = R"({"properties":{"stamp":{"type":"file"},"fonts":{"type":"dir","required":true},)"
                              R"("empty":{"type":"file"},"level":{"type":"integer"}}})";
    const std::string values = R"({"stamp":")" + (source / "stamp.pdf").string() + R"(","fonts":")" +
                               (source / "fonts").string() + R"(","empty":"","level":3})";
    std::string prepared, message;
    ASSERT_TRUE(plugins::PrepareTaskSettings(work, manifest, values, prepared, message)) << message;
    // A file is placed in a folder named after its setting, while a folder's content goes straight
    // into the setting's folder. The optional file with an empty value is left out, and level
    // keeps its number.
    EXPECT_EQ(prepared, R"({"fonts":"settings/fonts","level":3,"stamp":"settings/stamp/stamp.pdf"})");
    EXPECT_EQ(pelcaro_test::ReadFile(work / "settings/stamp/stamp.pdf"), "stamp");
    EXPECT_EQ(pelcaro_test::ReadFile(work / "settings/fonts/sub/a.ttf"), "font");

    EXPECT_FALSE(plugins::PrepareTaskSettings(work, manifest, R"({"level":1})", prepared, message));
    EXPECT_EQ(message, "a required setting is missing: fonts");
    // The link points to an ordinary file that could be copied by itself. It is still refused,
    // because links are not allowed inside a settings folder.
    fs::create_symlink(source / "stamp.pdf", source / "fonts/link.pdf");
    EXPECT_FALSE(plugins::PrepareTaskSettings(work, manifest, values, prepared, message));
    EXPECT_EQ(message, "a settings folder may not hold links");
    // A setting's name must not lead out of the settings folder.
    manifest.settingsSchema = R"({"properties":{"../../escape":{"type":"file"}}})";
    // Joined to the settings folder, this name would lead to a place beside the work folder, so it
    // is refused before its value matters.
    EXPECT_FALSE(plugins::PrepareTaskSettings(work, manifest, R"({"../../escape":"x"})", prepared, message));
    EXPECT_EQ(message, "the settings schema names a setting that cannot be a folder: ../../escape");
}

// The rules cover Windows as well as Linux. Device names such as nul, aux and LPT3 are refused
// with or without an extension and in either case, but con1 is not a device name and passes. Names
// that end in a dot or a blank are refused too, as Windows drops those endings.
TEST(TaskOutputPath, OnlyPlainRelativePathsAreAccepted) {
    const std::pair<const char*, const char*> accepted[] = {
        {"sub/a.pdf", "sub/a.pdf"}, {"sub\\a.pdf", "sub/a.pdf"}, {"con1.txt", "con1.txt"}};
    for (const auto& [path, expected] : accepted) {
        std::string normalised;
        EXPECT_TRUE(plugins::NormaliseOutputPath(path, normalised)) << path;
        // A backslash counts as a separator and is turned into a slash, so sub\a.pdf and sub/a.pdf
        // give the same path.
        EXPECT_EQ(normalised, expected);
    }
    for (const char* path : {"", "../a.pdf", "/etc/passwd", "C:x.pdf", "a.pdf/", "a//b", "nul.txt", "aux", "LPT3.pdf",
                             "name.", "name ", "./a"}) {
        std::string normalised;
        EXPECT_FALSE(plugins::NormaliseOutputPath(path, normalised)) << path;
    }
    std::string ignored;
    // The path is too long at 1025 characters, though each character is fine.
    EXPECT_FALSE(plugins::NormaliseOutputPath(std::string(1025, 'a'), ignored));
}

TEST(TaskWorkFolder, EveryTaskGetsAFolderOfItsOwn) {
    const fs::path root = pelcaro_test::NewTempFolder("task-root");
    const fs::path first = plugins::MakeWorkFolder(root);
    const fs::path second = plugins::MakeWorkFolder(root);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    for (const char* folder : {"pkg", "in", "out", "temp", "settings"})
        EXPECT_TRUE(fs::is_directory(second / folder)) << folder;
    // The owner has all rights, and group and others have none, exactly 0700.
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Names are matched without regard to case and blanks before the number are skipped, so "TASKER=
// 2" is read as 2 for tasker. Lines that are not a name and a number must come through a rewrite
// with their text intact.
TEST(TaskFailureCounter, LinesOfOtherPluginsAndOtherFormsSurvive) {
    const fs::path state = pelcaro_test::NewTempFolder("task-counter");
    pelcaro_test::WriteFile(plugins::TaskFailureFilePath(state), "=odd\r\nno equals here\nOTHER=2\nTASKER=  2\n");
    EXPECT_EQ(plugins::GetFailureCount(state, "tasker"), 2);
    plugins::SetFailureCount(state, "tasker", 1);
    // The rewrite ends each line with a carriage return and a line feed, whichever ending it had.
    // The matching line is replaced by one in the caller's spelling, so no second entry for the
    // plugin appears.
    EXPECT_EQ(pelcaro_test::ReadFile(plugins::TaskFailureFilePath(state)),
              "=odd\r\nno equals here\r\nOTHER=2\r\ntasker=1\r\n");
    plugins::ResetTaskFailures(state, "tasker");
    EXPECT_EQ(plugins::GetFailureCount(state, "tasker"), 0);
    // Resetting one plugin leaves the counts of the others alone.
    EXPECT_EQ(plugins::GetFailureCount(state, "other"), 2);
}

}  // namespace
