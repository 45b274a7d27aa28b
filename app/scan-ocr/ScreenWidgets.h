// The texts and buttons the recognition and scanner dialogs put on their screens.
#pragma once

#include <QRect>
#include <QString>

class PushButton;
class QLabel;
class QWidget;

// A wrapping text; a heading is bold and larger.
QLabel* AddScreenText(QWidget* screen, const QString& text, const QRect& place, bool heading = false);
PushButton* AddScreenButton(QWidget* screen, const QString& text, const QRect& place);
