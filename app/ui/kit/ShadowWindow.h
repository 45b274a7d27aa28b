// ShadowWindow: the drop shadow of a floating child window (a floating tool group, a
// popup inside the main window). It is a sibling widget placed just under the floating
// window, reaching the style's margin beyond it, painted over its parent and passing every
// click through. Being part of the parent's own drawing it needs no compositor and no
// layered window, so it shows the same on X11 with or without one and on Wayland.
//
// It follows the floating window by itself: moves, resizes, showing, hiding and restacking
// of that window move, show or hide the shadow; it dies with it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/kit/ShadowStyle.h"

class ShadowWindow : public QWidget {
public:
    // The floating window must be a child widget; a top-level one gets no shadow.
    explicit ShadowWindow(QWidget* floating);

    // A style with the same picture changes nothing.
    void SetStyle(const ShadowStyle& style);
    const ShadowStyle& Style() const { return style_; }
    // Whether the owner wants the shadow at all; it still shows only with its window.
    void SetVisible(bool wanted);
    // Places the shadow around the floating window and shows or hides it with that window.
    void Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> floating_;
    ShadowStyle style_;
    bool wanted_ = true;
};
