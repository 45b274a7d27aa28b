/*
 * Drives the combo box and its popup list with synthetic events and compares state, geometry and
 * rendered pixels with the active theme palette. The combo box tests share a shown dialog in which
 * the combo has replaced a placeholder, while the list tests build their own PopupList and read
 * its result directly. A click or key on the combo opens a list, later input has to go to that
 * list, and the choice returns to the combo as a selection and a signal. Rendering uses several
 * device pixel ratios, so sample points are given in logical pixels and scaled by Pixel. Each test
 * runs once in light and once in dark mode.
 */
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "kit_fixture.h"
#include "support/image_contrast.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PopupList.h"

namespace {

// Palette slot numbers for the fixture's Slot(), which reads the theme at the moment of the call,
// so an expected colour follows the mode and preset in force.
constexpr int kSelectorBorder = 68;
constexpr int kSelectorBorderHover = 69;
constexpr int kSelectorFill = 70;
constexpr int kSelectorFillDisabled = 71;
constexpr int kListBackground = 73;
constexpr int kBusyStrip = 51;
constexpr int kRowNormal = 75;
constexpr int kRowHighlighted = 76;
// This id comes back as the argument of SelectionChanged, so it differs from the row indices the
// tests select (0 to 2) to keep the two from being confused.
constexpr int kControlId = 7;

class ComboBoxTest : public KitThemeTest {
protected:
    void SetUp() override {
        KitThemeTest::SetUp();
        dialog = std::make_unique<QWidget>();
        dialog->resize(300, 200);
        auto* placeholder = new QWidget(dialog.get());
        placeholder->setGeometry(20, 30, 160, 28);
        combo = new ComboBox;
        // A fatal failure here keeps the test body from running, so the tests can use the combo
        // without checking it again.
        ASSERT_TRUE(combo->CreateOverControl(kControlId, placeholder, true));
        for (const char* text : {"Fit width", "Fit page", "Actual size"})
            combo->AddString(text);
        dialog->show();
    }
    void TearDown() override {
        // The dialog deletes the combo as its child. This comes before the base TearDown, which
        // destroys the theme manager, so that no widget outlives the theme it paints from.
        dialog.reset();
        KitThemeTest::TearDown();
    }

    std::unique_ptr<QWidget> dialog;
    // Not owned here: once CreateOverControl has run, the dialog is the parent and deletes it.
    ComboBox* combo = nullptr;
};

TEST_P(ComboBoxTest, TakesThePlaceholdersPlaceAndPaintsFromThePalette) {
    // The combo takes over the placeholder's rectangle exactly, and the later pixel positions in
    // this file rely on that 160 by 28 size.
    EXPECT_EQ(combo->geometry(), QRect(20, 30, 160, 28));
    EXPECT_EQ(combo->parentWidget(), dialog.get());
    // Without a placeholder there is no place to take, and the call reports failure.
    EXPECT_FALSE(ComboBox().CreateOverControl(1, nullptr, false));

    // Renders anew on each call, so the same lambda shows the border before and after the hover.
    // At ratio 2 the logical point (80, 0) is device pixel (160, 0), in the topmost row.
    auto border = [&] { return Pixel(Render(*combo, 2.0), 80, 0); };
    EXPECT_COLOR_NEAR(border(), Slot(kSelectorBorder));
    for (double ratio : {1.0, 1.5})
        EXPECT_COLOR_NEAR(Pixel(Render(*combo, ratio), 100, 3), Slot(kSelectorFill)) << ratio;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers at once, so the hot state can be checked on the next line without moving
    // the real pointer.
    QCoreApplication::sendEvent(combo, &enter);
    EXPECT_TRUE(combo->IsHot());
    EXPECT_COLOR_NEAR(border(), Slot(kSelectorBorderHover));
    combo->SetActive(false);
    EXPECT_COLOR_NEAR(Pixel(Render(*combo, 1.5), 100, 3), Slot(kSelectorFillDisabled));
    // The two-point QRect includes both corners: columns 138 to 155 make 18 pixels over the full
    // 28 rows, leaving 4 free columns at the right of the 160 wide box.
    EXPECT_EQ(combo->ArrowBox(), QRect(QPoint(138, 0), QPoint(155, 27)));
}

TEST_P(ComboBoxTest, BusyStripRunsAlongTheBottom) {
    const QPointF strip(10, 25.5);  // the strip starts at the left, 2 pixels high, 3 above the bottom
    combo->StartBusy();
    EXPECT_TRUE(combo->IsBusy());
    // No event loop runs between the start and this check, so the progress is still at its
    // starting value.
    EXPECT_EQ(combo->BusyProgress(), 0);
    // At ratio 1.5 the point (10, 25.5) falls on device pixel (15, 38), since Pixel truncates
    // 38.25.
    EXPECT_COLOR_NEAR(Pixel(Render(*combo, 1.5), strip.x(), strip.y()), Slot(kBusyStrip));
    combo->StopBusy();
    EXPECT_FALSE(combo->IsBusy());
    // The same point shows the plain fill again, which proves the strip is gone and not just
    // stopped.
    EXPECT_COLOR_NEAR(Pixel(Render(*combo, 1.5), strip.x(), strip.y()), Slot(kSelectorFill));
}

TEST_P(ComboBoxTest, SetCurSelShowsNotifiesAndClears) {
    QSignalSpy changed(combo, &ComboBox::SelectionChanged);
    combo->SetCurSel(2);
    EXPECT_EQ(combo->DisplayText(), "Actual size");
    // Fatal on a mismatch, because front() on an empty spy would be invalid.
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the control id, not the new row; a receiver has to ask the combo for the
    // selection.
    EXPECT_EQ(changed.front().front().toInt(), kControlId);
    // Selecting the current row again is not a change and sends nothing.
    combo->SetCurSel(2);
    EXPECT_EQ(changed.count(), 1);

    // Clearing with -1 is silent: the count checked further down is still the 1 from the first
    // selection.
    combo->SetCurSel(-1);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetSelectedItem(), nullptr);
    EXPECT_EQ(combo->DisplayText(), "");
    combo->SetCurSel(-1);
    // With three rows, 7 is out of range; the call leaves the selection empty and sends no signal.
    combo->SetCurSel(7);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(changed.count(), 1);

    EXPECT_EQ(combo->FindStringExact("Fit page"), 1);
    // The search is case-sensitive and answers -1 when nothing matches.
    EXPECT_EQ(combo->FindStringExact("fit page"), -1);
    // An index past the end gives an empty text.
    EXPECT_EQ(combo->GetItemText(9), "");
}

TEST_P(ComboBoxTest, ABuddyGetsTheTextAndNoListOpens) {
    auto* buddy = new QLabel(dialog.get());
    // With a buddy set, the selected text goes to the label, and a click on the combo no longer
    // creates a list.
    combo->SetBuddy(buddy);
    combo->SetCurSel(1);
    EXPECT_EQ(buddy->text(), "Fit page");
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(combo->Popup(), nullptr);
}

TEST_P(ComboBoxTest, PickingARowWithThePointer) {
    QSignalSpy changed(combo, &ComboBox::SelectionChanged);
    // This selection sends the first signal, so the counts below start from 1.
    combo->SetCurSel(0);
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
    PopupList* list = combo->Popup();
    ASSERT_NE(list, nullptr);
    // The box is 28 high, so y = 26 lets the list overlap its bottom edge by 2 pixels.
    EXPECT_EQ(list->pos(), combo->mapToGlobal(QPoint(-1, 26)));
    EXPECT_EQ(list->width(), 160 - 6 + 12);
    const QImage image = Render(*list, 1.5);
    EXPECT_COLOR_NEAR(Pixel(image, list->width() / 2, 7), Slot(kListBackground));
    // Row 1 is sampled because row 0 is the current one and may be painted differently.
    EXPECT_COLOR_NEAR(Pixel(image, list->width() - 20, list->Item(1)->rect.center().y()), Slot(kRowNormal));
    MoveMouse(list, list->Item(1)->rect.center());
    EXPECT_COLOR_NEAR(Pixel(Render(*list, 1.0), list->width() - 20, list->Item(1)->rect.center().y()),
                      Slot(kRowHighlighted));

    // The current row again: the list closes without a notification.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->Item(0)->rect.center());
    // The list is read after the click that ended it, so closing must not delete it on the spot,
    // although Popup() already answers null.
    EXPECT_TRUE(list->IsEnded());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(combo->Popup(), nullptr);

    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
    list = combo->Popup();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->Item(2)->rect.center());
    // Row 2 differs from the current row 0, so this pick adds the second signal.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->DisplayText(), "Actual size");
}

// Keys given to the focused selector, then (when it opened) to its list.
struct SelectorKeyCase {
    const char* what;
    std::vector<QKeyCombination> keys;
    // The combo's selected row after the keys; each case starts from row 1.
    int expected;
    bool open;  // the list is still open
};

// A list with too little room on its side of the box opens on the other side, right at the
// box's edge, whole: near the screen's bottom it opens upwards, near its top downwards.
TEST_P(ComboBoxTest, AListWithoutRoomOpensOnTheOtherSideOfItsBox) {
    // Together with the three rows from SetUp this makes 15, enough for a list that needs real
    // room.
    for (int i = 0; i < 12; ++i)
        combo->AddString(QStringLiteral("Row %1").arg(i));
    const QRect area = combo->screen()->availableGeometry();
    const struct {
        const char* what;
        bool upwards;
        int boxTop;  // in the screen
    } cases[] = {{"near the bottom", false, area.bottom() - 40},
                 {"near the top, asked upwards", true, area.top() + 12}};
    for (const auto& c : cases) {
        combo->SetOpenUpwards(c.upwards);
        // Moves the dialog by the distance the combo still has to go, so neither the combo's
        // offset in the dialog nor a window frame has to be known.
        dialog->move(dialog->pos() + QPoint(0, c.boxTop - combo->mapToGlobal(QPoint(0, 0)).y()));
        // Stops if the platform did not honour the move, since the checks below would then say
        // nothing about the lack of room.
        ASSERT_EQ(combo->mapToGlobal(QPoint(0, 0)).y(), c.boxTop) << c.what;
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
        PopupList* list = combo->Popup();
        ASSERT_NE(list, nullptr) << c.what;
        const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        // QRect::bottom() is the last row inside the box, so + 1 gives its edge; the 2 is the
        // overlap between list and box, the same on both sides.
        if (c.upwards)
            EXPECT_EQ(list->geometry().top(), box.bottom() + 1 - 2) << c.what;
        else
            EXPECT_EQ(list->geometry().bottom() + 1, box.top() + 2) << c.what;
        // The list changes sides instead of shrinking: at least eight rows' height remains.
        EXPECT_GE(list->height(), 8 * list->RowHeight()) << c.what;
        // The next case must find no open list, otherwise its click would not start from a closed
        // combo.
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_EQ(combo->Popup(), nullptr) << c.what;
    }
}

TEST_P(ComboBoxTest, KeyCases) {
    const std::vector<SelectorKeyCase> cases = {
        {"Down steps the choice", {Qt::Key_Down}, 2, false},
        {"Up steps back", {Qt::Key_Up}, 0, false},
        {"End and Home jump", {Qt::Key_End, Qt::Key_Home}, 0, false},
        {"Space opens the list on the current row", {Qt::Key_Space}, 1, true},
        {"Alt+Down opens too", {QKeyCombination(Qt::AltModifier, Qt::Key_Down)}, 1, true},
        {"Enter in the list chooses the highlighted row", {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}, 2, false},
        {"Escape closes the list and keeps the choice", {Qt::Key_F4, Qt::Key_Down, Qt::Key_Escape}, 1, false},
        {"Up in the list at the top stays", {Qt::Key_F4, Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter}, 0, false},
    };
    for (const SelectorKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The combo is shared by the cases, so each one first goes back to row 1.
        combo->SetCurSel(1);
        for (QKeyCombination key : c.keys) {
            // Chosen anew for each key, since a key can open or close the list. For F4, Down,
            // Return the combo gets F4, then the list gets the other two and the choice moves from
            // 1 to 2.
            QWidget* target = combo->Popup() ? static_cast<QWidget*>(combo->Popup()) : combo;
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        }
        EXPECT_EQ(combo->GetCurSel(), c.expected);
        EXPECT_EQ(combo->Popup() != nullptr, c.open);
        // A case that leaves the list open would otherwise pass the next case's keys to it.
        if (PopupList* list = combo->Popup())
            QTest::keyClick(list, Qt::Key_Escape);
    }
}

class PopupListTest : public KitThemeTest {};

TEST_P(PopupListTest, EightRowsScrollBySevenPixelsAndSevenDoNotScroll) {
    PopupList list(nullptr);
    list.ApplyThemeColors();
    for (int i = 0; i < 7; ++i)
        list.AddItem(QString("Row %1").arg(i));
    list.SetAnchor(QPoint(10, 10));
    list.Open();
    EXPECT_LE(list.Overflow(), 0);
    EXPECT_TRUE(list.ThumbRect().isNull());
    list.AddItem("Row 7");
    // Opening again lays the list out with the row just added; the eighth row brings the overflow
    // from none to 7.
    list.Open();
    EXPECT_EQ(list.height(), 280);
    EXPECT_EQ(list.Overflow(), 7);

    // The pixel delta is empty, so the list has only the angle delta to go by; 120 is one wheel
    // notch.
    QWheelEvent down(QPointF(50, 50), list.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&list, &down);
    // Offsets are negative when scrolled down, and one notch covers the whole overflow of 7
    // pixels.
    EXPECT_EQ(list.ScrollOffset(), -7);
    QWheelEvent up(QPointF(50, 50), list.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&list, &up);
    EXPECT_EQ(list.ScrollOffset(), 0);
}

TEST_P(PopupListTest, TheKeyboardKeepsTheHighlightedRowInView) {
    PopupList list(nullptr);
    for (int i = 0; i < 12; ++i)
        list.AddItem(QString("Row %1").arg(i));
    list.SetAnchor(QPoint(10, 10));
    list.Open();
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.HighlightedIndex(), 11);
    // Item rectangles do not move with scrolling, so the negative offset is added to get the
    // position in the widget. The last row then ends 8 pixels above the list's lower edge.
    EXPECT_EQ(list.Item(11)->rect.bottom() + 1 + list.ScrollOffset(), list.height() - 8);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.HighlightedIndex(), 0);
    EXPECT_EQ(list.ScrollOffset(), 0);
}

TEST_P(PopupListTest, DisabledRowsSeparatorsAndSubRows) {
    PopupList list(nullptr);
    list.ApplyThemeColors();
    list.AddItem("Plain");
    // AddItem returns the stored row, so its flags can be set in place before the list opens.
    list.AddItem("Off")->enabled = false;
    list.AddItem({})->separator = true;
    DropDownItem* more = list.AddItem("More");
    more->AddSubItem("Deeper", 55);
    list.SetAnchor(QPoint(10, 10));
    list.Open();
    // Disabled row, separator and the row with sub-rows: clicking none of them ends the list, but
    // the last one opens a child list.
    for (int index : {1, 2, 3}) {
        MoveMouse(&list, list.Item(index)->rect.center());
        QTest::mouseClick(&list, Qt::LeftButton, {}, list.Item(index)->rect.center());
    }
    EXPECT_FALSE(list.IsEnded());
    ASSERT_NE(list.ChildList(), nullptr);
    PopupList* sub = list.ChildList();
    EXPECT_EQ(sub->Item(0)->GetData(), 55);
    QTest::keyClick(sub, Qt::Key_Down);
    QTest::keyClick(sub, Qt::Key_Return);
    // A choice in the child ends the parent too and becomes the parent's result.
    EXPECT_TRUE(list.IsEnded());
    EXPECT_EQ(list.ResultId(), 55);
}

TEST_P(PopupListTest, LeavingAfterMovingInsideCloses) {
    PopupList list(nullptr);
    list.AddItem("Plain");
    list.SetAnchor(QPoint(10, 10));
    list.Open();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&list, &leave);
    // A leave before the pointer has moved inside is ignored; the same event after a move closes
    // the list.
    EXPECT_FALSE(list.IsEnded());
    MoveMouse(&list, list.Item(0)->rect.center());
    QCoreApplication::sendEvent(&list, &leave);
    EXPECT_TRUE(list.IsEnded());
}

// Every row of a list reads on the fill drawn under it, for every preset accent: the chosen row
// (the accent), the row under the pointer, the chosen row under the pointer (as the list
// opens on it) and the others. The light palette keeps white on its accents for the chosen
// row, as its own look.
TEST_P(PopupListTest, EveryRowReadsOnItsFillWithEveryAccent) {
    struct Row {
        const char* what;
        bool checked;
        bool highlighted;
        // False for the case skipped in light mode, where the contrast minimum is not asked of the
        // chosen row.
        bool inLight;
    };
    const Row rows[] = {
        {"other", false, false, true},
        {"under the pointer", false, true, true},
        {"chosen", true, false, false},
        {"chosen under the pointer", true, true, true},
    };
    for (int preset = 0; preset <= 14; ++preset) {
        theme->ApplyTheme(preset, GetParam() ? ThemeManager::kDarkMode : ThemeManager::kLightMode, false, false);
        // Built after ApplyTheme and anew for each preset, so the list takes its colours from the
        // accent under test.
        PopupList list(nullptr);
        list.ApplyThemeColors();
        DropDownItem* item = list.AddItem("German (Germany)");
        // The list is never opened, so nothing lays the row out and its rectangle is set by hand.
        item->rect = QRect(0, 0, 220, 28);
        for (const Row& row : rows) {
            if (!GetParam() && !row.inLight)
                continue;
            item->checked = row.checked;
            item->highlighted = row.highlighted;
            QImage image(item->rect.size(), QImage::Format_ARGB32);
            // A new QImage has undefined contents, so it is cleared before the row is drawn on it.
            image.fill(Qt::transparent);
            {
                // The inner block ends the painter before the image is read.
                QPainter painter(&image);
                item->Draw(painter, 0);
            }
            // The measured area leaves out 4 pixels at the sides and 2 at top and bottom, so the
            // row's edges do not count towards the contrast.
            EXPECT_GE(pelcaro_test::StrongestContrast(image, item->rect.adjusted(4, 2, -4, -2)), 4.5)
                << "preset " << preset << ", " << row.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ComboBoxTest, testing::Bool(), ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, PopupListTest, testing::Bool(), ModeName);

}  // namespace
