// Starts the real program, offscreen, with private settings and runtime folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QImage>
#include <QTest>

#include <atomic>
#include <chrono>

#include <signal.h>

#include "base/resources/StringTable.h"
#include "base/startup/StartupMarks.h"
#include "support/loopback_service.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/wait_until.h"

namespace fs = std::filesystem;

namespace {

// How long the program may take to get where a test waits for it (a cold start under the
// sanitizers on a busy machine).
constexpr std::chrono::milliseconds kProgramPatience{60000};

QString ProgramFile() { return QString::fromStdString((pelcaro_test::BinaryDir() / "app" / "Pelcaro").string()); }

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = pelcaro_test::NewTempFolder("program");
        for (const char* folder : {"config", "data", "runtime", "other-config", "copies"})
            fs::create_directories(root_ / folder);
        // The weekly update check of a first start and the cloud client ask a closed loopback
        // port, never the network.
        for (const char* config : {"config", "other-config"}) {
            WriteSetting(QStringLiteral("Updater/DescriptionUrl"), QStringLiteral("http://127.0.0.1:9/setup.ini"),
                         config);
            WriteSetting(QStringLiteral("Cloud/ServiceBaseUrl"), QStringLiteral("http://127.0.0.1:9"), config);
            WriteSetting(QStringLiteral("Cloud/FileBaseUrl"), QStringLiteral("http://127.0.0.1:9"), config);
        }
        fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        for (QProcess* process : running_) {
            process->kill();
            process->waitForFinished(10000);
            delete process;
        }
    }

    QProcessEnvironment Environment(const char* config = "config") const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(config));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        return environment;
    }
    QString Path(const char* name) const { return QString::fromStdString((root_ / name).string()); }
    QString SettingsFile(const char* config = "config") const {
        return Path(config) + QStringLiteral("/Pelcaro/Pelcaro.conf");
    }

    // The program's settings are read and written here through a copy of the file made for
    // that one use. QSettings keeps a file it has read and trusts its size and time to show
    // that the file changed since: the program's write landing between the two can leave this
    // process a stale picture of the file that nothing later replaces.
    QString CopyOfSettings(const char* config) const {
        const QString copy = Path("copies") + QStringLiteral("/%1.conf").arg(copies_++);
        QFile::copy(SettingsFile(config), copy);
        return copy;
    }
    QVariant ReadSetting(const QString& key, const char* config = "config") const {
        return QSettings(CopyOfSettings(config), QSettings::IniFormat).value(key);
    }
    // Only while no copy of the program runs with this configuration.
    void WriteSetting(const QString& key, const QVariant& value, const char* config = "config") const {
        const QString copy = CopyOfSettings(config);
        QSettings(copy, QSettings::IniFormat).setValue(key, value);
        fs::create_directories(fs::path(SettingsFile(config).toStdString()).parent_path());
        fs::rename(copy.toStdString(), SettingsFile(config).toStdString());
    }

    // The environment of the desktop's own tools: the program's folders, the plain window
    // manager's road, and a display named (all the tools ask of one).
    QProcessEnvironment DesktopEnvironment() const {
        QProcessEnvironment environment = Environment();
        for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                     "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        return environment;
    }
    // What a desktop tool printed.
    QByteArray DesktopTool(const QStringList& command) const {
        QProcess tool;
        tool.setProcessEnvironment(DesktopEnvironment());
        tool.start(command.first(), command.mid(1));
        tool.waitForFinished(60000);
        return tool.readAllStandardOutput();
    }

    // A copy of the program that keeps running in the background.
    QProcess* StartInBackground(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment = {}) {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment.isEmpty() ? Environment() : environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments);
        running_.push_back(process);
        return process;
    }

    // Runs the program to its end; answers its exit code.
    int RunToEnd(const QStringList& arguments, const char* config = "config", QByteArray* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(Environment(config));
        process.start(ProgramFile(), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (output)
            *output = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Waits until a value shows in the settings file (the program writes it when it gets there).
    QVariant WaitForSetting(const QString& key, const QVariant& expected = QVariant()) const {
        QVariant value;
        const bool shown = pelcaro_test::WaitUntil(
            [&] {
                value = ReadSetting(key);
                return value.isValid() && (!expected.isValid() || value == expected);
            },
            kProgramPatience);
        return shown ? value : QVariant();
    }

    // A signed-in user, whose session lies in the private file: no secret store answers here.
    QProcessEnvironment SignedInEnvironment() const {
        const fs::path privateFolder = root_ / "config/Pelcaro/Pelcaro/private";
        fs::create_directories(privateFolder);
        fs::permissions(privateFolder, fs::perms::owner_all, fs::perm_options::replace);
        pelcaro_test::WriteFile((privateFolder / "session-token").string(), "T0k");
        fs::permissions(privateFolder / "session-token", fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + Path("no-bus"));
        return environment;
    }

    // How the program, started signed in with these arguments, first asks the service for
    // its UI configuration, and whether that came before the start's moment that the
    // variable names.
    struct ServiceAsk {
        bool asked = false;
        bool beforeMoment = false;
        bool withSession = false;
    };
    ServiceAsk FirstUiConfigAsk(const QStringList& arguments, const char* momentVariable) {
        pelcaro_test::LoopbackService service;
        WriteSetting(QStringLiteral("Cloud/ServiceBaseUrl"), QString::fromStdString(service.BaseUrl()));
        const std::string mark = (root_ / "moment").string();
        std::atomic<int> asked{0};
        std::atomic<bool> beforeMoment{false};
        std::atomic<bool> withSession{false};
        service.Handle("GET", "/api/v1/client/ui-config", [&](const pelcaro_test::RecordedRequest& request) {
            beforeMoment = beforeMoment || !fs::exists(mark);
            withSession = request.Header("Authorization") == "Bearer T0k";
            ++asked;
            return pelcaro_test::Reply{404, "application/json", "{}"};
        });
        QProcessEnvironment environment = SignedInEnvironment();
        environment.insert(QString::fromLatin1(momentVariable), QString::fromStdString(mark));
        QProcess* program = StartInBackground(ProgramFile(), arguments, environment);
        if (!program->waitForStarted())
            return {};
        const bool wasAsked = pelcaro_test::WaitUntil([&] { return asked > 0; }, kProgramPatience);
        // Stopped while the service still answers.
        program->kill();
        program->waitForFinished();
        return {wasAsked, beforeMoment, withSession};
    }

    QStringList RecentFiles(const char* config = "config") const {
        QSettings settings(CopyOfSettings(config), QSettings::IniFormat);
        QStringList files;
        for (int i = 1; settings.contains(QStringLiteral("RecentFiles/%1/File").arg(i)); ++i)
            files << settings.value(QStringLiteral("RecentFiles/%1/File").arg(i)).toString();
        return files;
    }

    fs::path root_;
    std::vector<QProcess*> running_;
    mutable int copies_ = 0;
};

TEST_F(ProgramTest, ALaterStartHandsItsFilesToTheRunningCopy) {
    const QString a = QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(1).WriteTo(root_ / "a.pdf").string());
    // Any file name survives the hand-over.
    const QString b =
        QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(2).WriteTo(root_ / "b |x| y.pdf").string());

    QProcess* first = StartInBackground(ProgramFile(), {a});
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_EQ(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes")), QVariant(QStringLiteral("1")));
    ASSERT_TRUE(QFile::exists(Path("runtime") + QStringLiteral("/Pelcaro.socket")));

    // The second start has settings of its own: whatever it opened itself would be listed there.
    EXPECT_EQ(RunToEnd({b}, "other-config"), 0);
    EXPECT_TRUE(RecentFiles("other-config").isEmpty());
    ASSERT_TRUE(WaitForSetting(QStringLiteral("RecentFiles/2/File"), a).isValid());
    EXPECT_EQ(RecentFiles(), (QStringList{b, a}));

    EXPECT_EQ(RunToEnd({}, "other-config"), 0) << "a start without files only brings the window forward";
    EXPECT_EQ(RecentFiles(), (QStringList{b, a}));
    EXPECT_EQ(first->state(), QProcess::Running);
}

// SIGTERM ends the program in order, without a question, and the files it had open are kept
// for the next start, which opens them again (and lets go of the record).
TEST_F(ProgramTest, SigtermEndsInOrderAndTheNextStartReopensTheFiles) {
    const QString a = QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(1).WriteTo(root_ / "a.pdf").string());
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), Path("state"));
    const QString record = Path("state") + QStringLiteral("/Pelcaro/recovery/session.json");

    QProcess* first = StartInBackground(ProgramFile(), {a}, environment);
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_EQ(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes")), QVariant(QStringLiteral("1")));
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGTERM), 0);
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    QFile kept(record);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains(a.toUtf8()));
    kept.close();

    // The next start opens the file again: it is the newest recent file once more.
    WriteSetting(QStringLiteral("RecentFiles/1/File"), QStringLiteral("/elsewhere/b.pdf"));
    QProcess* next = StartInBackground(ProgramFile(), {}, environment);
    ASSERT_TRUE(next->waitForStarted());
    EXPECT_TRUE(WaitForSetting(QStringLiteral("RecentFiles/1/File"), a).isValid());
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(ProgramTest, AMissingFileAtStartKeepsTheWindow) {
    QProcess* program = StartInBackground(ProgramFile(), {Path("missing.pdf")});
    ASSERT_TRUE(program->waitForStarted());
    EXPECT_TRUE(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes"), QStringLiteral("1")).isValid());
    EXPECT_FALSE(program->waitForFinished(1000)) << "the program waits with its message";
    EXPECT_EQ(program->state(), QProcess::Running);
}

// What the first page does not need waits for it: the service is first asked for its
// configuration once the page is on screen.
TEST_F(ProgramTest, AStartWithAFileAsksTheServiceOnceItsFirstPageIsShown) {
    const QString file =
        QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(2).WriteTo(root_ / "a.pdf").string());
    const ServiceAsk ask = FirstUiConfigAsk({file}, startup_marks::kFirstPagePainted);
    ASSERT_TRUE(ask.asked) << "the service was never asked";
    EXPECT_FALSE(ask.beforeMoment) << "asked before the first page was on screen";
    EXPECT_TRUE(ask.withSession) << "the stored session was read by then";
}

// A start without a file asks the service, as the signed-in user, once its window is drawn.
TEST_F(ProgramTest, AStartWithoutAFileAsksTheServiceWithTheStoredSessionOnceItsWindowIsDrawn) {
    const ServiceAsk ask = FirstUiConfigAsk({}, startup_marks::kWindowShown);
    ASSERT_TRUE(ask.asked) << "the service was never asked";
    EXPECT_FALSE(ask.beforeMoment) << "asked before the window was drawn";
    EXPECT_TRUE(ask.withSession) << "asked without the stored session";
}

TEST_F(ProgramTest, SettingsAreWrittenUnderTheirSectionNames) {
    QProcess* program = StartInBackground(ProgramFile(), {});
    ASSERT_TRUE(program->waitForStarted());
    ASSERT_TRUE(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes")).isValid());
    const std::string ini = pelcaro_test::ReadFile(SettingsFile().toStdString());
    EXPECT_NE(ini.find("[Startup]\nRecord\\StartupTimes=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[CmnSettings]\nLan\\lang_id=0d"), std::string::npos) << ini;
}

TEST_F(ProgramTest, ALanguagePackBesideTheProgramIsUsedAtTheNextStart) {
    // A copy of the program in a folder of its own, so that a pack can lie beside it.
    const QString folder = Path("installed");
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/Pelcaro");
    ASSERT_TRUE(QFile::copy(ProgramFile(), program));
    WriteSetting(QStringLiteral("CmnSettings/Lan/lang_id"), QStringLiteral("15d"));

    // Without the pack the choice falls back to the built-in texts.
    QProcess* without = StartInBackground(program, {});
    ASSERT_TRUE(without->waitForStarted());
    ASSERT_TRUE(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes"), QStringLiteral("1")).isValid());
    EXPECT_EQ(ReadSetting(QStringLiteral("CmnSettings/Lan/lang_id")), QVariant(QStringLiteral("0d")));
    without->kill();
    without->waitForFinished();

    QDir().mkpath(folder + QStringLiteral("/lang/de_de"));
    pelcaro_test::WriteFile((folder + QStringLiteral("/lang/de_de/lang_de_de.xml")).toStdString(),
                            "<p><Norvanta><Strings><s id=\"" + std::to_string(strings::kAppTitle) +
                                "\" text=\"Pelcaro auf Deutsch\"/></Strings></Norvanta></p>");
    WriteSetting(QStringLiteral("CmnSettings/Lan/lang_id"), QStringLiteral("15d"));
    QProcess* with = StartInBackground(program, {});
    ASSERT_TRUE(with->waitForStarted());
    ASSERT_TRUE(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes"), QStringLiteral("2")).isValid());
    EXPECT_EQ(ReadSetting(QStringLiteral("CmnSettings/Lan/lang_id")), QVariant(QStringLiteral("15d")));
    // The desktop's menu entry carries the program's name from the pack, once the window is up.
    const fs::path entryFile = root_ / "data/applications/Norvanta.document.desktop";
    std::string entry;
    EXPECT_TRUE(pelcaro_test::WaitUntil(
        [&] {
            entry = pelcaro_test::ReadFile(entryFile);
            return entry.find("\nName=Pelcaro auf Deutsch\n") != std::string::npos;
        },
        kProgramPatience))
        << entry;
}

TEST_F(ProgramTest, CommandLineJobsRunWithoutAWindow) {
    QByteArray output;
    EXPECT_EQ(
        RunToEnd({QStringLiteral("-PluginPackVerify"), QStringLiteral("\"/tmp/some pack.zip\"")}, "config", &output),
        1);
    EXPECT_TRUE(output.startsWith("[plugin] packverify FAIL / ")) << output.toStdString();
    EXPECT_TRUE(output.contains("/tmp/some pack.zip")) << output.toStdString();

    EXPECT_EQ(RunToEnd({QStringLiteral("-plugintaskX")}, "config", &output), 1);
    EXPECT_TRUE(output.startsWith("[plugin] plugintask FAIL / Cannot read the request file.")) << output.toStdString();

    EXPECT_EQ(RunToEnd({QStringLiteral("-register")}), 0);
    const std::string entry = pelcaro_test::ReadFile((root_ / "data/applications/Norvanta.document.desktop").string());
    EXPECT_NE(entry.find("MimeType=application/pdf;"), std::string::npos) << entry;
    // The build folder's path holds no character an Exec line must quote.
    const std::string program = ProgramFile().toStdString();
    for (const std::string& line : {"\nExec=" + program + " %F\n", std::string("\nIcon=Norvanta.document\n"),
                                    std::string("\nStartupWMClass=Pelcaro\n"),
                                    "[Desktop Action Print]\nName=Print\nExec=" + program + " -p %F\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << "\n" << entry;
    EXPECT_EQ(QImage(Path("data") + QStringLiteral("/icons/hicolor/48x48/apps/Norvanta.document.png")).size(),
              QSize(48, 48));
    EXPECT_EQ(DesktopTool({QStringLiteral("xdg-mime"), QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("application/pdf")}),
              "Norvanta.document.desktop\n");
}

// The desktop's own opener starts the program registered with "-register" on a PDF file.
TEST_F(ProgramTest, TheDesktopOpensAPdfFileInTheRegisteredProgram) {
    ASSERT_EQ(RunToEnd({QStringLiteral("-register")}), 0);
    const QString file =
        QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(2).WriteTo(root_ / "opened.pdf").string());
    // The opener waits for the program it starts: both end with their process group.
    QProcess opener;
    opener.setProcessEnvironment(DesktopEnvironment());
    opener.setChildProcessModifier([] { setsid(); });
    opener.start(QStringLiteral("xdg-open"), {file});
    ASSERT_TRUE(opener.waitForStarted());
    const bool opened = WaitForSetting(QStringLiteral("RecentFiles/1/File"), file).isValid();
    ::kill(-static_cast<pid_t>(opener.processId()), SIGKILL);
    opener.waitForFinished();
    EXPECT_TRUE(opened) << "xdg-open did not start the program on the file";
}

// A print switch prints the file on the printer named and ends, without a window: the file is
// never opened as a document.
TEST_F(ProgramTest, APrintSwitchPrintsTheFileAndEnds) {
    const QString file =
        QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(3).WriteTo(root_ / "b.pdf").string());
    const fs::path printed = root_ / "printed.pdf";
    EXPECT_EQ(RunToEnd({QStringLiteral("/pt"), file, QStringLiteral("Print to PDF file"), QString(),
                        QString::fromStdString(printed.string())}),
              0);
    EXPECT_EQ(pelcaro_test::ToolOutput({"qpdf", "--show-npages", printed.string()}), "3\n");
    EXPECT_TRUE(RecentFiles().isEmpty());
}

// With a copy running, a later start hands the print over and that copy prints the file
// where it is, without opening it.
TEST_F(ProgramTest, ALaterStartHandsItsPrintToTheRunningCopy) {
    QProcess* first = StartInBackground(ProgramFile(), {});
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_EQ(WaitForSetting(QStringLiteral("Startup/Record/StartupTimes")), QVariant(QStringLiteral("1")));
    const QString file =
        QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(2).WriteTo(root_ / "b.pdf").string());
    const fs::path printed = root_ / "printed.pdf";
    EXPECT_EQ(RunToEnd({QStringLiteral("-PT"), file, QStringLiteral("print to pdf file"), QString(),
                        QString::fromStdString(printed.string())},
                       "other-config"),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(printed); }, 60000));
    EXPECT_EQ(pelcaro_test::ToolOutput({"qpdf", "--show-npages", printed.string()}), "2\n");
    EXPECT_TRUE(RecentFiles().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
}

}  // namespace
