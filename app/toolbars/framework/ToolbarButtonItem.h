// ToolbarButtonItem: one windowless owner-drawn button of a toolbar. It knows its rectangle
// (in its owner window's client coordinates), its state, its look and its command; the owner
// window forwards painting, mouse and update passes to it, and the item repaints parts of the
// owner when its state changes. Items are collected, laid out and hit-tested by a
// ToolbarButtonGroup, which owns them.
//
// A release sends the command through the command router of the target's window
// (ToolbarCommandTarget.h); the update pass asks the same router whether the command is
// enabled and checked. Images belong to the theme (or another owner), never to the item.
// UI thread only.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "commands/CommandRouter.h"

class PopupMenu;
class QHelpEvent;
class QImage;
class QPainter;

class ToolbarButtonItem {
public:
    // Called with a window and a screen point when the button is pressed; builders use it to
    // open a popup under the button.
    using ClickCallback = std::function<void(QWidget* window, QPoint screenPoint)>;
    // Fills the drop-down menu shown under the button when it is pressed.
    using MenuFiller = std::function<void(PopupMenu& menu)>;

    // Popup flags: when the popup window shows.
    static constexpr int kPopupOnHoverChecked = 2;
    static constexpr int kPopupAfterClick = 4;
    static constexpr int kSeparatorCommand = 33078;
    // The arrow part when the theme has no drop-down marker.
    static constexpr int kDefaultArrowWidth = 12;
    // The File button's callback point is its left edge, not its centre.
    static constexpr int kFileButtonCommand = 34322;

    ToolbarButtonItem() = default;
    virtual ~ToolbarButtonItem() = default;
    ToolbarButtonItem(const ToolbarButtonItem&) = delete;
    ToolbarButtonItem& operator=(const ToolbarButtonItem&) = delete;

    virtual void SetRect(const QRect& rect) { rect_ = rect; }
    virtual void Paint(QPainter& painter);
    // Copies the texts, rectangle, owner, target and command id.
    virtual void Init(const QString& text, const QString& tooltip, const QRect& rect, QWidget* owner, QWidget* target,
                      int id);
    // Text counts only when both the item's and the caller's show-text flags are set.
    virtual QSize CalcSize(bool showText) const;
    virtual void OnLButtonDown(QPoint point);
    virtual void OnLButtonUp(QPoint point);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void ShowDropDownMenu(QPoint point);
    // What a click does, for a button that stands elsewhere for now (an entry of a "more"
    // menu): the button takes the place given, then runs its click callback, opens its
    // drop-down menu, or sends its command and shows its popup under that place. Nothing
    // while disabled.
    void ClickInPlaceOf(const QRect& place);
    virtual bool IsVisible() const { return visible_; }
    virtual void SetVisible(bool visible) { visible_ = visible; }

    // State changes repaint the item in its owner.
    void SetEnabled(bool enabled);
    void SetChecked(bool checked);
    void SetArrowHot(bool hot);
    void SetDropDown(bool dropDown) { dropDown_ = dropDown; }
    bool IsPointInArrow(QPoint point) const;
    // The arrow part while the arrow is hot, else the rest of the button.
    QRect GetHotPartRect() const;
    QRect GetMainPartRect() const;
    QRect ArrowPartRect() const;
    // Asks the router whether the command is enabled and checked; points no handler
    // answers are left as they are.
    void UpdateCmdUI();
    void SetCommandTarget(QWidget* target) { target_ = target; }

    // Fields builders set.
    const QRect& Rect() const { return rect_; }
    int CommandId() const { return id_; }
    void SetCommandId(int id) { id_ = id; }
    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    const QString& Tooltip() const { return tooltip_; }
    void SetTooltip(const QString& tooltip) { tooltip_ = tooltip; }
    // The tooltip as shown: a disabled button adds, on a line of its own, why its command is
    // unavailable when the update pass was told.
    QString ShownTooltip() const;
    QWidget* Owner() const { return owner_; }
    QWidget* CommandTarget() const { return target_; }
    void SetImages(const QImage* normal, const QImage* checked, const QImage* disabled);
    const QImage* NormalImage() const { return normal_; }
    const QImage* CheckedImage() const { return checkedImage_; }
    const QImage* DisabledImage() const { return disabledImage_; }
    void SetTextColors(uint32_t normal, uint32_t hot, uint32_t checked);
    void SetBackgroundColors(uint32_t hot, uint32_t normal, uint32_t checked);
    uint32_t HotBackground() const { return hotBackground_; }
    uint32_t CheckedBackground() const { return checkedBackground_; }
    uint32_t NormalTextColor() const { return normalTextColor_; }
    uint32_t HotTextColor() const { return hotTextColor_; }
    uint32_t CheckedTextColor() const { return checkedTextColor_; }
    void SetPadding(int horizontal, int vertical);
    void SetFont(float points, int style);
    void SetShowText(bool show) { showText_ = show; }
    bool ShowsText() const { return showText_; }
    void SetSeparator(bool separator) { separator_ = separator; }
    bool IsSeparator() const { return separator_; }
    void SetSplit(bool split) { split_ = split; }
    bool IsSplit() const { return split_; }
    bool HasDropDown() const { return dropDown_; }
    void SetNoCommand(bool noCommand) { noCommand_ = noCommand; }
    // Where the command counts as coming from; the main window's menus and keys by default.
    void SetCommandOrigin(CommandOrigin origin) { origin_ = origin; }
    bool IsNoCommand() const { return noCommand_; }
    void SetClickCallback(ClickCallback callback) { callback_ = std::move(callback); }
    bool HasClickCallback() const { return static_cast<bool>(callback_); }
    void SetDropDownMenu(MenuFiller filler) { menu_ = std::move(filler); }
    bool HasDropDownMenu() const { return static_cast<bool>(menu_); }
    void SetPopup(QWidget* popup) { popup_ = popup; }
    QWidget* Popup() const { return popup_; }
    // Shows the popup window under the button, as a click does.
    void OpenPopup() const { PlacePopup(true); }
    void SetPopupFlags(int flags) { popupFlags_ = flags; }
    int PopupFlags() const { return popupFlags_; }
    void SetMainFramePopup(bool on) { mainFramePopup_ = on; }
    void SetPopupAbove(bool on) { popupAbove_ = on; }
    void SetBaseline(int y) { baseline_ = y; }
    int Baseline() const { return baseline_; }

    bool IsHot() const { return hot_; }
    void SetHot(bool hot) { hot_ = hot; }
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    bool IsDisabled() const { return disabled_; }
    bool IsChecked() const { return checked_; }
    bool IsArrowHot() const { return arrowHot_; }
    bool IsArrowPress() const { return arrowPress_; }

    // The width of the arrow part: the theme's drop-down marker, else kDefaultArrowWidth.
    static int ArrowWidth();

protected:
    // Repaints the item rectangle grown by that many pixels in the owner.
    void InvalidateGrown(int grow) const;
    void InvalidateOwner() const;
    // Sends the command to the target's router unless no-command is set.
    void SendCommand() const;
    // Moves the popup window under the button; with always, also when it is in place.
    void PlacePopup(bool afterClick) const;
    // The text's size in the item's font; 0 x 0 for no text.
    QSize MeasureLabel() const;
    QRect ToScreen(const QRect& rect, const QWidget* from) const;

    bool checked_ = false;
    bool pressed_ = false;
    bool hot_ = false;
    bool disabled_ = false;
    bool arrowHot_ = false;
    bool arrowPress_ = false;
    uint32_t hotBackground_ = 0xFFFFFFFF;
    uint32_t normalBackground_ = 0x00FFFFFF;
    uint32_t checkedBackground_ = 0xFFFFFFFF;
    bool split_ = false;

private:
    void RunClickCallback();

    bool mainFramePopup_ = true;
    bool popupAbove_ = false;
    QRect rect_;
    const QImage* normal_ = nullptr;
    const QImage* checkedImage_ = nullptr;
    const QImage* disabledImage_ = nullptr;
    int id_ = -1;
    bool noCommand_ = false;
    CommandOrigin origin_ = CommandOrigin::Main;
    QPointer<QWidget> target_;
    QPointer<QWidget> owner_;
    QString text_;
    QString tooltip_;
    QString disabledReason_;
    MenuFiller menu_;
    bool separator_ = false;
    ClickCallback callback_;
    uint32_t normalTextColor_ = 0xFF000000;
    uint32_t hotTextColor_ = 0xFF000000;
    uint32_t checkedTextColor_ = 0xFF000000;
    bool visible_ = true;
    int paddingX_ = 4;
    int paddingY_ = 4;
    int imageTextGap_ = 2;
    bool showText_ = true;
    bool dropDown_ = false;
    QPointer<QWidget> popup_;
    int popupFlags_ = kPopupAfterClick;
    float fontSize_ = 0;
    int fontStyle_ = 0;
    int baseline_ = 0;
};

// Answers a tool-tip event of the owner: the tip of the item under it (as ShownTooltip()
// words it) over the item's rectangle, or no tip where no item or an item without one is.
void ShowItemTooltip(QWidget* owner, const QHelpEvent& help, const ToolbarButtonItem* item);
