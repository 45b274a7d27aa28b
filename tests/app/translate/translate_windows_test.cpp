// The translation windows over a document window, offscreen, against a loopback service:
// the popup on a text selection (its answer, the language change, note, highlight and
// copy), the one-time tip, and the translation pass of a bilingual copy read back with
// pdftotext.
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QClipboard>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>

#include "IPDF_Annot.h"
#include "IPDF_Creator.h"
#include "IPDF_Page.h"
#include "annotations/AnnotationModule.h"
#include "app/view/view_test_support.h"
#include "base/settings/ProfileStore.h"
#include "document/PdfDocument.h"
#include "document/UndoManager.h"
#include "frame/ReadingPane.h"
#include "support/engine_handles.h"
#include "support/fake_translation.h"
#include "support/image_contrast.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "translate-compare/translate/BackgroundRequests.h"
#include "translate-compare/translate/TranslatePromptDialog.h"
#include "translate-compare/translate/TranslatePopupDialog.h"
#include "translate-compare/translate/InPlaceTranslation.h"
#include "translate-compare/translate/SelectionText.h"
#include "translate-compare/translate/TextActionInstall.h"
#include "translate-compare/translate/TranslationCopy.h"
#include "translate-compare/translate/TranslationFeature.h"
#include "translate-compare/translate/TranslationPass.h"
#include "translate-compare/translate/TranslationResultView.h"
#include "panels/rightpanel/RightPanelView.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/HostState.h"
#include "IPDF_PageText.h"
#include "translate_fixture.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"

namespace fs = std::filesystem;

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// Passes an open password and the window's page items to the document.
class PageServices final : public view_test::QuietServices {
public:
    // Null until Open has built the window; PageItem answers null till then.
    ReadingPane* view = nullptr;
    QByteArray openPassword;
    PasswordAnswer AskPassword(const QString&, const QString&) override {
        // An empty openPassword counts as no password given, not as a password of length zero.
        return PasswordAnswerOf(openPassword.isEmpty() ? std::nullopt : std::optional<QByteArray>(openPassword));
    }
    PageItemInterface* PageItem(PdfDocument*, int index) override {
        return view ? view->PageView()->GetPageItem(index) : nullptr;
    }
};

class TranslateWindows : public TranslateFixture {
protected:
    // Each test gets its own writable copy of the corpus file in a new folder, because several of
    // them save the document in place. The annotation module is added to the host before its Init
    // runs.
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        view_test::StartQtEngineAndTheme();
        folder_ = pelcaro_test::NewTempFolder("translate-windows");
        source_ = folder_ / "four.pdf";
        pelcaro_test::CopyWritable(view_test::CorpusPath(kFourPages).toStdString(), source_);
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        services_.host.AddModule(module_.get());
        module_->Init();
        translate::InstallTextActions(*hub, services_.host);
    }
    void TearDown() override {
        // The window was built on the document's raw pointer, so it has to go first.
        window_.reset();
        document_.reset();
    }

    void Open(const fs::path& file) {
        document_ = view_test::OpenDocument(QString::fromStdString(file.string()), services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<ReadingPane>(document_.get(), services_.host);
        // Set before the window is shown and updated, so that page items asked for from here on
        // are found.
        services_.view = window_.get();
        window_->resize(1000, 800);
        window_->show();
        window_->OnInitialUpdate();
    }
    PageViewItem* Item(int page) { return window_->PageView()->GetPageItem(page); }
    // The request is already under way when this returns, so the selection on page 0 has to be
    // made before the call. A test that must change the popup before its request builds one
    // itself.
    std::unique_ptr<TranslatePopupDialog> Popup() {
        auto popup =
            std::make_unique<TranslatePopupDialog>(services_.host, Item(0), hub->GetTextActionService(), requests_);
        popup->Start();
        return popup;
    }
    // Runs the event loop for up to 5 seconds. Both conditions are needed: a popup that stops
    // waiting without any text runs into the timeout and gives false.
    static bool Answered(const TranslatePopupDialog& popup) {
        return QTest::qWaitFor([&] { return !popup.IsWaiting() && !popup.TranslatedText().isEmpty(); }, 5000);
    }
    std::string QpdfJson(const fs::path& file) {
        std::string json;
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json", file.string()}, &json), 0);
        return json;
    }

    PageServices services_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<ReadingPane> window_;
    // Shared by the popups of a test, so that one AnyRunning call tells whether any of their
    // requests is still at work.
    BackgroundRequests requests_;
    fs::path folder_;
    fs::path source_;
};

TEST_F(TranslateWindows, ThePopupTranslatesTheSelectionAndAnnotatesTheDocument) {
    pelcaro_test::FakeTranslation translator(service);
    Open(source_);
    Item(0)->SetTextSelection(0, 40);
    auto popup = Popup();
    ASSERT_FALSE(popup->SourceLines().empty());
    ASSERT_TRUE(Answered(*popup));
    QString joined;
    // The selected lines travel as one text in a single request, with a marker between them: the
    // lines "a" and "b" go out as "a[R_T_N]b".
    for (size_t i = 0; i < popup->SourceLines().size(); ++i)
        joined += (i ? QStringLiteral("[R_T_N]") : QString()) + popup->SourceLines()[i];
    ASSERT_EQ(translator.Texts().size(), 1u);
    EXPECT_EQ(translator.Texts().front(), joined.toStdString());
    EXPECT_EQ(SentField("mode"), "selection");
    QString expected = QString::fromStdString(pelcaro_test::CapitalisedTranslation(joined.toStdString()));
    // The popup turns each marker in the answer back into a line break, and the clipboard gets the
    // text in that form.
    expected.replace(QStringLiteral("[R_T_N]"), QStringLiteral("\r\n"));
    EXPECT_EQ(popup->TranslatedText(), expected);

    // A known text beforehand shows that the copy really replaced the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    popup->CopyTranslation();
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    UndoManager* undo = document_->GetUndoManager();
    // Counted before either annotation is made; the page may have annotations of its own.
    const int before = Item(0)->GetPage()->GetAnnotList()->GetCount();
    popup->AddAnnotation(kAnnotText);
    // Adding the note cleared the selection, so the highlight needs it made again.
    Item(0)->SetTextSelection(0, 40);
    popup->AddAnnotation(kAnnotHighlight);
    IPDF_AnnotList* list = Item(0)->GetPage()->GetAnnotList();
    int notes = 0;
    int highlights = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        notes += annotation->GetType() == kAnnotText;
        highlights += annotation->GetType() == kAnnotHighlight;
    }
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(highlights, 1);
    EXPECT_GT(list->GetCount(), before);
    EXPECT_TRUE(undo->CanUndo());
    int start = 0;
    int end = 0;
    Item(0)->GetTextSelection(&start, &end);
    EXPECT_EQ(start, -1) << "the selection is cleared after an annotation";

    // Saves over the copy that was opened, so qpdf then reads the file just written rather than
    // the engine's view of it.
    ASSERT_EQ(document_->Save(), 1);
    const std::string json = QpdfJson(source_);
    EXPECT_NE(json.find("\"/Subtype\": \"/Text\""), std::string::npos);
    EXPECT_NE(json.find("\"/Subtype\": \"/Highlight\""), std::string::npos);
    EXPECT_NE(json.find("/QuadPoints"), std::string::npos);
    // At most 12 characters of the first line, stopping before the line break, which JSON would
    // write as an escape and the search would miss. Without a break indexOf gives -1, and left(-1)
    // keeps the whole string.
    const std::string firstWords = expected.left(expected.indexOf(u'\r')).left(12).toStdString();
    EXPECT_NE(json.find(firstWords), std::string::npos) << "the translation is the annotations' contents";
}

// The popup's two text boxes read in either theme: the selection stands in the source box in
// the text colour of body text against the box.
TEST_F(TranslateWindows, TheSelectedTextReadsInBothThemes) {
    pelcaro_test::FakeTranslation translator(service);
    Open(source_);
    for (const int mode : {ThemeManager::kLightMode, ThemeManager::kDarkMode}) {
        // The theme is applied before the popup is built, so each round draws a popup made under
        // its own theme.
        ThemeManager::GetInstance()->ApplyTheme(0, mode, false, false);
        Item(0)->SetTextSelection(0, 40);
        auto popup = Popup();
        popup->show();
        // Renders the widget into an image, so nothing has to be read from a screen.
        const QImage shown = popup->grab().toImage();
        EXPECT_GE(pelcaro_test::StrongestContrast(shown, popup->SourceBox().Rect()), 4.5)
            << (mode == ThemeManager::kDarkMode ? "dark" : "light");
    }
    // The theme manager is one instance for the process; light mode is put back for the tests that
    // follow.
    ThemeManager::GetInstance()->ApplyTheme(0, ThemeManager::kLightMode, false, false);
}

// The service answers each request with the language it asked for, and holds back everything but
// "de" by 600 ms. The first request's answer therefore comes in after that of the request
// replacing it, and must not overwrite it.
TEST_F(TranslateWindows, AnotherLanguageDropsTheAnswerOfTheRequestItReplaces) {
    service.Handle("POST", "/api/v1/translate", [](const pelcaro_test::RecordedRequest& request) {
        Json::Value body;
        Json::Reader().parse(request.body, body);
        const std::string language = body["target_lang"].asString();
        // The raw string stops inside the JSON string: for "de" the body becomes {"translated":"in
        // de"}.
        pelcaro_test::Reply reply{200, "application/json", R"({"translated":"in )" + language + "\"}"};
        if (language != "de")
            reply.delay = std::chrono::milliseconds(600);
        return reply;
    });
    Open(source_);
    Item(0)->SetTextSelection(0, 20);
    auto popup = Popup();
    // Key 15 has to send "de" as target language, the one that is answered without delay.
    popup->SetTargetLanguage(15);
    ASSERT_TRUE(Answered(*popup));
    // The late answer is in once its request's work has returned and what it posted is handled.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !requests_.AnyRunning(); }, 5000));
    QCoreApplication::sendPostedEvents();
    // Checked only after the late answer was handled; an earlier look would pass even if that
    // answer were about to replace the text.
    EXPECT_EQ(popup->TranslatedText(), QStringLiteral("in de"));
}

// TranslatedText holds the whole answer as soon as it is in, while the box on screen catches up
// with it. The second half shows that a popup without an answer neither copies nor annotates.
TEST_F(TranslateWindows, LongAnswersAreRevealedAndAFailureLeavesTheClipboardAlone) {
    service.Set("POST", "/api/v1/translate",
                pelcaro_test::Reply{200, "application/json", R"({"translated":"eleven char"})"});
    Open(source_);
    Item(0)->SetTextSelection(0, 20);
    auto popup = Popup();
    ASSERT_TRUE(Answered(*popup));
    // The answer is 11 characters long, so fewer in the box means that the reveal is still
    // running.
    EXPECT_LT(popup->TranslationBox().Text().size(), 11) << "revealed one character at a time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->TranslationBox().Text() == QStringLiteral("eleven char"); }, 2000));

    // From here on the same path answers with the refusal instead of the text above.
    RefuseTranslations(503, "Busy.");
    Item(0)->SetTextSelection(0, 20);
    auto failing = Popup();
    // The spy is attached after Popup() has started the request. This works because the failure is
    // reported from the event loop, which first runs in the wait below.
    QSignalSpy failed(failing.get(), &TranslatePopupDialog::RequestFailed);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.front().front().toString(), QStringLiteral("Busy."));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    failing->CopyTranslation();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // The count has to stay the same: with no translation there is nothing to put in a note.
    const int before = Item(0)->GetPage()->GetAnnotList()->GetCount();
    failing->AddAnnotation(kAnnotText);
    EXPECT_EQ(Item(0)->GetPage()->GetAnnotList()->GetCount(), before);
}

// The wish to see the tip is a stored profile value. The test follows it through the box, through
// MarkShown and into a newly made dialog.
TEST_F(TranslateWindows, TheTipIsShownOnceAndItsBoxWritesAtOnce) {
    // Removes what an earlier run may have stored, which leaves the tip wanted.
    ProfileStore().DeleteProfileValue(QStringLiteral("Common\\TransMode"), QStringLiteral("bShowPrompt"));
    EXPECT_TRUE(TranslatePromptDialog::Wanted());
    {
        TranslatePromptDialog tip;
        EXPECT_FALSE(tip.DontShowAgain()->GetCheck());
        // Wanted is asked while the dialog is still open, so the click itself must have stored the
        // value, not the closing.
        tip.DontShowAgain()->click();
        EXPECT_FALSE(TranslatePromptDialog::Wanted());
        tip.DontShowAgain()->click();
        EXPECT_TRUE(TranslatePromptDialog::Wanted());
    }
    TranslatePromptDialog::MarkShown();
    EXPECT_FALSE(TranslatePromptDialog::Wanted());
    // A new dialog takes the state of its box from the stored value, which MarkShown has set.
    TranslatePromptDialog again;
    EXPECT_TRUE(again.DontShowAgain()->GetCheck());
}

// Builds the bilingual copy, runs the pass over it in a window, saves, and compares each source
// page with its translated neighbour as pdftotext sees them.
TEST_F(TranslateWindows, TheBilingualPassTranslatesTheCopiesInPlace) {
    pelcaro_test::FakeTranslation translator(service);
    EngineDocument copy =
        translate::MakeTranslationCopy(QString::fromStdString(source_.string()), {}, translate::kBilingualLayout);
    ASSERT_TRUE(copy);
    // Every one of the 4 source pages is there twice, the page itself and the copy to be
    // translated, which makes 8.
    ASSERT_EQ(copy->GetPageCount(), 8);
    const fs::path bilingual = folder_ / "bilingual.pdf";
    {
        // The inner block releases the creator before the written file is opened below.
        pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
        ASSERT_TRUE(creator->Attach(copy.get(), 12));
        ASSERT_EQ(creator->SaveToFile(bilingual.c_str(), nullptr, nullptr), kSaveDone);
    }
    Open(bilingual);
    translate::PassPlan plan;
    plan.sourcePath = QString::fromStdString(source_.string());
    plan.languageKey = 13;
    plan.layout = translate::kBilingualLayout;
    // Pages 1 to 4 of the 4 source pages, counted from 1 and in the source's numbering, not that
    // of the 8-page copy.
    plan.pages = translate::PassPages(plan.layout, 4, 1, 4);
    auto* pass = new translate::TranslationPass(*window_->PageView(), plan, hub->GetTextActionService(), nullptr);
    // Attached before Start, so the end of the pass cannot be missed.
    QSignalSpy finished(pass, &translate::TranslationPass::Finished);
    pass->Start();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.front().at(0).toBool());
    // One request for each source page; the untranslated halves of the pairs are not sent.
    ASSERT_EQ(translator.Texts().size(), 4u);

    ASSERT_EQ(document_->Save(), 1);
    for (int page = 0; page < 4; ++page) {
        // Sources and translations alternate and pdftotext counts from 1: for page 0 they are
        // pages 1 and 2, for page 3 they are pages 7 and 8.
        const std::vector<PlacedWord> source = WordsOnPage(bilingual, 2 * page + 1);
        const std::vector<PlacedWord> translated = WordsOnPage(bilingual, 2 * page + 2);
        ASSERT_FALSE(source.empty());
        ASSERT_FALSE(translated.empty());
        // The engine reads this file's words without the gaps between them, so the request
        // and the answer hold none either: the letters are compared.
        const auto letters = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return text;
        };
        // Capitals are wider than the source's letters: a line that no longer fits wraps, so
        // the page's first line is compared.
        const std::string expected = letters(pelcaro_test::CapitalisedTranslation(PageWords(bilingual, 2 * page + 1)));
        EXPECT_EQ(letters(PageWords(bilingual, 2 * page + 2)).substr(0, 40), expected.substr(0, 40)) << page;
        // The first line stands where it stood.
        EXPECT_LT(std::abs(translated.front().yMin - source.front().yMin), source.front().yMax - source.front().yMin)
            << page;
        // Every translated word is written visibly and stays within the source's text column.
        double columnRight = 0;
        // The right edge of the source's widest line is the limit for the translation.
        for (const PlacedWord& w : source)
            columnRight = std::max(columnRight, w.xMax);
        for (const PlacedWord& w : translated) {
            // Box heights are in points; a translation shrunk to fit must stay taller than 4.
            EXPECT_GT(w.yMax - w.yMin, 4) << page << " " << w.text << " is written too small to read";
            // Two points of slack beyond the source's edge are allowed.
            EXPECT_LE(w.xMax, columnRight + 2) << page << " " << w.text << " runs past the text";
        }
    }
}

TEST_F(TranslateWindows, AFailingServiceStopsThePassAndLeavesThePage) {
    RefuseTranslations(503, "Busy.");
    // Read before the window opens the file, as the state that the saved file must still have.
    const std::string before = PageWords(source_, 2);
    Open(source_);
    translate::PassPlan plan;
    plan.sourcePath = QString::fromStdString(source_.string());
    plan.layout = translate::kTranslatedOnly;
    // Pages 2 and 3 are planned, so that a pass carrying on after the failure would send a second
    // request.
    plan.pages = translate::PassPages(plan.layout, 4, 2, 3);
    auto* pass = new translate::TranslationPass(*window_->PageView(), plan, hub->GetTextActionService(), nullptr);
    QSignalSpy finished(pass, &translate::TranslationPass::Finished);
    pass->Start();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(finished.front().at(0).toBool());
    EXPECT_EQ(finished.front().at(1).toString(), QStringLiteral("Busy."));
    // The overlay counts from 0: page 2 of the file is 1 here.
    EXPECT_EQ(pass->Overlay()->FailedPage(), 1);
    EXPECT_EQ(service.RequestsTo("/api/v1/translate").size(), 1u) << "the pass stops at the failed page";
    // Saved on purpose, so that a page changed only in memory would show up in the comparison.
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(PageWords(source_, 2), before) << "page 2 was not rewritten";
}

// Deletes a running pass while the service still holds its answer, and checks that the deletion
// neither waits for that answer nor goes on to the next page.
TEST_F(TranslateWindows, ClosingTheTabAbortsTheRequestUnderWay) {
    // The service holds its answer back until the test lets it go (at the latest after 30 s).
    struct HeldAnswer {
        std::mutex mutex;
        std::condition_variable released;
        bool letGo = false;
        // Atomic because the test reads it without the lock; letGo is read and written under the
        // mutex.
        std::atomic<bool> answered{false};
    };
    // Shared with the handler by value, since the handler may still be finishing after the test
    // body has returned.
    auto held = std::make_shared<HeldAnswer>();
    service.Handle("POST", "/api/v1/translate", [held](const pelcaro_test::RecordedRequest&) {
        std::unique_lock lock(held->mutex);
        // The condition also covers a release that comes before the wait starts. The time limit
        // keeps a test that ended early from blocking the service for good.
        held->released.wait_for(lock, std::chrono::seconds(30), [&] { return held->letGo; });
        held->answered = true;
        return pelcaro_test::Reply(200, "application/json", R"({"translated":"[P_0]LATE"})");
    });
    Open(source_);
    translate::PassPlan plan;
    plan.sourcePath = QString::fromStdString(source_.string());
    plan.layout = translate::kTranslatedOnly;
    plan.pages = translate::PassPages(plan.layout, 4, 1, 4);
    auto* pass = new translate::TranslationPass(*window_->PageView(), plan, hub->GetTextActionService(), nullptr);
    pass->Start();
    // The request must have reached the service first, otherwise there would be nothing under way
    // to abort.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.RequestsTo("/api/v1/translate").empty(); }, 10000));
    delete pass;  // what closing the tab does
    // Had the destructor waited, the handler would have run out its 30 seconds and set the flag by
    // now.
    EXPECT_FALSE(held->answered) << "closing waited for the service's answer";
    EXPECT_EQ(service.RequestsTo("/api/v1/translate").size(), 1u) << "no page after the closed one was sent";
    {
        std::lock_guard lock(held->mutex);
        // Changed under the lock, so the handler cannot check the old value and then fall asleep
        // past the notification.
        held->letGo = true;
    }
    held->released.notify_all();
}

// The text of a document that forbids copying never leaves the program: the selection and the
// whole document are refused with the reason (the permission-password prompt, then the
// protection message) before any translation window opens or anything is sent.
TEST_F(TranslateWindows, ADocumentThatForbidsCopyingIsRefusedAndNothingIsSent) {
    pelcaro_test::FakeTranslation translator(service);
    const fs::path locked = folder_ / "no-copy.pdf";
    // User password "u", owner password "o", 256-bit encryption, extraction forbidden. The
    // restriction binds whoever opens the file with the user password, so "u" is the one given
    // below.
    ASSERT_EQ(pelcaro_test::RunTool(
                  {"qpdf", "--encrypt", "u", "o", "256", "--extract=n", "--", source_.string(), locked.string()}),
              0);
    // Has to be set before Open, which asks for the password while it loads the document.
    services_.openPassword = "u";
    Open(locked);
    translate::TranslationFeature feature(services_.host, *hub);
    std::vector<QString> shown;
    QTimer closer;
    // A modal dialog runs its own event loop inside the attempt, so the attempt cannot return
    // until something closes it. The timer fires in that loop, notes the dialog's class and closes
    // it, one dialog per tick, prompts that follow included.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown.push_back(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        }
    });
    closer.start(50);
    const std::function<void()> attempts[] = {
        [&] {
            Item(0)->SetTextSelection(0, 40);
            feature.TranslateSelection(Item(0), AiTextTranslate);
        },
        [&] { feature.TranslateDocument(*window_->PageView()); },
    };
    for (const auto& attempt : attempts) {
        // Emptied for each attempt, so the second cannot pass on a dialog that the first one
        // showed.
        shown.clear();
        attempt();
        ASSERT_FALSE(shown.empty()) << "the refusal was not shown";
        for (const QString& name : shown) {
            // The names have to match the dialogs' meta-object class names; keep them in step when
            // a dialog is renamed.
            EXPECT_NE(name, QStringLiteral("TranslatePopupDialog"));
            EXPECT_NE(name, QStringLiteral("TranslateSettingsDialog"));
            EXPECT_NE(name, QStringLiteral("TranslatePromptDialog"));
        }
    }
    // Looks at the requests to any path, so a chat request would count as well.
    EXPECT_TRUE(service.Requests().empty());
}

// Explain and Summary ask the chat for an explanation or a summary of the selection in the
// popup's language, titled so; Translation asks the translation.
TEST_F(TranslateWindows, ExplainAndSummaryAskTheChatForTheirKindOfAnswer) {
    std::vector<std::string> asked;
    service.Handle("POST", "/api/v1/ai/chat", [&asked](const pelcaro_test::RecordedRequest& request) {
        Json::Value body;
        Json::Reader().parse(request.body, body);
        // Written before the reply goes out, and read by the test only once the popup has its
        // answer.
        asked.push_back(body["message"].asString());
        return pelcaro_test::Reply{200, "application/json", R"({"reply":"Answered"})"};
    });
    Open(source_);
    const std::pair<int, const char*> modes[] = {{AiTextExplain, "Explain the following text in "},
                                                 {AiTextSummarize, "Summarize the following text in "}};
    for (const auto& [mode, prompt] : modes) {
        SCOPED_TRACE(mode);
        asked.clear();
        Item(0)->SetTextSelection(0, 40);
        // Built here and not through Popup(), because the text mode must be set before Start sends
        // the request.
        TranslatePopupDialog popup(services_.host, Item(0), hub->GetTextActionService(), requests_);
        popup.SetTextMode(mode);
        popup.Start();
        ASSERT_TRUE(Answered(popup));
        ASSERT_EQ(asked.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(asked.front().rfind(prompt, 0), 0u) << asked.front();
        EXPECT_NE(asked.front().find(popup.SourceLines().front().toStdString()), std::string::npos);
        // The marker between lines belongs to translation requests; the chat must not get it.
        EXPECT_EQ(asked.front().find("[R_T_N]"), std::string::npos);
        EXPECT_EQ(popup.TranslatedText(), QStringLiteral("Answered"));
    }
    EXPECT_TRUE(service.RequestsTo("/api/v1/translate").empty());
}

// What goes to translation is what the selection covers, its last character included: the
// same characters as the page's text of the range, ending mid-line, at a line's end, or a
// single word.
TEST_F(TranslateWindows, TheSelectionGoesWithItsLastCharacter) {
    Open(source_);
    IPDF_PageText* text = Item(0)->GetPageText();
    ASSERT_NE(text, nullptr);
    if (!text->IsLoaded())
        text->Load();
    // Called without a buffer it gives the length, which sizes the string that the second call
    // fills.
    int length = text->GetPageTextW(nullptr, nullptr);
    // A negative length would turn into a huge size, so it is raised to 0.
    std::u16string page(static_cast<size_t>(std::max(length, 0)), u'\0');
    text->GetPageTextW(page.data(), &length);
    const auto withoutSpaces = [](QString line) { return line.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const struct {
        std::u16string first;
        std::u16string last;
    } cases[] = {{u"Hello", u"meaning."}, {u"Kjift", u"gives"}, {u"blind", u"blind"}};
    for (const auto& c : cases) {
        const size_t from = page.find(c.first);
        ASSERT_NE(from, std::u16string::npos);
        // The search for the last word begins at the first one, so both may be the same: for
        // "blind" the range runs from its start to start + 4, the place of its "d".
        const size_t to = page.find(c.last, from) + c.last.size() - 1;
        const int start = static_cast<int>(from), end = static_cast<int>(to);
        // Both ends belong to the range, here as in GetRangeText below.
        Item(0)->SetTextSelection(start, end);
        const std::vector<QString> lines = translate::CollectSelectedLines(*Item(0));
        // The lines are joined with nothing between them while the page's text may have breaks
        // there, so white space is removed on both sides.
        const QString sent = withoutSpaces(QStringList(lines.begin(), lines.end()).join(QString()));
        EXPECT_EQ(sent, withoutSpaces(QString::fromUtf16(text->GetRangeText(start, end))))
            << QString::fromStdU16String(c.first + u"..." + c.last).toStdString();
    }
}

// In translation mode the selection goes to the right panel's translation page when the
// panel is shown, and nowhere when it is hidden; the page copies the page's selected text
// (an empty selection leaves the clipboard), flips its lock and undoes through the document.
TEST_F(TranslateWindows, TheTranslationPageTakesTheSelectionInTranslationMode) {
    Open(source_);
    // Keeps the one-time tip from being wanted while the feature runs.
    TranslatePromptDialog::MarkShown();
    translate::TranslationFeature feature(services_.host, *hub);
    // The mode is set on the host; the feature is not told of it directly.
    services_.host.SetHostState(host_state::kTranslationMode);
    PdfView* view = window_->PageView();
    Item(0)->SetTextSelection(0, 40);
    feature.TranslateSelection(Item(0), AiTextTranslate);
    EXPECT_EQ(window_->RightPanel(), nullptr) << "a hidden panel is not opened";

    // Opened on another page of the panel, so the translation page can only come forward through
    // the feature.
    view->ShowRightPanel(true, right_panel::kAiAssistant);
    feature.TranslateSelection(Item(0), AiTextTranslate);
    ASSERT_TRUE(view->IsRightPanelShowing(right_panel::kTranslation));
    TranslationResultView* page = window_->RightPanel()->TranslationPage();
    ASSERT_NE(page, nullptr);
    const std::vector<QString> lines = translate::CollectSelectedLines(*Item(0));
    ASSERT_FALSE(lines.empty());
    // The page shows the lines with real line breaks, not with the marker used in requests.
    EXPECT_EQ(page->SourceText(), QStringList(lines.begin(), lines.end()).join(QStringLiteral("\r\n")));
    EXPECT_TRUE(service.Requests().empty()) << "the page sends nothing";

    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Equal ends make an empty selection. The page still holds its source text, so an unchanged
    // clipboard shows that the command copies the live selection.
    Item(0)->SetTextSelection(5, 5);
    page->OnCommand(TranslationResultView::kCopySourceText);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    Item(0)->SetTextSelection(0, 40);
    page->OnCommand(TranslationResultView::kCopySourceText);
    // The copied text is the page's own text of the range, not the joined lines shown in the
    // panel.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(Item(0)->GetPageText()->GetRangeText(0, 40)));

    EXPECT_FALSE(page->IsLocked());
    page->OnCommand(TranslationResultView::kLockTranslatedText);
    EXPECT_TRUE(page->IsLocked());
    page->OnCommand(TranslationResultView::kLockTranslatedText);
    EXPECT_FALSE(page->IsLocked());

    // A highlight made through the popup is one undo step of the document.
    Item(0)->SetTextSelection(0, 40);
    IPDF_Annot* made = translate::CreateAnnotForSelection(services_.host, *Item(0), QStringLiteral("x"), 10);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(document_->GetUndoManager()->CanUndo());
    page->OnCommand(TranslationResultView::kUndo);
    // Nothing is left to undo after a single step, so making the highlight was one step and not
    // several.
    EXPECT_FALSE(document_->GetUndoManager()->CanUndo());
    page->OnCommand(TranslationResultView::kRedo);
    EXPECT_TRUE(document_->GetUndoManager()->CanUndo());
}

}  // namespace
