// What the screens a user reads show stands out from its own background in both themes,
// measured on their pixels: texts at 4.5:1, icons and controls at 3:1, and the lines that only
// part cards stay quiet.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "app/panels/panel_test_support.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "dialogs/SavePromptDialog.h"
#include "security/PasswordProtectionDialog.h"
#include "home/HomeMenus.h"
#include "panels/bookmarks/BookmarksPanel.h"
#include "panels/comments/CommentsPanel.h"
#include "panels/comments/CommentCards.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "support/image_contrast.h"
#include "support/test_env.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ToastTip.h"

namespace {

// Both paths are relative to the test corpus; panel_test::OpenCorpusCopy opens them.
constexpr char kAnnotated[] = "024-annotations/annotated_pdf.pdf";
constexpr char kOutlines[] = "014-outlines/mistitled_outlines_example.pdf";
constexpr double kText = 4.5;
// What a question box asks is read as body text.
constexpr double kBodyText = 7.0;
constexpr double kIcon = 3.0;
// A line between cards parts them; it is no picture to read.
constexpr double kQuietAtMost = 1.6;

// One measurement: a rectangle within a picture and the limit for the contrast found there. Areas
// of one screen share a single grab, since copying a QImage shares its pixels. The value of least
// also picks the direction of the check, as kQuietAtMost turns it from a lower bound into an upper
// one.
struct Area {
    QString what;
    QImage shot;
    QRect rect;
    double least;  // kQuietAtMost: the most
};

using Areas = std::vector<Area>;

// The Comments panel over a file with three comments on its first page: its page title and
// chevron, and each card's type picture, byline and text.
Areas CommentCards() {
    // The window lives only as long as this function. The areas returned hold pictures, strings
    // and rectangles but nothing of the panel, so they can be measured after it is gone.
    auto window = panel_test::OpenCorpusCopy(kAnnotated);
    if (!window->document)
        return {};
    NavigationPanel* panel = window->view->NavPanel();
    panel->SetExpanded(true);
    panel->OnCommand(nav_panel::kComments);
    CommentsPanel* list = panel->CommentsView();
    // The list loads while the event loop runs, which qWaitFor keeps going until loading ends or
    // its time is up. Each early return gives an empty list, which the test reports as a screen
    // with nothing to measure.
    if (!list || !QTest::qWaitFor([list] { return !list->IsLoading(); }) || list->GroupCount() == 0)
        return {};
    const QImage shot = list->grab().toImage();
    // Groups and cards keep their rectangles in the list's own layout, so each is moved by this
    // offset to meet its pixels in the grab.
    const int offset = list->Offset();
    constexpr int inset = CommentsPanel::kCardInset;
    const CommentPageGroup& group = list->Group(0);
    const QRect chevron = list->ChevronRect(group).translated(0, offset);
    const QRect header = group.HeaderRect().translated(0, offset);
    // The title's area ends where the chevron begins, so that the chevron's pixels cannot stand in
    // for a title that is too faint.
    Areas areas{
        {CommentPageTitle(group.page), shot,
         QRect(header.left() + inset, header.top(), chevron.left() - header.left() - inset, header.height()), kText},
        {"a page's chevron", shot, chevron, kIcon}};
    for (std::size_t i = 0; i < group.cards.size(); ++i) {
        const CommentCard& card = *group.cards[i];
        const QRect shown = card.rect.translated(0, offset);
        // The device-independent size is the one the layout uses; a picture made for a dense
        // screen has more pixels than that.
        const QSize icon = card.typeImage ? card.typeImage->deviceIndependentSize().toSize() : QSize();
        const QRect picture(shown.left() + inset, shown.top() + inset, icon.width(), icon.height());
        const QString text = CommentText(card.annotation);
        areas.push_back({"the type picture of " + text, shot, picture, kIcon});
        // The byline is looked for just right of the type picture, at the picture's height and
        // over half the card's width. A card without a byline adds no area, since there is nothing
        // there to stand out.
        if (!CommentByline(card.annotation).isEmpty())
            areas.push_back({"the byline of " + text, shot,
                             QRect(picture.right() + 1, shown.top() + inset, shown.width() / 2, picture.height()),
                             kText});
        if (!text.isEmpty())
            areas.push_back({text, shot,
                             QRect(QPoint(shown.left() + inset, shown.top() + CommentsPanel::kTextTop),
                                   QPoint(shown.right() - inset, shown.bottom() - inset)),
                             kText});
        // Only a card with another below it has a line to measure. The strip is five pixels high
        // and starts one above the card's last row: for a card whose bottom is 99 it covers rows
        // 98 to 102. Twice the inset is left out at either side.
        if (i + 1 < group.cards.size())
            areas.push_back({"the line under " + text, shot,
                             QRect(shown.left() + 2 * inset, shown.bottom() - 1, shown.width() - 4 * inset, 5),
                             kQuietAtMost});
    }
    return areas;
}

// The bookmarks panel over a nested outline: a parent's chevron, its bookmark picture, its title.
Areas BookmarkTree() {
    auto window = panel_test::OpenCorpusCopy(kOutlines);
    if (!window->document)
        return {};
    NavigationPanel* panel = window->view->NavPanel();
    panel->SetExpanded(true);
    panel->OnCommand(nav_panel::kBookmarks);
    BookmarksPanel* bookmarks = panel->BookmarksView();
    if (!bookmarks)
        return {};
    bookmarks->LoadBookmarks();
    BookmarkTreeView& tree = bookmarks->Tree();
    if (tree.Outline().TopLevel().empty())
        return {};
    const QImage shot = tree.grab().toImage();  // painting places the chevron and the title
    const BookmarkTreeNode& first = *tree.Outline().TopLevel().front();
    const QRect row = tree.RowOnScreen(&first);
    // The node's rectangles are in the outline's coordinates, while the grab shows the row where
    // RowOnScreen puts it. The difference of the two tops moves them: a row stored at 40 and shown
    // at 10 shifts its chevron and title up by 30. Two pixels are trimmed from each side of the
    // chevron.
    const QRect chevron = first.chevron.adjusted(2, 2, -2, -2).translated(0, row.top() - first.row.top());
    const QRect title = first.text.translated(0, row.top() - first.row.top());
    // The bookmark's picture has no rectangle of its own here, so it is taken as what lies between
    // the chevron and the title over the row's full height.
    return {{"a parent's chevron", shot, chevron, kIcon},
            {"a bookmark's picture", shot,
             QRect(QPoint(chevron.right() + 1, row.top()), QPoint(title.left() - 1, row.bottom())), kIcon},
            {first.title, shot, title, kText}};
}

// The menu of a cloud file's row: the picture of each entry that has one.
Areas CloudRowMenu() {
    PopupMenu menu(nullptr);
    home_menu::Fill(menu, home_menu::kCloudItemMenu, {});
    menu.Popup(0, QPoint(100, 80));
    const QImage shot = menu.grab().toImage();
    Areas areas;
    for (int i = 0; i < menu.Count(); ++i) {
        const PopupMenuEntry* item = menu.MenuItem(i);
        // Separators and entries without a picture are passed over. The area begins 4 pixels
        // inside the entry and is as wide as the picture, which keeps the label's text out of the
        // measurement.
        if (!item->separator && !item->normalImage.isNull())
            areas.push_back({"the picture of " + item->Label(), shot,
                             QRect(item->rect.left() + 4, item->rect.top(),
                                   qRound(item->normalImage.deviceIndependentSize().width()), item->rect.height()),
                             kIcon});
    }
    menu.hide();
    return areas;
}

// The question asked before a changed file closes, and its edges over the organiser's pages
// area.
Areas SaveQuestion() {
    constexpr int kOrganizerBackground = 366;
    constexpr int kAround = 4;
    SavePromptDialog question(QStringLiteral("a.pdf"), nullptr);
    const QImage box = question.grab().toImage();
    // A canvas 4 pixels larger on every side lets the box's outer edge be compared with the colour
    // around it, which a grab of the box alone cannot show.
    QImage over(box.size() + QSize(2 * kAround, 2 * kAround), QImage::Format_RGB32);
    over.fill(QColor::fromRgba(ThemeManager::GetInstance()->Color(kOrganizerBackground)));
    // The painter is a temporary, so it ends with this statement and the canvas is finished before
    // anything reads it.
    QPainter(&over).drawImage(kAround, kAround, box);
    const int middleX = over.width() / 2;
    const int middleY = over.height() / 2;
    // Each edge strip is 5 pixels long: 4 of the surroundings and the outermost pixel of the box.
    // For a box 300 wide the canvas is 308 wide; the left strip covers 0 to 4 with the box
    // starting at 4, and the right one 303 to 307 with the box ending at 303.
    return {{question.Text(), box, question.MessageArea(), kBodyText},
            {"left edge", over, QRect(0, middleY, kAround + 1, 1), kIcon},
            {"right edge", over, QRect(over.width() - kAround - 1, middleY, kAround + 1, 1), kIcon},
            {"top edge", over, QRect(middleX, 0, 1, kAround + 1), kIcon},
            {"bottom edge", over, QRect(middleX, over.height() - kAround - 1, 1, kAround + 1), kIcon}};
}

// The Password Protection dialog's labels and note, on both of its tabs.
Areas PasswordProtection() {
    PasswordProtectionDialog dialog(false, nullptr);
    Areas areas;
    for (const int tab : {PasswordProtectionDialog::kOpenTab, PasswordProtectionDialog::kPermissionTab}) {
        dialog.SelectTab(tab);
        dialog.show();
        const QImage shot = dialog.grab().toImage();
        // The search finds labels at any depth, also those of the tab not chosen. isVisible drops
        // these, and it is true only once the dialog itself is shown, so show must come before
        // this loop.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                areas.push_back(
                    {label->text().left(40), shot, QRect(label->mapTo(&dialog, QPoint(0, 0)), label->size()), kText});
        }
    }
    dialog.hide();
    return areas;
}

// The Properties dialog's switch: the label of the chosen half on its fill, and of the other.
Areas PropertiesSwitch() {
    DocumentPropertiesDialog dialog(nullptr, QString(), 0);
    dialog.show();
    const QImage shot = dialog.grab().toImage();
    // The trimming keeps the frame out, and the 8 pixels left free on each side of the middle keep
    // one half's fill out of the other's area. With a trimmed bar 200 wide, the chosen half covers
    // 0 to 91 and the other 107 to 199. The left half is taken to be the chosen one when the
    // dialog opens.
    const QRect bar = dialog.SwitchRect().adjusted(8, 6, -8, -6);
    const QRect chosen(bar.topLeft(), QSize(bar.width() / 2 - 8, bar.height()));
    const QRect other(QPoint(bar.center().x() + 8, bar.top()), bar.bottomRight());
    dialog.hide();
    return {{"the chosen half", shot, chosen, kText}, {"the other half", shot, other, kText}};
}

// The notice after a save that ends the undoing of text edits, over a page full of text.
Areas AfterSaveNotice() {
    // The page is black on white in both themes, the hardest thing for a notice to cover if any of
    // it shows through.
    QLabel page(QString(2000, QLatin1Char('W')));
    page.setWordWrap(true);
    page.setStyleSheet(QStringLiteral("background: white; color: black;"));
    page.resize(700, 300);
    page.show();
    // The notice is declared after the page and so is destroyed first; the page never gets to
    // delete a child that lives on the stack.
    ToastTip notice(QStringLiteral("Saved. Edits of text and pictures made before saving can no longer be undone."),
                    &page);
    notice.setGeometry(20, 120, 660, 36);
    notice.ShowFor(60000);
    // The page is grabbed rather than the notice, so that whatever shows through the notice counts
    // in its contrast. The long display time keeps the notice there until then.
    return {{notice.Text(), page.grab().toImage(), notice.geometry().adjusted(4, 2, -4, -2), kText}};
}

class ScreenContrastTest : public ::testing::TestWithParam<int> {
protected:
    // The theme is applied without storing or broadcasting it. That is enough because the screens
    // are made later, inside the test body.
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        view_test::StartQtEngineAndTheme();
        ThemeManager::GetInstance()->ApplyTheme(0, GetParam(), false, false);
    }
    // Puts the shared theme back to light for the tests that follow; googletest also calls this
    // after a SetUp that failed or skipped.
    void TearDown() override { ThemeManager::GetInstance()->ApplyTheme(0, ThemeManager::kLightMode, false, false); }
};

TEST_P(ScreenContrastTest, TextsAndPicturesStandOutFromTheirBackground) {
    // The table holds functions, not their results, so each screen is built and grabbed in its own
    // turn, under the theme that SetUp chose.
    const struct {
        const char* name;
        std::function<Areas()> areas;
    } screens[] = {{"comments panel", CommentCards},       {"bookmarks panel", BookmarkTree},
                   {"cloud row menu", CloudRowMenu},       {"save question", SaveQuestion},
                   {"after-save notice", AfterSaveNotice}, {"password protection", PasswordProtection},
                   {"properties switch", PropertiesSwitch}};
    for (const auto& screen : screens) {
        const Areas areas = screen.areas();
        EXPECT_FALSE(areas.empty()) << screen.name << " shows nothing to measure";
        for (const Area& area : areas) {
            const double contrast = pelcaro_test::StrongestContrast(area.shot, area.rect);
            // Comparing doubles for equality is sound here because least is copied from the
            // constant and never calculated.
            if (area.least == kQuietAtMost)
                EXPECT_LE(contrast, kQuietAtMost) << screen.name << ": " << area.what.toStdString();
            else
                EXPECT_GE(contrast, area.least) << screen.name << ": " << area.what.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ScreenContrastTest, testing::Values(ThemeManager::kLightMode, ThemeManager::kDarkMode),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == ThemeManager::kDarkMode ? "Dark" : "Light";
                         });

}  // namespace
