// CropPreview: the page preview of the crop and split dialog. It shows one page as
// the view shows it (turned by its rotation), rendered once per page, size and mode, and over
// it either the crop box with eight handles and a movable body, or the split lines with the
// marks that add (+) and delete (x) them. Margins are in points against the sides of the page
// as shown, so what the user sees is what the crop applies.
#pragma once

#include <QImage>
#include <QWidget>

#include "pages/CropGeometry.h"
#include "pages/SplitGrid.h"

class IPDF_Page;

class CropPreview : public QWidget {
    Q_OBJECT
public:
    // A handle number, clockwise from the top-left corner; kBody moves the whole box.
    static constexpr int kNoHandle = -1;
    static constexpr int kBody = 8;
    static constexpr int kCropInset = 8;
    static constexpr int kSplitInset = 32;

    explicit CropPreview(QWidget* parent = nullptr);

    // The page is not owned; null shows nothing.
    void SetPage(IPDF_Page* page);
    void SetSplitMode(bool split);
    bool IsSplitMode() const { return splitMode_; }
    void SetMargins(const CropMargins& shown);
    const CropMargins& Margins() const { return margins_; }
    // The size, in points, of what the margins leave of the page as shown.
    QSizeF CroppedSize() const;
    void SetEvenSplit(int rows, int columns);
    const SplitGrid& Grid() const { return grid_; }

    QRect PageArea() const { return pageRect_; }
    QRect CropArea() const { return cropRect_; }
    // The rectangles of the top (horizontal line) and left (vertical line) add marks.
    QRect AddHorizontalMark() const;
    QRect AddVerticalMark() const;
    QRect DeleteHorizontalMark(int index) const;
    QRect DeleteVerticalMark(int index) const;

signals:
    // A drag of the crop box ended; margins in points of the page as shown.
    void MarginsDragged(const CropMargins& shown);
    void SplitLinesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Layout();
    void UpdateCropRect();
    void RenderPage();
    QSizeF ShownPageSize() const;
    // Cropping works on the whole MediaBox; a split divides what the page shows.
    const PageRect& ShownBox() const { return splitMode_ ? visible_ : media_; }
    int HandleAt(QPoint point) const;
    QRect HandleRect(int handle) const;
    void DragCrop(QPoint point);
    void DragSplitLine(QPoint point);
    bool PressSplitMark(QPoint point);
    void PaintCrop(QPainter& painter) const;
    void PaintSplit(QPainter& painter) const;
    void UpdateCursor(QPoint point);

    IPDF_Page* page_ = nullptr;
    PageRect media_{};
    // What the page shows: its CropBox, or its MediaBox when it has none.
    PageRect visible_{};
    int quarterTurns_ = 0;
    QImage picture_;
    QRect pageRect_;
    QRect cropRect_;
    double scale_ = 0;
    bool splitMode_ = false;
    CropMargins margins_;
    SplitGrid grid_;
    int activeHandle_ = kNoHandle;
    QPoint lastPoint_;
    int draggedHorizontal_ = -1;
    int draggedVertical_ = -1;
};
