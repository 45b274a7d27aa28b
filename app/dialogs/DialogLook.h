// What the shell's prompt dialogs share: theme colours with their fallbacks, the close box
// they paint, and the keys they swallow.
#pragma once

#include <QColor>
#include <QRect>

class QEvent;
class QPainter;

// A colour of the running theme; the fallback while there is none.
QColor ThemeColorOr(int slot, QRgb fallback);

// A rounded close box with a cross of two diagonals `inset` pixels inside it.
void PaintCloseBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& cross, int inset);

// The pressed and hot states of a dialog's close box, from the pointer's events.
class CloseBoxTracker {
public:
    bool Hot() const { return hot_; }
    // True when the press lands on the box.
    bool Press(const QRect& box, QPoint at);
    // True when a press on the box ends on it: the dialog closes.
    bool Release(const QRect& box, QPoint at);
    // True when the pointer entered or left the box.
    bool Move(const QRect& box, QPoint at);

private:
    bool pressed_ = false;
    bool hot_ = false;
};

// True for an event the dialogs swallow: a press of the Alt key alone, which would open a
// window menu or move the focus.
bool IsLoneAltPress(const QEvent* event);

// The dialogs answer as the program's windows always did.
enum DialogAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerNo = 7 };
