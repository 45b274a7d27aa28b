// The compare command, dialog, view and change list offscreen, driven by clicks as a user
// would: what Start refuses, what reaches the compare view in Basic and AI mode, an AI
// answer that cannot be read, and the view's navigation, filters and mode tabs.
#include <gtest/gtest.h>

#include <json/value.h>
#include <json/writer.h>

#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <vector>

#include "../dialogs/dialog_fixture.h"
#include "compare_fixtures.h"
#include "support/image_contrast.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "translate-compare/compare/CompareDialog.h"
#include "translate-compare/compare/ComparisonView.h"
#include "translate-compare/compare/CompareChangeList.h"
#include "translate-compare/compare/CompareCommand.h"
#include "translate-compare/compare/ComparePagePane.h"

namespace {

using namespace pelcaro_test;
using namespace compare_test;

constexpr char kCompareChatPath[] = "/api/v1/ai/chat";
constexpr int kWaitMs = 60000;
const QString kUnreadable = QStringLiteral("The AI service's answer could not be read. Please try again.");

// A point inside the element the widget's hit test names; the widget must have laid it out.
template <typename Widget>
QPoint PointOf(const Widget& widget, int element, int index = 0) {
    for (int y = 0; y < widget.height(); y += 2) {
        for (int x = 0; x < widget.width(); x += 2) {
            if (widget.HitTest(QPoint(x, y)) == std::make_pair(element, index))
                return {x, y};
        }
    }
    ADD_FAILURE() << "no element " << element << "/" << index;
    return {-1, -1};
}

std::string ChatReply(const std::string& content) {
    Json::Value body;
    body["reply"] = content;
    return Json::FastWriter().write(body);
}

// What the command hands to the compare view.
struct Opened {
    CompareOutcome outcome;
    std::optional<AiCompareResult> ai;
};

class CompareCommandTest : public testing::Test {
protected:
    CompareCommandTest() {
        oldFile = WritePdf(folder, "old.pdf",
                           {PageWith({{72, 600, 12, "same words"}}), PageWith({{72, 600, 12, "fee 100"}})});
        newFile = WritePdf(folder, "new.pdf",
                           {PageWith({{72, 600, 12, "same words"}}),
                            PageWith({{72, 600, 12, "fee 100"}, {72, 500, 12, "penalty five"}})});
    }

    // The services of a user who picks nothing and agrees to send; warnings are noted.
    CompareDialog::Services Services() {
        CompareDialog::Services services;
        services.chooseFile = [](QWidget*) { return QString(); };
        services.unlock = [](const QString&) { return std::string(); };
        services.warn = [this](QWidget*, const QString& text) { warnings.push_back(text); };
        services.agreeToSend = [](QWidget*) { return true; };
        services.serviceContext = [this] {
            cloud::AiServiceContext context;
            context.baseUrl = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
            context.token = QStringLiteral("tok-compare");
            return context;
        };
        return services;
    }

    // Runs the command over the active document oldFile; act works the dialog once it shows.
    void RunCommand(std::function<void(CompareDialog*)> act) {
        WhenDialogShows<CompareDialog>([this, act](CompareDialog* dialog) {
            dialog->SetServices(Services());
            act(dialog);
        });
        OnCompareDocuments(nullptr, oldFile.path, false,
                           [this](const CompareOutcome& outcome, const AiCompareResult* ai) {
                               opened.push_back({outcome, ai ? std::optional<AiCompareResult>(*ai) : std::nullopt});
                           });
    }

    static void Click(CompareDialog* dialog, int element, int index = 0) {
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, PointOf(*dialog, element, index));
    }

    std::filesystem::path folder = NewTempFolder("compare-command");
    LoopbackService service;
    CompareSource oldFile;
    CompareSource newFile;
    std::vector<QString> warnings;
    std::vector<Opened> opened;
};

TEST_F(CompareCommandTest, StartRefusesAMissingOrTheSameFileThenBasicCompareOpensTheView) {
    RunCommand([this](CompareDialog* dialog) {
        EXPECT_EQ(dialog->OldFile().path, oldFile.path);
        Click(dialog, CompareDialog::kStartButton);
        // The same file, named with other capitals.
        dialog->SetFile(false, oldFile.path.toUpper());
        Click(dialog, CompareDialog::kStartButton);
        dialog->SetFile(false, newFile.path);
        Click(dialog, CompareDialog::kSwap);
        EXPECT_EQ(dialog->OldFile().path, newFile.path);
        Click(dialog, CompareDialog::kSwap);
        Click(dialog, CompareDialog::kChip, 0);
        Click(dialog, CompareDialog::kStartButton);
    });
    EXPECT_EQ(warnings,
              (std::vector<QString>{QStringLiteral("Please choose two documents to compare."),
                                    QStringLiteral("The two documents are the same. Please choose a different one.")}));
    ASSERT_EQ(opened.size(), 1u);
    const Opened& view = opened.front();
    EXPECT_FALSE(view.ai.has_value());
    EXPECT_EQ(view.outcome.oldFile.path, oldFile.path);
    EXPECT_EQ(view.outcome.newFile.path, newFile.path);
    EXPECT_TRUE(view.outcome.options.ignoreCase);
    ASSERT_EQ(view.outcome.pages.size(), 2u);
    EXPECT_TRUE(view.outcome.pages[0].changes.empty());
    ASSERT_EQ(view.outcome.pages[1].changes.size(), 1u);
    EXPECT_EQ(view.outcome.pages[1].changes[0].kind, kChangeAdded);
}

TEST_F(CompareCommandTest, CancelOpensNothing) {
    RunCommand([](CompareDialog* dialog) { Click(dialog, CompareDialog::kCancelButton); });
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(warnings.empty());
}

// The AI reports the added words on page 1; only page 2's local change holds them, so the
// change moves there, linked to that change.
TEST_F(CompareCommandTest, AnAiChangeFoundOnlyOnAnotherPageMovesToThatPage) {
    service.Handle("POST", kCompareChatPath, [](const RecordedRequest& request) {
        const bool first = request.body.find("page 1, part 1") != std::string::npos;
        return Reply{
            200, "application/json",
            ChatReply(first ? R"({"summary":"Penalty added","changes":[{"type":"added","newText":"penalty five"}]})"
                            : R"({"summary":"Same"})")};
    });
    RunCommand([this](CompareDialog* dialog) {
        dialog->SetFile(false, newFile.path);
        Click(dialog, CompareDialog::kModeCard, CompareDialog::kAi);
        EXPECT_EQ(dialog->CompareMode(), CompareDialog::kAi);
        EXPECT_EQ(dialog->height(), CompareDialog::kAiHeight);
        Click(dialog, CompareDialog::kStartButton);
    });
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].ai.has_value());
    const AiCompareResult& ai = *opened[0].ai;
    ASSERT_EQ(ai.changes.size(), 1u);
    EXPECT_EQ(ai.changes[0].pageIndex, 1);
    EXPECT_EQ(ai.changes[0].linkedChange, 0);
    EXPECT_EQ(service.RequestsTo(kCompareChatPath).size(), 2u);
}

// Answers that hold no readable result are an error the user is told of, not "0 changes".
TEST_F(CompareCommandTest, AnUnreadableAiAnswerIsToldAndOpensNoView) {
    service.Set("POST", kCompareChatPath, Reply{200, "application/json", ChatReply("Sorry, I cannot compare these.")});
    RunCommand([this](CompareDialog* dialog) {
        dialog->SetFile(false, newFile.path);
        Click(dialog, CompareDialog::kModeCard, CompareDialog::kAi);
        Click(dialog, CompareDialog::kStartButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Running(); }, kWaitMs));
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another try";
        Click(dialog, CompareDialog::kCancelButton);
    });
    EXPECT_EQ(warnings, std::vector<QString>{kUnreadable});
    EXPECT_TRUE(opened.empty());
}

// Two pages of changes: a deleted and an added word on page 1, a modified one on page 3.
std::vector<ComparePageResult> SamplePages() {
    std::vector<ComparePageResult> pages(3);
    for (int i = 0; i < 3; ++i)
        pages[static_cast<size_t>(i)].pageIndex = i;
    pages[0].changes = {{0, kChangeDeleted, 0, 0, 0, 0, QStringLiteral("gone")},
                        {0, kChangeAdded, 0, 0, 0, 0, QStringLiteral("fresh")}};
    pages[0].deletedCount = 1;
    pages[0].addedCount = 1;
    pages[2].changes = {{2, kChangeModified, 0, 0, 0, 0, QStringLiteral("a \u2192 b")}};
    pages[2].modifiedCount = 1;
    return pages;
}

// The area the widget's hit test gives to the element; the widget must have laid it out.
template <typename Widget>
QRect AreaOf(const Widget& widget, int element, int index = 0) {
    QRect area;
    for (int y = 0; y < widget.height(); ++y) {
        for (int x = 0; x < widget.width(); ++x) {
            if (widget.HitTest(QPoint(x, y)) == std::make_pair(element, index))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

using CompareDialogLook = ThemedDialogTest;

// Start's word reads on its fill, in both themes.
TEST_P(CompareDialogLook, StartReadsOnItsButton) {
    CompareDialog dialog(nullptr, QString());
    const QImage shot = dialog.grab().toImage();
    const QRect start = AreaOf(dialog, CompareDialog::kStartButton);
    ASSERT_FALSE(start.isEmpty());
    EXPECT_GE(StrongestContrast(shot, start.adjusted(6, 6, -6, -6)), theme_color::kTextContrast);
}

// While a compare runs, Start shows its progress ("Comparing... 12/117"), which reads as well.
TEST_P(CompareDialogLook, ProgressReadsOnTheStartButton) {
    PELCARO_REQUIRE_CORPUS();
    CompareDialog dialog(nullptr, QString());
    dialog.SetFile(true,
                   QString::fromStdString((CorpusDir() / "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf").string()));
    dialog.SetFile(false, QString::fromStdString((CorpusDir() / "003-pdflatex-image/pdflatex-image.pdf").string()));
    dialog.Start();
    const QImage shot = dialog.grab().toImage();
    const QRect start = AreaOf(dialog, CompareDialog::kStartButton);
    ASSERT_FALSE(start.isEmpty());
    EXPECT_GE(StrongestContrast(shot, start.adjusted(6, 6, -6, -6)), theme_color::kTextContrast);
}

INSTANTIATE_TEST_SUITE_P(Themes, CompareDialogLook, testing::Values(false, true), ModeName);

class CompareViewTest : public testing::Test {
protected:
    CompareViewTest() {
        view.resize(900, 600);
        view.SetCompareResult({}, {}, &pages, nullptr, {}, nullptr);
        view.grab();  // lays out the painted elements
    }

    std::pair<int, int> Selection() const { return {view.SelectedPage(), view.SelectedItem()}; }
    void Click(int element, int index) {
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, PointOf(view, element, index));
    }

    std::vector<ComparePageResult> pages = SamplePages();
    ComparisonView view;
};

TEST_F(CompareViewTest, NextAndPreviousWalkTheShownChangesAndWrapAround) {
    EXPECT_EQ(view.CounterText(), QStringLiteral("0 / 3"));
    Click(ComparisonView::kNavigate, -1);  // previous without a selection: the last
    EXPECT_EQ(Selection(), std::make_pair(2, 0));
    EXPECT_EQ(view.PagePane()->CurrentPage(), 2);
    EXPECT_EQ(view.CounterText(), QStringLiteral("3 / 3"));
    Click(ComparisonView::kNavigate, 1);  // next on the last: the first
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    EXPECT_EQ(view.PagePane()->CurrentPage(), 0);
    Click(ComparisonView::kNavigate, 1);
    EXPECT_EQ(Selection(), std::make_pair(0, 1));
    EXPECT_EQ(view.CounterText(), QStringLiteral("2 / 3"));
}

TEST_F(CompareViewTest, AFilterHidesChangesFromTheCounterListAndNavigation) {
    view.Navigate(1);                 // the deleted word
    Click(ComparisonView::kChip, 2);  // Added only
    EXPECT_EQ(view.KindFilter(), 2);
    EXPECT_EQ(view.CounterText(), QStringLiteral("0 / 1")) << "the selection is hidden";
    view.Navigate(1);
    EXPECT_EQ(Selection(), std::make_pair(0, 1));
    EXPECT_EQ(view.CounterText(), QStringLiteral("1 / 1"));
    // The totals and the page header always count every kind.
    EXPECT_EQ(view.TotalsText(), QStringLiteral("Deleted 1 \u00b7 Added 1 \u00b7 Modified 1"));
    const std::vector<ChangeListLine>& lines = view.ChangeList()->Lines();
    ASSERT_EQ(lines.size(), 2u) << "page 3 has nothing to show and no header";
    EXPECT_TRUE(lines[0].isHeader);
    EXPECT_TRUE(lines[0].text.contains(QStringLiteral("Deleted 1"))) << lines[0].text.toStdString();
    EXPECT_EQ(lines[1].text, QStringLiteral("+ fresh"));

    pages[0].changes.erase(pages[0].changes.begin());
    pages[2].changes.clear();
    view.SetCompareResult({}, {}, &pages, nullptr, {}, nullptr);
    view.SetKindFilter(1);  // Deleted only, and there are none
    EXPECT_EQ(view.CounterText(), QStringLiteral("No differences found"));
    view.Navigate(1);
    EXPECT_EQ(Selection(), std::make_pair(-1, -1));
    ASSERT_EQ(view.ChangeList()->Lines().size(), 1u);
    EXPECT_EQ(view.ChangeList()->Lines()[0].text, QStringLiteral("No differences found"));
}

TEST_F(CompareViewTest, ModeTabsSwitchThePaneAndCloseAsksTheWindow) {
    QSignalSpy closed(&view, &ComparisonView::CloseRequested);
    for (const int mode : {ComparePagePane::kRevision, ComparePagePane::kRegions, ComparePagePane::kSideBySide}) {
        Click(ComparisonView::kModeTab, mode);
        EXPECT_EQ(view.ViewMode(), mode);
        EXPECT_EQ(view.PagePane()->ViewMode(), mode);
    }
    // A new result keeps the mode and the filter and clears the selection.
    Click(ComparisonView::kModeTab, ComparePagePane::kRegions);
    view.SetKindFilter(3);
    view.Navigate(1);
    view.SetCompareResult({}, {}, &pages, nullptr, {}, nullptr);
    EXPECT_EQ(view.ViewMode(), ComparePagePane::kRegions);
    EXPECT_EQ(view.KindFilter(), 3);
    EXPECT_EQ(Selection(), std::make_pair(-1, -1));
    EXPECT_EQ(closed.count(), 0);
    Click(ComparisonView::kClose, 0);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(CompareViewTest, TheSidePanelTakesAThirdBetweenItsLimits) {
    const std::pair<int, int> cases[] = {{600, 240}, {900, 300}, {1200, 348}};
    for (const auto& [width, panel] : cases) {
        view.resize(width, 600);
        EXPECT_EQ(view.SidePanelWidth(), panel) << width;
    }
}

// A click on a change line selects it in the list, the view and the page pane; a click on a
// header selects nothing.
TEST_F(CompareViewTest, ClickingAChangeLineSelectsItOnItsPage) {
    view.show();
    CompareChangeList* list = view.ChangeList();
    QSignalSpy selected(list, &CompareChangeList::ChangeSelected);
    const auto lineCentre = [list](int index) {
        int y = 4;
        for (int i = 0; i < index; ++i)
            y += list->Lines()[static_cast<size_t>(i)].height;
        return QPoint(list->width() / 2, y + list->Lines()[static_cast<size_t>(index)].height / 2);
    };
    ASSERT_EQ(list->Lines().size(), 5u);  // header, two changes, header, one change
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, lineCentre(0));
    EXPECT_EQ(selected.count(), 0);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, lineCentre(4));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(Selection(), std::make_pair(2, 0));
    EXPECT_EQ(view.PagePane()->CurrentPage(), 2);
    EXPECT_EQ(view.CounterText(), QStringLiteral("3 / 3"));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(list->width() / 2, list->height() - 2));
    EXPECT_EQ(selected.count(), 1) << "below the last line";
}

// The count of AI changes is worded for one change and for any other number.
TEST_F(CompareViewTest, TheAiChangeCountIsWordedForOneAndForMany) {
    const AiCompareChange change{
        QStringLiteral("added"), QString(), QString(), QStringLiteral("x"), QString(), QString(), 0, -1};
    const struct {
        size_t changes;
        const char* totals;
    } kCases[] = {{0, "0 changes"}, {1, "1 change"}, {3, "3 changes"}};
    for (const auto& row : kCases) {
        AiCompareResult ai;
        ai.ok = true;
        ai.changes.assign(row.changes, change);
        view.SetCompareResult({}, {}, &pages, nullptr, {}, &ai);
        EXPECT_EQ(view.TotalsText(), QString::fromUtf8(row.totals)) << row.changes;
    }
}

// With an AI result the list shows its analysis, the counter the number of AI changes, and
// navigation selects AI changes, showing the linked local change on its page.
TEST_F(CompareViewTest, AnAiResultShowsItsChangesAndNavigatesByThem) {
    AiCompareResult ai;
    ai.ok = true;
    ai.changes = {{QStringLiteral("added"), QString(), QString(), QStringLiteral("fresh"), QString(), QString(), 0, 1},
                  {QStringLiteral("modified"), QStringLiteral("number"), QString(), QString(), QStringLiteral("Fee"),
                   QString(), 2, -1}};
    view.SetCompareResult({}, {}, &pages, nullptr, {}, &ai);
    EXPECT_TRUE(view.AiMode());
    EXPECT_EQ(view.CounterText(), QStringLiteral("2"));
    EXPECT_EQ(view.TotalsText(), QStringLiteral("2 changes"));
    const std::vector<ChangeListLine>& lines = view.ChangeList()->Lines();
    ASSERT_EQ(lines.size(), 2u) << "no summary and no risks: no headers";
    EXPECT_EQ(lines[0].text, QStringLiteral(" \u2192 fresh"));
    EXPECT_EQ(lines[1].text, QStringLiteral("[number] Fee"));
    view.Navigate(1);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    view.Navigate(1);
    EXPECT_EQ(Selection(), std::make_pair(2, 1));
    EXPECT_EQ(view.PagePane()->CurrentPage(), 2);

    ai.ok = false;  // a result that did not end well counts as none
    view.SetCompareResult({}, {}, &pages, nullptr, {}, &ai);
    EXPECT_FALSE(view.AiMode());
    EXPECT_EQ(view.CounterText(), QStringLiteral("0 / 3"));
}

}  // namespace
