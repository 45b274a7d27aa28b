// What the page-navigation bar and the page-number badge draw alike: their text in the
// theme's face at the page-text size, the icons of the page-navigation set, their sizes
// from the theme and their drop shadow.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
struct ShadowStyle;

// The side of an arrow button.
int PageNavButtonSize();
// The width of the bar's shrink strip and of the badge's icon part, without their padding.
int PageNavStripWidth();

QFont PageNavFont();
// One line of text, rounded up to whole pixels.
QSize MeasurePageNavText(const QString& text);
// One line in the page-text colour, placed in the box by the alignment.
void DrawPageNavText(QPainter& painter, const QString& text, const QRect& box, Qt::Alignment alignment);
// Image n (from 1) of the page-navigation icon set, centred in the box.
void DrawPageNavIcon(QPainter& painter, int image, const QRect& box);

// A soft shadow reaching size pixels beyond the window.
ShadowStyle PageNavShadowStyle(int size);
