/*
 * Works out the button's look at paint time from its state flags and handles clicks, keys and
 * hover. Setters of the look store a value and schedule a repaint; paintEvent then asks
 * CurrentColors, CurrentImage and PlateColor for the present colours and picture. The enter and
 * leave events drive hover_, while a click comes back through the constructor's connection to
 * OnClicked, which uses SetCheck on this button and its peers.
 */
#include "ui/kit/ImageButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "ui/DrawingHelpers.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Made first, so a sticky button is checked before any other receiver hears of the click.
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

void ImageButton::SetImages(const QImage& normal, const QImage& hover, const QImage& checked, const QImage& disabled) {
    normal_ = normal;
    hoverImage_ = hover;
    checkedImage_ = checked;
    disabled_ = disabled;
    update();
}

void ImageButton::SetColors(const Colors& colors) {
    custom_ = colors;
    themed_ = false;
    update();
}

// Builds the theme colours afresh on each call, so a theme change shows at the next paint. With
// fixed colours set, or no theme manager yet, custom_ answers; until SetColors runs it holds the
// struct's defaults.
ImageButton::Colors ImageButton::CurrentColors() const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (!themed_ || !theme)
        return custom_;
    Colors colors;
    colors.background = theme->Color(theme_slot::kWindowBackground);
    colors.fill[kNormal] = colors.background;
    colors.fill[kHover] = theme->Color(button_slot::kImagePlateHover);
    colors.fill[kChecked] = theme->Color(button_slot::kImagePlateChecked);
    for (uint32_t& border : colors.border)
        border = theme->Color(button_slot::kImageBorder);
    colors.text[kNormal] = colors.text[kHover] = theme->Color(button_slot::kImageCaption);
    return colors;
}

void ImageButton::SetBorder(bool on, int width) {
    border_ = on;
    borderWidth_ = std::max(width, 1);
    update();
}

void ImageButton::SetImageLeft(bool left) {
    imageLeft_ = left;
    update();
}

void ImageButton::SetTextFont(const QFont& font) {
    textFont_ = font;
    update();
}

void ImageButton::AddToGroup(ImageButton* button) {
    // The button itself is refused because OnClicked would uncheck it right after checking it. The
    // link runs one way: for a mutual group each button must add the others.
    if (!button || button == this || peers_.contains(button))
        return;
    peers_.append(button);
}

void ImageButton::SetCheck(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    update();
}

// Clicking a checked sticky button leaves it checked; it is unchecked by a peer's click or by
// SetCheck. Peers are QPointers, so one that was destroyed reads as null and is passed over.
void ImageButton::OnClicked() {
    if (!sticky_)
        return;
    SetCheck(true);
    for (const auto& peer : peers_)
        if (peer)
            peer->SetCheck(false);
}

// The order of the tests is the priority: hover on an enabled button, then checked, then disabled.
// A disabled button that is checked therefore shows its checked image if it has one.
QImage ImageButton::CurrentImage() const {
    if (hover_ && isEnabled())
        return hoverImage_.isNull() ? normal_ : hoverImage_;
    if (checked_ && !checkedImage_.isNull())
        return checkedImage_;
    if (!isEnabled() && !disabled_.isNull())
        return disabled_;
    return normal_;
}

std::optional<uint32_t> ImageButton::PlateColor() const {
    if (!isEnabled())
        return std::nullopt;
    const Colors colors = CurrentColors();
    return colors.fill[hover_ ? kHover : checked_ ? kChecked : kNormal];
}

QSize ImageButton::sizeHint() const {
    const QSize image = normal_.isNull() ? QSize() : normal_.deviceIndependentSize().toSize();
    int width = image.width();
    int height = image.height();
    // Example: a 20 by 20 image with text 50 wide and 16 high gives 20 + 4 + 50 = 74 by 20, and
    // the insets make it 82 by 28.
    if (!text().isEmpty() && textFont_) {
        const QFontMetrics metrics(*textFont_);
        width += (width > 0 ? kImageTextGap : 0) + metrics.horizontalAdvance(text());
        height = std::max(height, metrics.height());
    }
    return {width + 2 * kImageInset, height + 2 * kImageInset};
}

void ImageButton::paintEvent(QPaintEvent*) {
    const Colors colors = CurrentColors();
    const bool pressed = isDown();
    QRect box = rect();
    QPainter painter(this);
    painter.fillRect(box, QColor::fromRgba(colors.background));
    // The background is filled before this shift, so the strip the moved box uncovers is already
    // painted. Plate, image, text, border and focus ring all follow box.
    if (pressed && !sticky_)
        box.translate(kPressShift, kPressShift);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto plate = PlateColor()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(*plate));
        // kPlateCorner is the corner's diameter, hence the halving to a radius of 4.
        painter.drawRoundedRect(box, kPlateCorner / 2.0, kPlateCorner / 2.0);
    }

    int x = box.left();
    const QImage image = CurrentImage();
    const bool hasText = !text().isEmpty() && textFont_;
    if (!image.isNull()) {
        const QSizeF size = image.deviceIndependentSize();
        // In a box 100 wide at 0, a 20 wide image is centred at 40; placed left with text it
        // starts at 4, and the text then starts at 4 + 20 + 4 = 28.
        x = imageLeft_ && hasText ? box.left() + kImageInset : box.left() + (box.width() - qRound(size.width())) / 2;
        painter.drawImage(QPoint(x, box.top() + (box.height() - qRound(size.height())) / 2), image);
        x += qRound(size.width()) + kImageTextGap;
    }
    if (hasText) {
        painter.setFont(*textFont_);
        painter.setPen(QColor::fromRgba(colors.text[hover_ ? kHover : kNormal]));
        const Qt::Alignment align = Qt::AlignVCenter | (image.isNull() ? Qt::AlignHCenter : Qt::AlignLeft);
        painter.drawText(QRect(x, box.top(), box.right() + 1 - x, box.height()), align | Qt::TextSingleLine, text());
    }
    if (border_) {
        const uint32_t color = colors.border[hover_ ? kHover : checked_ ? kChecked : kNormal];
        // A border 1 wide on a 100 wide box is drawn 99 wide, and 97 while pressed.
        const int shrink = borderWidth_ + (pressed ? 2 : 0);
        DrawProportionalRoundRect(painter, box.left(), box.top(), box.width() - shrink, box.height() - shrink,
                                  kBorderCornerDivisor, color, borderWidth_, true, false, false, 0);
    }
    if (hasFocus()) {
        const ThemeManager* theme = ThemeManager::GetInstance();
        painter.setPen(QPen(QColor::fromRgba(theme->Color(button_slot::kFocusRing)), 1));
        // The inset of 1.5 centres the one-pixel pen on a pixel, which keeps the antialiased
        // straight edges sharp.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits the same clicked signal as the mouse, so a sticky button is checked by
        // Enter too.
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ImageButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
