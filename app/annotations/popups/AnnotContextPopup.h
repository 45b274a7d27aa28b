// AnnotContextPopup: the small floating bar of four icon buttons beside an
// annotation: Copy (Copy Text for text markup), Delete, Add Comment and Property. Property
// opens the colour popup (notes, text markup), the stroke popup (lines, polylines, ink) or
// the shape popup (squares, circles, polygons) of the annotation in its place; the popup it
// opens is made once and kept for later clicks. A button acts when the press and the
// release are both on it. It hides on any action, Esc, a key the view uses, and losing the
// activation.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "annotations/AnnotRef.h"
#include "pdsdk_types.h"

class AnnotPopupWindow;
class AnnotWorkspace;
class IPDF_Annot;
class PageViewItem;

class AnnotContextPopup final : public QWidget {
public:
    static constexpr int kDialogId = 531;
    // The popup's outer margin, which the placement leaves out.
    static constexpr int kInset = 6;
    enum Button { kCopy = 0, kDelete = 1, kComment = 2, kProperty = 3, kButtonCount = 4 };
    static constexpr int kNone = -1;

    // view: the page view, which receives the keys the popup does not use.
    AnnotContextPopup(AnnotWorkspace& workspace, PageViewItem* item, IPDF_Annot* annotation, QWidget* view);
    ~AnnotContextPopup() override;

    bool Shows(IPDF_Annot* annotation) const { return ref_.Refers(annotation); }
    bool IsTextMarkup() const { return textMarkup_; }
    // Places the popup beside the annotation near the point (view client pixels) and shows it.
    void ShowNear(IntPoint point);

    const QRect& ButtonRect(int button) const { return buttons_[static_cast<size_t>(button)]; }
    QString ToolTipText(int button) const;
    // The number of the button's icon in the annotation property icons.
    int IconNumber(int button) const;
    int HoverIndex() const { return hover_; }

    // The buttons' actions.
    void CopyAnnot();
    void DeleteAnnot();
    void AddComment();
    // Opens the property popup of the annotation's kind where this popup stood; null for
    // kinds without one.
    AnnotPopupWindow* ShowPropertyPopup();
    AnnotPopupWindow* PropertyPopup() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int ButtonAt(QPoint point) const;
    void Run(int button);

    AnnotWorkspace& workspace_;
    AnnotRef ref_;
    bool textMarkup_ = false;
    QWidget* view_;
    std::array<QRect, kButtonCount> buttons_{};
    int hover_ = kNone;
    int pressed_ = kNone;
    // The property popups made so far, one per kind.
    std::unique_ptr<AnnotPopupWindow> colorPopup_;
    std::unique_ptr<AnnotPopupWindow> strokePopup_;
    std::unique_ptr<AnnotPopupWindow> shapePopup_;
    AnnotPopupWindow* shown_ = nullptr;
};
