// The AI assistant's panel in a document window against a loopback AI service: Chat with PDF
// uploads the document once, streams the answer in and formats it, and a Sources chip goes to
// its page; a dropped stream, Stop, a failed reply and a forgotten session each end as the
// user should see them; closing the window during a stream neither hangs nor crashes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/mindmap/MindMapView.h"
#include "ai/panel/DocumentInfoText.h"
#include "ai/panel/AiAssistantPanel.h"
#include "ai/panel/AiInputEdit.h"
#include "ai/panel/AiSegmentedBar.h"
#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/AiTranscriptView.h"
#include "app/panels/panel_test_support.h"
#include "app/ui/qt_app.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/values/FileSizeText.h"
#include "cloud/AiService.h"
#include "ai/panel/AiAccountSetting.h"
#include "base/settings/Settings.h"
#include "cloud/SessionTokenFile.h"
#include "commands/CommandRouter.h"
#include "commands/MainWindowCommands.h"
#include "panels/rightpanel/RightPanelView.h"
#include "../cloud/silent_service.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "ui/ThemeManager.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"

namespace {

using pelcaro_test::EventStream;
using pelcaro_test::Reply;

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kSessions[] = "/api/v1/workspace/sessions";
constexpr char kMessages1[] = "/api/v1/workspace/sessions/sess-1/messages";
constexpr char kMessages2[] = "/api/v1/workspace/sessions/sess-2/messages";
constexpr char kChat[] = "/api/v1/ai/chat";
constexpr int kWaitMs = 20000;

AiCardAction FirstAction(const TranscriptCard& card) {
    return card.buttons.empty() ? AiCardAction::None : static_cast<AiCardAction>(card.buttons.front().action);
}

// Clicks a button of the transcript's card where the user sees it.
void ClickCardButton(AiTranscriptView& view, int index) {
    const QRect box = view.CardLayout().buttons.at(static_cast<size_t>(index));
    const QPoint centre =
        box.center() + QPoint(kCardWelcomeLeft, view.CardTop() + kCardInset - view.verticalScrollBar()->value());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
}

Reply Json(int status, const std::string& body) { return Reply{status, "application/json", body}; }

std::string Fragment(const std::string& text) { return "data: {\"t\":\"" + text + "\"}\n\n"; }

EventStream Answer(const std::string& content, int sourcePage) {
    EventStream stream;
    stream.events = {Fragment("## Findings\\n"), Fragment("The **report** says"), Fragment(" yes."),
                     "data: {\"done\":true,\"assistant\":{\"kind\":\"chat\",\"content\":\"" + content +
                         "\",\"payload\":{\"sources\":[{\"page\":" + std::to_string(sourcePage) + "}]}}}\n\n"};
    return stream;
}

// A mind map of three columns and six rows, as the service sends it.
EventStream MindMapAnswer() {
    EventStream stream;
    stream.events = {Fragment("Mapping"),
                     "data: {\"done\":true,\"assistant\":{\"kind\":\"mindmap\",\"content\":\"\",\"payload\":{"
                     "\"tree\":{\"root\":\"Four pages\",\"nodes\":["
                     "{\"id\":\"a\",\"label\":\"Results\",\"parent\":\"\"},"
                     "{\"id\":\"a1\",\"label\":\"Revenue\",\"parent\":\"a\"},"
                     "{\"id\":\"a2\",\"label\":\"Costs\",\"parent\":\"a\"},"
                     "{\"id\":\"b\",\"label\":\"Outlook\",\"parent\":\"\"},"
                     "{\"id\":\"b1\",\"label\":\"Markets\",\"parent\":\"b\"},"
                     "{\"id\":\"b2\",\"label\":\"Hiring\",\"parent\":\"b\"},"
                     "{\"id\":\"c\",\"label\":\"Risks\",\"parent\":\"\"},"
                     "{\"id\":\"c1\",\"label\":\"Currency\",\"parent\":\"c\"},"
                     "{\"id\":\"c2\",\"label\":\"Supply\",\"parent\":\"c\"}]}}}}\n\n"};
    return stream;
}

// Many pieces with a gap between them: a stream that is still running when the test acts.
EventStream SlowStream() {
    EventStream stream;
    for (int i = 0; i < 200; ++i)
        stream.events.push_back(Fragment("word" + std::to_string(i) + " "));
    stream.events.push_back("data: {\"done\":true}\n\n");
    stream.gap = std::chrono::milliseconds(50);
    return stream;
}

// With no document open, Chat with PDF offers "Open PDF…", which runs the main window's
// File > Open.
TEST(AssistantPanelNoDocument, TheCardOpensTheFileDialog) {
    EnsureQtApplication();
    QWidget window;
    std::vector<int> dispatched;
    new CommandRouter(
        [&dispatched] {
            return CommandRoute{{[&dispatched](int id) {
                                     dispatched.push_back(id);
                                     return true;
                                 },
                                 [](int) { return CommandAnswer{}; }}};
        },
        &window);
    auto* panel = new AiAssistantPanel(nullptr, AiPanelHost{}, &window);
    panel->resize(360, 700);
    window.show();
    panel->SwitchTab(kAiModeDocumentChat);
    const TranscriptCard& card = panel->ShownCard();
    ASSERT_EQ(card.buttons.size(), 1u);
    EXPECT_EQ(card.buttons.front().label, QStringLiteral("Open PDF…"));
    ClickCardButton(*panel->Transcript(), 0);
    EXPECT_EQ(dispatched, std::vector<int>{command_ids::kFileOpen});
}

// The document card's line counts the pages in words, one page as "1 page".
TEST(DocumentCardInfo, CountsThePagesInWords) {
    PELCARO_REQUIRE_CORPUS();
    const struct {
        const char* file;
        const char* pages;
    } cases[] = {{"001-trivial/minimal-document.pdf", " \u00B7 1\u00A0page"}, {kFourPages, " \u00B7 4\u00A0pages"}};
    for (const auto& c : cases) {
        const auto window = panel_test::OpenCorpusCopy(c.file);
        ASSERT_TRUE(window->document) << c.file;
        const QString info = FormatDocumentInfo(window->document.get(), QString::fromStdString(window->file.string()));
        EXPECT_TRUE(info.startsWith(QStringLiteral("PDF \u00B7 "))) << info.toStdString();
        EXPECT_TRUE(info.endsWith(QString::fromUtf8(c.pages))) << info.toStdString();
        // The size as every other screen shows it, kept on one line.
        const QString size =
            FileSizeText(static_cast<int64_t>(std::filesystem::file_size(window->file))).replace(u' ', QChar(0x00A0));
        EXPECT_TRUE(info.contains(QStringLiteral(" \u00B7 ") + size + QStringLiteral(" \u00B7 ")))
            << info.toStdString();
    }
}

class AssistantPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        service_.Set("GET", kSessions, Json(200, R"({"sessions":[]})"));
        service_.Handle("POST", kSessions, [this](const pelcaro_test::RecordedRequest&) {
            const int made = ++sessionsMade_;
            return Json(201, "{\"session\":{\"id\":\"sess-" + std::to_string(made) + "\"}}");
        });
        window_ = panel_test::OpenCorpusCopy(kFourPages);
        ASSERT_TRUE(window_->document);
        window_->services.host.SetAiServiceSource([this] { return &ai_; });
        pageView_ = window_->view->PageView();
        pageView_->OpenAiFeature(0);
        ASSERT_NE(window_->view->RightPanel(), nullptr);
        panel_ = window_->view->RightPanel()->AssistantPanel();
        ASSERT_NE(panel_, nullptr);
        ASSERT_TRUE(panel_->isVisible());
        // Opening the panel reads the document's history; each test starts once that is
        // done, so a request it counts is never that read's.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !panel_->IsLoadingHistory(); }, kWaitMs));
    }

    void Ask(const QString& question) {
        panel_->Input()->setPlainText(question);
        QTest::keyClick(panel_->Input(), Qt::Key_Return);
    }
    bool WaitIdle() {
        return QTest::qWaitFor([this] { return !panel_->IsBusy(); }, kWaitMs);
    }
    const TranscriptEntry& Last() const { return panel_->Entries(kAiModeDocumentChat).back(); }
    QString Shown() const { return panel_->Transcript()->document()->toPlainText(); }
    std::vector<pelcaro_test::RecordedRequest> Uploads() const {
        std::vector<pelcaro_test::RecordedRequest> uploads;
        for (const auto& request : service_.RequestsTo(kSessions)) {
            if (request.method == "POST")
                uploads.push_back(request);
        }
        return uploads;
    }

    // Declared first so they outlive the window, whose panel waits for its request.
    pelcaro_test::LoopbackService service_;
    pelcaro_test::SilentService silent_;
    std::atomic<bool> serviceSilent_{false};
    AiService ai_{[this] {
        const std::string base = serviceSilent_ ? silent_.BaseUrl() : service_.BaseUrl();
        return ApiEndpoint{QString::fromStdString(base) + QStringLiteral("/api/v1"), QStringLiteral("tok-a")};
    }};
    std::atomic<int> sessionsMade_{0};
    std::unique_ptr<panel_test::OpenWindow> window_;
    PdfView* pageView_ = nullptr;
    AiAssistantPanel* panel_ = nullptr;
};

// The first question uploads the document with the token, the answer streams in formatted,
// the chip of its source goes to that page, and the next question reuses the session.
TEST_F(AssistantPanelTest, ChatWithTheDocumentUploadsOnceAndStreamsAFormattedAnswer) {
    EXPECT_EQ(panel_->Mode(), kAiModeDocumentChat);
    EXPECT_EQ(FirstAction(panel_->ShownCard()), AiCardAction::Start);
    EXPECT_TRUE(Uploads().empty()) << "opening the panel uploads nothing";
    service_.Events("POST", kMessages1, Answer("## Findings\\nThe **report** says yes.", 3));

    Ask(QStringLiteral("What does it say?"));
    ASSERT_TRUE(panel_->IsBusy());
    EXPECT_EQ(panel_->SendButton()->text(), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitIdle());

    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].fileName, "pdflatex-4-pages.pdf");
    EXPECT_EQ(uploads[0].Header("Authorization"), "Bearer tok-a");
    const auto sent = service_.RequestsTo(kMessages1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("What does it say?"), std::string::npos);

    ASSERT_EQ(panel_->Entries(kAiModeDocumentChat).size(), 1u);
    EXPECT_EQ(Last().answer, QStringLiteral("## Findings\nThe **report** says yes."));
    EXPECT_FALSE(Last().pending);
    EXPECT_EQ(Last().sourcePages, std::vector<int>{3});
    EXPECT_FALSE(FirstAction(panel_->ShownCard()) == AiCardAction::Start);
    EXPECT_EQ(panel_->SendButton()->text(), QStringLiteral("Send"));
    // Formatted: the marks are gone, the heading is bold, the chip is an anchor to its page.
    const QString shown = Shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("The report says yes."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("**")));
    EXPECT_FALSE(shown.contains(QStringLiteral("##")));
    QTextDocument* document = panel_->Transcript()->document();
    const QTextCursor heading = document->find(QStringLiteral("Findings"));
    ASSERT_FALSE(heading.isNull());
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    const QTextCursor chip = document->find(QStringLiteral("p.3"));
    ASSERT_FALSE(chip.isNull());
    EXPECT_EQ(chip.charFormat().anchorHref(), QStringLiteral("page:3"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Sources:")));

    QTextCursor inside(document);
    inside.setPosition(chip.selectionStart() + 1);
    const QPoint at = panel_->Transcript()->cursorRect(inside).center();
    QTest::mouseClick(panel_->Transcript()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(QTest::qWaitFor([this] { return pageView_->CurrentPage() == 2; }, kWaitMs));

    // The same document asks its session again without uploading.
    Ask(QStringLiteral("And then?"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(service_.RequestsTo(kMessages1).size(), 2u);
    EXPECT_EQ(panel_->Entries(kAiModeDocumentChat).size(), 2u);
}

// A connection that drops mid-answer keeps what arrived, marked cut short; Stop does the same.
TEST_F(AssistantPanelTest, ADroppedStreamAndStopKeepThePartialAnswer) {
    EventStream dropped;
    dropped.events = {Fragment("Partial "), Fragment("answer")};
    dropped.closeWithoutEnd = true;
    service_.Events("POST", kMessages1, dropped);
    Ask(QStringLiteral("Question one"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Last().answer, QStringLiteral("Partial answer"));
    EXPECT_TRUE(Last().truncated);
    EXPECT_FALSE(Last().closed);
    EXPECT_TRUE(Shown().contains(QStringLiteral("The answer was cut short.")));

    service_.Events("POST", kMessages1, SlowStream());
    Ask(QStringLiteral("Question two"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Last().answer.isEmpty(); }, kWaitMs));
    QTest::mouseClick(panel_->SendButton(), Qt::LeftButton);
    EXPECT_EQ(panel_->SendButton()->text(), QStringLiteral("Stopping…"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Last().stopped);
    EXPECT_FALSE(Last().truncated);
    EXPECT_TRUE(Last().answer.startsWith(QStringLiteral("word0 ")));
    EXPECT_FALSE(Last().answer.contains(QStringLiteral("word199")));
    ASSERT_EQ(panel_->Entries(kAiModeDocumentChat).size(), 2u);
    EXPECT_EQ(panel_->Entries(kAiModeDocumentChat)[0].answer, QStringLiteral("Partial answer"));
    // The stopped answer says so; only the dropped one says it was cut short.
    EXPECT_TRUE(Shown().contains(QStringLiteral("Stopped.")));
    EXPECT_EQ(Shown().count(QStringLiteral("The answer was cut short.")), 1);
}

// A model error in the middle of an answer keeps what arrived and says why the rest is
// missing; the question stays with it in the transcript, so the next one is typed afresh.
TEST_F(AssistantPanelTest, AModelErrorMidAnswerKeepsWhatArrived) {
    EventStream failing;
    failing.events = {Fragment("Once upon "), Fragment("a time"), "data: {\"error\":\"model_failed\"}\n\n"};
    service_.Events("POST", kMessages1, failing);
    Ask(QStringLiteral("Tell me a long story"));
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(panel_->Entries(kAiModeDocumentChat).size(), 1u);
    EXPECT_EQ(Last().answer, QStringLiteral("Once upon a time"));
    EXPECT_FALSE(Last().pending);
    const QString shown = Shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("Once upon a time"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("The model call failed. Please try again later.")))
        << shown.toStdString();
    EXPECT_TRUE(panel_->Input()->GetText().isEmpty());

    service_.Events("POST", kMessages1, Answer("Another one.", 1));
    Ask(QStringLiteral("Another story please"));
    ASSERT_TRUE(WaitIdle());
    const auto sent = service_.RequestsTo(kMessages1);
    ASSERT_EQ(sent.size(), 2u);
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(sent[1].body)).object();
    EXPECT_EQ(body.value(QStringLiteral("content")).toString(), QStringLiteral("Another story please"));
}

// Failures show a card in the user's words; the transcript so far stays and the question
// comes back into the box.
TEST_F(AssistantPanelTest, FailuresShowTheirCardAndKeepTheTranscript) {
    service_.Events("POST", kMessages1, Answer("First answer.", 1));
    Ask(QStringLiteral("First"));
    ASSERT_TRUE(WaitIdle());

    struct Case {
        const char* name;
        Reply reply;
        const char* title;
        AiCardAction action;
    };
    const Case cases[] = {
        {"server error", Json(500, R"({"error":"internal","message":"The model is down."})"), "", AiCardAction::None},
        {"service unavailable", Json(503, "{}"), "The server didn't respond", AiCardAction::Retry},
    };
    for (const Case& c : cases) {
        service_.Set("POST", kMessages1, c.reply);
        Ask(QStringLiteral("Second"));
        ASSERT_TRUE(WaitIdle()) << c.name;
        const auto& entries = panel_->Entries(kAiModeDocumentChat);
        EXPECT_EQ(entries.front().answer, QStringLiteral("First answer.")) << c.name;
        EXPECT_TRUE(entries.back().closed) << c.name;
        EXPECT_TRUE(panel_->Transcript()->CardShown()) << c.name;
        EXPECT_TRUE((panel_->ShownCard().kind == kCardWarning)) << c.name;
        EXPECT_EQ(panel_->ShownCard().title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_FALSE(panel_->ShownCard().body.isEmpty()) << c.name;
        EXPECT_EQ(FirstAction(panel_->ShownCard()), c.action) << c.name;
        EXPECT_EQ(panel_->Input()->GetText(), QStringLiteral("Second")) << c.name;
        panel_->Input()->clear();
    }
    // Retry sends the question again and, answered, replaces the failed entry.
    service_.Events("POST", kMessages1, Answer("Now it works.", 2));
    ClickCardButton(*panel_->Transcript(), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Last().answer, QStringLiteral("Now it works."));
    EXPECT_FALSE(panel_->Transcript()->CardShown());
}

// The service forgot the session: it is deleted, the document uploaded once more and the
// question asked once more.
TEST_F(AssistantPanelTest, AForgottenSessionIsRebuiltOnce) {
    service_.Events("POST", kMessages1, Answer("One.", 1));
    Ask(QStringLiteral("First"));
    ASSERT_TRUE(WaitIdle());
    service_.Set("POST", kMessages1, Json(404, R"({"error":"not_found"})"));
    service_.Set("DELETE", "/api/v1/workspace/sessions/sess-1", Json(200, "{}"));
    service_.Events("POST", kMessages2, Answer("Two.", 2));
    Ask(QStringLiteral("Second"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(service_.RequestsTo("/api/v1/workspace/sessions/sess-1").size(), 1u);
    EXPECT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(service_.RequestsTo(kMessages1).size(), 2u);
    EXPECT_EQ(service_.RequestsTo(kMessages2).size(), 1u);
    EXPECT_EQ(Last().answer, QStringLiteral("Two."));
}

// Closing the window while an answer streams stops the transfer and waits for the worker.
TEST_F(AssistantPanelTest, ClosingDuringAStreamEndsCleanly) {
    service_.Events("POST", kMessages1, SlowStream());
    Ask(QStringLiteral("Long one"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Last().answer.isEmpty(); }, kWaitMs));
    window_.reset();
    EXPECT_EQ(service_.RequestsTo(kMessages1).size(), 1u);
}

// With the service silent (the connection open, not one byte), Stop ends the request at once
// and closing the window does not wait for the service.
TEST_F(AssistantPanelTest, StopAndClosingDoNotWaitForASilentService) {
    serviceSilent_ = true;
    Ask(QStringLiteral("Anyone there?"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return silent_.Accepted() == 1; }, kWaitMs));
    ASSERT_EQ(panel_->SendButton()->text(), QStringLiteral("Stop"));
    auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(panel_->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel_->IsBusy(); }, kWaitMs));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "Stop waited for the service";
    EXPECT_EQ(panel_->SendButton()->text(), QStringLiteral("Send"));

    Ask(QStringLiteral("Still there?"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return silent_.Accepted() == 2; }, kWaitMs));
    start = std::chrono::steady_clock::now();
    window_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "closing waited for the service";
}

// AI Chat answers without the document, keeps each exchange in the history file (valid JSON
// to an independent reader), sends the earlier exchanges along, and a new window shows them.
TEST_F(AssistantPanelTest, AiChatKeepsItsHistoryAcrossWindows) {
    service_.Events("POST", kChat, Answer("not used by a chat", 1));
    QTest::mouseClick(panel_->ModeBar(), Qt::LeftButton, Qt::NoModifier,
                      panel_->ModeBar()->SegmentRect(kAiModeChat).center());
    ASSERT_EQ(panel_->Mode(), kAiModeChat);
    for (const QString& question : {QStringLiteral("Hi"), QStringLiteral("Again")}) {
        panel_->Input()->setPlainText(question);
        QTest::keyClick(panel_->Input(), Qt::Key_Return);
        ASSERT_TRUE(WaitIdle());
    }
    EXPECT_TRUE(Uploads().empty());
    const auto sent = service_.RequestsTo(kChat);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].body.find("\"Hi\""), std::string::npos) << sent[1].body;
    EXPECT_EQ(panel_->Entries(kAiModeChat).back().answer, QStringLiteral("## Findings\nThe **report** says yes."));

    const QString file = QFileInfo(cloud::SessionTokenPath()).absolutePath() + QStringLiteral("/ai-chat.json");
    QProcess jq;
    jq.start(QStringLiteral("jq"), {QStringLiteral("-r"), QStringLiteral(".turns[].ask"), file});
    ASSERT_TRUE(jq.waitForFinished());
    EXPECT_EQ(jq.exitCode(), 0);
    EXPECT_EQ(jq.readAllStandardOutput(), QByteArray("Hi\nAgain\n"));

    auto second = panel_test::OpenCorpusCopy(kFourPages);
    second->view->PageView()->OpenAiFeature(0);
    AiAssistantPanel* other = second->view->RightPanel()->AssistantPanel();
    ASSERT_EQ(other->Entries(kAiModeChat).size(), 2u);
    EXPECT_EQ(other->Entries(kAiModeChat)[0].ask, QStringLiteral("Hi"));
}

// A document that forbids copying its text is never sent: the card says why.
TEST_F(AssistantPanelTest, ADocumentThatForbidsCopyingIsNotSent) {
    const auto folder = pelcaro_test::NewTempFolder("ai-locked");
    const auto plain = folder / "plain.pdf";
    const auto locked = folder / "locked.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kFourPages, plain);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner-secret"), QStringLiteral("256"),
                QStringLiteral("--extract=n"), QStringLiteral("--"), QString::fromStdString(plain.string()),
                QString::fromStdString(locked.string())});
    ASSERT_TRUE(qpdf.waitForFinished());
    ASSERT_EQ(qpdf.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel_->IsLoadingHistory(); }, kWaitMs));
    const size_t requestsBefore = service_.Requests().size();
    auto window = panel_test::OpenFile(locked);
    ASSERT_TRUE(window->document);
    window->services.host.SetAiServiceSource([this] { return &ai_; });
    window->view->PageView()->OpenAiFeature(0);
    AiAssistantPanel* panel = window->view->RightPanel()->AssistantPanel();
    panel->Input()->setPlainText(QStringLiteral("Tell me"));
    QTest::keyClick(panel->Input(), Qt::Key_Return);
    EXPECT_FALSE(panel->IsBusy());
    EXPECT_TRUE(panel->Entries(kAiModeDocumentChat).empty());
    EXPECT_EQ(
        panel->ShownCard().body,
        QStringLiteral("This document does not allow copying its text, so its text cannot be sent to the AI service."));
    panel->OnCardAction(AiCardAction::Start);
    EXPECT_FALSE(panel->IsBusy());
    // Whatever the panel sent would run as its job or its history fetch: once neither runs,
    // every request it made is in the service's log.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->IsBusy() && !panel->IsLoadingHistory(); }, kWaitMs));
    EXPECT_EQ(service_.Requests().size(), requestsBefore) << "nothing is asked about this document";
}

// The AI menu's mind map switches the panel to it and asks at once: the document is uploaded,
// the tree drawn, and its export is a PNG twice the drawing's size named after the document.
TEST_F(AssistantPanelTest, TheMindMapIsDrawnAndExported) {
    service_.Events("POST", kMessages1, MindMapAnswer());
    pageView_->OpenAiFeature(7);
    EXPECT_EQ(panel_->Mode(), kAiModeMindMap);
    EXPECT_TRUE(panel_->MindMap()->isVisible());
    EXPECT_FALSE(panel_->Transcript()->isVisible());
    ASSERT_TRUE(panel_->IsBusy());
    EXPECT_EQ(panel_->MindMap()->StatusText(), QStringLiteral("Generating…"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Uploads().size(), 1u);
    const auto sent = service_.RequestsTo(kMessages1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("\"mindmap\""), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find("Draw a mind map of this document."), std::string::npos);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer tok-a");

    ASSERT_TRUE(panel_->MindMap()->HasTree());
    EXPECT_EQ(panel_->MindMap()->Layout().nodes.front().label, QStringLiteral("Four pages"));
    EXPECT_EQ(panel_->MindMap()->ExportFileName(), QStringLiteral("pdflatex-4-pages-mindmap.png"));
    EXPECT_EQ(panel_->SendButton()->text(), QStringLiteral("Generate mind map"));
    const auto folder = pelcaro_test::NewTempFolder("ai-mindmap");
    const QString image = QString::fromStdString((folder / "map.png").string());
    ASSERT_TRUE(panel_->MindMap()->WritePng(image));
    QProcess file;
    file.start(QStringLiteral("file"), {image});
    ASSERT_TRUE(file.waitForFinished());
    EXPECT_NE(file.readAllStandardOutput().indexOf("1600 x 472"), -1);
}

// A mind map answered in words only: the words are shown on a card and the missing map is
// reported, without a modal wait.
TEST_F(AssistantPanelTest, AMindMapWithoutNodesShowsTheAnswerText) {
    EventStream words;
    words.events = {
        "data: {\"done\":true,\"assistant\":{\"kind\":\"mindmap\",\"content\":\"No structure found.\"}}\n\n"};
    service_.Events("POST", kMessages1, words);
    panel_->SwitchTab(kAiModeMindMap);
    EXPECT_FALSE(panel_->IsBusy()) << "switching to the mind map sends nothing";
    EXPECT_TRUE(Uploads().empty());
    QTest::mouseClick(panel_->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(panel_->MindMap()->HasTree());
    EXPECT_EQ(panel_->ShownCard().body, QStringLiteral("No structure found."));
    // The card stands where the map would be.
    EXPECT_TRUE(panel_->Transcript()->isVisible());
    EXPECT_FALSE(panel_->MindMap()->isVisible());
    QMessageBox* box = panel_->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("The operation failed. Please try again."));
    box->close();
}

// Summary: the document's summary through its session, and pasted text summarized as a chat
// of its own in the answer language, kept out of the AI Chat history; Enter in the text box
// breaks the line.
TEST_F(AssistantPanelTest, SummaryOfTheDocumentAndOfPastedText) {
    service_.Events("POST", kMessages1, Answer("The document in short.", 2));
    pageView_->OpenAiFeature(5);
    ASSERT_EQ(panel_->Mode(), kAiModeSummary);
    EXPECT_FALSE(panel_->IsBusy());
    EXPECT_TRUE(panel_->SummaryInput()->isVisible());
    EXPECT_FALSE(panel_->Input()->isVisible());
    QTest::mouseClick(panel_->SummarizeDocumentLink(), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    const auto sent = service_.RequestsTo(kMessages1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("\"summary\""), std::string::npos) << sent[0].body;
    ASSERT_EQ(panel_->Entries(kAiModeSummary).size(), 1u);
    EXPECT_TRUE(panel_->Entries(kAiModeSummary)[0].ask.isEmpty());
    EXPECT_EQ(panel_->Entries(kAiModeSummary)[0].answer, QStringLiteral("The document in short."));

    const QString file = QFileInfo(cloud::SessionTokenPath()).absolutePath() + QStringLiteral("/ai-chat.json");
    const bool hadHistory = QFileInfo::exists(file);
    const std::string historyBefore = hadHistory ? pelcaro_test::ReadFile(file.toStdString()) : std::string();
    const size_t chatEntriesBefore = panel_->Entries(kAiModeChat).size();
    service_.Events("POST", kChat, Answer("Notes in short.", 1));
    panel_->SummaryInput()->setPlainText(QStringLiteral("Meeting notes"));
    QTest::keyClick(panel_->SummaryInput(), Qt::Key_Return);
    EXPECT_FALSE(panel_->IsBusy()) << "Enter in the text box does not send";
    QTest::mouseClick(panel_->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    const auto chats = service_.RequestsTo(kChat);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_NE(chats[0].body.find("Summarize the following text. Write the summary in English."), std::string::npos)
        << chats[0].body;
    const QJsonObject chat = QJsonDocument::fromJson(QByteArray::fromStdString(chats[0].body)).object();
    EXPECT_TRUE(chat.value(QStringLiteral("history")).toArray().isEmpty()) << chats[0].body;
    EXPECT_EQ(panel_->Entries(kAiModeSummary).size(), 2u);
    EXPECT_EQ(panel_->Entries(kAiModeChat).size(), chatEntriesBefore);
    EXPECT_EQ(QFileInfo::exists(file), hadHistory);
    EXPECT_EQ(hadHistory ? pelcaro_test::ReadFile(file.toStdString()) : std::string(), historyBefore);

    QTest::mouseClick(panel_->ClearSummaryLink(), Qt::LeftButton);
    EXPECT_TRUE(panel_->Entries(kAiModeSummary).empty());
    EXPECT_TRUE(panel_->SummaryInput()->GetText().isEmpty());
}

// Copy puts the question and the answer as written on the clipboard; Regenerate asks again.
TEST_F(AssistantPanelTest, CopyAndRegenerateActOnAnAnswer) {
    service_.Events("POST", kMessages1, Answer("## Findings\\nThe **report** says yes.", 3));
    Ask(QStringLiteral("What does it say?"));
    ASSERT_TRUE(WaitIdle());
    QTextDocument* document = panel_->Transcript()->document();
    for (const char* action : {"Copy", "Regenerate"})
        ASSERT_FALSE(document->find(QString::fromLatin1(action)).isNull()) << action;
    emit panel_->Transcript()->anchorClicked(QUrl(QStringLiteral("copy:0")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("What does it say?\n\n## Findings\nThe **report** says yes."));

    panel_->OnRegenerate(0);
    ASSERT_TRUE(WaitIdle());
    const auto sent = service_.RequestsTo(kMessages1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].body.find("What does it say?"), std::string::npos);
    EXPECT_EQ(panel_->Entries(kAiModeDocumentChat).size(), 2u);
}

// Another account signing in shows that account's AI Chat history and forgets the previous
// account's document session and transcripts; signing out does the same.
TEST_F(AssistantPanelTest, AnAccountChangeSwapsTheConversations) {
    const QString folder = QFileInfo(cloud::SessionTokenPath()).absolutePath();
    pelcaro_test::WriteFile((folder + QStringLiteral("/ai-chat-alice.json")).toStdString(),
                            R"({"turns":[{"ask":"Alice asks","answer":"Alice hears"}]})");
    service_.Events("POST", kMessages1, Answer("One.", 1));
    Ask(QStringLiteral("First"));
    ASSERT_TRUE(WaitIdle());

    ASSERT_TRUE(Settings().Write(setting::kCloudAccountId, QStringLiteral("alice")));
    panel_->OnUserChanged();
    ASSERT_EQ(panel_->Entries(kAiModeChat).size(), 1u);
    EXPECT_EQ(panel_->Entries(kAiModeChat)[0].ask, QStringLiteral("Alice asks"));
    EXPECT_TRUE(panel_->Entries(kAiModeDocumentChat).empty());
    service_.Events("POST", kMessages2, Answer("Two.", 1));
    Ask(QStringLiteral("Second"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Uploads().size(), 2u) << "the previous account's session is not reused";

    ASSERT_TRUE(Settings().Write(setting::kCloudAccountId, QString()));
    panel_->OnUserChanged();
    for (const TranscriptEntry& entry : panel_->Entries(kAiModeChat))
        EXPECT_NE(entry.ask, QStringLiteral("Alice asks"));
    EXPECT_TRUE(panel_->Entries(kAiModeDocumentChat).empty());
}

// A document asked about in one window has its session's history shown in the next window
// that opens it: "Loading history…" while the service is read, then the questions and answers
// of each document mode, without uploading the document again.
TEST_F(AssistantPanelTest, AnotherWindowShowsTheDocumentsSessionHistory) {
    service_.Events("POST", kMessages1, Answer("One.", 1));
    Ask(QStringLiteral("First"));
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Uploads().size(), 1u);
    const qint64 size = QFileInfo(QString::fromStdString(window_->file.string())).size();
    service_.Set("GET", kSessions,
                 Json(200,
                      "{\"sessions\":[{\"id\":\"sess-1\",\"updated_at\":\"2026-12-15T10:00:00Z\",\"doc\":{"
                      "\"name\":\"pdflatex-4-pages.pdf\",\"size_bytes\":" +
                          std::to_string(size) + "}}]}"));
    service_.Handle("GET", "/api/v1/workspace/sessions/sess-1", [](const pelcaro_test::RecordedRequest&) {
        // Held back a little so that the waiting state can be seen.
        QThread::msleep(300);
        return Json(200, R"({"messages":[
            {"role":"user","kind":"chat","content":"First"},
            {"role":"assistant","kind":"chat","content":"One.","payload":{"sources":[{"page":1}]}},
            {"role":"user","kind":"summary","content":"Summarize this document."},
            {"role":"assistant","kind":"summary","content":"It is short."},
            {"role":"user","kind":"other","content":"skipped"},
            {"role":"system","kind":"chat","content":"skipped too"}]})");
    });

    auto second = panel_test::OpenCorpusCopy(kFourPages);
    ASSERT_TRUE(second->document);
    second->services.host.SetAiServiceSource([this] { return &ai_; });
    // The service is set after the window opened: the history is read on showing the page.
    second->view->PageView()->OpenAiFeature(0);
    AiAssistantPanel* panel = second->view->RightPanel()->AssistantPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsLoadingHistory());
    EXPECT_EQ(panel->StatusText(), QStringLiteral("Loading history…"));
    ASSERT_TRUE(QTest::qWaitFor(
        [panel] { return !panel->IsLoadingHistory() && !panel->Entries(kAiModeDocumentChat).empty(); }, kWaitMs))
        << service_.RequestsTo("/api/v1/workspace/sessions/sess-1").size();
    EXPECT_TRUE(panel->StatusText().isEmpty());
    const auto& chat = panel->Entries(kAiModeDocumentChat);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].ask, QStringLiteral("First"));
    EXPECT_EQ(chat[0].answer, QStringLiteral("One."));
    EXPECT_EQ(chat[0].sourcePages, std::vector<int>{1});
    ASSERT_EQ(panel->Entries(kAiModeSummary).size(), 1u);
    EXPECT_EQ(panel->Entries(kAiModeSummary)[0].ask, QStringLiteral("Generate summary"));
    EXPECT_EQ(panel->Entries(kAiModeSummary)[0].answer, QStringLiteral("It is short."));
    EXPECT_TRUE(panel->Transcript()->document()->toPlainText().contains(QStringLiteral("One.")));
    EXPECT_NE(FirstAction(panel->ShownCard()), AiCardAction::Start) << "the document is known to the service";

    // Asking goes to the same session without another upload.
    service_.Events("POST", kMessages1, Answer("Again.", 2));
    panel->Input()->setPlainText(QStringLiteral("More?"));
    QTest::keyClick(panel->Input(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->IsBusy(); }, kWaitMs));
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(panel->Entries(kAiModeDocumentChat).size(), 2u);
}

// While the history is read the status line says so.
TEST_F(AssistantPanelTest, LoadingHistoryShowsWhileTheServiceIsRead) {
    service_.Handle("GET", kSessions, [](const pelcaro_test::RecordedRequest&) {
        QThread::msleep(600);
        return Json(200, R"({"sessions":[]})");
    });
    auto second = panel_test::OpenCorpusCopy(kFourPages);
    second->services.host.SetAiServiceSource([this] { return &ai_; });
    second->view->PageView()->OpenAiFeature(0);
    AiAssistantPanel* panel = second->view->RightPanel()->AssistantPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsLoadingHistory());
    EXPECT_EQ(panel->StatusText(), QStringLiteral("Loading history…"));
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->IsLoadingHistory(); }, kWaitMs));
    EXPECT_TRUE(panel->StatusText().isEmpty());
    EXPECT_EQ(FirstAction(panel->ShownCard()), AiCardAction::Start) << "no session: the first use uploads";
}

// An account change while the history is read drops what was read for the previous account
// and reads it again for the new one.
TEST_F(AssistantPanelTest, AHistoryReadBeforeAnAccountChangeIsReadAgain) {
    service_.Handle("GET", kSessions, [](const pelcaro_test::RecordedRequest&) {
        QThread::msleep(400);
        return Json(200, R"({"sessions":[]})");
    });
    const size_t listedBefore = service_.RequestsTo(kSessions).size();
    auto second = panel_test::OpenCorpusCopy(kFourPages);
    second->services.host.SetAiServiceSource([this] { return &ai_; });
    second->view->PageView()->OpenAiFeature(0);
    AiAssistantPanel* panel = second->view->RightPanel()->AssistantPanel();
    ASSERT_TRUE(panel->IsLoadingHistory());
    ASSERT_TRUE(Settings().Write(setting::kCloudAccountId, QStringLiteral("bob")));
    panel->OnUserChanged();
    ASSERT_TRUE(QTest::qWaitFor(
        [this, listedBefore] { return service_.RequestsTo(kSessions).size() >= listedBefore + 2; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->IsLoadingHistory(); }, kWaitMs));
    EXPECT_TRUE(panel->StatusText().isEmpty());
    ASSERT_TRUE(Settings().Write(setting::kCloudAccountId, QString()));
}

// A theme change reaches the open panel: its style, boxes and transcript take the new colours
// without reopening it.
TEST_F(AssistantPanelTest, TheStyleFollowsAThemeChange) {
    ThemeManager* theme = ThemeManager::GetInstance();
    ASSERT_NE(theme, nullptr);
    theme->ApplyTheme(0, ThemeManager::kLightMode, false, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(AiPanelStyle::Get().surfaceColor, 0xFFFFFFFFu);
    const QColor lightBackground = panel_->Transcript()->palette().color(QPalette::Base);
    const QColor lightText = panel_->Input()->palette().color(QPalette::Text);

    theme->ApplyTheme(0, ThemeManager::kDarkMode, false, true);
    QCoreApplication::processEvents();
    const AiPanelStyle& dark = AiPanelStyle::Get();
    EXPECT_EQ(dark.surfaceColor, theme->Color(theme_slot::kControlBackground));
    EXPECT_EQ(dark.accentTintColor, (theme->Color(51) & 0x00FFFFFFu) | 0x26000000u);
    EXPECT_EQ(panel_->Transcript()->palette().color(QPalette::Base), StyleColor(dark.backgroundColor));
    EXPECT_NE(panel_->Transcript()->palette().color(QPalette::Base), lightBackground);
    EXPECT_NE(panel_->Input()->palette().color(QPalette::Text), lightText);
    EXPECT_EQ(panel_->Input()->palette().color(QPalette::Active, QPalette::Base), StyleColor(dark.surfaceColor));

    theme->ApplyTheme(0, ThemeManager::kLightMode, false, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel_->Transcript()->palette().color(QPalette::Base), lightBackground);
}

// In the right panel's width the mode bar names every other mode in full.
TEST_F(AssistantPanelTest, TheModeBarShowsEveryLabelWhole) {
    AiSegmentedBar* bar = panel_->ModeBar();
    ASSERT_TRUE(bar->ShowsLabels());
    for (int mode = 0; mode < AiSegmentedBar::kSegmentCount; ++mode) {
        const QRect segment = bar->SegmentRect(mode);
        if (mode == panel_->Mode()) {
            EXPECT_TRUE(segment.isEmpty());
            continue;
        }
        EXPECT_FALSE(segment.isEmpty()) << mode;
        EXPECT_LE(segment.right(), bar->width()) << mode;
    }
    // The chat modes and the one-click modes are kept apart.
    EXPECT_GT(bar->SeparatorRect().left(), bar->SegmentRect(kAiModeChat).right());
    EXPECT_LT(bar->SeparatorRect().right(), bar->SegmentRect(kAiModeSummary).left());
}

}  // namespace
