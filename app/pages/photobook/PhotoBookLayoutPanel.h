// PhotoBookLayoutPanel: the "Page Layout Settings" side of the photo book: the page-size box,
// which opens the page-size popup, and three tiles for the grids 2 x 2, 2 x 3 and 3 x 3. Each
// choice goes straight to the book through the two callbacks. A size of 0 or less is refused:
// the box and the book keep the size they had.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "pages/photobook/PhotoBookPageSizePopup.h"

class PhotoBookLayoutPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kStyleCount = 3;
    static constexpr int kStartStyle = 2;  // 3 x 3

    using SetLayoutFn = std::function<void(int columns, int rows)>;
    using SetPageSizeFn = std::function<void(int index, photo_book::PageSizeMm custom)>;

    // Starts on the 3 x 3 grid; the book reads it from Style().
    PhotoBookLayoutPanel(SetLayoutFn setLayout, SetPageSizeFn setPageSize, QWidget* parent = nullptr);

    // The columns and rows of a style (tile) 0 to 2.
    static QPoint GridOf(int style);
    int Style() const { return style_; }
    int SizeIndex() const { return sizeIndex_; }
    photo_book::PageSizeMm CustomSize() const { return custom_; }
    QString SizeText() const { return sizeText_; }
    QRect BoxRect() const { return box_; }
    QRect TileRect(int style) const { return tiles_[static_cast<size_t>(style)]; }

    void ChooseStyle(int style);
    // Takes back what the popup closed with; false (nothing changes) for a size of 0 or less.
    bool TakePageSize(const PhotoBookPageSizeChoice& choice);
    // Runs the page-size popup under the box.
    void RunPageSizePopup();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PaintTile(QPainter& painter, int style) const;
    void SetHot(int hotTile, bool boxHot);

    SetLayoutFn setLayout_;
    SetPageSizeFn setPageSize_;
    QImage checkIcon_;
    QRect box_;
    std::array<QRect, kStyleCount> tiles_;
    QPoint press_{-1, -1};
    bool boxHot_ = false;
    int hotTile_ = -1;
    int style_ = -1;
    int sizeIndex_ = photo_book::kA4Index;
    photo_book::PageSizeMm custom_;
    QString sizeText_;
};
