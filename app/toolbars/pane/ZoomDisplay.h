// The zoom display of the tool pane and of the floating zoom group: the zoom percentage with
// a chevron in a rounded box, and the zoom menu it opens.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class PdfView;
class QPainter;
class QWidget;

inline constexpr float kZoomBoxTextSize = 9.0f;

// "%d%%".
QString ZoomText(int percent);
// The view's zoom times 100, truncated.
int ZoomPercentOf(PdfView& view);
// Marker width + text width + 5 by the largest of text height, 32 and marker height, + 4;
// empty without the theme's drop-down marker.
QSize MeasureZoomBox(const QString& text);
// Draws the box right-aligned in the area, rightOffset from its right edge, and answers the
// box (grown by 2); an empty rectangle when nothing could be measured.
QRect DrawZoomBox(QPainter& painter, const QRect& area, int rightOffset, const QString& text, bool hot);
// The zoom levels and fits, the current one checked; a choice zooms the view.
void RunZoomMenu(PdfView& view, const QRect& anchor, QWidget* parent);
