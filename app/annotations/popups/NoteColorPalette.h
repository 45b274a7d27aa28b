// NoteColorPalette: the row of the five note colours the pop-up note opens above its
// colour swatch. A press and a release on the same cell choose its colour: the palette hides
// and tells its note. The colours are the theme's, read at every use.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class NoteColorPalette final : public QWidget {
public:
    static constexpr int kDialogId = 690;
    static constexpr int kCellCount = 5;

    NoteColorPalette(QWidget* note, std::function<void(uint32_t)> chosen);

    // The five note colours (0xAARRGGBB) in the theme now.
    static std::array<uint32_t, kCellCount> NoteColors();
    // Selects the cell of that colour (all four bytes equal); none when no cell has it.
    void SelectColor(uint32_t argb);
    int SelectedCell() const { return selected_; }
    QRect CellRect(int cell) const { return cells_[cell]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int CellAt(QPoint point) const;

    std::function<void(uint32_t)> chosen_;
    std::array<QRect, kCellCount> cells_;
    int hovered_ = -1;
    int selected_ = -1;
    int pressed_ = -1;
};
