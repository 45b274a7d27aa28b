// AppearancePopup: the popup of the main menu's "Appearance" entry. The user picks the light,
// dark or follow-the-desktop mode, one of fifteen preset colour schemes or a custom accent
// (in the colour picker), switches "Follow device color scheme" and restores the defaults.
// Every choice takes effect at once through the theme manager, which saves it and tells every
// window; there is no OK or Cancel. Esc or a click elsewhere closes it.
//
// Keys: the arrow keys and Tab move a focus ring over the choices, Space and Enter choose.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class ColorPickerPopup;
class ScreenFitScroller;

class AppearancePopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 640;
    static constexpr int kSwatchCount = 16;
    static constexpr int kCustomSwatch = 15;
    // The preset each of swatches 0..14 shows.
    static constexpr int kSwatchPresets[15] = {1, 7, 8, 11, 9, 2, 3, 12, 13, 4, 10, 5, 14, 6, 0};

    // The choices a focus ring can rest on, in focus order.
    enum Target {
        kLightMode,
        kDarkMode,
        kDeviceMode,
        kFirstSwatchTarget,
        kFollowSwitch = kFirstSwatchTarget + 16,
        kRestoreDefaults,
        kCloseButton,
        kTargetCount
    };

    explicit AppearancePopup(QWidget* parent);

    // Opens the popup beside the cursor position, kept 8 pixels inside its owner's window where
    // it fits there, else inside the work area.
    void OpenAt(QPoint cursor);
    static QPoint Place(QPoint cursor, const QRect& workArea);
    // Where the popup is kept: the part of the window on the work area when the popup fits in it.
    static QRect PlacementArea(const QRect& workArea, const QRect& window);

    static int HitTestSwatch(QPoint point);
    static QRect SwatchRect(int swatch);
    static QRect ModeSegment(int mode);
    static QRect ModeControl() { return QRect(24, 60, 352, 52); }
    static QRect FollowSwitch() { return QRect(336, 516, 40, 22); }
    static QRect RestoreButton() { return QRect(110, 566, 180, 34); }
    static QRect CloseButton() { return QRect(352, 12, 36, 36); }
    // The swatch carrying the selection mark for the theme's current choice.
    static int SelectedSwatch();

    int HotSwatch() const { return hotSwatch_; }
    int FocusTarget() const { return focus_; }
    ColorPickerPopup* Picker() const { return picker_; }

    // What a press on a target does.
    void Choose(int target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Rounded corners, cut at the popup's present size.
    void SetOutlineMask();
    void OpenPicker();
    void ClosePicker();
    QRect TargetRect(int target) const;

    int hotSwatch_ = -1;
    bool restoreHot_ = false;
    bool closeHot_ = false;
    int focus_ = -1;
    ScreenFitScroller* fit_;
    QPointer<ColorPickerPopup> picker_;
};

// Opens the appearance popup of a window at the cursor; it deletes itself when closed.
AppearancePopup* ShowAppearancePopup(QWidget* parent, QPoint cursor);
