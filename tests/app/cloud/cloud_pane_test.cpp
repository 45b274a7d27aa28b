// The cloud file list and pane against a loopback cloud file service, offscreen: loading,
// the empty state, opening (downloading first), upload, delete, updating a local copy, the
// record of local copies in the settings, and going away while the service is silent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>

#include "../ui/qt_app.h"
#include "cloud/CloudFileClient.h"
#include "cloud/CloudFileList.h"
#include "home/CloudFilePane.h"
#include "home/FileListItems.h"
#include "ui/kit/PopupMenu.h"
#include "cloud/ApiClient.h"
#include "cloud/ServiceHub.h"
#include "cloud/CloudSession.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "fake_cloud_files.h"
#include "silent_service.h"
#include "home/HomeFileListWindow.h"
#include "document/RecentFileList.h"
#include "support/test_env.h"
#include "ui/kit/PushButton.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Shared by the fake service and by the endpoints in this file, so the pane's requests are
// accepted.
constexpr char kToken[] = "pane-token";

// The record of local copies is kept in the settings and outlives a single test. Entry 0 is taken
// each time because removing an entry moves the others up; counting an index upwards would skip
// every second entry.
void ClearLocalCopies() {
    while (CloudFileList::GetLocalCopyCount() > 0) {
        QString path, key;
        CloudFileList::GetLocalCopy(0, path, key);
        CloudFileList::RemoveLocalCopy(key);
    }
}

TEST(CloudLocalCopies, AddKeepsPositionAndRemoveMovesTheRestUp) {
    EnsureQtApplication();
    ClearLocalCopies();
    CloudFileList::AddLocalCopy(QStringLiteral("/a.pdf"), QStringLiteral("1"));
    CloudFileList::AddLocalCopy(QStringLiteral("/b.pdf"), QStringLiteral("2"));
    CloudFileList::AddLocalCopy(QStringLiteral("/c.pdf"), QStringLiteral("3"));
    // Key "2" is already there, so its path is replaced in place and the count stays 3. Added at
    // the end instead, the order checked below would be "3" before "2".
    CloudFileList::AddLocalCopy(QStringLiteral("/b2.pdf"), QStringLiteral("2"));
    ASSERT_EQ(CloudFileList::GetLocalCopyCount(), 3);
    EXPECT_EQ(CloudFileList::FindLocalPath(QStringLiteral("2")), QStringLiteral("/b2.pdf"));
    CloudFileList::RemoveLocalCopy(QStringLiteral("1"));
    ASSERT_EQ(CloudFileList::GetLocalCopyCount(), 2);
    QString path, key;
    // After "1" is removed, "2" has moved from position 1 to 0 and "3" from 2 to 1. An index kept
    // from before a removal therefore points at another entry.
    ASSERT_TRUE(CloudFileList::GetLocalCopy(0, path, key));
    EXPECT_EQ(path, QStringLiteral("/b2.pdf"));
    EXPECT_EQ(key, QStringLiteral("2"));
    ASSERT_TRUE(CloudFileList::GetLocalCopy(1, path, key));
    EXPECT_EQ(key, QStringLiteral("3"));
    EXPECT_TRUE(CloudFileList::FindLocalPath(QStringLiteral("1")).isEmpty());
    // Emptied again, because the next test may run with the same settings.
    ClearLocalCopies();
}

TEST(CloudFileListService, NoServiceFailsQuietly) {
    EnsureQtApplication();
    // A list that was given no service must answer all calls with a plain failure: no files, no
    // error text, and empty strings for an index that does not exist, including -1.
    CloudFileList list;
    EXPECT_EQ(list.Reload(), 0);
    EXPECT_TRUE(list.ErrorText().isEmpty());
    QString key;
    EXPECT_FALSE(list.UploadFile(QStringLiteral("/x.pdf"), QStringLiteral("x.pdf"), key, nullptr));
    EXPECT_FALSE(list.DownloadFile(QStringLiteral("/x.pdf"), QString(), nullptr));
    EXPECT_TRUE(list.GetName(-1).isEmpty());
    EXPECT_TRUE(list.GetKey(0).isEmpty());
}

class CloudPane : public testing::Test {
protected:
    // The client builds its endpoint anew for each call from the running services. The constructor
    // body then removes what an earlier test may have left outside the fixture: the recorded local
    // copies and the downloaded files. Without that, a leftover record would make an open skip its
    // download, and a leftover file would change the name chosen for a new one.
    CloudPane()
        : fake(service, storage, kToken), client([this] {
              return CloudFileEndpoint{QString::fromStdString(service.BaseUrl()),
                                       QString::fromLatin1(kToken),
                                       {QStringLiteral("127.0.0.1:%1").arg(storage.Port())}};
          }) {
        EnsureQtApplication();
        ClearLocalCopies();
        QDir(CloudFilePane::CloudDownloadFolder()).removeRecursively();
    }
    // The record would otherwise go on naming files of this test for whatever runs next.
    ~CloudPane() override { ClearLocalCopies(); }

    // Shows the pane over service (by default the fixture's client) and waits for its load.
    // Questions are answered by answer and kept in questions; sign-ins are counted.
    std::unique_ptr<CloudFilePane> ShownPane(ICloudFileService* over = nullptr) {
        // The callbacks read answer and choice from the fixture when they are called, so a test
        // can change its reply between two actions of the same pane. They also refer to the
        // fixture, so the pane has to go before it does; tests keep the pane in a local variable
        // for that.
        HomeFileActions actions;
        // The pointer is not owned. A client passed in must live longer than the pane, so it is
        // declared before it.
        ICloudFileService* used = over ? over : &client;
        actions.cloudService = [used] { return used; };
        actions.confirm = [this](const QString& question) {
            questions.push_back(question);
            return answer;
        };
        actions.choose = [this](const QString& question) {
            choices.push_back(question);
            return choice;
        };
        actions.signIn = [this] { ++signIns; };
        auto pane = std::make_unique<CloudFilePane>(actions);
        pane->resize(640, 400);
        // The spy is connected before show() because showing the pane is what starts the load; its
        // JobFinished then cannot be missed. The load runs beside the caller, so the pane still
        // counts as loading right after show(), and the wait runs the event loop until the load
        // reports its end, for at most ten seconds.
        QSignalSpy done(pane.get(), &CloudFilePane::JobFinished);
        pane->show();
        EXPECT_TRUE(pane->IsLoading());
        EXPECT_TRUE(done.wait(10000));
        EXPECT_FALSE(pane->IsLoading());
        return pane;
    }
    // The spy is made after the job was started, which works because a job reports its end through
    // the event loop and not inside the call that starts it. So call this right after starting,
    // with nothing in between that handles events, or the signal is missed and the wait ends with
    // false. It waits for one job; an upload followed by a reload needs two calls.
    bool WaitForJob(CloudFilePane& pane, bool* ok = nullptr) {
        QSignalSpy done(&pane, &CloudFilePane::JobFinished);
        if (!done.wait(10000))
            return false;
        // The first argument of the signal tells whether the job succeeded.
        if (ok)
            *ok = done.takeFirst().at(0).toBool();
        return true;
    }

    // The order counts here too: the fake and the client refer to the services above them, which
    // must be built first and go last.
    LoopbackService service;
    LoopbackService storage;
    pelcaro_test::FakeCloudFiles fake;
    CloudFileClient client;
    bool answer = true;
    QStringList questions;
    // Cancel is the default, so a test that meets an unexpected choice sends nothing.
    ChoiceAnswer choice = kChoseCancel;
    QStringList choices;
    int signIns = 0;
};

TEST_F(CloudPane, HubReadsTheSettingsAndTheStoredTokenForEveryCall) {
    fake.AddFile("a.pdf", "%PDF a");
    Settings settings;
    ASSERT_TRUE(settings.Write(setting::kCloudFileBaseUrl, QString::fromStdString(service.BaseUrl())));
    // The hosts are written as one text with a comma between them, and the check further down
    // expects them back as a list of two.
    ASSERT_TRUE(
        settings.Write(setting::kCloudStorageHosts, QStringLiteral("other.example,127.0.0.1:%1").arg(storage.Port())));
    // Ends any session first, since the session belongs to the process and not to this fixture.
    // Otherwise HasToken() could already be true.
    cloud::EndSession();
    const auto hub = CreateServiceHub();
    ICloudFileService* files = hub->GetCloudFileService();
    EXPECT_FALSE(files->HasToken());
    // The token arrives after the hub handed out its service, and the same pointer must use it. A
    // service that copied the token when it was made would still list nothing.
    cloud::AdoptSession(QString::fromLatin1(kToken));
    CloudFileInfoArray list;
    QString message;
    int kind = 0;
    ASSERT_TRUE(files->ListFiles(list, message, &kind)) << kind;
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(CloudFileEndpointFromSettings().storageHosts,
              (QStringList{QStringLiteral("other.example"), QStringLiteral("127.0.0.1:%1").arg(storage.Port())}));
    // Leaves no token behind for the tests that follow.
    cloud::EndSession();
}

TEST(ApiEndpointRecord, CopiesTheClientsCurrentUrlAndToken) {
    cloud::ApiClient& client = cloud::ApiClient::Instance();
    ASSERT_TRUE(client.SetBaseUrl(QStringLiteral("https://svc")));
    client.SetSessionToken(QStringLiteral("T"));
    ApiEndpoint endpoint;
    // The record is a copy, not a link to the client: it takes the URL, with "/api/v1" added to
    // it, and the token as they are at this moment, and needs another Refresh after a change.
    endpoint.Refresh(client);
    EXPECT_EQ(endpoint.url, QStringLiteral("https://svc/api/v1"));
    EXPECT_EQ(endpoint.token, QStringLiteral("T"));
    // Signing out must also arrive: the refresh has to overwrite the old "T" with the empty token
    // and not skip it. It also leaves the shared client without a token.
    client.SetSessionToken({});
    endpoint.Refresh(client);
    EXPECT_TRUE(endpoint.token.isEmpty());
    EXPECT_EQ(endpoint.url, QStringLiteral("https://svc/api/v1"));
}

TEST_F(CloudPane, EmptyAccountShowsTheEmptyState) {
    auto pane = ShownPane();
    EXPECT_TRUE(pane->Items().empty());
    EXPECT_TRUE(pane->EmptyStateShown());
    EXPECT_EQ(pane->EmptyTitle(), QStringLiteral("No cloud files yet."));
    // Drawing the pane into an image runs its paint code for the empty state, which no other check
    // here does.
    const QImage shot = pane->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

// A cloud row shows its date as the local lists do, and its menu offers Star or Unstar,
// whichever the row's star does not show.
TEST_F(CloudPane, ARowShowsItsLocalDateAndItsMenuOffersStarOrUnstar) {
    fake.AddFile("report.pdf", "%PDF report");
    auto pane = ShownPane();
    ASSERT_EQ(pane->Items().size(), 1u);
    pane->grab();  // the row places its buttons when it is painted
    FileListRowItem* row = pane->Group()->At(0);
    // The first ten characters are the date: of "2026-01-02 03:04:05" that is "2026-01-02". The
    // row must show it in the short form of the user's locale, so the expected text is built with
    // the same locale and not written out.
    const QDate updated = QDate::fromString(pane->Items()[0].updateTime.left(10), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(updated.isValid()) << pane->Items()[0].updateTime.toStdString();
    EXPECT_EQ(row->DateText(), QLocale().toString(updated, QLocale::ShortFormat));

    // Opens the row's menu with a real click, collects the command ids it offers, closes it and
    // returns them. The menu is opened afresh on each call, so the second call sees the changed
    // star.
    const auto offered = [&pane, row] {
        std::vector<int> ids;
        // Queued before the click, because the open menu holds the click's event until it closes.
        // The timer fires meanwhile, reads the menu and closes it. Queued after the click it would
        // come too late, as the call would not return. The ids are caught by reference, so the
        // timer must have run before the function returns.
        QTimer::singleShot(0, [&ids] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<PopupMenu*>(top);
                if (!menu || !menu->isVisible())
                    continue;
                // Asking for an item beyond the last gives null, which ends the loop.
                for (int i = 0; menu->MenuItem(i); ++i)
                    ids.push_back(menu->MenuItem(i)->commandId);
                // Escape closes the menu without choosing a command, so reading it changes nothing
                // and the waiting click can go on.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(menu, &escape);
            }
        });
        // The rectangle of the button is in the pane's coordinates, so the events go to the pane,
        // which has to find the row itself.
        const QPoint at = row->MoreButtonRect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, pane->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pane.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pane->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pane.get(), &release);
        return ids;
    };
    const auto has = [](const std::vector<int>& ids, int id) { return std::count(ids.begin(), ids.end(), id) > 0; };
    std::vector<int> ids = offered();
    ASSERT_FALSE(ids.empty()) << "the row's menu opened";
    EXPECT_TRUE(has(ids, HomeFileListWindow::kStar));
    EXPECT_FALSE(has(ids, HomeFileListWindow::kUnstar));
    // The star is set on the row directly. This tests that the menu follows what the row shows,
    // not how a star is stored.
    row->SetStarred(true);
    ids = offered();
    EXPECT_FALSE(has(ids, HomeFileListWindow::kStar));
    EXPECT_TRUE(has(ids, HomeFileListWindow::kUnstar));
}

TEST_F(CloudPane, OpeningDownloadsUnderASafeNameAndNeverOverwrites) {
    // The name comes from the cloud and tries to climb two folders up. Of it just the last part,
    // "escape.pdf", may be used for the local file.
    fake.AddFile("../../escape.pdf", "%PDF escape");
    fake.AddFile("report.pdf", "%PDF report");
    auto pane = ShownPane();
    ASSERT_EQ(pane->Items().size(), 2u);
    const QString folder = CloudFilePane::CloudDownloadFolder();
    // The fixture removed the folder, so it must be made before a file can be placed in it.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The user's own file already has the name that the second download would take. The download
    // must step aside to "report (1).pdf" and leave this one as it is.
    pelcaro_test::WriteFile((folder + "/report.pdf").toStdString(), "mine");

    QSignalSpy opened(pane.get(), &CloudFilePane::OpenDocumentRequested);
    // One after the other: the next file is opened after the previous job reported its end, since
    // the pane works on one job at a time here and the signals below are expected in this order.
    for (int i = 0; i < 2; ++i) {
        pane->OpenCloudItem(i);
        bool ok = false;
        ASSERT_TRUE(WaitForJob(*pane, &ok));
        EXPECT_TRUE(ok);
    }
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(0).at(0).toString(), folder + "/escape.pdf");
    EXPECT_EQ(opened.at(1).at(0).toString(), folder + "/report (1).pdf");
    EXPECT_EQ(pelcaro_test::ReadFile((folder + "/report.pdf").toStdString()), "mine");
    EXPECT_EQ(pelcaro_test::ReadFile((folder + "/report (1).pdf").toStdString()), "%PDF report");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("../../escape.pdf")));
    // The second open finds the recorded local copy and downloads nothing.
    storage.ClearRequests();
    pane->OpenCloudItem(1);
    // Checked without waiting for a job: with a recorded copy the request to open the document
    // comes out of the call itself. The path is the "(1)" name, because that is what was recorded
    // for this key.
    EXPECT_EQ(opened.count(), 3);
    EXPECT_EQ(opened.at(2).at(0).toString(), folder + "/report (1).pdf");
    EXPECT_TRUE(storage.Requests().empty());
}

TEST_F(CloudPane, FailedDownloadTellsTheUserAndLeavesNoFile) {
    fake.AddFile("gone.pdf", "%PDF gone");
    auto pane = ShownPane();
    // The object is taken away after the list was loaded, so the row is still there and the
    // failure comes from the storage while the download runs. The first file added has the id 1.
    storage.Set("GET", "/objects/1", pelcaro_test::Reply{404, "text/plain", "Not Found"});
    QSignalSpy messages(pane.get(), &CloudFilePane::MessageShown);
    pane->OpenCloudItem(0);
    ASSERT_TRUE(WaitForJob(*pane));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("Download Failed"));
    // Neither a partial download nor an empty file may stay, as a later open could take it for the
    // document.
    EXPECT_TRUE(QDir(CloudFilePane::CloudDownloadFolder()).isEmpty());
}

TEST_F(CloudPane, UploadThenDeleteLeavesTheEmptyState) {
    auto pane = ShownPane();
    const auto folder = pelcaro_test::NewTempFolder("pane-upload");
    pelcaro_test::WriteFile(folder / "up.pdf", "%PDF up");
    const QString local = QString::fromStdString((folder / "up.pdf").string());
    pane->UploadFile(local);
    ASSERT_TRUE(WaitForJob(*pane));  // the upload
    // An upload is followed by a new load of the list, and each of the two reports its own end.
    // The new row appears with the second, so looking at the items after the first would be too
    // early.
    ASSERT_TRUE(WaitForJob(*pane));  // the reload after it
    ASSERT_EQ(pane->Items().size(), 1u);
    EXPECT_EQ(pane->Items()[0].name, QStringLiteral("up.pdf"));
    EXPECT_EQ(pane->Items()[0].localPath, local);
    // The bytes that went up are the ones in the local file, so the row must count its local copy
    // as matching the cloud's.
    EXPECT_EQ(pane->Items()[0].localMatches, 1);
    EXPECT_EQ(CloudFileList::FindLocalPath(pane->Items()[0].key), local);

    // The key is copied now, because the row it comes from is gone by the time the record is
    // checked.
    const QString key = pane->Items()[0].key;
    // Deleting asks first; "no" leaves the file where it is.
    answer = false;
    pane->DeleteCloudItem(0);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("\"up.pdf\""))) << questions[0].toStdString();
    // After a "no" no job may have been started, so there is nothing to wait for and the checks
    // can follow at once.
    EXPECT_FALSE(pane->IsBusy());
    EXPECT_TRUE(service.RequestsTo("/api/file/remove").empty());
    EXPECT_EQ(fake.Files().size(), 1u);

    answer = true;
    pane->DeleteCloudItem(0);
    // A single wait is enough here, unlike after an upload: when the delete job reports its end,
    // the row is already out of the list.
    ASSERT_TRUE(WaitForJob(*pane));
    EXPECT_TRUE(pane->Items().empty());
    EXPECT_TRUE(pane->EmptyStateShown());
    EXPECT_TRUE(fake.Files().empty());
    // The record must go with the cloud file, or a key that no longer exists would still lead to a
    // local path.
    EXPECT_TRUE(CloudFileList::FindLocalPath(key).isEmpty());
}

// "Upload to Document Cloud" on a recent file: the file goes up through the cloud file
// client (token, storage form, save), the recent row takes its cloud mark, and the cloud list
// shows the new file with its local copy.
TEST_F(CloudPane, ARecentFileUploadedFromTheHomeListShowsInTheCloudList) {
    const auto folder = pelcaro_test::NewTempFolder("recent-upload");
    pelcaro_test::WriteFile(folder / "report.pdf", "%PDF report");
    const QString local = QString::fromStdString((folder / "report.pdf").string());
    // The home list shows recent files, so the file must be recorded there before the window is
    // made.
    RecentFileList::Add(local, 0);
    HomeFileActions actions;
    actions.cloudService = [this] { return static_cast<ICloudFileService*>(&client); };
    HomeFileListWindow recent(actions);
    recent.resize(640, 400);
    recent.show();
    ASSERT_NE(recent.Group(), nullptr);
    FileListRowItem* item = recent.Group()->Find(local);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsCloud());
    // The command acts on the pressed row. Setting it takes the place of the click that would
    // normally open the menu, and without it OnCommand would have no file to send.
    recent.SetPressedItem(item);
    QSignalSpy done(&recent, &HomeFileListWindow::JobFinished);
    recent.OnCommand(HomeFileListWindow::kUploadToCloud);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.takeFirst().at(0).toBool());
    EXPECT_TRUE(item->IsCloud()) << "the row shows its cloud copy";
    ASSERT_EQ(fake.Files().size(), 1u);
    EXPECT_EQ(fake.Files().begin()->second.bytes, "%PDF report");

    // This pane is made after the upload and took no part in it. That its row knows the local path
    // shows that the upload from the home list left the record of local copies that the pane
    // reads.
    auto pane = ShownPane();
    ASSERT_EQ(pane->Items().size(), 1u);
    EXPECT_EQ(pane->Items()[0].name, QStringLiteral("report.pdf"));
    EXPECT_EQ(pane->Items()[0].localPath, local);
    // The fixture does not empty the recent files, so the test does it itself.
    RecentFileList::Clear();
}

// A load that fails says why instead of "No cloud files yet", and offers to sign in where
// that would help.
TEST_F(CloudPane, AFailedLoadSaysWhatWentWrong) {
    struct Case {
        const char* what;
        Reply reply;
        const char* heading;
        const char* explanation;
        bool offersSignIn;
    };
    // The heading is the same for all of them and the explanation tells them apart. Just the
    // expired session offers a sign-in, because signing in would not help against a service that
    // is down or an answer that breaks off in the middle of "true".
    const Case cases[] = {
        {"expired session", Reply{401, "application/json", "{\"error\":\"invalid_token\"}"},
         "Your cloud files could not be loaded.", "Your session has expired. Please sign in again.", true},
        {"service unavailable", Reply{503, "text/plain", "maintenance"}, "Your cloud files could not be loaded.",
         "The service is temporarily unavailable. Please try again later.", false},
        {"answer that is not JSON", Reply{200, "application/json", "{\"successful\":tru"},
         "Your cloud files could not be loaded.",
         "The cloud service did not send your file list. Please try again later.", false},
    };
    for (const Case& c : cases) {
        // Set before the pane is shown, since showing it starts the load that is to fail.
        service.Set("GET", "/api/file/page", c.reply);
        auto pane = ShownPane();
        EXPECT_TRUE(pane->EmptyStateShown()) << c.what;
        EXPECT_EQ(pane->EmptyTitle().toStdString(), c.heading) << c.what;
        EXPECT_EQ(pane->EmptyHint().toStdString(), c.explanation) << c.what;
        PushButton* button = pane->SignInButton();
        // The button may not have been made at all when no sign-in is offered, so a null pointer
        // counts the same as a hidden button.
        EXPECT_EQ(button && button->isVisible(), c.offersSignIn) << c.what;
        if (c.offersSignIn && button) {
            button->click();
            EXPECT_EQ(signIns, 1);
            // Back to 0, so that each row counts its own click.
            signIns = 0;
        }
    }

    // Nobody signed in: nothing is asked of the service, the pane asks the user to sign in.
    CloudFileClient signedOut([this] { return CloudFileEndpoint{QString::fromStdString(service.BaseUrl()), {}, {}}; });
    // The requests of the panes above are forgotten first, so the check at the end is about the
    // signed-out pane alone. Its load still has to report an end, which is what ShownPane waits
    // for.
    service.ClearRequests();
    auto pane = ShownPane(&signedOut);
    EXPECT_EQ(pane->EmptyTitle(), QStringLiteral("Please sign in first."));
    ASSERT_NE(pane->SignInButton(), nullptr);
    EXPECT_TRUE(pane->SignInButton()->isVisible());
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(CloudPane, UpdatesWithoutALocalCopyDoNothing) {
    fake.AddFile("never.pdf", "%PDF");
    auto pane = ShownPane();
    // Loading the list made a request of its own, which must not be counted against the two
    // updates.
    service.ClearRequests();
    // The file was never opened or uploaded here, so no local path is recorded for its key. Both
    // directions need that path and must return before any job starts.
    pane->UpdateCloudItemFromLocal(0);
    pane->UpdateLocalFromCloudItem(0);
    EXPECT_FALSE(pane->IsBusy());
    EXPECT_TRUE(service.Requests().empty());
}

// Update from Cloud replaces a local copy that holds nothing but what was last synchronised;
// one changed here since then is replaced only after the user agrees, and is kept beside.
TEST_F(CloudPane, UpdateFromCloudAsksBeforeReplacingLocalChangesAndKeepsThem) {
    fake.AddFile("report.pdf", "%PDF first");
    auto pane = ShownPane();
    pane->OpenCloudItem(0);
    ASSERT_TRUE(WaitForJob(*pane));
    // Taken from the list once the first download is done. From then on the key leads to the local
    // copy, whose name the pane chose itself.
    const QString key = pane->Items()[0].key;
    const QString local = CloudFileList::FindLocalPath(key);
    // The name under which a changed local file is to be kept: " (my version)" goes in front of
    // the extension, in the same folder.
    const QString kept = QFileInfo(local).absolutePath() + "/report (my version).pdf";
    ASSERT_EQ(pelcaro_test::ReadFile(local.toStdString()), "%PDF first");
    const auto elsewhere = pelcaro_test::NewTempFolder("elsewhere") / "report.pdf";
    // Changes the cloud file through the client, past the pane, as another computer would. It
    // sends a file from another folder, so neither the local copy nor the pane's memory of the
    // last synchronised version is touched. The ASSERT in it ends just this function and not the
    // test.
    const auto changeInTheCloud = [&](const std::string& bytes) {
        pelcaro_test::WriteFile(elsewhere, bytes);
        CloudFileInfo info;
        QString message;
        ASSERT_TRUE(
            client.UpdateFile(QString::fromStdString(elsewhere.string()), key, info, nullptr, message, nullptr));
    };
    const auto updateFromCloud = [&] {
        pane->UpdateLocalFromCloudItem(0);
        // Waits only if a job was started. After a "no" there is none, and waiting would take ten
        // seconds and then fail.
        if (pane->IsBusy()) {
            ASSERT_TRUE(WaitForJob(*pane));
        }
    };

    // Changed only in the cloud: replaced without a question.
    changeInTheCloud("%PDF second");
    updateFromCloud();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(pelcaro_test::ReadFile(local.toStdString()), "%PDF second");

    // Changed here: the user is asked; no leaves the file as it is.
    pelcaro_test::WriteFile(local.toStdString(), "%PDF my edits");
    // Now both sides differ from what was last synchronised, "%PDF second". The local change is
    // the reason for the question: replacing the file without asking would lose "%PDF my edits".
    changeInTheCloud("%PDF third");
    answer = false;
    updateFromCloud();
    ASSERT_EQ(questions.size(), 1);
    // The question must name the file in which the local version would be kept, so the user knows
    // where to find it.
    EXPECT_TRUE(questions[0].contains(QStringLiteral("\"report (my version).pdf\""))) << questions[0].toStdString();
    EXPECT_EQ(pelcaro_test::ReadFile(local.toStdString()), "%PDF my edits");
    EXPECT_FALSE(QFileInfo::exists(kept));

    // Yes: the cloud's version comes, and the local one stays beside it.
    answer = true;
    updateFromCloud();
    // The count runs over the whole test: one question from the "no" and one from this "yes".
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(pelcaro_test::ReadFile(local.toStdString()), "%PDF third");
    // Both versions exist now: the cloud's under the old name and the user's beside it.
    EXPECT_EQ(pelcaro_test::ReadFile(kept.toStdString()), "%PDF my edits");

    // What went up with Update to Cloud counts as synchronised too.
    pelcaro_test::WriteFile(local.toStdString(), "%PDF sent up");
    pane->UpdateCloudItemFromLocal(0);
    ASSERT_TRUE(WaitForJob(*pane));  // the upload
    ASSERT_TRUE(WaitForJob(*pane));  // the reload after it
    updateFromCloud();
    // Still two questions. After the upload the local content is itself the last synchronised
    // version, so there is no local change to protect, although the file differs from the "%PDF
    // third" that came down before.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(pelcaro_test::ReadFile(local.toStdString()), "%PDF sent up");
}

// Update to Cloud over a version that another device sent since this computer last
// synchronised the file asks first: Cancel sends nothing, Keep Both sends the local file as a
// new cloud file "name (my version).pdf", Replace sends it over the newer version.
TEST_F(CloudPane, UpdateToCloudAsksBeforeReplacingANewerCloudVersion) {
    // The fake gives back the key of the new file, which later tells the first cloud file from the
    // second.
    const std::string firstKey = fake.AddFile("report.pdf", "%PDF first");
    auto pane = ShownPane();
    pane->OpenCloudItem(0);
    ASSERT_TRUE(WaitForJob(*pane));
    const QString local = CloudFileList::FindLocalPath(QString::fromStdString(firstKey));
    ASSERT_FALSE(local.isEmpty());
    const auto otherDevice = pelcaro_test::NewTempFolder("other-device") / "report.pdf";
    // Sends a newer version through the client and not through the pane, so the pane still
    // remembers the older one as last synchronised. That difference is what must lead to the
    // question.
    const auto sendFromOtherDevice = [&](const std::string& key, const std::string& bytes) {
        pelcaro_test::WriteFile(otherDevice, bytes);
        CloudFileInfo info;
        QString message;
        ASSERT_TRUE(client.UpdateFile(QString::fromStdString(otherDevice.string()), QString::fromStdString(key), info,
                                      nullptr, message, nullptr));
    };
    // Finds the row by its key, because after Keep Both the list has two rows and a fixed index
    // could name the wrong one.
    const auto updateToCloud = [&](const std::string& key) {
        const auto& items = pane->Items();
        const auto row = std::find_if(items.begin(), items.end(),
                                      [&](const HomeFileItem& item) { return item.key.toStdString() == key; });
        ASSERT_NE(row, items.end());
        pane->UpdateCloudItemFromLocal(static_cast<int>(row - items.begin()));
        // Waits for the state and not for a signal, as the number of jobs differs: Cancel starts
        // none, while a transfer is followed by a new load of the list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->IsBusy() && !pane->IsLoading(); }, 10000));
    };

    sendFromOtherDevice(firstKey, "%PDF from the other device");
    pelcaro_test::WriteFile(local.toStdString(), "%PDF my edits");
    // The choice is still the fixture's default, Cancel. The text must name both the cloud file
    // and the name that Keep Both would use.
    updateToCloud(firstKey);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_TRUE(choices[0].contains(QStringLiteral("\"report.pdf\""))) << choices[0].toStdString();
    EXPECT_TRUE(choices[0].contains(QStringLiteral("\"report (my version).pdf\""))) << choices[0].toStdString();
    ASSERT_EQ(fake.Files().size(), 1u) << "Cancel sends nothing";
    EXPECT_EQ(fake.Files()[firstKey].bytes, "%PDF from the other device");

    // The second choice is Keep Both. The local file did not change since the Cancel and neither
    // did the cloud's version, so the same question must come again.
    choice = kChoseSecond;
    updateToCloud(firstKey);
    EXPECT_EQ(choices.size(), 2);
    // This is a copy of the fake's files, so the entry found in it below stays valid while the
    // test goes on to change the cloud.
    auto files = fake.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[firstKey].bytes, "%PDF from the other device");
    // The size was asserted to be 2 and the keys are distinct, so a file other than the first is
    // certain to be found.
    const auto mine = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first != firstKey; });
    EXPECT_EQ(mine->second.name, "report (my version).pdf");
    EXPECT_EQ(mine->second.bytes, "%PDF my edits");
    const std::string myKey = mine->first;
    // The local file now belongs to the new cloud file and the link with the first key is gone. If
    // both stayed, a later update of the first row would send this file over the other device's
    // version after all.
    EXPECT_EQ(CloudFileList::FindLocalPath(QString::fromStdString(myKey)), local);
    EXPECT_TRUE(CloudFileList::FindLocalPath(QString::fromStdString(firstKey)).isEmpty())
        << "the other version is no longer this file";

    sendFromOtherDevice(myKey, "%PDF from the other device again");
    pelcaro_test::WriteFile(local.toStdString(), "%PDF my edits again");
    // The first choice is Replace. The conflict is now on the second file's key, which also shows
    // that Keep Both left a usable record of what was last synchronised for it.
    choice = kChoseFirst;
    updateToCloud(myKey);
    EXPECT_EQ(choices.size(), 3);
    EXPECT_EQ(fake.Files()[myKey].bytes, "%PDF my edits again");

    // Nothing new in the cloud since that upload: no question.
    pelcaro_test::WriteFile(local.toStdString(), "%PDF last edits");
    // The choice is still Replace, so the content alone would not show whether a question was
    // asked; the unchanged count of 3 does. The previous upload must have been recorded as the
    // last synchronised version for this to hold.
    updateToCloud(myKey);
    EXPECT_EQ(choices.size(), 3);
    EXPECT_EQ(fake.Files()[myKey].bytes, "%PDF last edits");
}

// The pane going away (its window closed) ends a request that waits on a silent service at
// once, whether it loads the list or transfers a file.
TEST_F(CloudPane, GoingAwayEndsARequestThatWaitsOnASilentService) {
    fake.AddFile("report.pdf", "%PDF report");
    // Declared before the panes, so it still listens while a pane with an open request goes away.
    pelcaro_test::SilentService silent;
    // The client reads this text on each call. Changing it switches the same client from the
    // service that answers to the silent one between two requests.
    std::string base = service.BaseUrl();
    CloudFileClient switchable([&] {
        return CloudFileEndpoint{QString::fromStdString(base),
                                 QString::fromLatin1(kToken),
                                 {QStringLiteral("127.0.0.1:%1").arg(storage.Port())}};
    });
    const auto folder = pelcaro_test::NewTempFolder("pane-silent");
    pelcaro_test::WriteFile(folder / "up.pdf", "%PDF up");
    const QString upload = QString::fromStdString((folder / "up.pdf").string());
    struct Case {
        const char* what;
        std::function<void(CloudFilePane&)> start;
    };
    // The three ways in which a pane can have a request under way. Loading and transfers are
    // listed separately so that each has to be ended by the pane going away.
    const Case cases[] = {
        {"loading the list", [](CloudFilePane& pane) { pane.RefreshCloudList(); }},
        {"downloading", [](CloudFilePane& pane) { pane.OpenCloudItem(0); }},
        {"uploading", [&upload](CloudFilePane& pane) { pane.UploadFile(upload); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the service that answers, because each row begins with a new pane whose first
        // load must succeed; otherwise there would be no row to open.
        base = service.BaseUrl();
        auto pane = ShownPane(&switchable);
        ASSERT_EQ(pane->Items().size(), 1u);
        base = silent.BaseUrl();
        // The count goes on over all the rows, so what matters is that it rises above this value
        // and not what it is.
        const int before = silent.Accepted();
        c.start(*pane);
        // The pane may go just after the silent service has accepted the connection. Before that
        // the request might not have begun, and going away quickly would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return silent.Accepted() > before; }, 10000));
        const auto start = std::chrono::steady_clock::now();
        // Destroying the pane must end the request and return. The silent service never answers,
        // so a pane that waited for its request to finish would stay here until a time limit ran
        // out. Five seconds leave room for a slow computer.
        pane.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "it waited for the service";
    }
}

}  // namespace
