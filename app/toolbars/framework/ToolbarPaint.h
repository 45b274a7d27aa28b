// Small painting helpers shared by the toolbar items and their windows.
#pragma once

#include <QSize>
#include <QString>

class QImage;

// An image's size in device-independent pixels; 0 x 0 without an image.
QSize ImageSize(const QImage* image);
// Items made without a font size draw at this one.
float ToolbarFontSize(float points);
// One line in the theme's UI face at the item's size and style, rounded up.
QSize MeasureToolbarText(const QString& text, float points, int style);
