// PushButton: the button of the skinned dialogs (OK, Cancel, Apply...): a rounded,
// theme-coloured plate with centred text, an optional icon left of the text and an optional
// rotating busy arc. Space, Enter and Return click it while it has the focus.
#pragma once

#include <QAbstractButton>
#include <QTimer>

#include <cstdint>

class PushButton : public QAbstractButton {
    Q_OBJECT
public:
    // The three looks' colours, 0xAARRGGBB: index 0 normal, 1 hover, 2 disabled.
    struct Colors {
        uint32_t background = 0xFFFFFFFF;
        uint32_t fill[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0x00000000};
        uint32_t border[3] = {0, 0, 0};
        uint32_t text[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0};
    };
    // Where the colours come from: the theme's primary or secondary dialog button (read at
    // every paint, so the button follows theme changes), or colours the owner set.
    enum class Look { kPrimary, kSecondary, kCustom };

    static constexpr int kIconSize = 24;
    static constexpr int kIconGap = 2;
    static constexpr int kBusyGap = 8;
    static constexpr int kBusyStepDegrees = 40;
    static constexpr int kCornerDiameter = 8;

    explicit PushButton(const QString& text = QString(), QWidget* parent = nullptr);

    void SetLook(Look look);
    Look GetLook() const { return look_; }
    // Fixed colours; the look becomes kCustom.
    void SetColors(const Colors& colors);
    // The colours the next paint uses.
    Colors CurrentColors() const;

    // A page of one of the program's icon resources drawn left of the text; resource 0: none.
    void SetIcon(int resource, int page);
    void SetBusyArc(int resource) { busyResource_ = resource; }
    // Starts turning the busy arc by 40 degrees every interval; StopBusy stops and hides it.
    void StartBusy(int intervalMs);
    void StopBusy();
    bool IsBusy() const { return busyTimer_.isActive(); }
    int BusyAngle() const { return busyAngle_; }
    bool IsHovered() const { return hover_; }

    // Where the icon and the busy arc go for a text of width textWidth (device-independent).
    QRect IconRect(int textWidth) const;
    QRect BusyRect(int textWidth) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int TextWidth() const;

    Look look_ = Look::kSecondary;
    Colors custom_;
    int iconResource_ = 0;
    int iconPage_ = 0;
    int busyResource_ = 0;
    int busyAngle_ = 0;
    bool hover_ = false;
    QTimer busyTimer_;
};

// Colours a dialog's two buttons as its primary and secondary choice; either may be null.
void ApplyDialogButtonColors(PushButton* primary, PushButton* secondary);
