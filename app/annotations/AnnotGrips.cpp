/*
 * Picks the resize cursor matching the direction a box grip pulls, so opposite grips share one;
 * body and callout codes get the move cursor.
 */
#include "annotations/AnnotGrips.h"

Qt::CursorShape CursorForBoxGrip(int grip) {
    switch (grip) {
    case kGripTopLeft:
    case kGripBottomRight: return Qt::SizeFDiagCursor;
    case kGripBottomLeft:
    case kGripTopRight: return Qt::SizeBDiagCursor;
    case kGripLeft:
    case kGripRight: return Qt::SizeHorCursor;
    case kGripTop:
    case kGripBottom: return Qt::SizeVerCursor;
    case kGripNone: return Qt::ArrowCursor;
    default: return Qt::SizeAllCursor;
    }
}
