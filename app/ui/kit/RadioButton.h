// RadioButton: a round mark with text, and the base of the kit's checkable buttons
// (check box, segment button). The button keeps its check state itself, so any button of the
// family can join a peer group of mutually exclusive buttons. A completed click (mouse
// release over the button, Space, Enter or Return) updates the check state before the
// clicked signal reaches anyone else; arrow keys move the choice through the peer group.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <optional>

class ThemeManager;

class RadioButton : public QAbstractButton {
    Q_OBJECT
public:
    // 0xAARRGGBB colours; the triples are normal, hover, checked.
    struct Colors {
        uint32_t background = 0xFF000000;
        uint32_t fill[3] = {0xFF000000, 0xFF000000, 0xFF000000};
        uint32_t border[3] = {0xFF000000, 0xFF000000, 0xFF000000};
        uint32_t text[3] = {0xFF000000, 0xFF000000, 0xFF000000};
        uint32_t centre = 0xFFFFFFFF;
        uint32_t disabledFill = 0xFFF1F1F1;
        uint32_t disabledBorder = 0xFFD4D4D4;
        uint32_t disabledCheckedFill = 0xFFA9ACB3;
        float textSize = 9.0f;
        // Check boxes: the unchecked box is filled with this colour when the flag is set,
        // else with the background colour.
        uint32_t uncheckedFill = 0xFFFFFFFF;
        bool useUncheckedFill = false;
    };
    static constexpr int kNormal = 0;
    static constexpr int kHover = 1;
    static constexpr int kChecked = 2;
    static constexpr int kMarkSize = 16;
    static constexpr int kTextGap = 8;

    explicit RadioButton(const QString& text = QString(), QWidget* parent = nullptr);

    // Adds a button this one unchecks when it becomes checked; ignores null, itself and
    // buttons already listed. Groups are one-directional.
    void AddToGroup(RadioButton* button);
    int GetCheck() const { return checked_ ? 1 : 0; }
    // Checking a button unchecks its peers; an unchanged state changes nothing.
    void SetCheck(int state);
    // Stores the state without touching the peers.
    void SetState(int state);

    // The colours follow the theme (the default): read at every paint, so the button follows
    // theme changes. The background follows the window background unless one was set.
    void ApplyThemeColors();
    void SetBackgroundColor(uint32_t argb);
    // Fixed colours that no longer follow the theme.
    void SetColors(const Colors& colors);
    Colors CurrentColors() const;

    bool IsHovered() const { return hover_; }
    // The mark's box: d = min(width, height, 16) square, left-aligned, vertically centred.
    QRect MarkRect() const;
    QSize sizeHint() const override;

protected:
    virtual Colors ThemeColors(const ThemeManager& theme) const;
    // The check-state change of a completed click.
    virtual void OnClicked();
    // Whether arrow keys move the choice through the peer group.
    virtual bool MovesWithArrows() const { return true; }
    const QList<QPointer<RadioButton>>& Peers() const { return peers_; }
    void DrawText(QPainter& painter, int left, const Colors& colors) const;
    void DrawFocusRing(QPainter& painter, const QRect& box) const;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void MoveInGroup(int step);

    QList<QPointer<RadioButton>> peers_;
    bool themed_ = true;
    std::optional<uint32_t> background_;
    Colors custom_;
    bool checked_ = false;
    bool hover_ = false;
};
