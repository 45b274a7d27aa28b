/*
 * Lays a black veil of opacity kVeilAlpha over its whole rectangle at each paint.
 */
#include "ui/kit/CVktEdt_DimOverlayWnd.h"

#include <QPainter>

CVktEdt_DimOverlayWnd::CVktEdt_DimOverlayWnd(QWidget* parent) : QWidget(parent) {}

void CVktEdt_DimOverlayWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kVeilAlpha));
}
