// Overlay shadows: windows that float over a page view (the tab tool strip, the floating
// tool groups, the floating view toolbar) have their drop shadows painted by the view
// itself, inside its own drawing, so that they show on X11 with or without a compositor and
// on Wayland alike.
//
// A view registers as an overlay owner; a floating child window then registers with its
// view. The shadow lies around the window's contents rectangle, so a window may keep a
// clear margin (its contents margins) that the shadow shows through. The view calls DrawViewOverlayShadow while it paints; moving, resizing, showing or
// hiding a registered window repaints the view where the shadow was and where it goes.
// The records live on the view, so nothing outlives it. UI thread only.
#pragma once

class QPainter;
class QWidget;

void RegisterOverlayOwner(QWidget* view);
bool IsRegisteredOverlayOwner(const QWidget* view);
// Forgets the view's floating windows; their shadows are no longer painted.
void UnregisterOverlayOwner(QWidget* view);
// Adds the floating window to the view's overlays (or updates its kind and corner radius)
// and repaints where its shadow moved. Kind 1 is the default shadow, others the popup
// shadow without border. Nothing unless the view is a registered owner.
void UpdateOwnerShadow(QWidget* view, QWidget* floating, int kind, float radius);
// Repaints the view where the window's shadow was and where it is now (grown by the
// shadow's margin + 2); with updateNow the view repaints at once.
void RepaintMovedShadowArea(QWidget* floating, bool updateNow);
// Takes the window out of its view's overlays, repainting where its shadow was.
void UnregisterShadowOwner(QWidget* floating);
// Paints the shadows of the view's visible floating windows.
void DrawViewOverlayShadow(QPainter& painter, const QWidget* view);
