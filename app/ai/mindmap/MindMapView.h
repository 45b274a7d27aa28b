// MindMapView: the assistant's mind map, a left-to-right tree of rounded boxes on a dark ground.
// It fits a new tree whole into the view, zooms with its toolbar and Ctrl+wheel (0.4 to 3.0), pans by
// dragging, the wheel and its scroll bars, and exports the tree as a PNG image at twice its
// size. A tree smaller than the view is drawn in its middle, and until the user zooms it is
// fitted again when the view changes size. Without a tree it shows a status text, with a
// turning arc beside it while a mind map is being made.
#pragma once

#include <QAbstractScrollArea>

#include <vector>

#include "ai/mindmap/MindMapLayout.h"

class MindMapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ToolbarButton { kNoButton = 0, kZoomInButton = 1, kZoomOutButton = 2, kExportButton = 3 };

    explicit MindMapView(QWidget* parent = nullptr);

    void SetTree(const QString& rootTitle, const std::vector<MindMapItem>& items);
    void ClearTree();
    bool HasTree() const { return !layout_.nodes.empty(); }
    const MindMapLayout& Layout() const { return layout_; }
    void SetStatusText(const QString& text);
    QString StatusText() const { return statusText_; }
    void SetSpinnerAngle(int degrees);
    // Whether the arc turns beside the status text (while a mind map is being made).
    void SetBusy(bool busy);
    bool IsBusy() const { return busy_; }
    // Where the tree's drawing starts in the view: centred when it is smaller than the view.
    QPoint TreeOrigin() const;
    // The file name offered on export, without folder and extension; empty offers "mindmap".
    void SetExportBaseName(const QString& name) { exportBaseName_ = name; }
    QString ExportFileName() const;
    // The wheel with its modifiers: Ctrl zooms, otherwise whole notches scroll.
    void HandleWheel(Qt::KeyboardModifiers modifiers, int delta);

    double Zoom() const { return zoom_; }
    QPoint ScrollOffset() const;
    QRect ButtonRect(ToolbarButton button) const;
    ToolbarButton HitTestToolbar(const QPoint& point) const;
    void ZoomBy(bool zoomIn);
    // Asks for a file name and writes the image there; a failure is reported in a message box.
    void ExportPng();
    // Writes the image to path; false when it could not be written.
    bool WritePng(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();
    void FitTree();
    void LayoutToolbar();
    void DrawWaiting(QPainter& painter);
    void DrawToolbar(QPainter& painter);
    void UpdateCursor(const QPoint& point);

    MindMapLayout layout_;
    QString statusText_;
    int spinnerAngle_ = 0;
    bool busy_ = false;
    // The zoom follows the view's size until the user zooms.
    bool fitted_ = true;
    QString exportBaseName_;
    ToolbarButton hoverButton_ = kNoButton;
    bool dragging_ = false;
    QPoint lastDrag_;
    QRect zoomInRect_;
    QRect zoomOutRect_;
    QRect exportRect_;
    double zoom_ = mindmap::kMaxFitZoom;
};
