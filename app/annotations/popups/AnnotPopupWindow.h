// AnnotPopupWindow: what the annotation colour and property popups share. A borderless
// window painted in the theme's popup colours with rounded corners, editing an
// AnnotPopupTarget. It hides (it is not destroyed) on Esc, on losing the activation, on a
// press anywhere outside it, and when the mouse, having been well inside, crosses its edge
// outwards; while the custom
// colour picker it opened runs, it stays. Other keys typed while it is active go on to its
// owner, the page view. A theme change repaints it.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "annotations/popups/AnnotPopupTarget.h"

class SwatchRow;

class AnnotPopupWindow : public QWidget {
public:
    // The band along the edge that counts as leaving.
    static constexpr int kLeaveInset = 6;

    AnnotPopupWindow(AnnotPopupTarget target, QWidget* owner, QSize size);

    const AnnotPopupTarget& Target() const { return target_; }
    // Edits another annotation or type from the next showing on.
    void SetTarget(AnnotPopupTarget target) { target_ = target; }
    bool IsPickingColor() const { return picking_; }

protected:
    // Reads the target's values into the controls; runs each time the popup shows.
    virtual void ReadValues() = 0;
    // Whether something of the popup (a dropped list) holds the mouse outside its window.
    virtual bool KeepsOpen() const { return false; }

    // Runs the custom colour picker under the anchor (popup pixels): the colour chosen
    // (0x00BBGGRR, -1 for its no-colour cell), nothing when cancelled.
    std::optional<int> PickCustomColor(const QRect& anchor, int current);
    // Ends a press on a colour row at the point (popup pixels): the colour the click chose, a
    // preset or one picked starting from current; nothing when the release chose none (a
    // press that left the row repaints the popup).
    std::optional<int> ReleaseOnSwatches(SwatchRow& row, QPoint point, int current);
    // The background, the rounded frame and the labels' look.
    void PaintFrame(QPainter& painter) const;
    void PaintLabel(QPainter& painter, const QRect& box, const QString& text) const;
    const QImage& WellIcon() const { return wellIcon_; }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void NoteEntered(QPoint global);

    AnnotPopupTarget target_;
    QPointer<QWidget> owner_;
    QImage wellIcon_;
    bool picking_ = false;
    bool entered_ = false;
};
