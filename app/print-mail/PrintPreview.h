// PrintPreview: the picture of one printed sheet in the print dialog. The sheet is laid
// out from the job's own layout (the chosen printer's paper at its resolution), scaled down
// to the preview's resolution and drawn by the same code that prints it, so the preview
// shows what the paper will show. A poster shows all tiles of its page in their grid, each
// tile as the sheet it prints on: the tile under the pointer is outlined, a press chooses a
// tile, and a double click shows that tile alone over the whole control until the next one.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <vector>

class PrintJob;
struct PrintSettings;
class PrintLayoutEngine;

class PrintPreview : public QWidget {
    Q_OBJECT
public:
    // Space between poster tiles, and round the sheets, in pixels.
    static constexpr int kTileGap = 6;
    static constexpr int kMargin = 10;
    // The resolutions sheets are drawn at: fitted to the control, within these bounds.
    static constexpr int kMinDpi = 18;
    static constexpr int kMaxDpi = 96;

    explicit PrintPreview(QWidget* parent = nullptr);

    // The sheets the stepper steps through: sheets, or for posters the pages.
    static int PreviewCount(const PrintSettings& settings, const PrintLayoutEngine& layout);
    // The printed sheets (poster tiles) a preview sheet shows.
    static std::vector<int> SheetsOf(const PrintSettings& settings, const PrintLayoutEngine& layout, int preview);

    // Draws preview sheet `preview` of the job, which must be laid out.
    void ShowSheet(PrintJob& job, int preview);
    void Clear();

    // What is shown: the drawn sheets in their grid, and where each lies in the control.
    const std::vector<QImage>& SheetImages() const { return images_; }
    const std::vector<QRect>& SheetRects() const { return rects_; }
    int GridColumns() const { return columns_; }
    int GridRows() const { return rows_; }
    // Preview pixels per printer pixel of the drawn sheets.
    double DrawScale() const { return drawScale_; }
    // Poster tiles by their place in the grid (row by row): under the pointer, chosen by a
    // press; -1 for none. Zoomed: the chosen tile is shown alone.
    int HoverTile() const { return hoverTile_; }
    int SelectedTile() const { return selectedTile_; }
    bool IsZoomed() const { return zoomed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The tile whose sheet lies under a point; -1 outside the tiles or without a tile grid.
    int TileAt(QPoint point) const;
    bool ShowsTiles() const { return columns_ * rows_ > 1; }

    PrintJob* job_ = nullptr;
    int preview_ = 0;
    int hoverTile_ = -1;
    int selectedTile_ = -1;
    bool zoomed_ = false;
    std::vector<QImage> images_;
    std::vector<QRect> rects_;
    int columns_ = 0;
    int rows_ = 0;
    double drawScale_ = 0;
};
