// The card below the transcript's entries: which cards show, where their buttons go at a given
// width, how setting and clearing one scrolls, and that a click on a button reports its action.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>

#include "ai/transcript/AiTranscriptView.h"
#include "ai/transcript/TranscriptCardLayout.h"
#include "app/ui/qt_app.h"

namespace {

class TranscriptCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

constexpr int kWidth = 400;
constexpr int kInner = kWidth - 50;  // the card's inner width at that content width

CardButton Button(const char* label, int action, bool vertical = false) {
    return CardButton{QString::fromUtf8(label), action, true, vertical};
}

TranscriptCard Card(int kind, const char* title, std::vector<CardButton> buttons) {
    TranscriptCard card;
    card.kind = kind;
    card.title = QString::fromUtf8(title);
    card.buttons = std::move(buttons);
    return card;
}

TEST_F(TranscriptCardTest, ButtonsFollowTheCardsLayout) {
    const CardFonts fonts = CardFontsOfStyle();
    const QFontMetrics label(fonts.label);
    struct Case {
        const char* name;
        TranscriptCard card;
        std::vector<QRect> buttons;
    };
    const int shortWidth = label.horizontalAdvance(QStringLiteral("No")) + 22;
    const int longWidth = label.horizontalAdvance(QStringLiteral("Reprocess the document")) + 22;
    const Case cases[] = {
        // A welcome shows its first button only, across the card, under a description of at
        // least 34 pixels.
        {"welcome",
         Card(kCardWelcome, "Chat", {Button("Start", 6, true), Button("Later", 1)}),
         {QRect(0, 34 + 168, kInner, 34)}},
        // In a row each button fits its own label; the row ends at the right edge, the first
        // button on the left.
        {"row",
         Card(kCardWarning, "Failed", {Button("No", 1), Button("Reprocess the document", 4)}),
         {QRect(kInner - longWidth - 8 - shortWidth, 38, shortWidth, 26),
          QRect(kInner - longWidth, 38, longWidth, 26)}},
        // Stacked buttons run across the card, 40 pixels apart.
        {"stacked",
         Card(kCardNotice, "Pick", {Button("One", 1, true), Button("Two", 2)}),
         {QRect(0, 40, kInner, 34), QRect(0, 80, kInner, 34)}},
    };
    for (const Case& c : cases) {
        QTextDocument body;
        const TranscriptCardLayout layout = LayoutCard(c.card, kWidth, fonts, body);
        EXPECT_EQ(layout.buttons, c.buttons) << c.name;
        EXPECT_EQ(layout.height, c.buttons.back().bottom() + 1 + 24) << c.name;
    }
}

// In a narrow panel the welcome's title and the line about the document wrap instead of being
// cut: each box holds its wrapped text, and every part stands below the one before.
TEST_F(TranscriptCardTest, AWelcomeInANarrowPanelWrapsItsTitleAndDocumentLine) {
    const CardFonts fonts = CardFontsOfStyle();
    TranscriptCard card = Card(kCardWelcome, "Chat with this document", {Button("Start", 6, true)});
    card.badgeTitle = QStringLiteral("doc.pdf");
    card.badgeSubtitle = QStringLiteral("PDF \u00B7 24 KB \u00B7 4 pages");
    card.body = QStringLiteral("The first time you use this document it is uploaded and indexed.");
    const auto holds = [](const QFont& font, const QRect& box, const QString& text) {
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 1000), Qt::TextWordWrap, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    for (const int width : {kWidth, 190}) {
        QTextDocument body;
        const TranscriptCardLayout layout = LayoutCard(card, width, fonts, body);
        EXPECT_TRUE(holds(fonts.title, layout.title, card.title)) << width;
        EXPECT_TRUE(holds(fonts.caption, layout.badgeSubtitle, card.badgeSubtitle)) << width;
        EXPECT_GT(layout.badge.top(), layout.title.bottom()) << width;
        EXPECT_TRUE(layout.badge.contains(layout.badgeSubtitle)) << width;
        EXPECT_GT(layout.description.top(), layout.badge.bottom()) << width;
        EXPECT_GT(layout.buttons.front().top(), layout.description.bottom()) << width;
    }
}

// A notice keeps its frame and dot even when its body has no room to show.
TEST_F(TranscriptCardTest, ANoticeIsAtLeast44PixelsHigh) {
    TranscriptCard card;
    card.body = QStringLiteral("Open a document first.");
    QTextDocument body;
    const TranscriptCardLayout narrow = LayoutCard(card, 80, CardFontsOfStyle(), body);
    EXPECT_EQ(narrow.height, 44);
    EXPECT_TRUE(narrow.description.isEmpty());
    const TranscriptCardLayout wide = LayoutCard(card, kWidth, CardFontsOfStyle(), body);
    EXPECT_EQ(wide.height, 44) << "one line of body fits the smallest card";
    EXPECT_FALSE(wide.description.isEmpty()) << "with room the body shows";
}

class TranscriptViewCardTest : public TranscriptCardTest {
protected:
    void SetUp() override {
        view_.resize(kWidth, 200);
        std::vector<TranscriptEntry> entries;
        for (int i = 0; i < 8; ++i) {
            TranscriptEntry entry;
            entry.ask = QStringLiteral("Question %1").arg(i);
            entry.answer = QStringLiteral("An answer long enough to wrap over more than one line here.");
            entries.push_back(entry);
        }
        view_.SetEntries(entries);
        view_.show();
        QApplication::processEvents();
    }
    QScrollBar& Bar() { return *view_.verticalScrollBar(); }

    AiTranscriptView view_;
};

TEST_F(TranscriptViewCardTest, ACardNeedsTextAndKeepsTwoButtons) {
    view_.SetCard(Card(kCardWarning, "", {Button("Retry", 3)}));
    EXPECT_FALSE(view_.CardShown()) << "buttons alone make no card";
    view_.SetCard(Card(kCardWarning, "Failed", {Button("A", 1), Button("B", 3), Button("C", 4)}));
    ASSERT_TRUE(view_.CardShown());
    EXPECT_EQ(view_.Card().buttons.size(), 2u);
    EXPECT_EQ(view_.CardLayout().buttons.size(), 2u);
}

// Setting a card brings it into view below the last entry; clearing it leaves the view where
// the user put it.
TEST_F(TranscriptViewCardTest, SettingACardScrollsToItClearingDoesNot) {
    Bar().setValue(0);
    view_.SetCard(Card(kCardWarning, "The server didn't respond", {Button("Retry", 3)}));
    ASSERT_GT(Bar().maximum(), 0);
    EXPECT_EQ(Bar().value(), Bar().maximum());
    EXPECT_GE(view_.CardTop() + view_.CardLayout().height, Bar().maximum() + view_.viewport()->height() - 12)
        << "the card ends the content";
    Bar().setValue(10);
    view_.SetCard({});
    EXPECT_FALSE(view_.CardShown());
    EXPECT_EQ(Bar().value(), 10);
}

TEST_F(TranscriptViewCardTest, AClickOnAButtonReportsItsAction) {
    view_.SetCard(Card(kCardWarning, "Failed", {Button("Later", 1), Button("Retry", 3)}));
    std::vector<int> reported;
    QObject::connect(&view_, &AiTranscriptView::CardActionChosen, [&](int action) { reported.push_back(action); });
    const QRect retry =
        view_.CardLayout().buttons[1].translated(kCardWelcomeLeft, view_.CardTop() + kCardInset - Bar().value());
    EXPECT_EQ(view_.HitTestCardButtons(retry.center().x(), retry.center().y() + Bar().value()), 1);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, retry.center(), view_.viewport()->mapToGlobal(retry.center()), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view_.viewport(), &event);
    }
    EXPECT_EQ(reported, std::vector<int>{3});
    EXPECT_EQ(view_.HitTestCardButtons(kCardWelcomeLeft - 5, retry.center().y() + Bar().value()), -1)
        << "beside the buttons";
}

}  // namespace

namespace {

// A panel opened narrow and then widened keeps its card right below the (here absent) entries.
TEST_F(TranscriptCardTest, AWidenedViewKeepsTheCardUnderTheEntries) {
    AiTranscriptView view;
    view.resize(60, 100);
    view.SetEntries({});
    TranscriptCard card = Card(kCardWelcome, "Chat with this document", {Button("Start", 6, true)});
    card.badgeTitle = QStringLiteral("report.pdf");
    card.body = QStringLiteral("The first time you use this document it is uploaded.");
    view.SetCard(card);
    view.show();
    view.resize(kWidth, 600);
    QApplication::processEvents();
    EXPECT_GE(view.CardTop(), 0);
    EXPECT_LE(view.CardTop(), 40);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

}  // namespace
