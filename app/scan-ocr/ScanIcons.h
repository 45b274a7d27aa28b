// The line icons of the scanner dialog, drawn on a 24-unit grid scaled into a rectangle and
// stroked with round caps and joins.
#pragma once

#include <QRectF>

#include <cstdint>

class QPainter;

enum class ScanIcon : int {
    Scanner = 0,
    Refresh = 1,
    Document = 2,
    DocumentPlus = 3,
    Check = 4,
    CheckCircle = 7,
    Cross = 8,
    Chevron = 9,
    Warning = 10,
    Information = 11,
    Save = 12,
    InputTray = 14,
};

void DrawScanIcon(QPainter& painter, ScanIcon icon, const QRectF& rect, uint32_t color, float penWidth);
