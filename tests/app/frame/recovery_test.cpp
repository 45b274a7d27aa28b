// Recovery copies: what the autosave writes and where, that a save or a close takes them
// away, and what the next start offers after a run that did not end normally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <signal.h>
#include <sys/resource.h>

#include <memory>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/SavePromptDialog.h"
#include "document/DocumentLoader.h"
#include "document/PdfDocument.h"
#include "document/RecoveryStore.h"
#include "frame/DocumentTemplate.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "frame/recovery/Autosave.h"
#include "frame/recovery/LastRunRecovery.h"
#include "frame/recovery/RecoveryDialog.h"
#include "frame/recovery/SessionEnd.h"
#include "platform/instance/TerminationSignals.h"
#include "pdsdk.h"
#include "page_rotations.h"
#include "scripted_services.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"

namespace fs = std::filesystem;

namespace {

using pelcaro_test::PermissionBits;

// Drives a real window, document template and autosave over a store on disk, with ScriptedServices
// answering for the user. A test opens and changes a document, lets the autosave copy it, then
// saves, closes or calls StartAgain, which swaps the window, template and autosave while the
// store's files stay. What survives a start is therefore what was written to disk.
class RecoveryTest : public testing::Test {
protected:
    // The engine is loaded once for the suite, before a test opens its first document.
    static void SetUpTestSuite() { PDF_LoadSDK(); }
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("recovery");
        // Copies left by an earlier test would be counted by StoreFiles and offered by the next
        // StartAgain.
        QDir(RecoveryStore::DefaultFolder()).removeRecursively();
        MainWindow::Commands commands;
        // The command looks up template_ when it is called, so it can be made here although
        // template_ is created after the frame it needs.
        commands.open = [this](const QString& path) { template_->OpenDocumentFile(path); };
        frame_ = std::make_unique<MainWindow>(services_.host, std::move(commands));
        template_ = std::make_unique<DocumentTemplate>(*frame_, services_);
        autosave_ = MakeAutosave();
    }
    void TearDown() override {
        // The autosave goes before the window because its callback reads frame_ to list the open
        // documents.
        autosave_.reset();
        frame_.reset();
    }

    std::unique_ptr<Autosave> MakeAutosave() {
        // The callback goes through the member at each call and not through a window fixed now, so
        // frame_ must be set whenever the autosave runs.
        return std::make_unique<Autosave>(services_.host, store_, [this] { return frame_->OpenDocuments(); });
    }
    // The default of three pages is why the expected rotations mostly have three entries, such as
    // {1, 0, 0}.
    QString WritePdf(const char* name, int pages = 3) {
        return QString::fromStdString(pelcaro_test::PdfBuilder().AddPages(pages).WriteTo(folder_ / name).string());
    }
    // Opens the file in a tab and turns its first page.
    PdfDocument* OpenChanged(const QString& path) {
        PdfDocument* document = template_->OpenDocumentFile(path);
        EXPECT_NE(document, nullptr);
        if (document) {
            // EXPECT is used here because gtest's ASSERT macros need a function that returns void.
            // Callers therefore check the returned pointer themselves.
            EXPECT_EQ(document->RotatePage(0, 1), 1);
            document->SetModified(1);
        }
        return document;
    }
    // The next start after a run that ended as `uncleanly` says, with a fresh window.
    void StartAgain(bool uncleanly) {
        // The old autosave must go before its window does. The old window is then dropped without
        // closing its tabs through CloseTab, so no save question is asked and the copies stay in
        // the store, as after a run that was cut off.
        autosave_.reset();
        frame_ = std::make_unique<MainWindow>(services_.host, MainWindow::Commands{});
        // The old template was built on the window just destroyed, so it is replaced before
        // anything opens a document.
        template_ = std::make_unique<DocumentTemplate>(*frame_, services_);
        autosave_ = MakeAutosave();
        // Run blocks while a recovery dialog is open, so a test must arrange the answer before it
        // calls StartAgain.
        LastRunRecovery{store_, *autosave_, *template_, *frame_}.Run(uncleanly);
    }
    QStringList StoreFiles() const {
        // One complete copy counts as two files, the .pdf and its .json record. Subfolders are not
        // searched.
        return QDir(store_.Folder()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.json")}, QDir::Files);
    }

    fs::path folder_;
    ScriptedServices services_;
    RecoveryStore store_;
    std::unique_ptr<MainWindow> frame_;
    std::unique_ptr<DocumentTemplate> template_;
    std::unique_ptr<Autosave> autosave_;
};

TEST_F(RecoveryTest, AChangedDocumentIsCopiedPrivatelyAndItsFileIsLeftAlone) {
    const QString path = WritePdf("report.pdf");
    const std::string original = pelcaro_test::ReadFile(path.toStdString());
    PdfDocument* document = OpenChanged(path);
    ASSERT_NE(document, nullptr);

    // The result is 0 although a copy is made, so it is not the number of copies written.
    EXPECT_EQ(autosave_->SaveChanged(), 0);
    const QString copy = autosave_->CopyOf(document);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(copy.startsWith(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Pelcaro/recovery/")))
        << copy.toStdString();
    // The copy holds the turned first page, while the file on disk keeps its old bytes.
    EXPECT_EQ(Rotations(copy), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(pelcaro_test::ReadFile(path.toStdString()), original) << "the document's own file is untouched";
    // Making a copy must not clear the modified flag, or closing the document would no longer ask
    // about the unsaved change.
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(PermissionBits(store_.Folder().toStdString()), 0700);
    for (const QString& name : StoreFiles())
        EXPECT_EQ(PermissionBits(QDir(store_.Folder()).filePath(name).toStdString()), 0600) << name.toStdString();

    // Nothing changed since: the same copy stays; a new change is written over it.
    const std::vector<RecoveryEntry> before = store_.Entries();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].documentPath, path);
    // The second page is turned by 2 on top of the first change, so the copy goes from {1, 0, 0}
    // to {1, 2, 0}. The path of the copy must stay the same.
    ASSERT_EQ(document->RotatePage(1, 2), 1);
    document->SetModified(1);
    EXPECT_EQ(autosave_->SaveChanged(), 0);
    EXPECT_EQ(autosave_->CopyOf(document), copy);
    EXPECT_EQ(Rotations(copy), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(StoreFiles().size(), 2) << "one copy and its record";

    // A save takes the copy away.
    ASSERT_EQ(document->Save(), 1);
    EXPECT_TRUE(StoreFiles().isEmpty());
    EXPECT_EQ(Rotations(path), (std::vector<int>{1, 2, 0}));
}

// The first change is copied soon, without waiting for the autosave interval.
TEST_F(RecoveryTest, TheFirstChangeIsCopiedSoon) {
    autosave_->Start(60);
    // The fixture does not make this connection. The change has to travel from the tab's signal to
    // the autosave, since this test never calls SaveChanged.
    QObject::connect(frame_.get(), &MainWindow::DocumentTabChanged, autosave_.get(), &Autosave::DocumentChanged);
    PdfDocument* document = OpenChanged(WritePdf("a.pdf"));
    ASSERT_NE(document, nullptr);
    // The tab shows the change, as the program's document services have it shown.
    frame_->UpdateDocumentTab(document, document->Title(), true, false);
    // qWaitFor runs the event loop, which timers need in order to fire, and returns as soon as the
    // copy exists. The added 20000 ms are only an upper limit.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !autosave_->CopyOf(document).isEmpty(); }, Autosave::kFirstCopyDelayMs + 20000));
    EXPECT_EQ(Rotations(autosave_->CopyOf(document)), (std::vector<int>{1, 0, 0}));
}

TEST_F(RecoveryTest, ClosingTheDocumentTakesItsCopyAway) {
    PdfDocument* document = OpenChanged(WritePdf("a.pdf"));
    ASSERT_NE(document, nullptr);
    autosave_->SaveChanged();
    // Checking for the two files first gives the empty store at the end its meaning: the files
    // were there and closing removed them.
    ASSERT_EQ(StoreFiles().size(), 2);
    // The answer is arranged before CloseTab, which does not return until the modal question is
    // answered. No closes the document without saving it.
    pelcaro_test::WhenDialogShows<SavePromptDialog>([](SavePromptDialog* question) { question->NoButton()->click(); });
    ASSERT_TRUE(frame_->CloseTab(0));
    EXPECT_TRUE(StoreFiles().isEmpty());
}

TEST_F(RecoveryTest, AnEncryptedDocumentsCopyKeepsItsOwnPassword) {
    const fs::path file =
        pelcaro_test::PdfBuilder().AddPages(2).SetPasswords("user-pw", "owner-pw").WriteTo(folder_ / "locked.pdf");
    // The password is queued before the document is opened, because ScriptedServices answers
    // Cancel when its queue is empty.
    services_.passwords.push_back(ScriptedServices::Typed("user-pw"));
    PdfDocument* document = OpenChanged(QString::fromStdString(file.string()));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(autosave_->SaveChanged(), 0);
    const QString copy = autosave_->CopyOf(document);
    // Without a password the result is the single value -1 and not one rotation for each page.
    // With the user password the two pages read as {1, 0}.
    EXPECT_EQ(Rotations(copy), (std::vector<int>{-1})) << "no copy in clear";
    EXPECT_EQ(Rotations(copy, "user-pw"), (std::vector<int>{1, 0}));
}

TEST_F(RecoveryTest, AfterAnUncleanEndTheDocumentComesBackChangedAndSavesToItsOwnFile) {
    const QString path = WritePdf("report.pdf");
    ASSERT_NE(OpenChanged(path), nullptr);
    autosave_->SaveChanged();

    // The columns of a row are the file's name, its folder and the time of the copy. The name and
    // folder are those of the user's document, not of the copy in the store.
    pelcaro_test::WhenDialogShows<RecoveryDialog>([this](RecoveryDialog* offer) {
        ASSERT_EQ(offer->List()->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = offer->List()->topLevelItem(0);
        EXPECT_EQ(row->text(0), QStringLiteral("report.pdf"));
        EXPECT_EQ(row->text(1), QString::fromStdString(folder_.string()));
        EXPECT_FALSE(row->text(2).isEmpty()) << "when the copy was made";
        offer->RestoreButton()->click();
    });
    StartAgain(true);
    ASSERT_EQ(frame_->FrameCount(), 1);
    PdfDocument* restored = frame_->OpenDocuments().front();
    // The restored document must carry the path of the original file. If it kept the path of the
    // copy, the Save below would write into the store and leave report.pdf unchanged.
    EXPECT_EQ(restored->PathName(), path);
    EXPECT_TRUE(restored->IsModified());
    // The tab shows the name without its extension, and the star marks the document as changed.
    EXPECT_EQ(frame_->TabText(restored), QStringLiteral("report*"));
    EXPECT_EQ(Rotations(path), (std::vector<int>{0, 0, 0})) << "the file waits for the user's save";

    // Until this save the file still reads {0, 0, 0}; afterwards it has the restored turn, and the
    // copy has served its purpose.
    ASSERT_EQ(restored->Save(), 1);
    EXPECT_EQ(Rotations(path), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(StoreFiles().isEmpty()) << "saved: the copy is gone";
}

TEST_F(RecoveryTest, NothingIsOfferedAfterANormalQuitAndDiscardDeletesTheCopies) {
    ASSERT_NE(OpenChanged(WritePdf("a.pdf")), nullptr);
    autosave_->SaveChanged();
    bool offered = false;
    auto* watch = new QTimer;
    // A timer of 0 ms fires on each pass of the event loop, also inside the nested loop of a modal
    // dialog, so a dialog shown during StartAgain would be noticed.
    QObject::connect(watch, &QTimer::timeout, [&] { offered |= QApplication::activeModalWidget() != nullptr; });
    watch->start(0);
    StartAgain(false);
    // The timer writes to a local variable by reference, so it must be gone before the test
    // returns.
    delete watch;
    EXPECT_FALSE(offered);
    EXPECT_EQ(frame_->FrameCount(), 0);
    EXPECT_EQ(StoreFiles().size(), 2) << "kept, not deleted";

    pelcaro_test::WhenDialogShows<RecoveryDialog>([](RecoveryDialog* offer) { offer->DiscardButton()->click(); });
    // The same copies, kept through the normal start above, are now offered because the run is
    // said to have ended uncleanly.
    StartAgain(true);
    EXPECT_EQ(frame_->FrameCount(), 0);
    EXPECT_TRUE(StoreFiles().isEmpty());
}

// A copy that does not read is said and moved aside, never deleted: a record without its
// copy, a copy without its record, a copy the engine cannot open.
TEST_F(RecoveryTest, ACopyThatCannotBeReadIsSaidAndKeptAside) {
    // The store's folder must exist before the test writes files into it directly.
    ASSERT_TRUE(store_.Prepare());
    // This copy has no record, so nothing in the store says which document it belongs to.
    pelcaro_test::WriteFile((store_.Folder() + QStringLiteral("/orphan.pdf")).toStdString(), "%PDF-1.7 orphan");
    // This pair is complete, with a reserved copy and a record, but the content of the copy is no
    // PDF, so the failure comes only when the engine tries to open it.
    const QString broken = RecoveryStore::NewId(QStringLiteral("broken.pdf"));
    ASSERT_TRUE(store_.ReserveCopy(broken));
    pelcaro_test::WriteFile(store_.CopyPathOf(broken).toStdString(), "not a PDF at all");
    ASSERT_TRUE(store_.Record({broken, {}, WritePdf("broken.pdf"), false, QDateTime::currentDateTime()}));

    QStringList told;
    auto* answer = new QTimer;
    // The timer keeps running and answers each modal dialog in turn: Restore on the offer, then
    // accept on each notice after its text is noted. Run shows more than one dialog, and each
    // would otherwise block it.
    QObject::connect(answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* offer = qobject_cast<RecoveryDialog*>(modal)) {
            offer->RestoreButton()->click();
        } else if (auto* notice = qobject_cast<PromptDialog*>(modal)) {
            told << notice->Message();
            notice->accept();
        }
    });
    answer->start(0);
    StartAgain(true);
    delete answer;

    EXPECT_EQ(frame_->FrameCount(), 0);
    // Two messages are expected, matching the two unreadable items prepared above.
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    const QStringList aside = QDir(store_.UnreadableFolder()).entryList(QDir::Files);
    EXPECT_TRUE(aside.contains(QStringLiteral("orphan.pdf")));
    // The broken copy and its record move together under their old names, so the record still
    // tells which document the copy was made from.
    EXPECT_TRUE(aside.contains(broken + QStringLiteral(".pdf")));
    EXPECT_TRUE(aside.contains(broken + QStringLiteral(".json")));
    EXPECT_TRUE(told.join(u'\n').contains(store_.UnreadableFolder()));
    EXPECT_TRUE(StoreFiles().isEmpty());
}

// The session ends the program without leave to ask: the changes and the open files are kept,
// and the next start offers the one and opens the other.
TEST_F(RecoveryTest, TheSessionsEndKeepsTheChangesAndTheOpenFilesForTheNextStart) {
    const QString a = WritePdf("a.pdf");
    const QString b = WritePdf("b.pdf");
    ASSERT_NE(OpenChanged(a), nullptr);
    ASSERT_NE(template_->OpenDocumentFile(b), nullptr);
    SessionEnd end(*frame_, *autosave_, store_);
    // The command is the program followed by the paths of the open files in tab order, changed or
    // not.
    EXPECT_EQ(end.RestartCommand(QStringLiteral("/usr/bin/Pelcaro")), (QStringList{"/usr/bin/Pelcaro", a, b}));
    // False means that no question may be asked. The changed document is copied instead, and true
    // lets the session end.
    EXPECT_TRUE(end.CommitData(false));
    // Only a.pdf was changed, so there is one copy, while the list of open files names both.
    EXPECT_EQ(store_.Entries().size(), 1u);
    EXPECT_EQ(store_.OpenFilesOfLastSession(), (QStringList{a, b}));

    pelcaro_test::WhenDialogShows<RecoveryDialog>([](RecoveryDialog* offer) { offer->RestoreButton()->click(); });
    // The run is said to have ended normally, yet the dialog is expected: CommitData has stored
    // the session first, unlike in the test of the normal quit. From here on the SessionEnd object
    // must not be used, since StartAgain destroys the window and autosave it was given.
    StartAgain(false);
    ASSERT_EQ(frame_->FrameCount(), 2);
    // The order of the tabs survives although a.pdf comes back from its copy and b.pdf from its
    // own file.
    EXPECT_EQ(frame_->OpenDocumentPaths(), (QStringList{a, b}));
    EXPECT_TRUE(frame_->OpenDocuments()[0]->IsModified());
    EXPECT_FALSE(frame_->OpenDocuments()[1]->IsModified());
    EXPECT_FALSE(store_.HasOpenFilesRecord()) << "used once";
}

// Where the session lets the program ask, each changed document is asked about: Cancel asks
// the session not to end; No lets the changes go, and they are not offered again.
TEST_F(RecoveryTest, WhereTheSessionLetsItAskTheUserDecides) {
    ASSERT_NE(OpenChanged(WritePdf("a.pdf")), nullptr);
    SessionEnd end(*frame_, *autosave_, store_);
    pelcaro_test::WhenDialogShows<SavePromptDialog>([](SavePromptDialog* question) { question->reject(); });
    // A cancelled question makes CommitData return false and leaves the document open and changed,
    // so the second call can ask about it again.
    EXPECT_FALSE(end.CommitData(true));
    pelcaro_test::WhenDialogShows<SavePromptDialog>([](SavePromptDialog* question) { question->NoButton()->click(); });
    EXPECT_TRUE(end.CommitData(true));
    EXPECT_TRUE(store_.Entries().empty());
    // The changes are dropped, but the file is still listed to be opened at the next start.
    EXPECT_EQ(store_.OpenFilesOfLastSession().size(), 1);
}

// A record is the user's alone from the moment it exists, and a write that fails half way
// leaves the record it was to replace as it was, with nothing beside it.
TEST(RecoveryStoreRecords, ARecordIsPrivateAndAFailedWriteKeepsTheOldOne) {
    // The store gets a folder of its own, so this test needs neither the fixture nor the engine.
    const RecoveryStore store(QString::fromStdString(pelcaro_test::NewTempFolder("records").string()));
    ASSERT_TRUE(store.Prepare());
    RecoveryEntry entry;
    entry.id = RecoveryStore::NewId(QStringLiteral("report.pdf"));
    entry.documentPath = QStringLiteral("/documents/report.pdf");
    ASSERT_TRUE(store.Record(entry));
    const QStringList files = QDir(store.Folder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const std::string record = QDir(store.Folder()).filePath(files[0]).toStdString();
    EXPECT_EQ(PermissionBits(record), 0600);
    const std::string written = pelcaro_test::ReadFile(record);

    // Files may grow no larger than the old record: the longer one cannot be written whole.
    entry.documentPath = QStringLiteral("/documents/") + QString(200, QLatin1Char('x')) + QStringLiteral(".pdf");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that Record can report.
    const auto ignored = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = written.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool recorded = store.Record(entry);
    // The limit holds for the whole process, so it is lifted before any check runs or any other
    // file is written.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, ignored);

    EXPECT_FALSE(recorded);
    EXPECT_EQ(pelcaro_test::ReadFile(record), written);
    // The same list of names shows that the failed attempt left no partial file behind.
    EXPECT_EQ(QDir(store.Folder()).entryList(QDir::Files), files);
}

// SIGTERM and SIGHUP reach the event loop as a signal; the process goes on to keep its work.
TEST(TerminationSignals, ASignalWakesTheEventLoopInsteadOfEndingTheProcess) {
    // The watcher must be in place before a signal is raised, since the default action of SIGTERM
    // and SIGHUP is to end the process.
    platform::TerminationSignals watcher;
    ASSERT_TRUE(watcher.IsActive());
    QList<int> received;
    QObject::connect(&watcher, &platform::TerminationSignals::EndRequested, [&](int signal) { received << signal; });
    for (const int signal : {SIGTERM, SIGHUP}) {
        // Clearing the list makes each round wait for its own signal; the SIGTERM already received
        // would otherwise end the wait for SIGHUP at once.
        received.clear();
        ASSERT_EQ(raise(signal), 0);
        // The signal is reported through the event loop, so the loop has to run before
        // EndRequested can be seen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
        EXPECT_EQ(received, QList<int>{signal});
    }
}

}  // namespace
