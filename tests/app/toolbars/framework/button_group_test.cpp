/*
 * Builds rows of toolbar buttons and separators and checks where ToolbarButtonRow places them,
 * which ones it hides and how it gives them back. The helpers allocate each item, hand it to the
 * group and return the bare pointer, which the tests then use only while the group or a returned
 * owner still holds the item. Button images stay with the fixture, so they outlive the group made
 * inside each test. Every test runs once in the light and once in the dark theme.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

#include "toolbar_fixture.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"

namespace {

class GroupTest : public ToolbarTest {
protected:
    // The item keeps working with a bare image pointer, so the QImage lives in images behind a
    // unique_ptr: its address stays the same when the vector grows for a later button. With text
    // off, the size depends on the image alone, so side 16 gives an 18 x 18 button.
    ToolbarButtonItem* AddButton(ToolbarButtonGroup& group, int id, int side) {
        images.push_back(std::make_unique<QImage>(SolidImage(side, 0xFF336699)));
        auto* item = new ToolbarMenuButtonItem;
        item->Init({}, {}, {}, window.owner, nullptr, id);
        item->SetImages(images.back().get(), nullptr, nullptr);
        item->SetShowText(false);
        group.AddItem(item);
        return item;
    }
    ToolbarButtonItem* AddSeparator(ToolbarButtonGroup& group) {
        auto* item = new ToolbarMenuButtonItem;
        item->Init({}, {}, {}, window.owner, nullptr, ToolbarButtonItem::kSeparatorCommand);
        item->SetSeparator(true);
        group.AddItem(item);
        return item;
    }

    RecordingWindow window;
    std::vector<std::unique_ptr<QImage>> images;
};

TEST_P(GroupTest, AnEmptyGroupLaysOutToNothingAndPaintsNothing) {
    ToolbarButtonRow group(window.owner, false);
    group.SetOrigin({5, 5}, true);
    EXPECT_TRUE(group.GetRect().isEmpty());
    // The image starts fully transparent, so a pixel value of 0 proves that nothing was drawn
    // there. The painter is ended before the pixel is read.
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    group.Paint(painter);
    painter.end();
    EXPECT_EQ(image.pixel(10, 10), 0u);
}

TEST_P(GroupTest, ARowPlacesItemsWithSpacingAndCentresThem) {
    ToolbarButtonRow group(window.owner, false);
    group.SetSpacing(8);
    ToolbarButtonItem* small = AddButton(group, 1, 16);
    ToolbarButtonItem* separator = AddSeparator(group);
    ToolbarButtonItem* large = AddButton(group, 2, 30);
    group.SetOrigin({10, 4}, true);
    // Image-only buttons are the image + 2 pixels; a separator is 4 x 24.
    EXPECT_EQ(small->Rect().size(), QSize(18, 18));
    // Each x is the one before plus its width plus the spacing of 8: 10, then 36, then 48. The
    // large button ends at 80, which makes the group 70 wide.
    EXPECT_EQ(separator->Rect().x(), 10 + 18 + 8);
    EXPECT_EQ(separator->Rect().size(), QSize(4, 24));
    EXPECT_EQ(large->Rect().x(), 10 + 18 + 8 + 4 + 8);
    EXPECT_EQ(large->Rect().size(), QSize(32, 32));
    // The separator sits (18 - 24) / 2 above the row next to the small button, so the group
    // reaches from y 1 to the large button's bottom at 36.
    EXPECT_EQ(group.GetRect(), QRect(10, 1, 18 + 8 + 4 + 8 + 32, 35));
    // Every item's vertical centre is the group's.
    for (ToolbarButtonItem* item : {small, separator, large})
        EXPECT_EQ(item->Rect().y() + item->Rect().height() / 2, 1 + 35 / 2) << item->CommandId();
    EXPECT_EQ(group.HitTest(large->Rect().center()), large);
    EXPECT_EQ(group.HitTest({0, 0}), nullptr);
}

TEST_P(GroupTest, WrapStartsANewLineAtTheOriginAndSkipsCentring) {
    ToolbarButtonRow group(window.owner, false);
    group.SetSpacing(4);
    // With 20 pixel images each button is 22 wide. The second one runs from 26 to 48 and still
    // fits in 60.
    group.SetWrap(true, 60);
    ToolbarButtonItem* a = AddButton(group, 1, 20);
    ToolbarButtonItem* b = AddButton(group, 2, 20);
    ToolbarButtonItem* c = AddButton(group, 3, 20);
    group.SetOrigin({0, 0}, true);
    EXPECT_EQ(a->Rect().topLeft(), QPoint(0, 0));
    EXPECT_EQ(b->Rect().topLeft(), QPoint(26, 0));
    // 52 + 22 passes 60: the third item starts the next line.
    EXPECT_EQ(c->Rect().topLeft(), QPoint(0, 22 + 4));
}

TEST_P(GroupTest, AMinimumSizeRaisesSmallItems) {
    ToolbarButtonRow group(window.owner, false);
    group.SetMinimumItemSize(24, 24);
    // The image alone would give 12 x 12, so both dimensions have to be raised to the minimum.
    ToolbarButtonItem* item = AddButton(group, 1, 10);
    group.Layout();
    EXPECT_EQ(item->Rect().size(), QSize(24, 24));
}

struct HiddenCase {
    const char* layout;               // b: button, s: separator
    std::vector<const char*> hidden;  // hides buttons by the names of ids 34721.. in order
    const char* visible;              // what shows afterwards: b, s or - per item
};

// Has no code of its own, but as a separate suite it needs its own instantiation at the end, or
// its tests would not run.
class HiddenIds : public GroupTest {};

// Button i of a layout has command 34721 + i (names "ID_MBTN_VIEW_HAND", "..._ZOOMOUT", ...).
constexpr const char* kNames[] = {"ID_MBTN_VIEW_HAND", "ID_MBTN_VIEW_ZOOMOUT", "ID_MBTN_VIEW_ZOOMIN",
                                  "ID_MBTN_VIEW_ROTATE_LEFT", "ID_MBTN_VIEW_ROTATE_RIGHTR"};

// A separator stays only between two visible buttons, and of several in such a gap only the first
// stays. Hiding the middle button of "bsbsb" leaves two separators side by side, so the result is
// "bs--b"; hiding an end button drops the separator that would then lead or trail.
TEST_P(HiddenIds, SeparatorsAreTidiedAroundHiddenButtons) {
    const HiddenCase cases[] = {
        {"bsbsb", {}, "bsbsb"},
        {"sbsbs", {}, "-bsb-"},
        {"bsbsb", {"ID_MBTN_VIEW_ZOOMOUT"}, "bs--b"},
        {"bsbsb", {"ID_MBTN_VIEW_HAND"}, "--bsb"},
        {"bsbsb", {"ID_MBTN_VIEW_ZOOMIN"}, "bsb--"},
        {"ss", {}, "--"},
        {"bsb", {"ID_MBTN_VIEW_HAND", "ID_MBTN_VIEW_ZOOMOUT"}, "---"},
    };
    for (const HiddenCase& c : cases) {
        ToolbarButtonRow group(window.owner, false);
        std::vector<ToolbarButtonItem*> items;
        // Counts buttons only, so the items at 0, 2 and 4 of "bsbsb" get ids 34721, 34722 and
        // 34723.
        int button = 0;
        for (const char* k = c.layout; *k; ++k)
            items.push_back(*k == 'b' ? AddButton(group, 34721 + button++, 16) : AddSeparator(group));
        QStringList hidden;
        for (const char* name : c.hidden)
            hidden << QString::fromUtf8(name);
        // A hidden item comes back when it is no longer named.
        group.ApplyHiddenIds({QString::fromUtf8(kNames[0])}, nullptr);
        // Each call replaces the earlier list instead of adding to it. For the first case the list
        // is empty, so the button hidden just before must show again.
        group.ApplyHiddenIds(hidden, nullptr);
        std::string shown;
        for (size_t i = 0; i < items.size(); ++i)
            shown += items[i]->IsVisible() ? c.layout[i] : '-';
        EXPECT_EQ(shown, c.visible) << c.layout << " hiding " << hidden.join(",").toStdString();
    }
}

TEST_P(HiddenIds, NamesThatDoNotResolveAreHandedBack) {
    ToolbarButtonRow group(window.owner, false);
    AddButton(group, 34723, 16);
    QStringList unresolved;
    // Names match by exact case. The ones that fail come back in the order given, while the one
    // that resolves to 34723 still hides its button.
    group.ApplyHiddenIds({"ID_MBTN_VIEW_ZOOMIN", "id_mbtn_view_zoomin", "NOT_A_BUTTON"}, &unresolved);
    EXPECT_EQ(unresolved, QStringList({"id_mbtn_view_zoomin", "NOT_A_BUTTON"}));
    EXPECT_FALSE(group.GetItem(0)->IsVisible());
}

TEST_P(GroupTest, RemoveItemHandsTheItemOverAndFindItemSeesHiddenOnes) {
    ToolbarButtonRow group(window.owner, false);
    ToolbarButtonItem* a = AddButton(group, 7, 16);
    a->SetVisible(false);
    EXPECT_EQ(group.FindItem(7), a);
    // The returned unique_ptr now owns the item, so the pointer a stays valid below. The second
    // removal therefore passes a live item that is no longer in the group, and gets null.
    std::unique_ptr<ToolbarButtonItem> taken = group.RemoveItem(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(group.RemoveItem(a), nullptr);
    EXPECT_EQ(group.GetItem(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Themes, GroupTest, testing::Values(false, true));
INSTANTIATE_TEST_SUITE_P(Themes, HiddenIds, testing::Values(false, true));

}  // namespace
