// SkinnedEdit: the text field of the skinned dialogs. Its frame changes colour with hover,
// focus and state (or is reduced to an underline); while it is empty and unfocused it shows
// a muted placeholder; it can centre its text.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <optional>

class SkinnedEdit : public QLineEdit {
    Q_OBJECT
public:
    // The width of the frame band.
    static constexpr int kEdgeWidth = 2;
    static constexpr uint32_t kUnderlineFocused = 0xFF9440FF;
    static constexpr uint32_t kUnderline = 0xFF7D7D7D;

    explicit SkinnedEdit(QWidget* parent = nullptr);

    void SetPlaceholder(const QString& text);
    const QString& Placeholder() const { return placeholder_; }
    // The frame in the background colour with a 1-pixel line along the bottom; with
    // onlyWhenFocused the line shows only while the edit has the focus.
    void SetUnderlineFrame(bool underline, bool onlyWhenFocused);
    // Own background colours in place of the theme's (0xAARRGGBB); nullopt: the theme's.
    void SetOwnBackgrounds(std::optional<uint32_t> enabled, std::optional<uint32_t> disabled);
    void SetCentredText(bool horizontally, bool vertically);
    // Without the edge frame the edit paints no frame at all.
    void SetEdgeFrame(bool on);

    uint32_t BackgroundColor() const;
    uint32_t FrameColor() const;
    // Whether the next paint shows the placeholder in place of the text.
    bool ShowsPlaceholder() const;
    bool IsHot() const { return hot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ApplyMargins();
    Qt::Alignment TextAlignment() const;
    void DrawFrame(QPainter& painter) const;

    QString placeholder_;
    bool underline_ = false;
    bool underlineOnlyWhenFocused_ = false;
    std::optional<uint32_t> ownEnabled_;
    std::optional<uint32_t> ownDisabled_;
    bool centre_ = false;
    bool verticalCentre_ = false;
    bool edgeFrame_ = true;
    bool hot_ = false;
};
