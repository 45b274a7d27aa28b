// The parts of the assistant panel that hold their own rules: the mode bar's layout at each
// width, the icon cache that renders each icon once, the transcripts rebuilt from a document
// session's messages, and the record of uploaded sessions kept between windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>

#include "ai/panel/AiInputEdit.h"
#include "ai/panel/AiSegmentedBar.h"
#include "ai/panel/DocumentSession.h"
#include "ai/panel/SessionHistory.h"
#include "ai/transcript/AiIconCache.h"
#include "app/ui/qt_app.h"
#include "support/test_env.h"

namespace {

class PanelPartsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

const QStringList kLabels = {QStringLiteral("AI Chat"), QStringLiteral("Chat with PDF"), QStringLiteral("Summary"),
                             QStringLiteral("Mind map")};

// An empty question box lets the undo and redo keys pass to the window (which undoes the
// document); once it holds text it takes them for its own typing.
TEST_F(PanelPartsTest, AnEmptyQuestionBoxLeavesUndoToTheWindow) {
    AiInputEdit box;
    const auto takes = [&box](QKeyCombination key) {
        QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
        override.ignore();
        QApplication::sendEvent(&box, &override);
        return override.isAccepted();
    };
    const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y};
    for (const QKeyCombination key : keys)
        EXPECT_FALSE(takes(key)) << QKeySequence(key).toString().toStdString();
    box.setPlainText(QStringLiteral("What is this about?"));
    EXPECT_TRUE(takes(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(takes(Qt::CTRL | Qt::Key_B)) << "other keys are not its business";
}

// The current mode's segment is hidden; below 380 pixels the others are 36-pixel icons without
// labels or separator; wide enough, each is as wide as its label and 41 more; when labelled
// segments do not fit each takes a third of the width.
TEST_F(PanelPartsTest, ModeBarLayoutFollowsItsWidth) {
    struct Case {
        int width;
        int selected;
        bool labels;
        bool thirds;
    };
    const Case cases[] = {{300, 1, false, false},
                          {379, 0, false, false},
                          {396, 1, true, false},
                          {396, 3, true, false},
                          {600, 2, true, false}};
    for (const Case& c : cases) {
        AiSegmentedBar bar;
        bar.SetLabels(kLabels);
        bar.SetSelected(c.selected);
        bar.resize(c.width, AiSegmentedBar::kHeight);
        bar.show();
        EXPECT_EQ(bar.ShowsLabels(), c.labels) << c.width;
        int right = -1;
        for (int i = 0; i < AiSegmentedBar::kSegmentCount; ++i) {
            const QRect segment = bar.SegmentRect(i);
            if (i == c.selected) {
                EXPECT_TRUE(segment.isEmpty()) << c.width << " " << i;
                continue;
            }
            EXPECT_GT(segment.left(), right) << c.width << " " << i;
            right = segment.right();
            if (!c.labels)
                EXPECT_EQ(segment.width(), 36) << c.width << " " << i;
            else
                EXPECT_GT(segment.width(), 41) << c.width << " " << i;
        }
        EXPECT_LE(right, c.width);
        EXPECT_EQ(bar.SeparatorRect().isEmpty(), !c.labels) << c.width;
    }
    // Labels too long for the bar: three equal thirds.
    AiSegmentedBar crowded;
    crowded.SetLabels({QString(60, u'W'), QString(60, u'W'), QString(60, u'W'), QString(60, u'W')});
    crowded.resize(400, AiSegmentedBar::kHeight);
    crowded.show();
    for (int i = 1; i < AiSegmentedBar::kSegmentCount; ++i)
        EXPECT_EQ(crowded.SegmentRect(i).width(), 400 / 3) << i;
    // Selecting out of range, or the current one, changes nothing.
    crowded.SetSelected(4);
    EXPECT_EQ(crowded.Selected(), 0);
}

// Each icon is rendered once per size; a size that is not positive gives nothing, and a page
// that does not exist is remembered as missing instead of being tried again.
TEST_F(PanelPartsTest, IconsAreRenderedOnce) {
    AiIconCache& cache = AiIconCache::Instance();
    const int before = cache.RenderCount();
    EXPECT_TRUE(cache.GetPanelIcon(kAiIconChat, 0).isNull());
    EXPECT_EQ(cache.RenderCount(), before);
    const QImage& first = cache.GetPanelIcon(kAiIconChat, 16);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(16, 16));
    const QImage& again = cache.GetPanelIcon(kAiIconChat, 16);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(cache.RenderCount(), before + 1);
    for (int page : {kAiIconSummary, kAiIconDocumentChat, kAiIconMindMap, kAiIconLanguage})
        EXPECT_FALSE(cache.GetPanelIcon(page, 16).isNull()) << page;
    const int counted = cache.RenderCount();
    EXPECT_TRUE(cache.GetPanelIcon(90, 16).isNull());
    EXPECT_TRUE(cache.GetPanelIcon(90, 16).isNull());
    EXPECT_EQ(cache.RenderCount(), counted + 1);
}

// A session's messages become the document modes' entries: questions and answers paired in
// order, summary and mind-map requests shown by their labels, unknown kinds and roles left out,
// an answer without its question dropped.
TEST_F(PanelPartsTest, SessionMessagesRebuildTheTranscripts) {
    const std::vector<cloud::SessionMessage> messages = {
        {QStringLiteral("assistant"), QStringLiteral("chat"), QStringLiteral("orphan"), {}},
        {QStringLiteral("user"), QStringLiteral("chat"), QStringLiteral("Q1"), {}},
        {QStringLiteral("assistant"), QStringLiteral("chat"), QStringLiteral("A1"), {2, 5}},
        {QStringLiteral("user"), QStringLiteral("summary"), QStringLiteral("Summarize this document."), {}},
        {QStringLiteral("assistant"), QStringLiteral("summary"), QStringLiteral("S1"), {}},
        {QStringLiteral("user"), QStringLiteral("mindmap"), QStringLiteral("Draw"), {}},
        {QStringLiteral("user"), QStringLiteral("Chat"), QStringLiteral("wrong case"), {}},
        {QStringLiteral("tool"), QStringLiteral("chat"), QStringLiteral("skipped"), {}},
        {QStringLiteral("user"), QStringLiteral("chat"), QStringLiteral("Q2"), {}},
    };
    const auto rebuilt =
        RebuildSessionTranscripts(messages, QStringLiteral("Generate summary"), QStringLiteral("Generate mind map"));
    EXPECT_TRUE(rebuilt[0].empty());
    ASSERT_EQ(rebuilt[1].size(), 2u);
    EXPECT_EQ(rebuilt[1][0].ask, QStringLiteral("Q1"));
    EXPECT_EQ(rebuilt[1][0].answer, QStringLiteral("A1"));
    EXPECT_EQ(rebuilt[1][0].sourcePages, (std::vector<int>{2, 5}));
    EXPECT_EQ(rebuilt[1][1].ask, QStringLiteral("Q2"));
    EXPECT_TRUE(rebuilt[1][1].answer.isEmpty());
    EXPECT_FALSE(rebuilt[1][1].pending);
    ASSERT_EQ(rebuilt[2].size(), 1u);
    EXPECT_EQ(rebuilt[2][0].ask, QStringLiteral("Generate summary"));
    EXPECT_EQ(rebuilt[2][0].answer, QStringLiteral("S1"));
    ASSERT_EQ(rebuilt[3].size(), 1u);
    EXPECT_EQ(rebuilt[3][0].ask, QStringLiteral("Generate mind map"));
}

// The record of uploaded sessions goes to a file per account that only its owner reads, and
// comes back as written; a damaged file gives an empty record.
TEST_F(PanelPartsTest, TheUploadRecordIsKeptPerAccount) {
    EXPECT_EQ(UploadedRecordFileName(QString()), QStringLiteral("ai-sessions.json"));
    EXPECT_EQ(UploadedRecordFileName(QStringLiteral("alice")), QStringLiteral("ai-sessions-alice.json"));
    EXPECT_FALSE(UploadedRecordFileName(QStringLiteral("../x")).contains(u'/'));

    const QString path =
        QString::fromStdString((pelcaro_test::NewTempFolder("ai-record") / "ai-sessions.json").string());
    UploadedDocumentRecord record;
    record[QStringLiteral("sess-1")] = QCryptographicHash::hash("one", QCryptographicHash::Sha256);
    record[QStringLiteral("sess-2")] = QCryptographicHash::hash("two", QCryptographicHash::Sha256);
    ASSERT_TRUE(SaveUploadedRecord(path, record));
    EXPECT_EQ(LoadUploadedRecord(path), record);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    pelcaro_test::WriteFile(path.toStdString(), "{\"sessions\": [1, 2");
    EXPECT_TRUE(LoadUploadedRecord(path).empty());
    pelcaro_test::WriteFile(path.toStdString(), R"({"sessions":{"sess-3":"not hex","":"00"}})");
    EXPECT_TRUE(LoadUploadedRecord(path).empty());
}

}  // namespace
