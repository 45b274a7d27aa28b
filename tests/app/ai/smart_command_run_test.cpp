// Running a Smart Command answer's first card on an open six-page document: the pages it
// names and no others change, as one undo step; hostile answers are refused with a message
// and leave the file as it was; the password prompt tells loaded, cancelled and failed apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "ai/commands/AiCommandExecutor.h"
#include "ai/commands/AiCommandHooks.h"
#include "ai/commands/AiCommandTable.h"
#include "ai/commands/LoadPdfWithPasswordPrompt.h"
#include "ai/commands/ParseAssistantAnswer.h"
#include "ai/smart-command/SmartCommandDialog.h"
#include "ai/smart-command/SmartChatList.h"
#include "cloud/AiService.h"
#include "app/view/view_test_support.h"
#include "base/engine/EngineHandle.h"
#include "document/UndoManager.h"
#include "frame/DocumentView.h"
#include "frame/ReadingPane.h"
#include "frame/SmartCommandHooks.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/search/AdvancedSearchDialog.h"
#include "panels/search/AdvancedSearchOptionsDialog.h"
#include "panels/search/SearchPanelHeader.h"
#include "security/UnlockPasswordDialog.h"
#include "security/PasswordField.h"
#include "ui/kit/SkinnedEdit.h"
#include "support/image_contrast.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/SkinnedLineEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"

namespace {

using namespace ai_commands;

// Paths relative to the shared corpus folder, resolved through view_test::CorpusPath. The first
// three feed the six-page document. The last one is encrypted with two passwords: the cases below
// open it with "openpassword" and take its pages with "permissionpassword".
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kTrivial[] = "001-trivial/minimal-document.pdf";
constexpr char kWriter[] = "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf";
constexpr char kProtected[] = "005-libreoffice-writer-password/libreoffice-writer-password.pdf";

// Wraps one operation and its parameters in the JSON shape the parser reads, with "params" nested
// twice. Answer("deletePage", "[{}]") gives
// {"intent":{"steps":[{"operation":"deletePage","params":{"params":[{}]}}]}}. Both strings are
// spliced in unescaped, so params must already be valid JSON.
std::string Answer(const std::string& operation, const std::string& params) {
    return R"({"intent":{"steps":[{"operation":")" + operation + R"(","params":{"params":)" + params + "}}]}}";
}

// Holds one open document with its view and the folder both live in. A case calls OpenSixPages, or
// sets folder_ and calls Open, before it uses Run or Rotation, because those dereference window_
// and document_ without a check.
class SmartCommandRunTest : public testing::Test {
protected:
    // Runs once for all cases of the fixture. The plain TESTs further down that load or draw
    // something do not go through the fixture and call the same start function themselves.
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    // Every case runs on pages of the shared corpus.
    void SetUp() override { PELCARO_REQUIRE_CORPUS(); }

    // The view was built on a raw pointer to the document, so it has to go first. Cases that
    // reopen a document in the middle follow the same order.
    ~SmartCommandRunTest() override {
        window_.reset();
        document_.reset();
    }

    // Six pages whose texts differ: the corpus's four pages and two single-page documents.
    void OpenSixPages() {
        // Each call takes a new temporary folder, so a case that opens the document repeatedly
        // starts from new files each time.
        folder_ = pelcaro_test::NewTempFolder("smartcmd");
        original_ = folder_ / "original.pdf";
        const auto corpus = [](const char* file) { return view_test::CorpusPath(file).toStdString(); };
        // qpdf joins the page selections in the order given: pages 1-4 come from the four-page
        // file, page 5 from the minimal document and page 6 from the Writer one. The ASSERT macros
        // return from the function they stand in, so this helper has to return void.
        ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--empty", "--pages", corpus(kFourPages), "1-4", corpus(kTrivial), "1",
                                         corpus(kWriter), "1", "--", original_.string()}),
                  0);
        // Tool page numbers start at 1 and the list's indexes at 0, so the text of page 4 is
        // originalTexts_[3]. These texts are what the cases compare saved pages with.
        for (int page = 1; page <= 6; ++page)
            originalTexts_.push_back(pelcaro_test::PageText(original_, page));
        Open(original_, {});
    }

    // Works on a copy named doc.pdf in folder_, so saving never touches the source, and the hashes
    // and tools below look at path_. The password goes into services_ before the document is
    // opened, since a prompt during opening is answered from there. An empty password leaves
    // services_ as it is.
    void Open(const std::filesystem::path& source, const QByteArray& password) {
        path_ = folder_ / "doc.pdf";
        pelcaro_test::CopyWritable(source, path_);
        if (!password.isEmpty())
            services_.password = password;
        document_ = view_test::OpenDocument(QString::fromStdString(path_.string()), services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
        window_->resize(700, 600);
        window_->OnInitialUpdate();
        // Nothing here shows the window, so grab() makes the view lay itself out and paint once,
        // and the cases start with a view that has drawn its page.
        window_->GetPDFView()->grab();
    }

    // Reads the file on disk and not the open document, so a case must call Save() first or it
    // sees the state of the last save. Index 0 is page 1.
    std::vector<std::string> SavedTexts() {
        std::vector<std::string> texts;
        const int count = pelcaro_test::PageCount(path_);
        for (int page = 1; page <= count; ++page)
            texts.push_back(pelcaro_test::PageText(path_, page));
        return texts;
    }

    // The first card of the answer through the executor; the executor's message comes back.
    int Run(const std::string& answer, QString* message = nullptr, std::function<bool()> owner = {},
            const AiCommandHooks* hooks = nullptr) {
        AiActionCardList cards;
        ParseAssistantAnswer(cards, answer);
        // -1 means the parser produced no card at all. It stays apart from the executor's 0 for a
        // refused card and 1 for a card that ran, so a test expecting 0 also proves that the
        // answer was parsed into a card. The message is left untouched in this case.
        if (cards.cards.empty())
            return -1;
        AiCommandContext context;
        context.document = document_.get();
        context.view = window_->GetPDFView();
        context.host = &services_.host;
        context.hooks = hooks;
        // Unless the case passes its own callback, the request for the owner password is declined.
        context.requestOwnerPassword = owner ? owner : [] { return false; };
        // The folder question is answered with the test's own temporary folder, so whatever a card
        // writes there stays beside the document.
        context.chooseFolder = [this](const QString&) { return QString::fromStdString(folder_.string()); };
        context.showInFolder = [this](const QString& file) { shown_ << file; };
        // The user takes the pre-filled choice as it stands.
        context.chooseFile = [](const QString& suggestion) { return suggestion; };
        AiCommandExecutor executor(context);
        // Only the first card is run, even when the answer holds several.
        const int done = ExecuteAiCommand(&executor, *cards.cards.front());
        if (message)
            *message = executor.Message();
        return done;
    }

    // Takes a page index from 0, while the cards count pages from 1: Rotation(1) is page 2. The
    // result counts clockwise quarter turns, so 90 degrees reads as 1 and -90 as 3. A page that
    // fails to load gives -1, which matches no expected rotation.
    int Rotation(int page) {
        const EngineHandle<IPDF_Page> loaded(document_->GetPDFDocument()->LoadPage(page));
        return loaded ? loaded->GetRotation() : -1;
    }

    // Stands in for the user at the password prompt while a document is opened. With no password
    // set it answers Cancel, otherwise it answers Ok with the stored bytes.
    struct PasswordServices : view_test::QuietServices {
        QByteArray password;
        PasswordAnswer AskPassword(const QString&, const QString&) override {
            PasswordAnswer answer;
            answer.end = password.isEmpty() ? PasswordAnswer::End::Cancel : PasswordAnswer::End::Ok;
            answer.utf8 = password;
            return answer;
        }
    };

    // Declared before document_ and window_, which are both opened with it. Members are destroyed
    // in reverse order, so the services outlive them.
    PasswordServices services_;
    std::filesystem::path folder_;
    std::filesystem::path original_;
    std::filesystem::path path_;
    std::vector<std::string> originalTexts_;
    QStringList shown_;  // the files shown in the file manager
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
};

// Ctrl+Z in the Smart Command window takes back the step its run made while the input box is
// empty (or the key comes from elsewhere in the window); typed into a box holding text, it
// undoes the typing. Ctrl+Y brings the step back.
TEST_F(SmartCommandRunTest, CtrlZInTheWindowUndoesTheRunUnlessTheBoxHasText) {
    OpenSixPages();
    SmartCommandDialog dialog(window_->GetPDFView(), services_.host, nullptr, window_.get());
    dialog.show();
    // The step is made by Run through the executor and not by the dialog's own button. The keys
    // below therefore act on the document's undo history, whoever made the step.
    ASSERT_EQ(Run(Answer("rotatePage", R"([{"sPage":2,"ePage":2,"rotate":90}])")), 1);
    ASSERT_EQ(Rotation(1), 1);
    QTest::keyClicks(dialog.Input(), "abc");
    QTest::keyClick(dialog.Input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rotation(1), 1) << "the box's own typing goes first";
    EXPECT_NE(dialog.Input()->text(), QStringLiteral("abc"));
    // With the box emptied, the same key in the same widget now has to reach the document: page 2
    // goes from one quarter turn back to 0.
    dialog.Input()->clear();
    QTest::keyClick(dialog.Input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rotation(1), 0);
    QTest::keyClick(dialog.Input(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Rotation(1), 1);
    // The box gets text again, so the last key press shows that the text only matters while the
    // key is typed into the box itself. Sent to the dialog, Ctrl+Z undoes the rotation anyway.
    QTest::keyClicks(dialog.Input(), "abc");
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rotation(1), 0) << "the key reaches the window elsewhere than the box";
}

// "5,2-3," names pages 2, 3 and 5 in any order: exactly those go, as one undo step.
TEST_F(SmartCommandRunTest, DeletesExactlyTheNamedPagesAsOneUndoStep) {
    OpenSixPages();
    // The first item lacks ePage. The refusal covers the whole card, so the valid range 2-3 beside
    // it is not deleted either: the document still has six pages when the next card removes three
    // and leaves 3.
    ASSERT_EQ(Run(Answer("deletePage", R"([{"sPage":5},{"sPage":2,"ePage":3}])")), 0)
        << "the card's text is 5-,2-3, : the open-ended item is refused";
    QString message;
    ASSERT_EQ(Run(Answer("deletePage", R"([{"sPage":5,"ePage":5},{"sPage":2,"ePage":3}])"), &message), 1)
        << message.toStdString();
    EXPECT_EQ(document_->GetPageCount(), 3);
    EXPECT_TRUE(document_->IsModified());
    ASSERT_TRUE(document_->Save());
    // Pages 2, 3 and 5 are gone, so pages 1, 4 and 6 remain in their old order, at indexes 0, 3
    // and 5. The single Undo that follows must bring back all three.
    EXPECT_EQ(SavedTexts(), (std::vector<std::string>{originalTexts_[0], originalTexts_[3], originalTexts_[5]}));
    document_->GetUndoManager()->Undo();
    EXPECT_EQ(document_->GetPageCount(), 6);
}

// The split card tells how many files it wrote to which folder, worded for one file and for
// several, and shows the first of them.
TEST_F(SmartCommandRunTest, SplitTellsHowManyFilesWentToWhichFolder) {
    OpenSixPages();
    AiCommandHooks hooks;
    QString folder;
    // Writes one empty file a part, as many as the six pages make.
    hooks.SetDocumentSplitter([&folder](const SplitRequest& request, QWidget*) {
        folder = request.folder;
        QStringList written;
        // Takes a step for each part: with 6 pages a part only first = 0 runs and one file is
        // written, with 2 the values 0, 2 and 4 give three. The returned list is what the
        // executor's message counts.
        for (int first = 0; first < 6; first += request.pagesPerPart) {
            written << QDir(request.folder).filePath(QStringLiteral("part%1.pdf").arg(written.size() + 1));
            QFile(written.back()).open(QIODevice::WriteOnly);
        }
        return written;
    });
    // The two rows cover the singular and the plural wording. %1 is filled with the folder the
    // splitter was really given, so the test does not depend on the temporary folder's name.
    const struct {
        int pagesPerPart;
        const char* told;
    } cases[] = {{6, "1 file written to the folder %1"}, {2, "3 files written to the folder %1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pagesPerPart);
        // shown_ belongs to the fixture and gathers over both rounds. Without clearing it, the
        // second round would also hold the first round's file and the comparison with a single
        // entry would fail.
        shown_.clear();
        QString message;
        ASSERT_EQ(Run(Answer("splitPDF", R"([{"type":3,"page":)" + std::to_string(c.pagesPerPart) + "}]"), &message, {},
                      &hooks),
                  1)
            << message.toStdString();
        EXPECT_EQ(message.toStdString(), QString::fromLatin1(c.told).arg(folder).toStdString());
        EXPECT_EQ(shown_, QStringList{QDir(folder).filePath(QStringLiteral("part1.pdf"))});
    }
}

// The card's angle turns pages 2 and 3 clockwise, and one undo turns them back.
TEST_F(SmartCommandRunTest, RotatesTheNamedPagesByTheCardsAngle) {
    OpenSixPages();
    ASSERT_EQ(Run(Answer("rotatePage", R"([{"sPage":2,"ePage":3,"rotate":90}])")), 1);
    EXPECT_EQ((std::vector<int>{Rotation(0), Rotation(1), Rotation(2), Rotation(3)}), (std::vector<int>{0, 1, 1, 0}));
    // The range names all six pages and pageRange 2 keeps the even ones. Turns add up modulo four:
    // page 2 stood at 1 and gets 3 more, which makes 4 and so 0, while pages 4 and 6 go from 0 to
    // 3. Page 1 stays at 0.
    ASSERT_EQ(Run(Answer("rotatePage", R"([{"sPage":1,"ePage":6,"rotate":-90,"pageRange":2}])")), 1);
    EXPECT_EQ((std::vector<int>{Rotation(0), Rotation(1), Rotation(3), Rotation(5)}), (std::vector<int>{0, 0, 3, 3}));
    document_->GetUndoManager()->Undo();
    document_->GetUndoManager()->Undo();
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(Rotation(page), 0) << page;
}

// An odd-page watermark lands on pages 1, 3 and 5 only.
TEST_F(SmartCommandRunTest, OddPageWatermarkLandsOnOddPagesOnly) {
    OpenSixPages();
    QString message;
    // An ePage of -1 stands for the last page, and pageRange 1 keeps the odd pages of that range.
    ASSERT_EQ(Run(Answer("addWatermark", R"([{"sPage":1,"ePage":-1,"pageRange":1,"text":"QZXWMARK"}])"), &message), 1)
        << message.toStdString();
    ASSERT_TRUE(document_->Save());
    const std::vector<std::string> texts = SavedTexts();
    ASSERT_EQ(texts.size(), 6u);
    // The loop index starts at 0, so an even index is an odd page number. The comparison works
    // both ways: a mark missing on page 1 fails just as a mark found on page 2 does.
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(texts[page].find("QZXWMARK") != std::string::npos, page % 2 == 0) << "page " << page + 1;
}

// A watermark card is one undo step: undo takes the mark off the pages it was stamped on, redo
// stamps it again, and the steps before and after it still undo and redo, also across saves
// (which read the document again).
TEST_F(SmartCommandRunTest, WatermarkCardIsOneUndoStepThatRedoBringsBack) {
    OpenSixPages();
    UndoManager* undo = document_->GetUndoManager();
    ASSERT_EQ(Run(Answer("rotatePage", R"([{"sPage":2,"ePage":2,"rotate":90}])")), 1);
    QString message;
    ASSERT_EQ(Run(Answer("addWatermark", R"([{"sPage":1,"ePage":-1,"pageRange":1,"text":"QZXWMARK"}])"), &message), 1)
        << message.toStdString();
    // The rotation is step 1, so a watermark that recorded one step for each stamped page would
    // give 4 here and not 2.
    EXPECT_EQ(undo->GetPosition(), 2) << "the watermark is exactly one step";
    // The third step deletes page 6, which carries no mark. The marked pages are therefore 1, 3
    // and 5 whether this step is done or undone.
    ASSERT_EQ(Run(Answer("deletePage", R"([{"sPage":6,"ePage":6}])")), 1);
    // Lists the page numbers, from 1, whose saved text holds the mark. It reads the file, so each
    // check below follows a Save().
    const auto marked = [this] {
        std::vector<int> pages;
        const std::vector<std::string> texts = SavedTexts();
        for (size_t page = 0; page < texts.size(); ++page)
            if (texts[page].find("QZXWMARK") != std::string::npos)
                pages.push_back(static_cast<int>(page) + 1);
        return pages;
    };
    // Asks qpdf and not the document, so the count proves what was written to disk.
    const auto pageCount = [this] {
        return std::stoi(pelcaro_test::ToolOutput({"qpdf", "--show-npages", path_.string()}));
    };

    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(marked(), (std::vector<int>{1, 3, 5}));
    // The history is walked back from position 3: the first Undo returns page 6, the second
    // removes the watermark. The rotation is left in place, so the page texts must equal the
    // originals while page 2 still reads one quarter turn.
    undo->Undo();
    EXPECT_EQ(document_->GetPageCount(), 6);
    undo->Undo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(marked(), std::vector<int>{}) << "undo takes the watermark off";
    EXPECT_EQ(SavedTexts(), originalTexts_);
    EXPECT_EQ(Rotation(1), 1) << "the rotation before it stays";
    undo->Redo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(marked(), (std::vector<int>{1, 3, 5})) << "redo stamps it again";
    // These two take back the watermark and then the rotation, down to the start of the history.
    // The three Redo calls below then replay rotation, watermark and deletion in that order, which
    // gives five pages with the marks on 1, 3 and 5.
    undo->Undo();
    undo->Undo();
    EXPECT_EQ(Rotation(1), 0);
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(marked(), std::vector<int>{});
    undo->Redo();
    undo->Redo();
    undo->Redo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(pageCount(), 5);
    EXPECT_EQ(marked(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Rotation(1), 1);
    // qpdf exits with 0 only when it finds neither errors nor warnings, so the file must still be
    // well formed after all the stamping, undoing and saving.
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", path_.string()}), 0);
}

// Replace and edit cards run Replace all on the search panel with the card's own texts (not
// what the boxes held); the edit card's size applies to its run and not to later ones.
TEST_F(SmartCommandRunTest, ReplaceAndEditRunThroughTheSearchPanel) {
    OpenSixPages();
    AiCommandHooks hooks;
    FillSearchHooks(hooks);
    // Measures how tall a word stands on page 1 of the saved file. pdftotext -bbox writes an
    // element with yMin and yMax for each word. The lambda finds the word, goes back to the start
    // of its element and subtracts the two. A missing word gives -1, which the check for a height
    // above 0 catches.
    const auto height = [this](const std::string& word) {
        const std::string out =
            pelcaro_test::ToolOutput({"pdftotext", "-bbox", "-f", "1", "-l", "1", path_.string(), "-"});
        const size_t at = out.find(word);
        if (at == std::string::npos)
            return -1.0;
        const size_t line = out.rfind("<word", at);
        const auto value = [&](const char* name) {
            const size_t key = out.find(name, line);
            // stod stops at the first character that is no part of a number, here the attribute's
            // closing quote, so the value needs no cutting out.
            return std::stod(out.substr(key + std::strlen(name)));
        };
        return value("yMax=\"") - value("yMin=\"");
    };
    QString message;
    // Each target in this test, apart from the one that finds nothing, is an anagram of its
    // source. The new word thus needs no letter that the old one did not already use.
    ASSERT_EQ(Run(Answer("replace", R"([{"source":"Huardest","target":"Dearhust"}])"), &message, {}, &hooks), 1)
        << message.toStdString();
    ASSERT_TRUE(document_->Save());
    // The height of a replaced word at the page's own size is the yardstick. The edit with size 30
    // must come out more than twice as tall, and the replacement after it less than one and a half
    // times, so a size carried over from the edit would fail.
    const double plain = height("Dearhust");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(pelcaro_test::PageText(path_, 1).find("Huardest"), std::string::npos);

    ASSERT_EQ(Run(Answer("edit", R"([{"source":"Kjift","target":"Kfijt","size":30}])"), &message, {}, &hooks), 1)
        << message.toStdString();
    ASSERT_TRUE(document_->Save());
    EXPECT_GT(height("Kfijt"), plain * 2);
    ASSERT_EQ(Run(Answer("replace", R"([{"source":"blind","target":"bnild"}])"), &message, {}, &hooks), 1);
    ASSERT_TRUE(document_->Save());
    EXPECT_LT(height("bnild"), plain * 1.5) << "the edit's size stays with the edit";
    EXPECT_EQ(Run(Answer("replace", R"([{"source":"QZNOWHERE","target":"x"}])"), &message, {}, &hooks), 0)
        << "replacing nothing is no success";
    EXPECT_FALSE(message.isEmpty());
}

// The advanced search card opens the advanced search window on the card's text, in the folder
// the user chose, also when the window was open already.
TEST_F(SmartCommandRunTest, AdvancedSearchCardSearchesInTheAdvancedSearchWindow) {
    OpenSixPages();
    AiCommandHooks hooks;
    FillSearchHooks(hooks);
    ASSERT_EQ(Run(Answer("advancedSearch", R"([{"key":"ipsum"}])"), nullptr, {}, &hooks), 1);
    // The search window belongs to the header of the navigation panel's search page, so the test
    // reaches it through the view and not through anything Run returns.
    auto* header = qobject_cast<SearchPanelHeader*>(window_->ReadingView()->NavPanel()->Header(nav_panel::kSearch));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->AdvancedSearch(), nullptr);
    EXPECT_EQ(header->AdvancedSearch()->Options()->SearchText(), QStringLiteral("ipsum"));
    // The window from the first run is still open here, so the second card has to replace "ipsum"
    // in it.
    ASSERT_EQ(Run(Answer("advancedSearch", R"([{"key":"dolor","path":"/nowhere/../etc"}])"), nullptr, {}, &hooks), 1);
    EXPECT_EQ(header->AdvancedSearch()->Options()->SearchText(), QStringLiteral("dolor"));
    header->AdvancedSearch()->close();
}

// Closing the window while the service has not answered ends the request at once: the window
// does not wait for the reply.
TEST_F(SmartCommandRunTest, ClosingTheWindowEndsARequestTheServiceLeavesHanging) {
    OpenSixPages();
    pelcaro_test::LoopbackService service;
    std::mutex mutex;
    std::condition_variable released;
    bool closed = false;
    std::atomic<bool> arrived{false};
    std::atomic<bool> answeredWhileOpen{false};
    // The handler holds its reply until the test sets closed, or for 30 seconds at most. That
    // keeps the request hanging for as long as the dialog is open.
    service.Handle("POST", "/api/v1/ai/commands", [&](const pelcaro_test::RecordedRequest&) {
        arrived = true;
        std::unique_lock lock(mutex);
        // wait_for with a condition returns false only if the time ran out and closed is still
        // false. A dialog that waited for the reply would sit through those 30 seconds, and the
        // flag would be set by the time reject() returned.
        if (!released.wait_for(lock, std::chrono::seconds(30), [&] { return closed; }))
            answeredWhileOpen = true;
        return pelcaro_test::Reply(200, "application/json", R"({"intent":{"steps":[]}})");
    });
    AiService ai([&] {
        return ApiEndpoint{QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1"),
                           QStringLiteral("tok")};
    });
    services_.host.SetAiServiceSource([&] { return &ai; });
    const AiCommandHooks hooks;
    {
        SmartCommandDialog dialog(window_->GetPDFView(), services_.host, &hooks, nullptr);
        dialog.show();
        dialog.Input()->setText(QStringLiteral("rotate pages 2-3 by 90"));
        dialog.OnOK();
        // Waits until the service has really received the request. Closing earlier could end a
        // request that was never sent and would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.load(); }, 10000));
        dialog.reject();
        EXPECT_FALSE(answeredWhileOpen.load()) << "closing waited for the service's reply";
    }
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the change cannot fall between the handler's check of closed and
        // its going to sleep, where the notification would be lost.
        closed = true;
    }
    // Lets the handler finish now. Without the notification it could go on waiting until its 30
    // seconds are over.
    released.notify_all();
}

// Undoing a command's step brings the document back to its saved state: the tab no longer
// shows it changed.
TEST_F(SmartCommandRunTest, UndoingACommandGivesBackTheSavedState) {
    const struct {
        const char* operation;
        const char* params;
    } cases[] = {
        {"deletePage", R"([{"sPage":2,"ePage":3}])"},
        {"rotatePage", R"([{"sPage":2,"ePage":2,"rotate":90}])"},
        {"addBlankPage", R"([{"pageSize":"A5","insertPage":0}])"},
        {"addWatermark", R"([{"sPage":1,"ePage":-1,"text":"QZXWMARK"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The view goes before the document it was built on, as in the destructor. Every operation
        // thus starts on a newly opened document with an empty history.
        window_.reset();
        document_.reset();
        OpenSixPages();
        QString message;
        ASSERT_EQ(Run(Answer(c.operation, c.params), &message), 1) << message.toStdString();
        EXPECT_TRUE(document_->IsModified());
        document_->GetUndoManager()->Undo();
        // The document was opened and never saved in this round, so its saved state is the state
        // before the command. One Undo must reach it, which also means that the command left
        // exactly one step.
        EXPECT_FALSE(document_->IsModified());
        document_->GetUndoManager()->Redo();
        EXPECT_TRUE(document_->IsModified());
    }
}

// A width and height of 0 mean that the card names no size, so the new page takes the size of the
// page on show and is looked for at the front. The second card's insertPage of 0 puts the A5 page
// last, at index 7.
TEST_F(SmartCommandRunTest, BlankPageTakesTheCardsSizeOrTheShownPagesSize) {
    OpenSixPages();
    ASSERT_EQ(Run(Answer("addBlankPage", R"([{"width":0,"height":0,"insertPage":-1}])")), 1);
    ASSERT_EQ(Run(Answer("addBlankPage", R"([{"pageSize":"A5","insertPage":0}])")), 1);
    ASSERT_EQ(document_->GetPageCount(), 8);
    float widths[8] = {};
    float heights[8] = {};
    document_->GetPDFDocument()->GetPageSizes(8, widths, heights);
    // 419.76 points is the A5 width taken as 5.83 inches: 5.83 times 72. The exact 148 mm would
    // give about 419.53, which lies outside the tolerance of 0.1.
    EXPECT_NEAR(widths[7], 419.76, 0.1);
    EXPECT_NEAR(widths[0], widths[1], 0.1);
    EXPECT_GT(heights[0], 0);
    // The two cards are separate steps, so one Undo removes only the A5 page and leaves seven.
    document_->GetUndoManager()->Undo();
    EXPECT_EQ(document_->GetPageCount(), 7);
}

// Hostile answers: each is refused with a message, and the file stays as it was.
TEST_F(SmartCommandRunTest, HostileAnswersAreRefusedAndTheFileStaysAsItWas) {
    OpenSixPages();
    const std::string before = pelcaro_test::FileSha256(path_);
    // The document has six pages, so the range 1 to -1 and the range 1 to 6 both name the whole
    // file. The watermark cases accept that range, but a deletion must leave at least one page and
    // is refused.
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"a source path leading out", Answer("insertPage", R"([{"sourcePath":"../../../../../etc/passwd"}])")},
        {"a watermark file leading out", Answer("addWatermark", R"([{"type":2,"watermarkFile":"../../x/../w.png"}])")},
        {"1--1, deletes everything", Answer("deletePage", R"([{"sPage":1,"ePage":-1}])")},
        {"every page named", Answer("deletePage", R"([{"sPage":1,"ePage":6}])")},
        {"a backwards range", Answer("deletePage", R"([{"sPage":4,"ePage":2}])")},
        {"a page beyond the end", Answer("rotatePage", R"([{"sPage":7,"ePage":7}])")},
        {"an angle of no quarter turns", Answer("rotatePage", R"([{"sPage":1,"ePage":1,"rotate":45}])")},
        {"numbers as texts", Answer("rotatePage", R"([{"sPage":"2","ePage":"3"}])")},
        {"a number where a text is read", Answer("addWatermark", R"([{"text":5}])")},
        {"a movePage nobody runs", Answer("movePage", R"([{"sPage":1,"locationPage":3}])")},
        {"a redaction nobody runs", Answer("setCipherText", R"([{"text":"a"}])")},
    };
    // All rows run on the same open document. A card that got through would show in its own row,
    // since the page count and the modified flag are checked after each one.
    for (const auto& c : cases) {
        QString message;
        // The expected value is 0 and not -1: the parser did make a card from the answer, and the
        // executor turned it down.
        EXPECT_EQ(Run(c.answer, &message), 0) << c.name;
        EXPECT_FALSE(message.isEmpty()) << c.name;
        EXPECT_FALSE(document_->IsModified()) << c.name;
        EXPECT_EQ(document_->GetPageCount(), 6) << c.name;
    }
    AiActionCardList unknown;
    // An operation the parser does not know yields no card, so it is tested on the parser
    // directly; through Run it would come back as -1.
    EXPECT_EQ(ParseAssistantAnswer(unknown, R"({"intent":{"steps":[{"operation":"formatDisk","params":{}}]}})"), 0);
    EXPECT_TRUE(unknown.cards.empty());
    EXPECT_EQ(pelcaro_test::FileSha256(path_), before);
}

// Pages inserted from a file that does not allow its pages into another document come only
// with its permission password: the open password typed for it is wrong there, and without
// the right one nothing is inserted and the message says why.
TEST_F(SmartCommandRunTest, InsertedPagesOfAFileThatKeepsThemNeedItsPermissionPassword) {
    OpenSixPages();
    const std::filesystem::path source = folder_ / "locked.pdf";
    pelcaro_test::CopyWritable(view_test::CorpusPath(kProtected).toStdString(), source);
    const std::string answer = Answer("insertPage", R"([{"sourcePath":")" + source.string() + R"("}])");
    struct Case {
        const char* what;
        const char* permission;  // null: the permission prompt is cancelled
        int pages;
    };
    // Cancelling the permission prompt leaves the document at 6 pages. With the right password the
    // source's single page is added, which makes 7.
    for (const Case& c : {Case{"given up", nullptr, 6}, Case{"given", "permissionpassword", 7}}) {
        SCOPED_TRACE(c.what);
        int wrongShown = 0;
        // Run blocks inside the modal prompts, so the test cannot answer them in sequence. A timer
        // keeps firing in the prompt's own event loop and deals with whichever prompt is in front.
        QTimer answerPrompts;
        QObject::connect(&answerPrompts, &QTimer::timeout, [&] {
            auto* prompt = qobject_cast<UnlockPasswordDialog*>(QApplication::activeModalWidget());
            // With no prompt open, or another kind of window in front, the cast gives null and the
            // tick does nothing. A prompt that is showing its error is also left alone until a
            // later tick.
            if (!prompt || prompt->IsShowingError())
                return;
            // The two prompts use the same dialog class, so only the message text tells the
            // permission prompt from the one for opening the file.
            const bool permission = prompt->Message().contains(QLatin1String("does not allow its pages"));
            // The first visit to the permission prompt tries the open password. wrongShown rises
            // only if the dialog really shows an error, and once it has risen later ticks go on to
            // cancel or to type the right password.
            if (permission && wrongShown == 0) {
                prompt->Field()->Edit()->setText(QStringLiteral("openpassword"));
                prompt->UnlockButton()->click();
                wrongShown += prompt->IsShowingError() ? 1 : 0;
                prompt->UnlockButton()->click();  // back to the edit
                return;
            }
            if (permission && !c.permission) {
                prompt->reject();
                return;
            }
            prompt->Field()->Edit()->setText(QString::fromLatin1(permission ? c.permission : "openpassword"));
            prompt->UnlockButton()->click();
        });
        answerPrompts.start(10);
        QString message;
        EXPECT_EQ(Run(answer, &message), c.permission ? 1 : 0) << message.toStdString();
        answerPrompts.stop();
        // Holds for both rounds: the open password was turned down once, whatever the user did
        // afterwards.
        EXPECT_EQ(wrongShown, 1);
        EXPECT_EQ(document_->GetPageCount(), c.pages);
        if (!c.permission) {
            EXPECT_TRUE(message.contains(QLatin1String("were left out"))) << message.toStdString();
        }
    }
}

// Removing security needs the owner's rights: a document opened with its open password
// alone keeps its security, and the file is unchanged.
TEST_F(SmartCommandRunTest, SecurityIsNotRemovedWithoutTheOwnersRights) {
    // This case does not go through OpenSixPages, so it sets folder_ itself; Open builds the path
    // of the working copy from it.
    folder_ = pelcaro_test::NewTempFolder("smartcmd-security");
    Open(view_test::CorpusPath(kProtected).toStdString(), "openpassword");
    const std::string before = pelcaro_test::FileSha256(path_);
    // qpdf's printout of the encryption settings serves as the reference. Comparing it again at
    // the end shows that neither the passwords nor the permissions were changed.
    const std::string encryption =
        pelcaro_test::ToolOutput({"qpdf", "--password=openpassword", "--show-encryption", path_.string()});
    int asked = 0;
    // "remvoePassword" is spelled the way the command table knows it, as the table test below
    // confirms. A corrected spelling would name a different operation.
    for (const char* operation : {"removePermission", "remvoePassword", "setPermission", "addPassword"}) {
        QString message;
        const std::string answer = std::string(operation) == "remvoePassword"
                                       ? R"({"intent":{"steps":[]}})"
                                       : Answer(operation, R"([{"password":"hunter2"}])");
        if (std::string(operation) == "remvoePassword") {
            // This operation goes to the executor as a hand-built card without parameters, while
            // the others pass through the parser. It also uses its own context, whose owner prompt
            // feeds the same counter.
            AiActionCard card;
            card.operation = operation;
            AiCommandContext context;
            context.document = document_.get();
            context.view = window_->GetPDFView();
            context.requestOwnerPassword = [&] { return ++asked, false; };
            AiCommandExecutor executor(context);
            EXPECT_EQ(ExecuteAiCommand(&executor, card), 0);
            EXPECT_FALSE(executor.Message().isEmpty());
            continue;
        }
        // The callback counts the request and then declines it, since the comma expression yields
        // its last value. Four operations must give asked == 4, so none of them is refused before
        // the owner password was requested, and none asks twice.
        EXPECT_EQ(Run(answer, &message, [&] { return ++asked, false; }), 0) << operation;
        // The password the answer brought along must not be repeated to the user in the refusal.
        EXPECT_FALSE(message.contains("hunter2")) << operation;
    }
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(document_->IsModified());
    EXPECT_EQ(pelcaro_test::FileSha256(path_), before);
    EXPECT_EQ(pelcaro_test::ToolOutput({"qpdf", "--password=openpassword", "--show-encryption", path_.string()}),
              encryption);
}

// A password card opens the program's password window with empty fields; the answer's
// password appears nowhere, and closing the window changes nothing.
TEST_F(SmartCommandRunTest, PasswordCardOpensThePasswordWindowWithEmptyFields) {
    OpenSixPages();
    bool seen = false;
    QStringList texts;
    QTimer poll;
    poll.setInterval(20);
    // The password window is modal and blocks Run, so this timer inspects it from inside its event
    // loop. The texts are copied before close(), while the fields still exist.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = true;
        for (const QLineEdit* edit : modal->findChildren<QLineEdit*>())
            texts.push_back(edit->text());
        modal->close();
    });
    poll.start();
    QString message;
    EXPECT_EQ(Run(Answer("addPassword", R"([{"password":"hunter2"}])"), &message), 0);
    poll.stop();
    EXPECT_TRUE(seen);
    // Without this check the loop below would pass on an empty list, for instance if the window
    // had no line edits to look at.
    EXPECT_FALSE(texts.isEmpty());
    for (const QString& text : texts)
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_FALSE(document_->IsModified());
}

// The window sends the request, shows the first card with its values and the others as
// proposals, and changes nothing until Run; a failed request shows its error and runs nothing.
TEST_F(SmartCommandRunTest, WindowShowsTheFirstCardAndChangesNothingBeforeRun) {
    OpenSixPages();
    pelcaro_test::LoopbackService service;
    // Switches the service from a good reply to a 503 for the last part of the test. It is atomic
    // because the handler reads it while the test sets it.
    std::atomic<bool> fail{false};
    service.Handle("POST", "/api/v1/ai/commands", [&](const pelcaro_test::RecordedRequest&) {
        if (fail)
            return pelcaro_test::Reply(503, "application/json", R"({"message":"busy"})");
        return pelcaro_test::Reply(
            200, "application/json",
            R"({"intent":{"steps":[{"operation":"rotatePage","params":{"params":[{"sPage":2,"ePage":3,"rotate":90}]}},)"
            R"({"operation":"deletePage","params":{"params":[{"sPage":6,"ePage":6}]}}]}})");
    });
    AiService ai([&] {
        return ApiEndpoint{QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1"),
                           QStringLiteral("tok")};
    });
    services_.host.SetAiServiceSource([&] { return &ai; });
    const AiCommandHooks hooks;
    SmartCommandDialog dialog(window_->GetPDFView(), services_.host, &hooks, nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    // The picture of the disabled button is kept for comparison with the enabled one, so the test
    // catches a button that changes its state but not its look.
    const QImage disabledStart = dialog.StartButton()->CurrentImage();
    EXPECT_FALSE(disabledStart.isNull());
    EXPECT_FALSE(dialog.StatusIcon().isNull());
    // The bare text "Smart Command" does not count as a request, so Start stays disabled just as
    // with an empty box.
    dialog.Input()->setText(QStringLiteral("Smart Command"));
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    dialog.Input()->setText(QStringLiteral("rotate pages 2-3 by 90"));
    ASSERT_TRUE(dialog.StartButton()->isEnabled());
    EXPECT_NE(dialog.StartButton()->CurrentImage(), disabledStart) << "an enabled Start looks enabled";
    dialog.OnOK();
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.PendingCard() != nullptr; }, 10000));
    EXPECT_EQ(dialog.PendingCard()->operation, "rotatePage");
    EXPECT_TRUE(dialog.RunButton()->isVisible());
    const std::vector<SmartChatBubble>& bubbles = dialog.ChatList()->Bubbles();
    // Three bubbles: the request itself at index 0, the card for the first step at 1 and the
    // proposal for the second at 2.
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_TRUE(bubbles[1].text.contains(QStringLiteral("Rotation Angle:90")));
    EXPECT_TRUE(bubbles[2].text.contains(QStringLiteral("Action: Delete Pages")));
    EXPECT_EQ(Rotation(1), 0);
    EXPECT_EQ(document_->GetPageCount(), 6);
    EXPECT_FALSE(document_->IsModified());

    dialog.OnRun();
    EXPECT_EQ((std::vector<int>{Rotation(0), Rotation(1), Rotation(2), Rotation(3)}), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(document_->GetPageCount(), 6) << "the proposals do not run";
    {
        // After the run no busy ring is drawn beside the status: its place is the window's ground.
        const QImage shot = dialog.grab().toImage();
        // Collects every colour within the icon's rectangle. A plain background gives exactly one,
        // while any part of a ring would add at least a second.
        const QRect ring = dialog.StatusIconRect();
        std::set<QRgb> colours;
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            for (int x = ring.left(); x <= ring.right(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_EQ(colours.size(), 1u) << "a ring is drawn after the run";
    }
    EXPECT_TRUE(document_->IsModified());
    EXPECT_EQ(dialog.PendingCard(), nullptr);
    document_->GetUndoManager()->Undo();
    EXPECT_EQ(Rotation(1), 0);

    fail = true;
    dialog.Input()->setText(QStringLiteral("rotate again"));
    dialog.OnOK();
    // A failed request never yields a card, so the test waits for the request to end and not for
    // PendingCard() as above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsRequestRunning(); }, 10000));
    EXPECT_EQ(dialog.PendingCard(), nullptr);
    EXPECT_EQ(Rotation(1), 0);
    EXPECT_FALSE(dialog.ChatList()->Bubbles().back().text.contains(QStringLiteral("Action:")));
}

// The lookup is case-sensitive: "RotatePage" finds nothing. Operations that need a hook are
// unavailable while the hooks are empty, and setting the batch dialog opener alone makes "convert"
// available. rotatePage needs no hook.
TEST(AiCommandTableTest, NamesAreExactAndRowsWithoutOperationSayNotAvailable) {
    EXPECT_EQ(FindCommandRow("RotatePage"), nullptr);
    EXPECT_NE(FindCommandRow("remvoePassword"), nullptr);
    const AiCommandHooks none;
    for (const char* name : {"movePage", "setCipherText", "exportImages", "removeImages", "convert", "mergePDF",
                             "translatePDF", "splitPDF", "advancedSearch", "replace", "edit"})
        EXPECT_FALSE(IsCommandAvailable(name, &none)) << name;
    AiCommandHooks some;
    some.SetBatchDialogOpener([](const BatchDialogRequest&, QWidget*) {});
    EXPECT_TRUE(IsCommandAvailable("convert", &some));
    EXPECT_TRUE(IsCommandAvailable("rotatePage", &none));
    AiActionCard card;
    card.operation = "movePage";
    // The context is empty, without document or view. A card that cannot run must be refused with
    // a message before either is needed, and a null executor must simply give 0.
    AiCommandExecutor executor(AiCommandContext{});
    EXPECT_EQ(ExecuteAiCommand(&executor, card), 0);
    EXPECT_FALSE(executor.Message().isEmpty());
    EXPECT_EQ(ExecuteAiCommand(nullptr, card), 0);
}

// Checks the result together with the number of prompts. A plain or missing file is settled
// without asking, and three wrong passwords end in Failed: the fourth entry of that row would
// raise the count to 4 if it were ever requested.
TEST(LoadPdfWithPasswordPromptTest, LoadedCancelledAndFailedAreToldApart) {
    view_test::StartQtEngineAndTheme();
    const QString plain = QString::fromStdString((pelcaro_test::TestDataDir() / "minimal-document.pdf").string());
    const QString locked =
        QString::fromStdString((pelcaro_test::TestDataDir() / "libreoffice-writer-password.pdf").string());
    const struct {
        const char* name;
        QString path;
        std::vector<const char*> typed;  // null: cancel
        PdfLoadOutcome outcome;
        int asked;
    } cases[] = {
        {"plain file", plain, {}, PdfLoadOutcome::Loaded, 0},
        {"cancel at once", locked, {nullptr}, PdfLoadOutcome::Cancelled, 1},
        {"right password", locked, {"openpassword"}, PdfLoadOutcome::Loaded, 1},
        {"wrong, then right", locked, {"x", "openpassword"}, PdfLoadOutcome::Loaded, 2},
        {"three wrong", locked, {"x", "y", "z", "never asked"}, PdfLoadOutcome::Failed, 3},
        {"not a file", QStringLiteral("/nonexistent/x.pdf"), {}, PdfLoadOutcome::Failed, 0},
    };
    for (const auto& c : cases) {
        // A new engine document for each row, so that nothing from an earlier load or password
        // attempt carries over.
        EngineDocument document(PDSDK_NewDocument());
        int asked = 0;
        const PdfLoadOutcome outcome =
            LoadPdfWithPasswordPrompt(document.get(), c.path, [&](int attempt) -> std::optional<QByteArray> {
                ++asked;
                // Attempts count from 0 and pick the entry to type. A null entry or an attempt
                // past the end of the list counts as a cancelled prompt.
                const char* typed = attempt < static_cast<int>(c.typed.size()) ? c.typed[attempt] : nullptr;
                if (!typed)
                    return std::nullopt;
                return QByteArray(typed);
            });
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

// The chat's bubbles read in either theme: the request and the reply stand in the theme's
// text colour on their bubbles with the contrast of body text.
TEST(SmartChatListLook, BubbleTextsReadInBothThemes) {
    view_test::StartQtEngineAndTheme();
    ThemeManager* theme = ThemeManager::GetInstance();
    for (const int mode : {ThemeManager::kLightMode, ThemeManager::kDarkMode}) {
        // The theme is set before the list is built, so the bubbles are created and drawn in the
        // colours under test.
        theme->ApplyTheme(0, mode, false, false);
        SmartChatList list;
        list.resize(320, 300);
        list.AddBubble(QStringLiteral("rotate page 1"), SmartChatList::kUserSide);
        list.AddBubble(QStringLiteral("Action: Rotate Pages\nPage Range: 1-1"), SmartChatList::kAssistantSide);
        const QImage shown = list.grab().toImage();
        // The bubble's rectangle is shifted by the scroll offset to match the picture, then shrunk
        // by 4 pixels at the sides and 8 at top and bottom. The limit of 4.5 is the WCAG AA
        // contrast for normal text.
        for (const SmartChatBubble& bubble : list.Bubbles())
            // Inside the rounded corners: the text area alone.
            EXPECT_GE(pelcaro_test::StrongestContrast(
                          shown, bubble.rect.translated(0, list.ScrollOffset()).adjusted(4, 8, -4, -8)),
                      4.5)
                << (mode == ThemeManager::kDarkMode ? "dark, side " : "light, side ") << bubble.side;
    }
    // The theme manager is shared by the whole process, so the light theme is put back; otherwise
    // later tests would draw in the dark one.
    theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
}

}  // namespace
