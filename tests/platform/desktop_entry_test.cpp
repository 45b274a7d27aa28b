// The desktop entry as the desktop's own tools read it: xdg-mime names the program as the
// default for PDF files, and xdg-open starts it with the file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QStandardPaths>

#include <sys/stat.h>

#include "platform/shell/DesktopIntegration.h"
#include "support/core_application.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder_, which SetUp fills before the test body runs. The recording
// program and the file it writes both lie there, so a test that starts the program knows where to
// read what it was given.
class DesktopEntryTest : public testing::Test {
protected:
    static void SetUpTestSuite() { pelcaro_test::EnsureCoreApplication(); }
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("desktop");
        // The desktop's tools take the generic road of a plain window manager, which reads the
        // entry itself; they only ask that some display is named.
        for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                     "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            qunsetenv(variable);
        qputenv("DISPLAY", ":0");
    }

    // A stand-in for the program that writes down what it was started with.
    QString RecordingProgram(const std::string& name) const {
        const fs::path program = folder_ / name;
        // printf repeats its format for each argument, so the record holds one line per argument:
        // started with /tmp/a.pdf alone, it leaves "/tmp/a.pdf" and a line end. The record is
        // opened with ">", so a second start replaces the first one's lines.
        pelcaro_test::WriteFile(program,
                                "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (folder_ / "started").string() + "\"\n");
        // A plain written file has no execute bit, and without it the desktop could not start the
        // script.
        chmod(program.c_str(), 0755);
        return QString::fromStdString(program.string());
    }

    // Only the program path differs between tests. The other values come back in the expectations:
    // the id with ".desktop" added is what xdg-mime must answer, and the action's "-p" must stand
    // between program and %F.
    static platform::DesktopEntry Entry(const QString& programPath) {
        platform::DesktopEntry entry;
        entry.id = QStringLiteral("Test.document");
        entry.name = QStringLiteral("Test Reader");
        entry.programPath = programPath;
        entry.extension = QStringLiteral(".pdf");
        entry.iconName = QStringLiteral("Test.document");
        entry.windowClass = QStringLiteral("Tester");
        entry.actions = {{QStringLiteral("Print"), QStringLiteral("Print"), {QStringLiteral("-p")}}};
        return entry;
    }

    fs::path folder_;
};

TEST_F(DesktopEntryTest, ExecArgumentsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        QString argument;
        QString written;
    };
    // A percent sign is doubled, since a single one begins a field code such as %F, but it needs
    // no quotes. A space, an apostrophe or a semicolon brings quotes; a quote, dollar, backtick or
    // backslash also gets a backslash inside them. The empty argument becomes a pair of quotes, or
    // it would vanish from the line.
    const Case cases[] = {
        {"/usr/bin/pelcaro", "/usr/bin/pelcaro"},
        {"/opt/a-b_c.d/+x,y@z", "/opt/a-b_c.d/+x,y@z"},
        {"/opt/100%/x", "/opt/100%%/x"},
        {"/opt/my apps/x", "\"/opt/my apps/x\""},
        {"/opt/it's", "\"/opt/it's\""},
        {"/opt/a\"b", "\"/opt/a\\\"b\""},
        {"/opt/$HOME/`x`", "\"/opt/\\$HOME/\\`x\\`\""},
        {"/opt/a\\b", "\"/opt/a\\\\b\""},
        {"/opt/a;b", "\"/opt/a;b\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExecArgument(c.argument), c.written) << c.argument.toStdString();
}

TEST_F(DesktopEntryTest, TheEntryNamesIconWindowClassAndPrintAction) {
    // The path holds one backslash; quoting makes it two and the string value's escaping four,
    // which the C++ literals below write as eight.
    const QString text = platform::DesktopEntryText(Entry(QStringLiteral("/opt/a\\b/x")));
    // The backslash escaped inside quotes, then once more as any string value is.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/a\\\\\\\\b/x\" %F\n"))) << text.toStdString();
    // The line ends around each text make it match whole lines only, and the last one also fixes
    // the order inside the action's group.
    for (const char* line :
         {"\nIcon=Test.document\n", "\nStartupWMClass=Tester\n", "\nMimeType=application/pdf;\n", "\nActions=Print;\n",
          "\n[Desktop Action Print]\nName=Print\nExec=\"/opt/a\\\\\\\\b/x\" -p %F\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
}

TEST_F(DesktopEntryTest, TheDesktopOpensPdfFilesWithTheRegisteredProgram) {
    PELCARO_REQUIRE_CORPUS();
    const QString program = RecordingProgram("Reader");
    ASSERT_TRUE(platform::RegisterFileAssociation(Entry(program)));
    EXPECT_EQ(pelcaro_test::ToolOutput({"xdg-mime", "query", "default", "application/pdf"}), "Test.document.desktop\n");

    const fs::path pdf = pelcaro_test::CorpusDir() / "001-trivial/minimal-document.pdf";
    ASSERT_EQ(pelcaro_test::RunTool({"xdg-open", pdf.string()}), 0);
    // The whole record is compared, so the program must have been given the file's path and
    // nothing else. It is read right after xdg-open returns, which relies on the program having
    // written it by then.
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "started"), pdf.string() + "\n");
}

TEST_F(DesktopEntryTest, IconsLandInTheUsersHicolorThemeBySize) {
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QImage large(48, 48, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(platform::InstallIcon(QStringLiteral("Test.document"), {small, large}));
    const QString theme =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons/hicolor/");
    // The middle pixel being red shows that the small picture itself landed here and not the blue
    // one scaled down. A missing file would load as a null image, whose colour and size match
    // neither expectation.
    EXPECT_EQ(QImage(theme + QStringLiteral("16x16/apps/Test.document.png")).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(QImage(theme + QStringLiteral("48x48/apps/Test.document.png")).size(), QSize(48, 48));
    EXPECT_FALSE(platform::InstallIcon(QStringLiteral("Test.document"), {QImage(16, 8, QImage::Format_ARGB32)}))
        << "only square pictures fit a size of the theme";
}

}  // namespace
