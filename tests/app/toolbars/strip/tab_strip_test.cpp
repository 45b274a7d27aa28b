/*
 * Exercises a TabToolStrip on its own: the buttons each tab builds, their images and states, how
 * clicks travel to the router, and how buttons fold into the "more" menu when the width runs
 * short. Tests select a tab first, because that creates the buttons, then show the strip where
 * clicks need laid-out rectangles, and finally compare the commands recorded by the window. Button
 * states come from the window's answers after a router update, or are set directly on an item. The
 * Protect tab's drop-downs are driven by sending events to the popups themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolbar_fixture.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "toolbars/layout/ToolbarLayoutConfig.h"
#include "toolbars/strip/ProtectMenuPopups.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/kit/PopupMenu.h"

namespace {

class StripTest : public ToolbarTest {
protected:
    // The strip is given a pointer to the fixture's configuration, so a test can still call Apply
    // after this point, as long as it does so before selecting the tab.
    void SetUp() override {
        ToolbarTest::SetUp();
        strip = new TabToolStrip(window.owner, &configuration);
    }
    // Takes a point in strip coordinates and delivers both events synchronously, so the recorded
    // commands can be compared right after the call.
    void Click(QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(strip, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(strip, &release);
    }
    // Call it after SelectTab: the ideal size depends on the current tab's buttons. After
    // FitToWidth the strip needs resizing again.
    void Show() {
        strip->resize(strip->GetIdealSize());
        window.window->show();
        strip->show();
    }

    RecordingWindow window;
    ToolbarConfiguration configuration;
    TabToolStrip* strip = nullptr;
};

TEST_P(StripTest, EveryTabBuildsItsSetWithItsIdsInOrder) {
    const std::vector<std::vector<int>> expected = {
        {34720, 33078, 34721, 34722, 34723, 34724, 34725, 33078, 34727, 34728, 33078, 34729},
        {34720, 33078, 34721, 34722, 34723, 33078, 12782, 12783, 12784, 12787, 33078, 12790, 12811, 12789, 12813, 33078,
         12808, 33078, 34729},
        {33078, 34721, 33078, 12793, 12794, 12795, 33078, 33109, 33200, 33201, 12802, 33202, 33078, 12792},
        {12821, 12822, 12823, 12825, 33078, 34729},
        {12804, 33047, 12805, 12806, 12810, 33078, 33057, 12807, 12809},
        {12814, 12815, 33078, 12816, 12821, 33078, 12820, 12891, 33078, 34729},
        {12826, 34176, 33948, 12828, 34990, 34729},
    };
    // Commands by tab position. They are not in numeric order: position 3 is 33042 and position 4
    // is 33040.
    const int commands[] = {33037, 33038, 33039, 33042, 33040, 33041, 33044};
    for (int tab = 0; tab < 7; ++tab) {
        ASSERT_TRUE(strip->SelectTab(tab)) << tab;
        EXPECT_EQ(strip->GetCurrentTabCommand(), commands[tab]);
        std::vector<int> ids;
        // GetButtonAt returns null past the last item, which ends this loop and the similar ones
        // below. Separators are counted as items too, so positions include them.
        for (int i = 0; strip->GetButtonAt(i); ++i)
            ids.push_back(strip->GetButtonAt(i)->CommandId());
        EXPECT_EQ(ids, expected[static_cast<size_t>(tab)]) << "tab " << tab;
    }
}

TEST_P(StripTest, ButtonsShowImagesOnlyWithTheirTextsAsTooltips) {
    ASSERT_TRUE(strip->SelectTab(0));
    ToolbarButtonItem* zoomOut = strip->FindButton(34722);
    ASSERT_NE(zoomOut, nullptr);
    EXPECT_EQ(zoomOut->Tooltip(), QStringLiteral("Zoom out\nCtrl+Mouse Scroll"));
    // The disabled image is the greyed one of the view set, not the normal one.
    EXPECT_NE(zoomOut->DisabledImage(), nullptr);
    // Compares the pointers, so a button that reused its normal image for the disabled state would
    // fail.
    EXPECT_NE(zoomOut->DisabledImage(), zoomOut->NormalImage());
    ToolbarButtonItem* ai = strip->FindButton(34729);
    EXPECT_EQ(ai->Text(), QStringLiteral("AI Assistant"));
    // The text is set but not drawn; it serves as the entry's label in the "more" menu.
    EXPECT_FALSE(ai->ShowsText());
    EXPECT_TRUE(ai->HasDropDown());
    ASSERT_TRUE(strip->SelectTab(4));
    for (int i = 0; strip->GetButtonAt(i); ++i)
        EXPECT_FALSE(strip->GetButtonAt(i)->HasDropDown()) << strip->GetButtonAt(i)->CommandId();
}

TEST_P(StripTest, EveryToolButtonHasAPictureOfItsOwn) {
    ASSERT_TRUE(strip->SelectTab(6));
    std::vector<std::pair<int, QImage>> pictures;
    for (int i = 0; strip->GetButtonAt(i); ++i) {
        const ToolbarButtonItem* button = strip->GetButtonAt(i);
        ASSERT_NE(button->NormalImage(), nullptr) << button->CommandId();
        // Compares the pixels with those of each earlier button. With the six buttons of this tab
        // that makes 15 pairs, and a failure names both commands.
        for (const auto& [other, picture] : pictures)
            EXPECT_NE(*button->NormalImage(), picture) << button->CommandId() << " looks like " << other;
        pictures.emplace_back(button->CommandId(), *button->NormalImage());
    }
}

TEST_P(StripTest, ClicksOnButtonsReachTheRouter) {
    ASSERT_TRUE(strip->SelectTab(0));
    Show();
    ToolbarButtonItem* zoomIn = strip->FindButton(34723);
    ToolbarButtonItem* rotate = strip->FindButton(34725);
    Click(zoomIn->Rect().center());
    Click(rotate->Rect().center());
    EXPECT_EQ(window.sent, std::vector<int>({34723, 34725}));
    // A press on one button and a release on another sends nothing.
    QMouseEvent press(QEvent::MouseButtonPress, zoomIn->Rect().center(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, rotate->Rect().center(), QPointF(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(strip, &release);
    // Still the two commands from the clicks above, so the split press and release added nothing.
    EXPECT_EQ(window.sent.size(), 2u);
}

TEST_P(StripTest, TheRoutersAnswersEnableAndCheckTheButtons) {
    ASSERT_TRUE(strip->SelectTab(0));
    Show();
    window.answers[34728].enabled = false;
    window.answers[34721].checked = true;
    // Both answers are set before this update, which carries them to the buttons; the disabled and
    // checked states below depend on it.
    window.router->UpdateAll();
    EXPECT_TRUE(strip->FindButton(34728)->IsDisabled());
    EXPECT_TRUE(strip->FindButton(34721)->IsChecked());
    Click(strip->FindButton(34728)->Rect().center());
    // A checked button that does not uncheck on a click ignores it.
    Click(strip->FindButton(34721)->Rect().center());
    EXPECT_TRUE(window.sent.empty());
}

// The opposite of a checked view button, which swallows the click: here the command goes out once
// more and the button drops its check at once, without waiting for a router update.
TEST_P(StripTest, CheckedCommentToolsSendTheirCommandAgainAndUncheck) {
    ASSERT_TRUE(strip->SelectTab(2));
    Show();
    ToolbarButtonItem* highlight = strip->FindButton(12793);
    highlight->SetChecked(true);
    Click(highlight->Rect().center());
    EXPECT_EQ(window.sent, std::vector<int>({12793}));
    EXPECT_FALSE(highlight->IsChecked());
}

TEST_P(StripTest, TheDrawingToolsArrowRunsTheCallbackAndItsMainPartTheCommand) {
    ASSERT_TRUE(strip->SelectTab(2));
    Show();
    int calls = 0;
    // Callbacks are registered by command id. This one counts its calls, so the test can tell that
    // the arrow ran it exactly once and that the main part did not send through it.
    strip->SetButtonCallback(33109, [&](QWidget* target, QPoint) {
        EXPECT_EQ(target, window.owner) << "the callback gets the view";
        ++calls;
    });
    ToolbarButtonItem* drawing = strip->FindButton(33109);
    // One button has two click areas, and the position of the click decides between the callback
    // and the command.
    const QRect arrow = drawing->ArrowPartRect();
    Click(arrow.center());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(window.sent.empty());
    // Makes sure the second click meets an unchecked button, whatever state the arrow click left
    // behind.
    drawing->SetChecked(false);
    Click(drawing->GetMainPartRect().center());
    EXPECT_EQ(window.sent, std::vector<int>({33109}));
}

// While its menu is open the AI button is checked: its picture stands out from the accent
// it is drawn on (text contrast of at least 3:1 over a fair share of its pixels).
TEST_P(StripTest, TheCheckedAiButtonKeepsAVisiblePicture) {
    ASSERT_TRUE(strip->SelectTab(0));
    ToolbarButtonItem* ai = strip->FindButton(strip_buttons::kAiAssistant);
    // The item is painted alone, without a shown strip, so its rectangle is set by hand to match
    // the size of the image.
    ai->SetRect(QRect(0, 0, 44, 32));
    ai->SetChecked(true);
    const QImage painted = PaintItem(*ai, QSize(44, 32));
    // Relative luminance as WCAG defines it: each channel is scaled to 0..1, made linear and
    // weighted. The weights add up to 1, so white gives 1 and black gives 0.
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    // The background the picture has to stand out from, taken from the current theme so that the
    // check holds in both.
    const double fill = luminance(theme->Color(419));
    int standingOut = 0;
    // The picture's part, left of the drop-down chevron.
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width() - ToolbarButtonItem::ArrowWidth(); ++x) {
            // Pixels that are not almost opaque are left out, since their final colour would
            // depend on what lies beneath.
            const QRgb pixel = painted.pixel(x, y);
            if (qAlpha(pixel) < 250)
                continue;
            const double l = luminance(pixel);
            // The WCAG contrast ratio, with the brighter value on top so that light and dark
            // pictures both count. With a fill of 0.2, a pixel of 0.7 just reaches 0.75 / 0.25 =
            // 3, while on the dark side it must be about 0.033 or lower.
            if ((std::max(l, fill) + 0.05) / (std::min(l, fill) + 0.05) >= 3.0)
                ++standingOut;
        }
    EXPECT_GT(standingOut, 25);
}

TEST_P(StripTest, FitToWidthHidesOptionalButtonsOnlyAsFarAsNeeded) {
    ASSERT_TRUE(strip->SelectTab(0));
    const int full = strip->GetIdealSize().width();
    // FitToWidth returns true when something had to be folded. The exact ideal width still fits
    // everything; one pixel less folds the first optional button, 34722, and leaves 34723 in
    // place.
    EXPECT_FALSE(strip->FitToWidth(full));
    EXPECT_TRUE(strip->FitToWidth(full - 1));
    EXPECT_FALSE(strip->FindButton(34722)->IsVisible());
    EXPECT_TRUE(strip->FindButton(34723)->IsVisible());
    // Far too narrow for the optional buttons, so the four of them have to be gone together.
    EXPECT_TRUE(strip->FitToWidth(10));
    for (int id : {34722, 34723, 34724, 34725})
        EXPECT_FALSE(strip->FindButton(id)->IsVisible()) << id;
    // A wide view gets them back.
    EXPECT_FALSE(strip->FitToWidth(full + 100));
    for (int id : {34722, 34723, 34724, 34725})
        EXPECT_TRUE(strip->FindButton(id)->IsVisible()) << id;
    // On the Comment tab the hand gives way first; other tabs fold from their end.
    ASSERT_TRUE(strip->SelectTab(2));
    EXPECT_TRUE(strip->FitToWidth(10));
    EXPECT_FALSE(strip->FindButton(34721)->IsVisible());
    ASSERT_TRUE(strip->SelectTab(4));
    // The ideal width is measured anew after the tab changes, since each tab has its own buttons.
    const int organize = strip->GetIdealSize().width();
    EXPECT_TRUE(strip->FitToWidth(organize - 1));
    EXPECT_FALSE(strip->FindButton(12809)->IsVisible()) << "the last button goes first";
    EXPECT_TRUE(strip->FindButton(12804)->IsVisible());
}

// However narrow the view (a 1024-pixel window down to a scale of 2 and beyond), the strip
// fits, and every button of the tab is either on it or in its "more" menu, in the strip's
// order; the "more" button shows exactly while some are folded.
TEST_P(StripTest, EveryButtonStaysOnTheStripOrInItsMoreMenuAtEveryWidth) {
    for (int tab = 0; tab < 7; ++tab) {
        ASSERT_TRUE(strip->SelectTab(tab));
        // The widths go down within a tab, so each step after the first starts from a strip that
        // may already be folded; selecting the next tab and asking for 2000 starts over.
        for (const int width : {2000, 1000, 760, 600, 480, 360, 240, 120}) {
            strip->FitToWidth(width);
            const std::vector<ToolbarButtonItem*> folded = strip->Overflow().Folded();
            std::vector<ToolbarButtonItem*> shown;
            std::vector<ToolbarButtonItem*> all;
            for (int i = 0; ToolbarButtonItem* item = strip->GetButtonAt(i); ++i) {
                // Separators are left out of the count, as they are neither commands nor expected
                // in the menu.
                if (item->IsSeparator())
                    continue;
                all.push_back(item);
                if (item->IsVisible())
                    shown.push_back(item);
            }
            // Shown and folded buttons together must be the tab's buttons. Both lists are sorted
            // by address just to give them a common order; comparing them then finds a lost button
            // as well as one that is in both places.
            std::vector<ToolbarButtonItem*> reachable = shown;
            reachable.insert(reachable.end(), folded.begin(), folded.end());
            std::vector<ToolbarButtonItem*> sortedReachable = reachable;
            std::sort(sortedReachable.begin(), sortedReachable.end());
            std::vector<ToolbarButtonItem*> sortedAll = all;
            std::sort(sortedAll.begin(), sortedAll.end());
            EXPECT_EQ(sortedReachable, sortedAll) << "tab " << tab << " width " << width;
            EXPECT_EQ(reachable.size(), all.size()) << "no button both shown and folded";
            EXPECT_EQ(strip->Overflow().IsShown(), !folded.empty());
            // Orders folded buttons by their position in the whole tab, so the menu has to list
            // them as the strip would, whatever order they were folded in.
            EXPECT_TRUE(std::is_sorted(folded.begin(), folded.end(),
                                       [&all](auto* a, auto* b) {
                                           return std::find(all.begin(), all.end(), a) <
                                                  std::find(all.begin(), all.end(), b);
                                       }))
                << "tab " << tab << " width " << width;
            EXPECT_LE(strip->GetIdealSize().width(), std::max(width, 120)) << "tab " << tab << " width " << width;
            if (strip->Overflow().IsShown()) {
                const QRect more = strip->Overflow().Button().Rect();
                // The "more" button is not among the items GetButtonAt returns, so the hit test is
                // checked for it separately, along with its staying inside the right margin.
                EXPECT_EQ(strip->HitTest(more.center()), &strip->Overflow().Button());
                EXPECT_LE(more.right(), strip->GetIdealSize().width() - TabToolStrip::kMarginX);
            }
        }
    }
}

// The "more" menu lists the folded buttons by their texts; an entry does what its button
// does: a plain button sends its command, a drop-down button opens its menu under the
// "more" button.
TEST_P(StripTest, AMoreMenuEntryDoesWhatItsButtonDoes) {
    ASSERT_TRUE(strip->SelectTab(0));
    Show();
    ASSERT_TRUE(strip->FitToWidth(120));
    // Folding changed the ideal size, so the strip is resized before the "more" button's rectangle
    // is used for a click.
    strip->resize(strip->GetIdealSize());
    ASSERT_FALSE(strip->FindButton(34722)->IsVisible());
    // Opens the "more" menu and presses the entry with the given label. The timer is queued before
    // the click because the menu is handled while Click is still running: a step placed after
    // Click would come too late. The labels met on the way are added to offered, which has to
    // outlive the call.
    const auto choose = [this](const QString& label, QStringList* offered) {
        QTimer::singleShot(0, [label, offered] {
            // The menu is not handed to the test, so it is found as the visible PopupMenu among
            // the application's top-level widgets.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<PopupMenu*>(top);
                if (!menu || !menu->isVisible())
                    continue;
                for (int i = 0; menu->MenuItem(i); ++i) {
                    offered->push_back(menu->MenuItem(i)->Label());
                    if (menu->MenuItem(i)->Label() == label) {
                        const QPoint at = menu->MenuItem(i)->rect.center();
                        QMouseEvent press(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(menu, &press);
                        QMouseEvent release(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), Qt::LeftButton,
                                            Qt::NoButton, Qt::NoModifier);
                        QApplication::sendEvent(menu, &release);
                    }
                }
            }
        });
        Click(strip->Overflow().Button().Rect().center());
    };
    QStringList offered;
    choose(QStringLiteral("Zoom out"), &offered);
    EXPECT_EQ(window.sent, std::vector<int>{34722});
    EXPECT_TRUE(offered.indexOf(QStringLiteral("Scroll view")) < offered.indexOf(QStringLiteral("Zoom out")))
        << "in the strip's order: " << offered.join(u',').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("AI Assistant")));
    // The "more" button must not stay checked once its menu has closed.
    EXPECT_FALSE(strip->Overflow().Button().IsChecked());

    QPoint opened;
    // With a callback in place the drop-down's opening point is recorded and no real menu opens.
    strip->SetButtonCallback(strip_buttons::kAiAssistant, [&opened](QWidget*, QPoint at) { opened = at; });
    offered.clear();
    choose(QStringLiteral("AI Assistant"), &offered);
    const QRect more = strip->Overflow().Button().Rect();
    // The point is below the "more" button, not the folded button's own place: the middle of its
    // width and one pixel beyond its height. A button at x 100, y 4, 30 wide and 32 high gives
    // (115, 37) in the strip.
    EXPECT_EQ(opened, strip->mapToGlobal(QPoint(more.x() + more.width() / 2, more.y() + more.height() + 1)));
    // The one entry is left from the earlier "Zoom out" choice.
    EXPECT_EQ(window.sent, std::vector<int>{34722}) << "the drop-down button sends no command";
}

TEST_P(StripTest, ConfiguredHiddenButtonsStayHiddenThroughFitting) {
    configuration.Apply(R"({"config":{"layout":{"toolbar_hidden":["ID_MBTN_VIEW_TRANSDOC"]}}})");
    ASSERT_TRUE(strip->SelectTab(0));
    EXPECT_FALSE(strip->FindButton(34728)->IsVisible());
    // Widening brings back buttons that were folded for lack of room, but a button hidden by the
    // configuration is a different case and must not return with them.
    strip->FitToWidth(5000);
    EXPECT_FALSE(strip->FindButton(34728)->IsVisible());
}

TEST_P(StripTest, TheCustomTabNeedsAConfiguration) {
    ASSERT_TRUE(strip->SelectTab(0));
    // The fixture's configuration has had nothing applied, so there is no custom tab to build. A
    // refused selection leaves the current tab and its command as they were, which the checks
    // after it confirm.
    EXPECT_FALSE(strip->SelectTab(TabToolStrip::kCustomTabIndex));
    EXPECT_EQ(strip->CurrentIndex(), 0);
    EXPECT_FALSE(strip->SelectTab(-1));
    // kTabCount is one past the last valid position; together with -1 it tests both ends of the
    // range.
    EXPECT_FALSE(strip->SelectTab(TabToolStrip::kTabCount));
    EXPECT_EQ(strip->GetCurrentTabCommand(), 33037);
}

TEST_P(StripTest, PaintsItsCardInThePaletteColours) {
    ASSERT_TRUE(strip->SelectTab(0));
    Show();
    QImage image(strip->size(), QImage::Format_ARGB32_Premultiplied);
    // Starts from full transparency, so a pixel the strip does not paint keeps alpha 0. The corner
    // check below relies on that.
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out Qt's window background, which would otherwise fill the
    // corners.
    strip->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Between two buttons lies the strip's background; the corner stays clear.
    const ToolbarButtonItem* a = strip->FindButton(34722);
    // Four pixels past the button's right edge at half its height, in the gap before the next
    // button.
    const QPoint between(a->Rect().right() + 4, a->Rect().center().y());
    // The palette colour gets full alpha before the comparison, because the painted pixel is
    // opaque.
    EXPECT_TRUE(Near(image.pixel(between), theme->Color(417) | 0xFF000000u)) << std::hex << image.pixel(between);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

// The Protect tab's drop-down buttons open their menus: the digital-signature button sends
// no command of its own; an entry sends its command to the main window and closes the menu,
// an entry nothing takes stays muted and does nothing, and so do the header and separators.
TEST_P(StripTest, TheProtectDropDownsOpenTheirMenusWhoseEntriesReachTheRouter) {
    ASSERT_TRUE(strip->SelectTab(5));
    Show();
    auto* signature = dynamic_cast<ProtectMenuPopup*>(strip->FindButton(12821)->Popup());
    auto* redaction = dynamic_cast<ProtectMenuPopup*>(strip->FindButton(12820)->Popup());
    ASSERT_NE(signature, nullptr);
    ASSERT_NE(redaction, nullptr);
    // Sizes and row tops are fixed in pixels, so a changed row height shows up here before it
    // upsets the release points below. In both menus the row checked next starts 38 pixels above
    // the bottom: 252 - 214 and 329 - 291.
    EXPECT_EQ(redaction->size(), QSize(250, 252));
    EXPECT_EQ(signature->size(), QSize(280, 329));
    EXPECT_EQ(redaction->RowTop(8), 214);
    EXPECT_EQ(signature->RowTop(11), 291);

    Click(strip->FindButton(12821)->Rect().center());
    EXPECT_TRUE(window.sent.empty()) << "the button only opens its menu";
    EXPECT_TRUE(signature->isVisible());

    // Sends a release without a press, which is enough because the menu acts on the release.
    const auto release = [](ProtectMenuPopup* popup, QPoint at) {
        QMouseEvent up(QEvent::MouseButtonRelease, at, popup->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(popup, &up);
    };
    window.answers[33121].enabled = false;  // "sign the document": nothing would run it
    // Release points are built from RowTop plus a few pixels, so they land inside the wanted row;
    // RowAt then confirms that the two methods agree.
    const QPoint signRow(40, signature->RowTop(2) + 10);
    EXPECT_EQ(signature->RowAt(signRow), 2);
    EXPECT_FALSE(signature->IsRowAvailable(2));
    release(signature, signRow);
    release(signature, QPoint(40, signature->RowTop(3) + 4));  // a separator
    release(signature, QPoint(40, 10));                        // the header
    // Checked after the muted entry, the separator and the header together: none of the three may
    // send a command or close the menu.
    EXPECT_TRUE(window.sent.empty());
    EXPECT_TRUE(signature->isVisible());
    // Row 8 has no answer set against it, so it sends 33125 and closes the menu.
    release(signature, QPoint(40, signature->RowTop(8) + 10));
    EXPECT_EQ(window.sent, std::vector<int>{33125});
    EXPECT_FALSE(signature->isVisible());

    EXPECT_EQ(redaction->RowAt(QPoint(245, redaction->RowTop(1) + 5)), 1);
    EXPECT_EQ(redaction->RowAt(QPoint(246, redaction->RowTop(1) + 5)), -1) << "the row ends at 245";
    // Leaving the tab and coming back selects the set again, yet the button must have the same
    // popup object as before.
    strip->SelectTab(0);
    ASSERT_TRUE(strip->SelectTab(5));
    EXPECT_EQ(strip->FindButton(12821)->Popup(), signature) << "made once per strip";
}

// While the redaction tool is current its button is checked; a click on it still opens the
// drop-down, and sends nothing.
TEST_P(StripTest, ACheckedProtectButtonOpensItsDropDown) {
    ASSERT_TRUE(strip->SelectTab(5));
    Show();
    ToolbarButtonItem* button = strip->FindButton(12820);
    button->SetChecked(true);
    // Establishes that the menu starts closed, so its being visible after the click is due to the
    // click.
    ASSERT_FALSE(button->Popup()->isVisible());
    Click(button->Rect().center());
    EXPECT_TRUE(button->Popup()->isVisible());
    EXPECT_TRUE(button->IsChecked());
    EXPECT_TRUE(window.sent.empty());

    // A press on the checked button reaches the open drop-down first: it stays open. A press
    // elsewhere, or on the button once unchecked, closes it.
    auto* popup = dynamic_cast<ProtectMenuPopup*>(button->Popup());
    // Takes a global point and maps it into the popup, which may give coordinates outside the
    // popup's area: that is how an open popup sees a press made elsewhere.
    const auto pressOnPopup = [popup](QPoint global) {
        const QPoint local = popup->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
    };
    pressOnPopup(strip->mapToGlobal(button->Rect().center()));
    EXPECT_TRUE(popup->isVisible());
    button->SetChecked(false);
    // The same point as before. The button's checked state is the one thing that differs, and it
    // decides whether the popup stays or closes.
    pressOnPopup(strip->mapToGlobal(button->Rect().center()));
    EXPECT_FALSE(popup->isVisible());
}

// Each test runs twice, once for each value of the fixture's theme parameter, so the colour checks
// have to hold in both.
INSTANTIATE_TEST_SUITE_P(Themes, StripTest, testing::Values(false, true));

}  // namespace
