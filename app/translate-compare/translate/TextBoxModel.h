// TextBoxModel: the small text box the translation popup draws twice, for the selected text
// and for its translation. It is no window: it holds a rectangle of the popup, a text that
// wraps at the box's width, a scroll offset and a selection made with the mouse, and the
// popup asks it to lay out, draw, find the character under a point and give the selection.
#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QColor;
class QPainter;

class TextBoxModel {
public:
    // The box's font: the theme's face at 10.5 points.
    TextBoxModel();
    explicit TextBoxModel(const QFont& font);
    ~TextBoxModel();
    TextBoxModel(const TextBoxModel&) = delete;
    TextBoxModel& operator=(const TextBoxModel&) = delete;

    void SetRect(const QRect& rect) { rect_ = rect; }
    const QRect& Rect() const { return rect_; }
    void SetText(const QString& text) { text_ = text; }
    const QString& Text() const { return text_; }

    // Wraps the text at the box's width; called after every change of the text or width.
    void Layout();
    qreal ContentHeight() const { return contentHeight_; }
    // Kept between 0 and the content height less the box height.
    void SetScrollOffset(qreal offset);
    qreal ScrollOffset() const { return scrollOffset_; }
    // The newest text in sight: scrolled to the end.
    void ScrollToEnd() { SetScrollOffset(contentHeight_ - rect_.height()); }

    void Draw(QPainter& painter, const QColor& textColor, const QColor& selectionColor) const;
    // The box (client pixels) that the selection's highlight fills: one rectangle from the
    // first selected line to the last, the whole width when they differ; empty without one.
    QRectF SelectionRect() const;
    // The character under a client point; the text's length below the last line.
    int HitTest(QPoint point) const;

    bool HasSelection() const { return anchor_ != caret_; }
    QString GetSelectedText() const;
    void ClearSelection();
    void BeginDrag(int index);
    // While dragging, the caret follows the pointer.
    void DragTo(int index);
    void EndDrag();
    bool IsDragging() const { return dragging_; }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    void SetSelection(int anchor, int caret);

private:
    QFont font_;
    QRect rect_;
    QString text_;
    std::unique_ptr<QTextLayout> layout_;
    qreal contentHeight_ = 0;
    qreal scrollOffset_ = 0;
    bool dragging_ = false;
    int anchor_ = 0;
    int caret_ = 0;
};
