/*
 * Measures, paints and runs a single button inside its owner's window. The group asks for a size
 * and assigns the rectangle that painting, hit tests and popup positions all work from. A mouse
 * press either arms the button or opens its callback popup or menu at once; the release sends the
 * command only if the button is still armed. Separately, the update pass pulls the enabled and
 * checked states and the reason for being disabled from the command router. Owner, target and
 * popup are guarded pointers that turn null when their widget is destroyed, so they are tested
 * before use.
 */
#include "toolbars/framework/ToolbarButtonItem.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

#include "commands/ToolbarCommandTarget.h"
#include "toolbars/framework/ToolbarPaint.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"

namespace {

constexpr uint32_t kSeparatorColor = 0x7DC6C6C6;
constexpr uint32_t kCheckedChevronColor = 0xFFFFFFFF;
// These slot numbers are looked up through ThemeManager::Color at each paint, while the two
// colours above are fixed.
constexpr int kTextColorSlot = 199;
constexpr int kChevronSlot = 208;
constexpr int kDisabledChevronSlot = 423;
constexpr qreal kFadedImageOpacity = 0.35;
constexpr int kPressShift = 2;
constexpr int kPopupAboveLift = 40;

}  // namespace

int ToolbarButtonItem::ArrowWidth() {
    ThemeManager* theme = ThemeManager::GetInstance();
    const QImage* marker = theme ? theme->GetDropDownArrowIcon() : nullptr;
    return marker ? ImageSize(marker).width() : kDefaultArrowWidth;
}

void ToolbarButtonItem::Init(const QString& text, const QString& tooltip, const QRect& rect, QWidget* owner,
                             QWidget* target, int id) {
    text_ = text;
    tooltip_ = tooltip;
    rect_ = rect;
    owner_ = owner;
    target_ = target;
    id_ = id;
}

// Only the pointers are stored, so the images must outlive the item or be replaced before it is
// next measured or painted. The checked and disabled images may be null; Paint then uses the
// normal one.
void ToolbarButtonItem::SetImages(const QImage* normal, const QImage* checked, const QImage* disabled) {
    normal_ = normal;
    checkedImage_ = checked;
    disabledImage_ = disabled;
}

void ToolbarButtonItem::SetTextColors(uint32_t normal, uint32_t hot, uint32_t checked) {
    normalTextColor_ = normal;
    hotTextColor_ = hot;
    checkedTextColor_ = checked;
}

void ToolbarButtonItem::SetBackgroundColors(uint32_t hot, uint32_t normal, uint32_t checked) {
    hotBackground_ = hot;
    normalBackground_ = normal;
    checkedBackground_ = checked;
}

void ToolbarButtonItem::SetPadding(int horizontal, int vertical) {
    paddingX_ = horizontal;
    paddingY_ = vertical;
}

void ToolbarButtonItem::SetFont(float points, int style) {
    fontSize_ = points;
    fontStyle_ = style;
}

QSize ToolbarButtonItem::MeasureLabel() const {
    if (text_.isEmpty())
        return {0, 0};
    return MeasureToolbarText(text_, fontSize_, fontStyle_);
}

// Only the normal image is measured, so changing state does not change the size. With a 24 x 24
// image, a 50 x 16 label and the default padding and gap, the width is 24 + 50 + 8 + 2 = 84 and
// the height 24 + 8 = 32. Without text it is 26 x 26, as the padding is not used. A drop-down adds
// the arrow width to either.
QSize ToolbarButtonItem::CalcSize(bool showText) const {
    const QSize image = ImageSize(normal_);
    QSize size;
    if (!(showText_ && showText)) {
        size = {image.width() + 2, image.height() + 2};
    } else {
        const QSize label = MeasureLabel();
        size.setHeight(std::max(image.height(), label.height()) + 2 * paddingY_);
        size.setWidth(image.width() + label.width() + 2 * paddingX_ +
                      (image.width() > 0 && label.width() > 0 ? imageTextGap_ : 0));
    }
    if (dropDown_)
        size.rwidth() += ArrowWidth();
    return size;
}

QRect ToolbarButtonItem::ArrowPartRect() const {
    // The cap keeps the arrow inside a button narrower than it, so the main part never gets a
    // negative width. A button at x 10, 100 wide, with a 12 wide arrow has its arrow at 98 and a
    // main part 88 wide.
    const int width = std::min(ArrowWidth(), rect_.width());
    return {rect_.x() + rect_.width() - width, rect_.y(), width, rect_.height()};
}

bool ToolbarButtonItem::IsPointInArrow(QPoint point) const {
    if (!dropDown_ || ArrowWidth() <= 0)
        return false;
    return ArrowPartRect().contains(point);
}

QRect ToolbarButtonItem::GetMainPartRect() const {
    if (ArrowWidth() <= 0)
        return rect_;
    QRect main = rect_;
    main.setWidth(rect_.width() - ArrowPartRect().width());
    return main;
}

QRect ToolbarButtonItem::GetHotPartRect() const { return arrowHot_ ? ArrowPartRect() : GetMainPartRect(); }

void ToolbarButtonItem::InvalidateGrown(int grow) const {
    if (owner_)
        owner_->update(rect_.adjusted(-grow, -grow, grow, grow));
}

void ToolbarButtonItem::InvalidateOwner() const {
    if (owner_)
        owner_->update();
}

void ToolbarButtonItem::SetEnabled(bool enabled) {
    // The update pass calls this repeatedly, so an unchanged state must not cause a repaint.
    if (disabled_ == !enabled)
        return;
    disabled_ = !enabled;
    InvalidateGrown(2);
}

void ToolbarButtonItem::SetChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    InvalidateGrown(4);
}

void ToolbarButtonItem::SetArrowHot(bool hot) {
    if (arrowHot_ == hot)
        return;
    arrowHot_ = hot;
    InvalidateGrown(2);
}

void ToolbarButtonItem::Paint(QPainter& painter) {
    if (!visible_)
        return;
    ThemeManager* theme = ThemeManager::GetInstance();
    if (separator_) {
        const int x = rect_.x() + rect_.width() / 2;
        DrawRoundCapLine(painter, kSeparatorColor, 1.0f, x, rect_.y(), x, rect_.y() + rect_.height());
        return;
    }
    const QImage* image = normal_;
    // Checked wins over disabled: a button that is both shows its checked image, unfaded.
    if (checked_)
        image = checkedImage_ ? checkedImage_ : normal_;
    else if (disabled_)
        image = disabledImage_ ? disabledImage_ : normal_;
    const QSize imageSize = ImageSize(image);
    const uint32_t background = hot_ && !checked_ && !disabled_ ? hotBackground_ : normalBackground_;
    // The whole look moves right and down by this much while pressed; rect_ itself stays put.
    const int s = pressed_ ? kPressShift : 0;
    const bool withText = showText_ && !text_.isEmpty();
    const int arrow = dropDown_ ? ArrowWidth() : 0;
    int imageX = rect_.x() + s;
    // Without text the image is centred in the space left of the arrow: width 40, arrow 12 and
    // image 24 give an offset of 2.
    if (!withText)
        imageX += (rect_.width() - arrow - imageSize.width()) / 2;

    painter.save();
    // On a split button only the part under the mouse is highlighted. The clip is undone before
    // the image and text are drawn, or they would be cut off as well.
    if (split_ && hot_ && !checked_)
        painter.setClipRect(GetHotPartRect().translated(s, s));
    DrawRoundRect(painter, rect_.translated(s, s), 6, 1, background, true, background);
    painter.restore();

    const int top = rect_.y();
    if (image) {
        // Without an image of its own for the disabled state, the normal one is drawn faded.
        painter.save();
        if (disabled_ && !checked_ && !disabledImage_)
            painter.setOpacity(kFadedImageOpacity);
        painter.drawImage(QPoint(imageX, top + (rect_.height() - imageSize.height()) / 2 + s), *image);
        painter.restore();
    }

    // Tracks where the drawn content ends, because the chevron is placed after it. A 24 wide image
    // at x 0 and a 50 wide label end at 24 + 2 + 50 = 76, so a 12 wide arrow has its chevron
    // centred at 82.
    int contentEnd = image ? imageX + imageSize.width() + imageTextGap_ : imageX;
    if (withText) {
        const QSize label = MeasureLabel();
        const int left =
            image ? imageX + imageSize.width() + imageTextGap_ : rect_.x() + s + (rect_.width() - label.width()) / 2;
        uint32_t color = checked_ ? checkedTextColor_ : hot_ ? hotTextColor_ : theme->Color(kTextColorSlot);
        TextBoxFormat format;
        format.centre = true;
        DrawTextInRect(painter, text_, QRectF(left, top + s, label.width(), rect_.height()), format, color,
                       theme->FaceName(), ToolbarFontSize(fontSize_), fontStyle_);
        contentEnd = left + label.width();
    }
    if (dropDown_) {
        const uint32_t color = checked_    ? kCheckedChevronColor
                               : disabled_ ? theme->Color(kDisabledChevronSlot)
                                           : theme->Color(kChevronSlot);
        DrawChevronDown(painter, contentEnd + arrow / 2, top + rect_.height() / 2 + s, 8, 5, color, 1.5f);
    }
}

QRect ToolbarButtonItem::ToScreen(const QRect& rect, const QWidget* from) const {
    if (!from)
        return rect;
    return {from->mapToGlobal(rect.topLeft()), rect.size()};
}

// Picks the window and the point handed to the callback, one pixel below the button. A 40 x 30
// button at screen (100, 200) gives (120, 231), or (120, 191) when the popup is lifted.
// popupAbove_ is tested first and so overrides mainFramePopup_. The callback must be set, since
// calling an empty std::function throws.
void ToolbarButtonItem::RunClickCallback() {
    QWidget* window = nullptr;
    QRect screen = ToScreen(rect_, owner_);
    int x = screen.x() + screen.width() / 2;
    if (popupAbove_) {
        window = ToolbarMainWindow();
        screen.translate(0, -kPopupAboveLift);
    } else if (mainFramePopup_) {
        window = owner_;
        if (id_ == kFileButtonCommand)
            x = screen.x();
    } else {
        window = target_ ? target_.data() : ToolbarMainWindow();
    }
    callback_(window, QPoint(x, screen.y() + screen.height() + 1));
}

void ToolbarButtonItem::OnLButtonDown(QPoint point) {
    if (!visible_ || disabled_)
        return;
    arrowPress_ = split_ && dropDown_ && IsPointInArrow(point);
    // The main part of a split button only arms here and leaves the action to the release. Its
    // arrow goes on to the callback or the menu below.
    if (split_ && !arrowPress_) {
        pressed_ = true;
        InvalidateGrown(0);
    } else if (callback_) {
        // The button looks checked while what it opened is in use. pressed_ stays false, so the
        // release that follows does nothing.
        checked_ = true;
        InvalidateGrown(0);
        RunClickCallback();
    } else {
        // A button without a menu is armed for the release. One with a menu is not, as the menu
        // sends its own command.
        pressed_ = !menu_;
        ShowDropDownMenu(point);
        InvalidateOwner();
    }
}

void ToolbarButtonItem::SendCommand() const {
    if (!noCommand_)
        SendToolbarCommand(target_, id_, origin_);
}

void ToolbarButtonItem::OnLButtonUp(QPoint) {
    if (!visible_ || disabled_)
        return;
    // The arrow already did its work on the press, so its release must not send the button's
    // command too.
    if (arrowPress_) {
        arrowPress_ = false;
        pressed_ = false;
        return;
    }
    // Leaving the button clears pressed_, so dragging off before letting go cancels the click.
    if (!pressed_)
        return;
    pressed_ = false;
    InvalidateOwner();
    if (menu_)
        return;
    // The command may change the toolbar; the popup is asked for after it.
    const QPointer<QWidget> owner = owner_;
    SendCommand();
    // The local owner is tested first: if the command destroyed the owner window it is null, and
    // no member of the item is read.
    if (owner && popup_ && (popupFlags_ & kPopupAfterClick))
        PlacePopup(true);
}

void ToolbarButtonItem::ClickInPlaceOf(const QRect& place) {
    if (disabled_)
        return;
    // The place is in the owner's coordinates and stays until the next SetRect or Layout.
    // Visibility is not asked, since a button reached this way may be hidden in its toolbar.
    rect_ = place;
    if (callback_) {
        RunClickCallback();
        return;
    }
    if (menu_) {
        ShowDropDownMenu(place.center());
        return;
    }
    const QPointer<QWidget> owner = owner_;
    SendCommand();
    if (owner && popup_ && (popupFlags_ & kPopupAfterClick))
        PlacePopup(true);
}

// The menu hangs from the button's lower left corner wherever the click was.
void ToolbarButtonItem::ShowDropDownMenu(QPoint) {
    if (!menu_)
        return;
    QWidget* menuOwner = popupAbove_ || mainFramePopup_ ? ToolbarMainWindow() : target_.data();
    QRect anchor = ToScreen(rect_, owner_);
    if (popupAbove_)
        anchor.translate(0, -kPopupAboveLift);
    PopupMenu menu(owner_);
    menu_(menu);
    const int chosen = menu.TrackPopup(0, anchor.x(), anchor.y() + anchor.height());
    // A result of 0 or less sends nothing. The chosen entry's id goes out even when the button
    // itself is set to no-command.
    if (chosen > 0)
        SendToolbarCommand(menuOwner, chosen);
}

void ToolbarButtonItem::PlacePopup(bool afterClick) const {
    if (!popup_)
        return;
    const QRect button = ToScreen(rect_, owner_);
    // The popup is centred under the button: a 200 wide popup under a 40 wide button at x 100
    // starts at 100 + 20 - 100 = 20.
    QPoint at(button.x() + button.width() / 2 - popup_->width() / 2, button.y() + button.height() + 2);
    // A child widget is moved in its parent's coordinates, so the screen point has to be mapped
    // back.
    if (!popup_->isWindow() && popup_->parentWidget())
        at = popup_->parentWidget()->mapFromGlobal(at);
    // On hover a popup already in place and visible is left untouched, so entering the button
    // again does not move or raise it.
    if (afterClick || popup_->pos() != at)
        popup_->move(at);
    if (afterClick) {
        popup_->show();
        popup_->raise();
        popup_->update();
    } else if (!popup_->isVisible()) {
        popup_->show();
    }
}

void ToolbarButtonItem::OnMouseEnter() {
    if (disabled_)
        return;
    if (!hot_) {
        hot_ = true;
        InvalidateGrown(18);
    }
    // The default popup flags lack this one, so hovering opens a popup only where a builder asked
    // for it, and only while the button is checked.
    if (popup_ && checked_ && (popupFlags_ & kPopupOnHoverChecked))
        PlacePopup(false);
}

void ToolbarButtonItem::OnMouseLeave() {
    if (disabled_)
        return;
    // Disarms the button, which is what makes OnLButtonUp ignore a release after the mouse has
    // left.
    pressed_ = false;
    hot_ = false;
    arrowHot_ = false;
    InvalidateGrown(18);
}

void ToolbarButtonItem::UpdateCmdUI() {
    CommandRouter* router = FindCommandRouter(target_);
    if (!router)
        return;
    const CommandAnswer answer = router->AnswerOf(id_, origin_);
    // A button that only opens its drop-down sends no command, so the command's state does
    // not describe it (the Protect tab's signature button shares its id with "To Word"); the
    // entries of its drop-down carry their own states.
    if (!noCommand_) {
        // A plain command button is live only while something would run its command (on
        // the home page no document takes Save or Undo); one that opens its own window or
        // menu is live unless told otherwise.
        const bool plain = !callback_ && !menu_ && !popup_;
        // The router's own answer comes first. Without one, a button with a callback, menu or
        // popup is enabled, and a plain one depends on IsTaken.
        SetEnabled(answer.enabled.value_or(!plain || router->IsTaken(id_, origin_)));
        // An answer without a reason clears the old one, so a stale explanation does not stay in
        // the tooltip.
        disabledReason_ = answer.reason.value_or(QString());
    }
    if (answer.checked)
        SetChecked(*answer.checked);
}

QString ToolbarButtonItem::ShownTooltip() const {
    if (!disabled_ || disabledReason_.isEmpty())
        return tooltip_;
    // With no tooltip the reason stands alone, so the text never starts with an empty line.
    return tooltip_.isEmpty() ? disabledReason_ : tooltip_ + QLatin1Char('\n') + disabledReason_;
}

void ShowItemTooltip(QWidget* owner, const QHelpEvent& help, const ToolbarButtonItem* item) {
    const QString tip = item ? item->ShownTooltip() : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), tip, owner, item->Rect());
}
