// PhotoBookWindow: the photo book, a tab of the main window. The user adds pictures, sees them
// as a strip of thumbnails (click to select, Ctrl+click for more, drag to reorder, Delete or
// the small cross to remove; pictures dropped on the window are added), picks a page size and
// a grid in the layout panel on the left, sees the pages as small previews (the large cross
// removes a page), scrolls the strip and the previews with the wheel or their bars, and
// presses Apply: the
// engine lays the pictures out in a new document that opens as "Untitled". The pictures stay
// in the book between uses.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "pages/photobook/PhotoBookBuild.h"
#include "pages/photobook/PhotoBookGeometry.h"
#include "pages/photobook/PhotoBookModel.h"

class PhotoBookLayoutPanel;
class QMimeData;
class ScrollBarHelper;
class AppHost;

class PhotoBookWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 136;
    static constexpr int kThumbHeight = 106;
    static constexpr int kThumbStep = 148;
    static constexpr int kStripHeight = 138;
    static constexpr int kPreviewGap = 20;

    // tell shows a message to the user; unset, a prompt dialog does.
    explicit PhotoBookWindow(AppHost& host, QWidget* parent = nullptr, std::function<void(const QString&)> tell = {});
    ~PhotoBookWindow() override;

    const PhotoBookModel& Book() const { return book_; }
    PhotoBookLayoutPanel* LayoutPanel() const { return panel_; }
    QSizeF PagePoints() const;
    PDSDK_PhotoBookLayout Layout() const;

    // The commands of the window's buttons and keys.
    void AddImages();
    void AddFiles(const QStringList& paths);
    void RemoveImage(int index);
    void RemovePage(int page);
    void RemoveSelected();
    void MoveSelection(int target, bool atFront);
    void SetLayout(int columns, int rows);
    void ApplyPageSize(int index, photo_book::PageSizeMm custom);
    PhotoBookBuildOutcome BuildDocument();

    // Where things are, in window coordinates (scrolling applied).
    QRect AddButtonRect() const { return addButton_; }
    QRect ApplyButtonRect() const { return applyButton_; }
    QRect StripRect() const { return strip_; }
    QRect PreviewArea() const { return previewArea_; }
    QRect ThumbRect(int index) const;
    QRect PageRect(int page) const;
    QRect RemoveImageRect(int index) const;
    QRect RemovePageRect(int page) const;
    QRect DropMarker() const { return dropMarker_; }
    int ThumbAt(const QPoint& point) const;
    int PageAt(const QPoint& point) const;
    int StripScroll() const { return stripScroll_; }
    int PreviewScroll() const { return previewScroll_; }
    int StripContentWidth() const;
    int PreviewContentHeight() const;
    // The bars exist while their content does not fit; null otherwise.
    const ScrollBarHelper* StripBar() const;
    const ScrollBarHelper* PreviewBar() const;
    // The files of a drop that the book takes: local files with a picture's extension.
    static QStringList DroppedPictures(const QMimeData& data);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // PhotoBookWindow.cpp: layout.
    void Relayout();
    // The window's pictures in the theme's current colours.
    void ReloadPictures();
    QRect ContentArea() const;
    QRect PreviewRectUnscrolled(int page) const;
    void ClampScrolls();
    // Gives the bars the strip's and the previews' extent and offset.
    void UpdateScrollBars();
    void OnScrollBar(int orientation, int code, int position);
    void AfterBookChange();
    void Tell(const QString& text);

    // PhotoBookWindowPaint.cpp
    void PaintEmpty(QPainter& painter);
    void PaintHeader(QPainter& painter);
    void PaintStrip(QPainter& painter);
    void PaintPreviews(QPainter& painter);
    void PaintPageImages(QPainter& painter, int page, const QRect& target);
    void PaintButton(QPainter& painter, const QRect& rect, const QString& text, bool hot, bool apply,
                     qreal points) const;
    void PaintScrollBars(QPainter& painter) const;
    void PaintDragFeedback(QPainter& painter);

    // PhotoBookWindowPointer.cpp
    void UpdateDrag(const QPoint& point);
    void ComputeDropMarker(const QPoint& point);
    void EndDrag();
    void SetHot(int thumb, int page);

    AppHost& host_;
    std::function<void(const QString&)> tell_;
    PhotoBookModel book_;
    PhotoBookLayoutPanel* panel_ = nullptr;
    QImage emptyPicture_;
    QImage addIcon_;
    QImage addIconHot_;
    QImage removeIconLarge_;
    QImage removeIconSmall_;
    int pageSizeIndex_ = photo_book::kA4Index;
    photo_book::PageSizeMm custom_;

    QRect emptyPictureRect_;
    QRect emptyTitle_;
    QRect emptySubtitle_;
    QRect addButton_;
    QRect applyButton_;
    QRect header_;
    QRect strip_;
    QRect previewLabel_;
    QRect previewArea_;
    int stripScroll_ = 0;
    int previewScroll_ = 0;
    std::unique_ptr<ScrollBarHelper> stripBar_;
    std::unique_ptr<ScrollBarHelper> previewBar_;

    QPoint press_{-1, -1};
    bool addHot_ = false;
    bool applyHot_ = false;
    int hotThumb_ = -1;
    int hotPage_ = -1;
    bool dragging_ = false;
    QPoint dragPoint_{-1, -1};
    int dropTarget_ = -1;
    QRect dropMarker_;
};
