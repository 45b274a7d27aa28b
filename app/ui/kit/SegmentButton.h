// SegmentButton: a tab-like plate with optional image, one of a row of mutually
// exclusive choices. A checked segment is open at the bottom like a selected tab and, with
// the accent bar on, marked by a line along its top.
#pragma once

#include <QImage>

#include "ui/kit/CheckBox.h"

class SegmentButton : public CheckBox {
    Q_OBJECT
public:
    static constexpr int kCornerDiameter = 6;
    static constexpr int kSquareCornerStrip = 8;
    static constexpr int kAccentInset = 4;
    static constexpr int kImageTextGap = 4;

    explicit SegmentButton(const QString& text = QString(), QWidget* parent = nullptr);

    // Images of the normal, hover, checked and disabled looks; null images are unset.
    void SetImages(const QImage& normal, const QImage& hover, const QImage& checked, const QImage& disabled);
    void SetAccentBar(bool on);
    // The image the next paint draws (null for none).
    QImage CurrentImage() const;
    // The plate's colours the next paint uses: fill, border, text.
    struct Look {
        uint32_t fill;
        uint32_t border;
        uint32_t text;
    };
    Look CurrentLook() const;
    QSize sizeHint() const override;

protected:
    Colors ThemeColors(const ThemeManager& theme) const override;
    void OnClicked() override;
    bool MovesWithArrows() const override { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    QImage normal_;
    QImage hover_;
    QImage checked_;
    QImage disabled_;
    bool accentBar_ = true;
};
