// Slider: the kit's track bar. It keeps every behaviour of the platform slider
// (range, position, dragging, keyboard steps, its signals) and paints itself as a capsule
// channel, dark up to the thumb, with a round thumb in a ring.
#pragma once

#include <QSlider>

#include <cstdint>
#include <optional>

class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    // One channel shaded from white to the channel colour instead of the two-tone channel.
    void SetGradient(bool on);
    // Without explicit colours the channel, the background and the ring follow the theme.
    void SetChannelColor(uint32_t argb);
    void SetBackgroundColor(uint32_t argb);
    void SetThumbRingColor(uint32_t argb);

    QRect ChannelRect() const;
    QRect ThumbRect() const;
    bool IsThumbHovered() const { return thumbHovered_; }

protected:
    // The slider's own geometry keeps the thumb's ring inside the widget at both ends.
    void initStyleOption(QStyleOptionSlider* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool gradient_ = false;
    std::optional<uint32_t> channelColor_;
    bool thumbHovered_ = false;
    std::optional<uint32_t> background_;
    std::optional<uint32_t> thumbRing_;
};
