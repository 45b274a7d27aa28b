/*
 * Draws a tile with an optional image, a title and an optional subtitle on a rounded plate that
 * reflects selection and hover. Setters and mouse handlers store state and request a repaint;
 * paintEvent does the layout anew each time. It goes from left to right: the image advances x, and
 * the text takes what remains up to the right padding. Colours given explicitly win over the
 * theme's.
 */
#include "ui/kit/IconLabel.h"

#include <QPainter>

#include <cmath>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kHoverPlateSlot = 128;
constexpr int kSelectedPlateSlot = 476;
constexpr int kTitleTextSlot = 460;
constexpr int kSubtitleTextSlot = 461;
constexpr int kTitleSizeSlot = 467;
constexpr int kSubtitleSizeSlot = 468;
constexpr int kHorizontalPaddingSlot = 469;
constexpr int kVerticalPaddingSlot = 470;
constexpr float kPlateCorner = 6.0f;
constexpr int kImageTextGap = 2;
constexpr int kTitleSubtitleGap = 4;

}  // namespace

// With tracking on, moves arrive without a pressed button, so mouseMoveEvent can set the hover
// state even if it was not set on entering.
IconLabel::IconLabel(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void IconLabel::SetImage(const QImage& image) {
    image_ = image;
    update();
}

void IconLabel::SetTitle(const QString& title) {
    title_ = title;
    // The title is only painted, so assistive tools would not find it without an accessible name;
    // the subtitle serves as the description in the same way.
    setAccessibleName(title);
    update();
}

void IconLabel::SetSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    setAccessibleDescription(subtitle);
    update();
}

void IconLabel::SetSelected(bool selected) {
    selected_ = selected;
    update();
}

void IconLabel::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    update();
}

void IconLabel::SetPlateColors(uint32_t normal, uint32_t hover, uint32_t selected) {
    normalPlate_ = normal;
    hoverPlate_ = hover;
    selectedPlate_ = selected;
    update();
}

// Selection outranks hover, so a selected tile does not change its plate under the pointer. Each
// state falls back to the theme on its own, so setting one colour does not require the others.
uint32_t IconLabel::CurrentPlateColor() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (selected_)
        return selectedPlate_.value_or(theme->Color(kSelectedPlateSlot));
    if (hot_)
        return hoverPlate_.value_or(theme->Color(kHoverPlateSlot));
    return normalPlate_.value_or(theme->Color(theme_slot::kWindowBackground));
}

void IconLabel::enterEvent(QEnterEvent*) { SetHot(true); }

void IconLabel::mouseMoveEvent(QMouseEvent*) { SetHot(true); }

void IconLabel::leaveEvent(QEvent*) { SetHot(false); }

void IconLabel::SetHot(bool hot) {
    // Mouse moves call this continuously; only a real change may cause a repaint.
    if (hot_ == hot)
        return;
    hot_ = hot;
    update();
}

void IconLabel::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    const QRect client = rect();
    // Full alpha is forced even on an explicit background, so the area around the plate's rounded
    // corners is covered completely.
    FillSolidRect(painter, client, background_.value_or(theme->Color(theme_slot::kWindowBackground)) | 0xFF000000u,
                  false);
    painter.setRenderHint(QPainter::Antialiasing);
    const uint32_t plate = CurrentPlateColor();
    DrawRoundRect(painter, client, kPlateCorner, 1.0f, plate, true, plate);

    const int px = theme->Metric(kHorizontalPaddingSlot);
    const int py = theme->Metric(kVerticalPaddingSlot);
    int x = client.left() + px;
    if (!image_.isNull()) {
        // The size is in logical units: an image 64 pixels wide with a device pixel ratio of 2
        // takes 32.
        const QSize size = image_.deviceIndependentSize().toSize();
        painter.drawImage(QRect(QPoint(x, client.top() + (client.height() - size.height()) / 2), size), image_);
        // With a padding of 10 and an image 32 wide, the text starts at 10 + 32 + 2 = 44; in a
        // tile 200 wide that leaves 200 - 10 - 44 = 146 for it.
        x += size.width() + kImageTextGap;
    }
    // The text ends at the right padding, so a long title shows its ellipsis inside the tile.
    const QRectF box(x, client.top() + py, client.left() + client.width() - px - x, client.height() - 2 * py);
    TextBoxFormat line;
    line.ellipsis = true;
    line.singleLine = true;
    const QString& face = theme->FaceName();
    const float titleSize = theme->FontSize(kTitleSizeSlot);
    if (subtitle_.isEmpty()) {
        DrawTextInRect(painter, title_, box, line, theme->Color(kTitleTextSlot), face, titleSize, kFontRegular);
        return;
    }
    const float subtitleSize = theme->FontSize(kSubtitleSizeSlot);
    const int h1 = MeasureTextWrapped(title_, face, titleSize, kFontRegular, static_cast<int>(box.width())).height();
    const int h2 =
        MeasureTextWrapped(subtitle_, face, subtitleSize, kFontRegular, static_cast<int>(box.width())).height();
    // Centres title, gap and subtitle as one block. For a box with top 8 and height 64, and texts
    // 20 and 16 high, the block is 40 high, so y is 8 + 12 = 20 and the subtitle starts at 20 + 20
    // + 4 = 44. A block taller than the box starts above its top.
    const int y = static_cast<int>(std::lround(box.top() + (box.height() - (h1 + h2 + kTitleSubtitleGap)) * 0.5));
    // The vertical position is already worked out in y, so each text must start at the top of its
    // own rectangle.
    line.top = true;
    DrawTextInRect(painter, title_, QRectF(x, y, box.width(), h1), line, theme->Color(kTitleTextSlot), face, titleSize,
                   kFontRegular);
    const int subtitleTop = y + h1 + kTitleSubtitleGap;
    DrawTextInRect(painter, subtitle_, QRectF(x, subtitleTop, box.width(), (client.height() - 2 * py) - subtitleTop),
                   line, theme->Color(kSubtitleTextSlot), face, subtitleSize, kFontRegular);
}
