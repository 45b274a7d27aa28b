// What the page-navigation bar and the page-number badge draw alike: their text in the
// theme's face at the page-text size, the icons of the page-navigation set, their sizes
// from the theme, and how they float over the page with their drop shadow.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;
class ShadowWindow;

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

// Sets up the bar or the badge as both float over the page: opaque, following the mouse, never
// taking the focus, and with a soft shadow reaching shadowSize pixels beyond it when it has a
// parent. Answers the shadow (owned by the widget), null without a parent.
ShadowWindow* SetUpPageNavWidget(QWidget& widget, int shadowSize);
