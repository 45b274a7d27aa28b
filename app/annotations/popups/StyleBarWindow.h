// StyleBarWindow: what the floating style bars over an annotation share: a window that never
// takes the focus (it hands it back to the page view), stands over its annotation (or under
// it near the view's top) and follows it while the view scrolls, hides once the annotation is
// no longer shown as chosen in the active document, and paints its bar, its panels' frames and
// their colour cells the same way.
#pragma once

#include <QBasicTimer>
#include <QWidget>

#include "annotations/AnnotRef.h"
#include "annotations/popups/StyleBarLayout.h"

class AnnotWorkspace;
class IPDF_Annot;
class PageViewItem;
class DocumentInterface;

class StyleBarWindow : public QWidget {
public:
    static constexpr int kFollowMs = 150;

    StyleBarWindow(AnnotWorkspace& workspace, QWidget* view);

    bool Shows(IPDF_Annot* annotation) const { return isVisible() && ref_.Refers(annotation); }
    const style_bar::BarLayout& Layout() const { return layout_; }
    // Hides the bar and forgets its annotation.
    virtual void Hide();

protected:
    IPDF_Annot* Annotation(PageViewItem** item = nullptr) const { return ref_.Resolve(item); }
    // Holds the annotation, shows the bar at the size without taking the focus and follows.
    void ShowOver(PageViewItem* item, IPDF_Annot* annotation);
    void SetAnnotation(PageViewItem* item, IPDF_Annot* annotation) { ref_ = AnnotRef::Of(item, annotation); }
    // Sizes the window and moves its bar over the annotation.
    void Place(QSize size);
    void ReturnFocus();
    // Whether the bar still belongs over the annotation: it is selected (and, for the text
    // bar, being edited).
    virtual bool StillWanted(DocumentInterface* document, IPDF_Annot* annotation) const;
    // Resizes for what is open and places the bar again.
    virtual void Refit() = 0;

    // The background, the bar's rounded frame and its separators; a hovered item's fill.
    void PaintBar(QPainter& painter, int hoverItem) const;
    // A panel's frame below the bar with its title.
    void PaintPanelFrame(QPainter& painter, int width, const QString& title) const;
    // The colour cells of a panel: the stroke colours, or the fill colours for fill; the
    // custom-colour wheel last.
    static void PaintColorCells(QPainter& painter, int width, bool fill, int current, int hoverCell);
    static QRectF Centred(const QRect& item, double size);
    // The annotation's rectangle in view pixels.
    static QRect DeviceRectOf(PageViewItem* item, IPDF_Annot* annotation);

    void timerEvent(QTimerEvent* event) override;
    // Escape in the page view closes the bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

    AnnotWorkspace& workspace_;
    QWidget* view_;
    style_bar::BarLayout layout_;

private:
    AnnotRef ref_;
    QBasicTimer follow_;
};
