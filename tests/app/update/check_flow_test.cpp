// The Help menu's update check from start to end, offscreen: the offer is accepted, the
// installer is downloaded and checked, the user is told where it lies and its folder is
// opened; nothing downloaded is ever run.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "../ui/qt_app.h"
#include "dialogs/PromptDialog.h"
#include "frame/update/CheckForUpdates.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Receives the folders the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

// Answers every prompt that comes up: "Update" for an offer, OK for a message.
class PromptAnswerer {
public:
    PromptAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* prompt = qobject_cast<PromptDialog*>(QApplication::activeModalWidget());
            if (!prompt || !prompt->isVisible() || prompt == last_)
                return;
            last_ = prompt;
            buttons << prompt->OkButton()->text();
            prompt->OkButton()->click();
        });
        timer_.start();
    }
    QStringList buttons;

private:
    QTimer timer_;
    QPointer<PromptDialog> last_;
};

// While it lives, every process started from this one stays its child, even one its starter
// detached, so that a test can tell when all of them have ended.
class ChildProcesses {
public:
    ChildProcesses() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~ChildProcesses() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    // True when no child runs any more (one that ended unwaited for is a zombie, "Z").
    static bool AllEnded() {
        const std::string self = std::to_string(::getpid());
        std::error_code error;
        for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
             entry.increment(error)) {
            std::ifstream stat(entry->path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
                continue;
            // After the program's name in parentheses: the state, then the parent's id.
            std::istringstream fields(line.substr(line.rfind(')') + 1));
            std::string state;
            std::string parent;
            fields >> state >> parent;
            if (parent == self && state != "Z")
                return false;
        }
        return !error;
    }
};

TEST(UpdateFlow, AcceptedUpdateIsStoredShownAndNeverRun) {
    EnsureQtApplication();
    LoopbackService service;
    plugins_test::TestKey key(9);
    const std::string installer = "#!/bin/sh\ntouch \"$HOME/ran\"\n";
    const std::string digest =
        QCryptographicHash::hash(QByteArray::fromStdString(installer), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    const std::string description = "[SetupInfo]\nVersion=999.0\nfileurl=" + service.BaseUrl() +
                                    "/pelcaro-setup.sh\nsha256=" + digest +
                                    "\nsize=" + std::to_string(installer.size()) + "\n[Setup_desc]\n0=New|Better\n";
    service.Set("GET", "/setup.ini", Reply{200, "text/plain", description});
    service.Set("GET", "/setup.ini.sig", Reply{200, "text/plain", key.SignBytes(description)});
    service.Set("GET", "/pelcaro-setup.sh", Reply{200, "application/octet-stream", installer});

    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    PromptAnswerer answerer;
    const ChildProcesses children;
    auto window = std::make_unique<QWidget>();
    CheckForUpdates(window.get(),
                    UpdateSource{QString::fromStdString(service.BaseUrl() + "/setup.ini"), key.PublicKey()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 20000));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_EQ(answerer.buttons, (QStringList{QStringLiteral("Update"), QStringLiteral("OK")}));
    ASSERT_EQ(opened.urls.size(), 1);
    const QString folder = opened.urls[0].toLocalFile();
    EXPECT_EQ(folder, UpdaterFolder());
    const std::string stored = (folder + "/pelcaro-setup.sh").toStdString();
    EXPECT_EQ(pelcaro_test::ReadFile(stored), installer);
    struct stat info {};
    ASSERT_EQ(::stat(stored.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0111, 0u);
    // The check is over once the window that holds it is gone; whatever it started has run
    // to its end once no child of this process runs.
    window.reset();
    ASSERT_TRUE(QTest::qWaitFor([] { return ChildProcesses::AllEnded(); }, 20000));
    EXPECT_FALSE(std::filesystem::exists(std::string(getenv("HOME")) + "/ran"));
}

}  // namespace

#include "check_flow_test.moc"
