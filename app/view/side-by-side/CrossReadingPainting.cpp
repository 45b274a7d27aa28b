// CrossReadingDialog: painting. The whole client area is drawn through one picture: the
// background, the title line and its rule, the divider between the sides, the close box,
// the two labels and the two side panels.
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "view/side-by-side/CrossReadingDialog.h"
#include "view/side-by-side/CrossReadingLayout.h"
#include "view/side-by-side/FirstPageThumbnail.h"

using namespace cross_reading;

namespace {

// Palette slots.
constexpr int kBackgroundSlot = 31;
constexpr int kRuleSlot = 50;
constexpr int kTitleSlot = 200;
constexpr int kLabelSlot = 206;
constexpr int kSideTextSlot = 208;
constexpr int kPanelWithPictureSlot = 211;
constexpr int kFrameFillSlot = 532;
constexpr int kFrameHotFillSlot = 533;
constexpr int kFrameLineSlot = 534;
constexpr int kFrameHotLineSlot = 535;
constexpr int kPanelEmptySlot = 536;
constexpr int kHotPlateSlot = 538;

// These fixed colours are 0xAARRGGBB with full alpha. They are used as they stand, while the
// palette slots above go through ThemeSlotColor and follow the theme.
constexpr uint32_t kCloseHotFill = 0xFFFF6262;
constexpr uint32_t kCloseCross = 0xFF585858;
constexpr uint32_t kCloseHotCross = 0xFFE1E1E1;
constexpr uint32_t kDividerDash = 0xFFFFFFFF;

constexpr float kTitlePoints = 12.0f;
constexpr float kLabelPoints = 10.5f;
constexpr float kSidePoints = 9.0f;
constexpr int kFrameCorner = 12;
constexpr int kPlateCorner = 6;
constexpr int kBrowseTextGap = 8;
constexpr int kSwapGrowth = 2;
constexpr int kSwapTitleGap = 4;

// Icon set 729 by index.
constexpr size_t kBrowseIcon = 0;
// The four indices must match the order in which icons_ is filled, since IconAt looks icons up by
// position alone.
constexpr size_t kBrowseHotIcon = 1;
constexpr size_t kSwapIcon = 2;
constexpr size_t kSwapHotIcon = 3;

const QString& Face() { return ThemeManager::GetInstance()->FaceName(); }

// Gives null for an index past the end as well as for an empty image, so callers need one test and
// simply leave the icon out. The pointer leads into the list itself and holds only while the list
// is unchanged.
const QImage* IconAt(const IconList& icons, size_t index) {
    return index < icons.size() && !icons[index].isNull() ? &icons[index] : nullptr;
}

// Layout is done in logical pixels, so the stored size is divided by the image's own ratio: 136
// pixels at ratio 2 count as 68.
QSize IconSize(const QImage& icon) { return (QSizeF(icon.size()) / icon.devicePixelRatio()).toSize(); }

}  // namespace

void CrossReadingDialog::DrawControlText(QPainter& painter, int id, float points, int style, int slot) const {
    TextBoxFormat format;
    format.ellipsis = true;
    format.singleLine = true;
    DrawTextInRect(painter, ControlText(id), ControlRect(id), format, ThemeSlotColor(slot), Face(), points, style);
}

// When not hot, the plate takes the window's background colour and so vanishes into it; only the
// cross shows. A 28-pixel box with an inset of 8 on each side leaves 12 x 12 for the cross.
void CrossReadingDialog::DrawCloseBox(QPainter& painter) const {
    const QRect box = CloseBox();
    const uint32_t plate = closeHot_ ? kCloseHotFill : ThemeSlotColor(kBackgroundSlot);
    DrawRoundRect(painter, box, kPlateCorner, 1, plate, true, plate);
    const uint32_t cross = closeHot_ ? kCloseHotCross : kCloseCross;
    const QRect inner = box.adjusted(kCloseCrossInset, kCloseCrossInset, -kCloseCrossInset, -kCloseCrossInset);
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to reach the true
    // edge and keep both strokes symmetrical.
    DrawRoundCapLine(painter, cross, 2, inner.left(), inner.top(), inner.right() + 1, inner.bottom() + 1);
    DrawRoundCapLine(painter, cross, 2, inner.right() + 1, inner.top(), inner.left(), inner.bottom() + 1);
}

// Redraws everything whatever region the event names. Drawing the side panels also refreshes the
// browse and swap rectangles kept in left_ and right_.
void CrossReadingDialog::paintEvent(QPaintEvent*) {
    // The picture is sized in device pixels and then told the ratio, so all drawing below stays in
    // logical coordinates. A 620 x 403 window at ratio 2 gets 1240 x 806 pixels.
    QImage picture(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio());
    {
        // The enclosing block ends this painter before the finished picture is drawn onto the
        // widget.
        QPainter painter(&picture);
        // A new QImage holds uninitialised pixels, so the background has to cover the whole of it
        // before anything else is drawn.
        painter.fillRect(rect(), QColor::fromRgba(ThemeSlotColor(kBackgroundSlot)));
        FillSolidRect(painter, rect(), ThemeSlotColor(kBackgroundSlot), true);
        painter.setRenderHint(QPainter::Antialiasing);

        DrawControlText(painter, kTitle, kTitlePoints, kFontBold, kTitleSlot);
        const int ruleY = ControlRect(kTitle).bottom() + 2;
        DrawRoundCapLine(painter, ThemeSlotColor(kRuleSlot), 1, 0, ruleY, width(), ruleY);

        // Halfway between the left frame's outer edge and the right frame's first column: edges at
        // 283 and 315 put the divider at 299.
        const int dividerX = (left_.frame.right() + 1 + right_.frame.left()) / 2;
        // A solid black line goes down first and white dashes over it, so the gaps show black and
        // the divider reads on light and dark backgrounds alike. The order matters.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(dividerX, left_.frame.top(), dividerX, left_.frame.bottom() + 1);
        painter.setPen(QPen(QColor::fromRgba(kDividerDash), 1, Qt::DashLine));
        painter.drawLine(dividerX, left_.frame.top(), dividerX, left_.frame.bottom() + 1);

        DrawCloseBox(painter);
        DrawControlText(painter, kLeftLabel, kLabelPoints, kFontRegular, kLabelSlot);
        DrawControlText(painter, kRightLabel, kLabelPoints, kFontRegular, kLabelSlot);
        DrawSidePanel(painter, left_, kLeftPanel);
        DrawSidePanel(painter, right_, kRightPanel);
    }
    QPainter(this).drawImage(0, 0, picture);
}

// Takes the state by reference because it writes as well as reads: browse is set when its icon is
// drawn, and swap is set or cleared according to the title.
void CrossReadingDialog::DrawSidePanel(QPainter& painter, SideState& state, int panelId) {
    const QRect panel = ControlRect(panelId);
    DrawRoundRect(painter, state.frame, kFrameCorner, 1,
                  ThemeSlotColor(state.frameHot ? kFrameHotLineSlot : kFrameLineSlot), true,
                  ThemeSlotColor(state.frameHot ? kFrameHotFillSlot : kFrameFillSlot));
    // Line and fill share one colour, so the panel shows no outline of its own inside the frame.
    const uint32_t panelColor = ThemeSlotColor(state.thumbnail ? kPanelWithPictureSlot : kPanelEmptySlot);
    DrawRoundRect(painter, panel, kFrameCorner, 1, panelColor, true, panelColor);

    TextBoxFormat centred;
    centred.centre = true;
    centred.ellipsis = true;
    centred.singleLine = true;
    if (state.thumbnail) {
        // The image borrows the thumbnail's memory, so it must not outlive state.thumbnail; here
        // it ends with this branch.
        const QImage pixels = BitmapPixels(*state.thumbnail);
        painter.drawImage(panel.left() + (panel.width() - pixels.width()) / 2,
                          panel.top() + (panel.height() - pixels.height()) / 2, pixels);
    } else {
        const QString browse = LoadLangString(strings::kBrowse);
        const QSize text = MeasureText(browse, Face(), kSidePoints, kFontRegular);
        // This centres the text alone and stands only when there is no icon; otherwise it is
        // replaced below.
        int textTop = panel.top() + (panel.height() - text.height()) / 2;
        if (const QImage* icon = IconAt(icons_, state.browseHot ? kBrowseHotIcon : kBrowseIcon)) {
            const QSize iconSize = IconSize(*icon);
            // Icon, gap and text are centred as one block. In a panel 214 high with a 68-pixel
            // icon and text 15 high, the icon starts 61 down and the text 137 down.
            const int y = panel.top() + (panel.height() - text.height() - iconSize.height() - kBrowseTextGap) / 2;
            const int x = panel.left() + (panel.width() - std::max(iconSize.width(), text.width())) / 2;
            state.browse = QRect(x, y, iconSize.width(), iconSize.height());
            if (state.browseHot)
                DrawRoundRect(painter, state.browse, kPlateCorner, 1, ThemeSlotColor(kHotPlateSlot), true,
                              ThemeSlotColor(kHotPlateSlot));
            painter.drawImage(QPoint(panel.left() + (panel.width() - iconSize.width()) / 2, y), *icon);
            textTop = y + iconSize.height() + kBrowseTextGap;
        }
        DrawTextInRect(painter, browse, QRect(panel.left(), textTop, panel.width(), text.height()), centred,
                       ThemeSlotColor(kSideTextSlot), Face(), kSidePoints, kFontRegular);
    }

    // Without a title there is nothing to swap. The null rectangle contains no point, so the place
    // from an earlier paint does not linger.
    if (state.title.isEmpty()) {
        state.swap = QRect();
        return;
    }
    // The title line fills the strip between the panel's bottom and the frame's bottom, across the
    // full frame width.
    const QRect line(QPoint(state.frame.left(), panel.bottom() + 2), QPoint(state.frame.right(), state.frame.bottom()));
    QRect titleBox = line;
    if (const QImage* icon = IconAt(icons_, state.swapHot ? kSwapHotIcon : kSwapIcon)) {
        const QSize iconSize = IconSize(*icon);
        const QRect iconBox(panel.right() + 1 - iconSize.width(), line.top() + (line.height() - iconSize.height()) / 2,
                            iconSize.width(), iconSize.height());
        // The button is the icon grown by 2 on every side, so a 16-pixel icon gives a 20-pixel
        // square, which is also the size of the hot plate.
        state.swap = iconBox.adjusted(-kSwapGrowth, -kSwapGrowth, kSwapGrowth, kSwapGrowth);
        if (state.swapHot)
            DrawRoundRect(painter, state.swap, kPlateCorner, 1, ThemeSlotColor(kHotPlateSlot), true,
                          ThemeSlotColor(kHotPlateSlot));
        painter.drawImage(iconBox.topLeft(), *icon);
        titleBox.setRight(state.frame.right() - iconSize.width() - kSwapTitleGap);
    }
    DrawTextInRect(painter, state.title, titleBox, centred, ThemeSlotColor(kSideTextSlot), Face(), kSidePoints,
                   kFontRegular);
}
