// Running a task plugin from the program: the settings form made from the plugin's schema
// and the settings it writes, the progress window around a task on its worker thread, the
// output window that opens only plain data, and whole runs of a real task plugin in the
// sandbox on a corpus PDF, chosen the way "Run plugin..." chooses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "../ui/qt_app.h"
#include "plugins/PluginListFiles.h"
#include "plugins/install/PluginManagerActions.h"
#include "plugins/ui/PluginSettingsFields.h"
#include "plugins/ui/PluginSettingsForm.h"
#include "plugins/ui/PluginTaskWindows.h"
#include "plugins/ui/TaskPluginRun.h"
#include "support/test_env.h"
#include "support/wait_until.h"
#include "test_signer.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PushButton.h"

namespace {

namespace fs = std::filesystem;
using plugins::SettingsField;
using plugins::SettingsProblem;

// Acts on the first shown window of type Window once it appears, from the event loop that
// runs while a modal window is open.
template <typename Window>
void WhenShown(std::function<void(Window*)> act) {
    // The timer has no parent because it must outlive this call: the caller goes on to open a
    // modal window, and that window's event loop is what fires the timer.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(widget);
            // A window that has already been answered can still be visible for a moment, so a
            // finished one is passed over and the watcher waits for the next.
            if (window && window->isVisible() && !window->IsDone()) {
                // Stopping comes before the call because the action may run events of its own, and
                // a timer still ticking could then act on the same window twice. Deletion is
                // deferred, so the captured function stays alive while it runs.
                timer->stop();
                timer->deleteLater();
                act(window);
                return;
            }
        }
    });
    timer->start();
}

// Keeps the order of the fields, so comparing the result checks their order as well as their
// names.
std::vector<std::string> Keys(const std::vector<SettingsField>& fields) {
    std::vector<std::string> keys;
    for (const SettingsField& field : fields)
        keys.push_back(field.key);
    return keys;
}

// Builds a schema of string properties named p1000, p1001 and so on. For a count of 2 the keys are
// p1000 and p1001; starting at 1000 keeps them equally long, so their text order is also their
// number order.
std::string ManyProperties(int count) {
    std::string schema = R"({"properties":{)";
    for (int i = 0; i < count; ++i)
        schema += (i ? "," : "") + std::string("\"p") + std::to_string(1000 + i) + R"(":{"type":"string"})";
    return schema + "}}";
}

// Fields come in the order the schema text gives them, not sorted, and keys differing only in case
// stay apart. A property that is not an object is skipped alone, while a wrong shape higher up,
// cut-off text or empty text gives no fields. 64 properties are still read; with 65 the result is
// empty, not shortened to 64.
TEST(SettingsFields, TheSchemaDecidesWhetherAndWhichFieldsAreShown) {
    struct Case {
        std::string schema;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {R"({"properties":{"b":{},"a":{},"B":{}}})", {"b", "a", "B"}},
        {R"({"properties":{ "zoom" : {"enum":["x"]}, "author":{"type":"bool"},"Title":{} }})",
         {"zoom", "author", "Title"}},
        {R"({"properties":{"x":{},"skip":3}})", {"x"}},
        {R"({"properties":{}})", {}},
        {R"({"properties":[{"type":"string"}]})", {}},
        {R"([1])", {}},
        {R"({"properties":{"a":{})", {}},
        {"", {}},
        {ManyProperties(64), {}},  // filled below
        {ManyProperties(65), {}},
    };
    for (const Case& c : cases) {
        const std::vector<SettingsField> fields = plugins::ReadSettingsFields(c.schema);
        // The row with 64 properties has an empty key list as a placeholder, so it is recognised
        // by its text and only the number of fields is compared.
        if (c.schema == ManyProperties(64))
            EXPECT_EQ(fields.size(), 64u);
        else
            EXPECT_EQ(Keys(fields), c.keys) << c.schema;
    }
}

// Each property covers one rule for turning schema values into a control, and the asserts below
// follow the order of the properties, so inserting one in the middle shifts every later index.
TEST(SettingsFields, ControlsDefaultsAndLabelsFollowEachProperty) {
    const std::vector<SettingsField> fields = plugins::ReadSettingsFields(R"({"properties":{
        "a_check":{"type":"bool","default":true,"title":"Flatten"},
        "b_choice":{"type":"string","enum":["fast","best","fast"],"default":"fast","required":true},
        "c_bare":{"type":"enum"},
        "d_count":{"type":"integer","default":12,"minimum":1,"maximum":99.5},
        "e_file":{"type":"file","default":"/tmp"},
        "f_dir":{"type":"dir"},
        "g_text":{"default":3.5}}})");
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0].control, SettingsField::Control::CheckBox);
    EXPECT_TRUE(fields[0].checked);
    EXPECT_EQ(fields[0].label, "Flatten");
    EXPECT_EQ(fields[1].control, SettingsField::Control::DropDown);
    // The property says "string", but having an enum list makes it a drop-down and its type is
    // reported as "enum".
    EXPECT_EQ(fields[1].type, "enum");
    EXPECT_EQ(fields[1].choice, 2);  // the last value equal to the default
    // Without a title the key serves as the label, and a required field gets " *" after it.
    EXPECT_EQ(fields[1].label, "b_choice *");
    EXPECT_EQ(fields[2].control, SettingsField::Control::DropDown);
    // The type "enum" alone is enough for a drop-down, even with no values to offer.
    EXPECT_TRUE(fields[2].choices.empty());
    // A whole-number default is kept as the text the edit box shows, so 12 becomes "12".
    EXPECT_EQ(fields[3].text, "12");
    EXPECT_EQ(fields[3].minimum, 1);
    // The limit 99.5 is not a whole number, so it is dropped and the field has no upper limit,
    // instead of being rounded to 99 or 100.
    EXPECT_FALSE(fields[3].maximum.has_value());
    EXPECT_EQ(fields[4].control, SettingsField::Control::FileEdit);
    EXPECT_EQ(fields[5].control, SettingsField::Control::FolderEdit);
    EXPECT_EQ(fields[6].type, "string");
    // A text field takes no default from a number: 3.5 leaves it empty rather than showing "3.5".
    EXPECT_EQ(fields[6].text, "");
}

// A title belongs to the element that gave the value: elements that give no value (numbers)
// never shift the titles onto other values.
TEST(SettingsFields, EnumTitlesComeFromTheirOwnElement) {
    const std::vector<SettingsField> fields = plugins::ReadSettingsFields(
        R"({"properties":{"mode":{"enum":[7,{"value":"copy","title":"Copy it"},"plain",{"title":"no value"},
            {"value":"last"}]}}})");
    ASSERT_EQ(fields.size(), 1u);
    std::vector<std::string> shown;
    std::vector<std::string> values;
    for (const plugins::SettingsChoice& choice : fields[0].choices) {
        shown.push_back(choice.title);
        values.push_back(choice.value);
    }
    // Of the five elements, the number 7 and the object with only a title give no value and
    // vanish. The three left keep their order, and "last", having no title, is shown by its value.
    EXPECT_EQ(values, (std::vector<std::string>{"copy", "plain", "last"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Copy it", "plain", "last"}));
}

TEST(SettingsFields, EntriesAreCheckedAndWrittenAsOneLine) {
    const fs::path folder = pelcaro_test::NewTempFolder("settings-entries");
    const fs::path file = folder / "a.txt";
    pelcaro_test::WriteFile(file, "x");
    const std::string schema = R"({"properties":{"d":{"type":"dir"},"f":{"type":"file"},"flag":{"type":"boolean"},
        "n":{"type":"number","minimum":-5,"maximum":20},"opt":{"type":"integer"},
        "pick":{"type":"enum","required":true},"req":{"type":"string","required":true}}})";
    const std::vector<SettingsField> fields = plugins::ReadSettingsFields(schema);
    // Inputs are matched to fields by position, so the order is asserted before any input is
    // built; a different order would make the cases below test the wrong fields.
    ASSERT_EQ(Keys(fields), (std::vector<std::string>{"d", "f", "flag", "n", "opt", "pick", "req"}));
    using Inputs = std::vector<plugins::SettingsInput>;
    // Makes one input per field in schema order: check state, chosen index, text. An index of -1
    // means nothing is chosen. "flag" and "opt" stay unset, which is allowed because neither is
    // required.
    const auto inputs = [&](const std::string& d, const std::string& f, const std::string& n, int pick,
                            const std::string& req) {
        return Inputs{{false, -1, d},  {false, -1, f},    {false, -1, ""}, {false, -1, n},
                      {false, -1, ""}, {false, pick, ""}, {false, -1, req}};
    };
    struct Case {
        Inputs inputs;
        SettingsProblem problem;
        std::string badKey;
    };
    const std::string dir = folder.string();
    // The first problem in field order is reported: with "21" for "n", the required "pick" is also
    // missing, yet "n" is named because it comes earlier. The range is -5 to 20, so 21 and -6 fall
    // just outside. "-000000000001" would be -1 and in range, but is refused as text. In the last
    // row the folder, the file and "-0" all pass, which leaves "pick" as the first failure.
    const Case cases[] = {
        {inputs(dir, "", "1.5", -1, "x"), SettingsProblem::NotAnInteger, "n"},
        {inputs(dir, "", "+3", -1, "x"), SettingsProblem::NotAnInteger, "n"},
        {inputs(dir, "", "-", -1, "x"), SettingsProblem::NotAnInteger, "n"},
        {inputs(dir, "", "-000000000001", -1, "x"), SettingsProblem::NotAnInteger, "n"},
        {inputs(dir, "", "21", -1, "x"), SettingsProblem::OutOfRange, "n"},
        {inputs(dir, "", "-6", -1, "x"), SettingsProblem::OutOfRange, "n"},
        {inputs(file.string(), "", "", -1, "x"), SettingsProblem::FolderNotFound, "d"},
        {inputs(dir, (folder / "gone").string(), "", -1, "x"), SettingsProblem::FileNotFound, "f"},
        {inputs(dir, dir, "-0", -1, "x"), SettingsProblem::Required, "pick"},
    };
    for (const Case& c : cases) {
        const plugins::SettingsOutcome outcome = plugins::CollectSettings(fields, c.inputs);
        EXPECT_EQ(outcome.problem, c.problem) << c.badKey;
        EXPECT_EQ(outcome.badKey, c.badKey);
        // A refused set of entries gives no JSON at all, so a half-filled settings text cannot
        // reach a plugin.
        EXPECT_TRUE(outcome.json.empty());
    }
    // A folder is accepted where a file is asked; empty optional fields are left out; the
    // check box is always written; texts are trimmed.
    const std::vector<SettingsField> relaxed =
        plugins::ReadSettingsFields(R"({"properties":{"f":{"type":"file"},"flag":{"type":"bool"},"n":{"type":"int"},
            "pick":{"enum":["a","b"]},"s":{}}})");
    // " -0 " is trimmed and written as 0, index 1 picks "b", and the text of two spaces trims to
    // nothing, so "s" is missing from the JSON.
    const plugins::SettingsOutcome outcome = plugins::CollectSettings(
        relaxed, {{false, -1, dir}, {false, -1, ""}, {false, -1, " -0 "}, {false, 1, ""}, {false, -1, "  "}});
    EXPECT_EQ(outcome.problem, SettingsProblem::None);
    // The folder path is pasted in without escaping, so this comparison needs a temporary path
    // free of characters that JSON escapes, such as quotes and backslashes.
    EXPECT_EQ(outcome.json, R"({"f":")" + dir + R"(","flag":false,"n":0,"pick":"b"})");
}

class TaskRunWindows : public testing::Test {
protected:
    // Qt allows no widget before the application object exists, so it is ensured here, ahead of
    // each test body.
    TaskRunWindows() { EnsureQtApplication(); }
};

// The form takes its warning function from outside, so the refusal lands in a list instead of
// opening a message window that would block the test.
TEST_F(TaskRunWindows, TheFormShowsTheSchemaAndRefusesABadEntry) {
    std::vector<QString> warnings;
    PluginSettingsForm form(plugins::ReadSettingsFields(R"({"properties":{"a":{"type":"bool","default":true},
        "mode":{"enum":[{"value":"copy","title":"Copy"},"stamp"],"default":"stamp"},"pages":{"type":"int","minimum":1}}})"),
                            QStringLiteral("Sample"), nullptr,
                            [&](const QString& message) { warnings.push_back(message); });
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Plugin settings - Sample"));
    auto* check = qobject_cast<CheckBox*>(form.Control(0));
    auto* mode = qobject_cast<ComboBox*>(form.Control(1));
    auto* pages = qobject_cast<QLineEdit*>(form.Control(2));
    ASSERT_TRUE(check && mode && pages);
    EXPECT_EQ(check->GetCheck(), 1);
    EXPECT_EQ(mode->GetItemText(0), QStringLiteral("Copy"));
    // "stamp" is the default and the second choice, hence index 1; the first choice shows its
    // title "Copy" and not its value.
    EXPECT_EQ(mode->GetCurSel(), 1);
    pages->setText(QStringLiteral("0"));
    // Registered before RunModalLoop, which does not return until the form is closed; the steps
    // then run inside its event loop.
    WhenShown<PluginSettingsForm>([&](PluginSettingsForm* shown) {
        // sendEvent delivers the key at once, so the first Enter has been judged, with 0 below the
        // minimum of 1, before the text changes to 3. The second Enter then meets valid entries
        // and confirms the form.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown, &enter);  // refused: the form stays
        pages->setText(QStringLiteral("3"));
        mode->SetCurSel(0);
        QApplication::sendEvent(shown, &enter);
    });
    EXPECT_EQ(form.RunModalLoop(), PluginPopupWindow::kConfirmed);
    // Exactly one warning shows that the second Enter was accepted without complaint.
    EXPECT_EQ(warnings, std::vector<QString>{QStringLiteral("pages is not valid: out of range")});
    // The check box was never touched and still appears with its default, while "mode" carries the
    // choice's value and not its title.
    EXPECT_EQ(form.ResultText(), R"({"a":true,"mode":"copy","pages":3})");
}

// 35 fields stay below the 64 that a schema may have, but need 24 + 35 * 52 = 1844 pixels. The
// content keeps that full height and the scroll area around it stops at the limit.
TEST_F(TaskRunWindows, ManyFieldsScrollInsideSixHundredPixels) {
    PluginSettingsForm form(plugins::ReadSettingsFields(ManyProperties(35)), QString());
    EXPECT_EQ(form.Scroller()->height(), PluginSettingsForm::kFieldsHeightLimit);
    EXPECT_EQ(form.Scroller()->widget()->height(), 24 + 35 * 52);
}

// A task that runs until it is asked to stop: Enter leaves the window open, Cancel asks the
// task to stop and the window closes once it has; the progress it reports is shown.
TEST_F(TaskRunWindows, TheProgressWindowStaysUntilTheTaskHasEnded) {
    PluginTaskProgressWindow window(QStringLiteral("Running"));
    std::vector<QString> seen;
    WhenShown<PluginTaskProgressWindow>([&](PluginTaskProgressWindow* shown) {
        // The window is the timer's parent, so the timer cannot fire on a window that has been
        // destroyed.
        auto* watch = new QTimer(shown);
        watch->setInterval(10);
        // "shown" and "watch" are copied because they are local to the outer callback, which has
        // returned by the time the timer fires; "seen" belongs to the test body and can be held by
        // reference.
        QObject::connect(watch, &QTimer::timeout, shown, [&, shown, watch] {
            // The progress comes from another thread and reaches the label later, so the steps
            // wait for the text to appear instead of assuming it is there when the window opens.
            if (!shown->Status()->text().startsWith(QStringLiteral("Running:")))
                return;
            // Stopped first so that the key and the click are sent once, whatever events they set
            // off.
            watch->stop();
            seen.push_back(shown->Status()->text());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(shown, &enter);
            seen.push_back(shown->IsDone() ? QStringLiteral("closed by Enter") : QStringLiteral("open"));
            shown->CancelButton()->click();
            // Read right after the click, while the task may still be running: the button must go
            // dead and the text change without waiting for the task to end.
            seen.push_back(shown->CancelButton()->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
            seen.push_back(shown->Status()->text());
        });
        watch->start();
    });
    // This function stands in for the plugin host. It reports progress once and then waits for the
    // cancel flag, so the window has a task that ends only on request.
    const plugins::TaskResult result = window.RunTask({}, [](const plugins::TaskRequest& request) {
        request.progress(37, "pages");
        // The limit of 20 seconds turns a lost cancel request into a test failure instead of an
        // endless wait.
        if (!pelcaro_test::WaitUntil([&request] { return request.cancel->load(); }, std::chrono::seconds(20)))
            ADD_FAILURE() << "the plugin's run was never asked to stop";
        plugins::TaskResult stopped;
        stopped.cancelled = true;
        return stopped;
    });
    // The result is the one the runner returned, handed back through RunTask after the window has
    // closed.
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("Running: 37% - pages"), QStringLiteral("open"),
                                          QStringLiteral("disabled"), QStringLiteral("Stopping the plugin...")}));
    EXPECT_EQ(window.Result(), PluginPopupWindow::kClosed);
}

// A task whose runner throws ends the window as a failed run that says why.
TEST_F(TaskRunWindows, ARunnerThatThrowsEndsTheRunAsFailedWithItsReason) {
    PluginTaskProgressWindow window(QStringLiteral("Running"));
    // The return type is spelled out because the body only throws; without it the lambda would
    // return void and not fit the runner's signature.
    const plugins::TaskResult result = window.RunTask({}, [](const plugins::TaskRequest&) -> plugins::TaskResult {
        throw std::runtime_error("the work folder could not be made");
    });
    // The exception must not escape on the worker thread, where it would end the process. It
    // becomes an ordinary failed result whose message is the exception's text.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "the work folder could not be made");
    EXPECT_EQ(window.Result(), PluginPopupWindow::kClosed);
}

TEST_F(TaskRunWindows, OpenFileOpensOnlyPlainData) {
    const fs::path folder = pelcaro_test::NewTempFolder("output-open");
    struct Case {
        const char* name;
        std::string bytes;
        fs::perms perms;
        bool opened;
    };
    const fs::perms data = fs::perms::owner_read | fs::perms::owner_write;
    // A file can be refused for its bytes, its name or its mode. "tool.pdf" has a harmless name
    // but starts like a Linux program, "run.txt" starts with "#!", "plain.sh" holds plain text
    // under a script name, and "marked.txt" differs from "notes.txt" only by its execute bit. The
    // program bytes are split after \x7f because the E that follows is a hex digit and would be
    // read as part of the escape.
    const Case cases[] = {
        {"report.pdf", "%PDF-1.7\n", data, true},
        {"notes.txt", "words", data, true},
        {"tool.pdf",
         std::string("\x7f"
                     "ELF\x02\x01",
                     6),
         data, false},
        {"run.txt", "#!/bin/sh\necho\n", data, false},
        {"launch.desktop", "[Desktop Entry]\n", data, false},
        {"plain.sh", "echo\n", data, false},
        {"marked.txt", "words", data | fs::perms::owner_exec, false},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / c.name;
        pelcaro_test::WriteFile(file, c.bytes);
        // The mode is set explicitly after writing, so the outcome does not depend on the mode the
        // file was created with.
        fs::permissions(file, c.perms);
        plugins::TaskResult result;
        result.ok = true;
        result.outputs = {c.name};
        result.copiedFiles = {file};
        std::vector<fs::path> opened;
        std::vector<QString> told;
        // The opener records the path and then returns true through the comma operator, so no real
        // desktop program is started and the window sees a successful open.
        const TaskOutputDesktop desktop{[&](const fs::path& path) { return opened.push_back(path), true; },
                                        [](const fs::path&) { return true; },
                                        [&](const QString& message) { told.push_back(message); }};
        PluginTaskOutputWindow window(result, folder, desktop);
        // OpenFile is called below without selecting a row, so the list must hold this one output
        // for the result to mean anything.
        ASSERT_EQ(window.List()->count(), 1);
        window.OpenFile();
        // The two counts are opposites: an opened file is silent, and a refused one gives exactly
        // one message and never reaches the opener.
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.name;
        EXPECT_EQ(told.size(), c.opened ? 0u : 1u) << c.name;
    }
    // Outputs without copies in an outputs folder that is gone: nothing to open.
    plugins::TaskResult gone;
    gone.outputs = {"report.pdf"};
    std::vector<QString> told;
    PluginTaskOutputWindow window(gone, {},
                                  {[](const fs::path&) { return true; }, [](const fs::path&) { return true; },
                                   [&](const QString& message) { told.push_back(message); }});
    window.OpenFile();
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("file not found")});
}

// A signed task plugin with a settings schema, run in the sandbox on a corpus PDF.
class TaskPluginRunEndToEnd : public testing::Test {
protected:
    // Different seeds give different keys, so the root and the publisher cannot be mistaken for
    // each other, and both are the same on every run.
    TaskPluginRunEndToEnd() : root(1), publisher(2) {
        EnsureQtApplication();
        const fs::path state = pelcaro_test::NewTempFolder("run-state");
        // Every folder is a fresh temporary one, which keeps installed plugins, the trust lists
        // and the record of disabled plugins from leaking between tests.
        places.places = {pelcaro_test::NewTempFolder("run-program"), pelcaro_test::NewTempFolder("run-user"), state,
                         pelcaro_test::NewTempFolder("run-work"), plugins::TrustStoreFile{state / "trusted.json"}};
        // The host checks signatures against the test root and the test publisher, so the plugins
        // written by Install are accepted without turning the check off.
        places.host = {plugins_test::TrustingCheckSetting(state, root, publisher), places.places.programPlugins,
                       places.places.userPlugins, places.places.workBase};
        output = pelcaro_test::NewTempFolder("run-output");
        // Messages, warnings, questions and the output window's notes all go to "told", so an
        // empty list proves that the user was neither told nor asked anything.
        prompts.tell = [this](const QString& message) { told.push_back(message); };
        prompts.warn = prompts.tell;
        // The question is recorded before the answer is given; the answer is read at call time, so
        // a test can change "overwrite" between runs.
        prompts.ask = [this](const QString& question) {
            told.push_back(question);
            return overwrite;
        };
        // Notes each candidate's id and picks the last one. With a single plugin installed that is
        // the one under test; an empty list would give -1.
        prompts.choosePlugin = [this](const std::vector<plugins::InstalledPluginInfo>& candidates) {
            for (const plugins::InstalledPluginInfo& info : candidates)
                offered.push_back(info.id);
            return static_cast<int>(candidates.size()) - 1;
        };
        prompts.pickInputs = [] { return std::vector<fs::path>(); };
        prompts.pickOutputFolder = [this](const fs::path& start) {
            startedIn = start;
            return output;
        };
        prompts.desktop = {[](const fs::path&) { return true; }, [](const fs::path&) { return true; },
                           [this](const QString& message) { told.push_back(message); }};
    }
    // Lays out a plugin folder as an installed one: the sample program, then a manifest signed by
    // the publisher. With no schema the manifest has no settings entry and the run shows no form.
    void Install(const std::string& id, const std::string& schema = {}) {
        const fs::path folder = places.places.programPlugins / id;
        fs::create_directories(folder / "bin");
        fs::copy_file(SAMPLE_TASK, folder / "bin/task", fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = id;
        manifest["name"] = id;
        manifest["version"] = "1.0";
        manifest["class"] = "B";
        manifest["entry"]["exe"] = "bin/task";
        if (!schema.empty()) {
            Json::Value parsed;
            Json::Reader().parse(schema, parsed);
            manifest["settings_schema"] = parsed;
        }
        // This must come last: it reads bin/task from disk to write its digest and then signs the
        // manifest, so a field added or a program replaced afterwards would not match.
        plugins_test::WriteSignedManifest(folder, publisher, manifest, {"bin/task"});
    }
    // Picks the form's mode and confirms it, then closes the output window, noting its rows.
    void AnswerWindows(int mode) {
        // Both watchers are set before the run starts, since the run blocks in its modal windows.
        // "mode" is copied because this method has returned by then.
        WhenShown<PluginSettingsForm>([mode](PluginSettingsForm* form) {
            qobject_cast<ComboBox*>(form->Control(0))->SetCurSel(mode);
            form->OnOkRequest();
        });
        WhenShown<PluginTaskOutputWindow>([this](PluginTaskOutputWindow* window) {
            for (int i = 0; i < window->List()->count(); ++i)
                listed.push_back(window->List()->item(i)->text());
            window->OnOkRequest();
        });
    }

    plugins_test::TestKey root, publisher;
    TaskRunPlaces places;
    TaskRunPrompts prompts;
    // "output" is the folder the picker returns, and "startedIn" records the folder in which the
    // picker was told to begin.
    fs::path output, startedIn;
    bool overwrite = false;
    std::vector<QString> told;
    std::vector<QString> listed;
    // Grows with each use of the chooser and is not reset between runs.
    std::vector<std::string> offered;
};

// The order matters to the tests: AnswerWindows(0) selects "copy" and AnswerWindows(1) selects
// "fail".
const char* const kModeSchema =
    R"({"properties":{"mode":{"enum":[{"value":"copy","title":"Copy the document"},{"value":"fail","title":"Fail"}],
        "required":true}}})";

TEST_F(TaskPluginRunEndToEnd, RunPluginOnADocumentWritesItsOutput) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    PELCARO_REQUIRE_CORPUS();
    const fs::path document = pelcaro_test::CorpusDir() / "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
    Install("copier", kModeSchema);
    AnswerWindows(0);
    ChooseAndRunTaskPlugin(nullptr, QString::fromStdString(document.string()), places, prompts);
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front().toStdString());
    // The folder picker begins beside the document, not in the output folder it will return.
    EXPECT_EQ(startedIn, document.parent_path());
    EXPECT_EQ(listed, std::vector<QString>{QStringLiteral("copy.pdf")});
    EXPECT_EQ(pelcaro_test::ReadFile(output / "copy.pdf"), pelcaro_test::ReadFile(document));

    // Again into the same folder: the user is asked, and only "yes" replaces the file.
    pelcaro_test::WriteFile(output / "copy.pdf", "mine");
    AnswerWindows(0);
    ChooseAndRunTaskPlugin(nullptr, QString::fromStdString(document.string()), places, prompts);
    // The first run left "told" empty, so both entries come from the second: the question, then,
    // after the answer no, a message naming the file in the way.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0],
              QStringLiteral("The output folder already contains a file with the same name. Overwrite and retry?"));
    EXPECT_TRUE(told[1].contains(QStringLiteral("copy.pdf")));
    // The content "mine" could not have come from the plugin, so finding it proves the file was
    // left alone.
    EXPECT_EQ(pelcaro_test::ReadFile(output / "copy.pdf"), "mine");
    told.clear();
    overwrite = true;
    AnswerWindows(0);
    ChooseAndRunTaskPlugin(nullptr, QString::fromStdString(document.string()), places, prompts);
    // With the answer yes only the question remains, and the file again holds the document's
    // bytes.
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(pelcaro_test::ReadFile(output / "copy.pdf"), pelcaro_test::ReadFile(document));
}

TEST_F(TaskPluginRunEndToEnd, AFailingTaskShowsTheHostsMessage) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    const fs::path input = pelcaro_test::NewTempFolder("run-input") / "in.pdf";
    pelcaro_test::WriteFile(input, "%PDF-1.4\n");
    Install("copier", kModeSchema);
    AnswerWindows(1);
    // Inputs and output folder are passed in directly, so this run skips the chooser and the only
    // windows to answer are those of the run itself.
    EXPECT_FALSE(RunTaskPluginInteractive(nullptr, "copier", {input}, output, places, prompts));
    ASSERT_EQ(told.size(), 1u);
    // The plugin's name between the curly quotes is not compared, only the words on both sides of
    // it.
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The plugin \u201C"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\u201D stopped. The plugin exited with code 1")))
        << told[0].toStdString();
    // Rows are noted when an output window opens, so an empty list shows that a failed run did not
    // present any output.
    EXPECT_TRUE(listed.empty());
}

// Three failed runs in a row disable the plugin; a run of a disabled plugin is refused before
// anything is asked, naming the failures when they disabled it.
TEST_F(TaskPluginRunEndToEnd, ADisabledPluginIsRefusedBeforeAnythingIsAsked) {
    PELCARO_SKIP_WITHOUT_SANDBOX();
    const fs::path input = pelcaro_test::NewTempFolder("run-input") / "in.pdf";
    pelcaro_test::WriteFile(input, "%PDF-1.4\n");
    Install("flaky");  // no settings: the sample does not write "ok" and ends with code 2
    // The runs must follow one another without a success between them, since the count is of
    // failures in a row. Each adds one message, and the third also says that the plugin was
    // disabled.
    for (int run = 0; run < 3; ++run)
        EXPECT_FALSE(RunTaskPluginInteractive(nullptr, "flaky", {input}, output, places, prompts));
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[2].contains(QStringLiteral("failed 3 times in a row and was disabled"))) << told[2].toStdString();

    int picked = 0;
    // Replaces the fixture's picker with one that counts. The refused runs below pass no inputs
    // and no output folder, so a run that got past the check would have to ask for them and raise
    // the count.
    prompts.pickInputs = [&picked] {
        ++picked;
        return std::vector<fs::path>();
    };
    // Clears the messages first, so that what it returns belongs to this one refused run.
    const auto refusal = [&] {
        told.clear();
        EXPECT_FALSE(RunTaskPluginInteractive(nullptr, "flaky", {}, {}, places, prompts));
        EXPECT_EQ(picked, 0);
        return told;
    };
    EXPECT_EQ(refusal(), std::vector<QString>{QStringLiteral(
                             "flaky is disabled because it failed 3 times in a row. Enable it in the plugin manager "
                             "to run it again.")});
    // Enabling wipes the record of the failures, so the disabling that follows counts as done by
    // hand and the refusal no longer mentions them.
    plugins::EnablePlugin(places.places, "flaky");
    plugins::DisablePlugin(places.places, "flaky");
    EXPECT_EQ(refusal(),
              std::vector<QString>{QStringLiteral("flaky is disabled. Enable it in the plugin manager to run it.")});
}

TEST_F(TaskPluginRunEndToEnd, TheChooserOffersEnabledTaskPluginsOnly) {
    const fs::path input = pelcaro_test::NewTempFolder("run-input") / "in.pdf";
    pelcaro_test::WriteFile(input, "%PDF-1.4\n");
    // The first path does not exist on disk, which counts as an unsaved document; the second
    // exists, so that run gets further and finds no plugins.
    ChooseAndRunTaskPlugin(nullptr, QString::fromStdString((input.parent_path() / "unsaved.pdf").string()), places,
                           prompts);
    ChooseAndRunTaskPlugin(nullptr, QString::fromStdString(input.string()), places, prompts);
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("Please save the document before running a plugin."),
                                          QStringLiteral("No sandbox plugins are installed.")}));
    told.clear();
    Install("alpha");
    Install("beta");
    Install("gamma");
    plugins::DisablePlugin(places.places, "beta");
    // The last candidate is chosen; "gamma" has no schema, so no form, and "ok" is not set:
    // the sample ends with code 2 and the run says so.
    ChooseAndRunTaskPlugin(nullptr, QString::fromStdString(input.string()), places, prompts);
    // "beta" is installed and correctly signed, so being disabled is the only reason it is absent.
    EXPECT_EQ(offered, (std::vector<std::string>{"alpha", "gamma"}));
    ASSERT_EQ(told.size(), 1u);
}

}  // namespace
