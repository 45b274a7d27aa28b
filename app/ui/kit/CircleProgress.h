// CircleProgress: a percentage shown as a ring with a coloured arc running clockwise
// from the top and the number in its centre. Colours follow the theme until the owner sets
// its own.
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class CircleProgress : public QWidget {
public:
    static constexpr int kDefaultRingWidth = 6;

    explicit CircleProgress(QWidget* parent = nullptr);

    // Clamped to 0..100; repaints at once.
    void SetPercent(int percent);
    int Percent() const { return percent_; }
    void SetRingWidth(int width);
    int RingWidth() const { return ringWidth_; }
    void SetColors(uint32_t track, uint32_t arc, uint32_t text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
    int ringWidth_ = kDefaultRingWidth;
    std::optional<uint32_t> track_;
    std::optional<uint32_t> arc_;
    std::optional<uint32_t> text_;
};
