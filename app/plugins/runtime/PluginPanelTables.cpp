/*
 * Gives plugins C function tables for building and painting panels, and hosts the panel widget
 * that calls them back. A repaint wraps a stack QPainter as an opaque handle and passes it to the
 * plugin's paint callback; begin stores that painter in one shared slot, the drawing operations
 * read the slot, and it is cleared by end or when the callback returns. Window handles are looked
 * up before use, whereas begin casts the painter handle directly.
 */
#include "plugins/runtime/PluginPanelTables.h"

#include <QPainter>

#include "plugins/runtime/PluginControls.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace plugins {

namespace {

// The one painter a plugin draws with: set by begin inside a paint callback.
QPainter*& CurrentPainter() {
    // One slot serves all panels, so painting relies on the interface's rule that host functions
    // run on the user-interface thread.
    static QPainter* painter = nullptr;
    return painter;
}

QRect ToRect(const PluginRect& rect) {
    // QRect's two-point constructor counts both corners as inside, while right and bottom here are
    // exclusive. Left 0 and right 10 give corners 0 and 9, a width of 10.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

void Begin(PluginPainter* painter) {
    // A null handle leaves the slot as it was.
    if (!painter)
        return;
    CurrentPainter() = reinterpret_cast<QPainter*>(painter);
    CurrentPainter()->setRenderHint(QPainter::Antialiasing, true);
}

void End() { CurrentPainter() = nullptr; }

void RoundRect(PluginPainter*, const PluginRect* rect, float corner, float penWidth, uint32_t penArgb, int32_t fill,
               uint32_t fillArgb) {
    // The handle argument is ignored; before begin or after end the slot is null and nothing is
    // drawn.
    if (QPainter* painter = CurrentPainter(); painter && rect)
        DrawRoundRect(*painter, ToRect(*rect), corner, penWidth, penArgb, fill != 0, fillArgb);
}

void Ellipse(PluginPainter*, const PluginRect* rect, float penWidth, uint32_t penArgb, int32_t fill,
             uint32_t fillArgb) {
    QPainter* painter = CurrentPainter();
    if (!painter || !rect)
        return;
    // Built from width and height, so unlike ToRect it needs no subtraction of 1.
    const QRectF box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    painter->save();
    if (fill) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(fillArgb));
        painter->drawEllipse(box);
    }
    // The outline is skipped when the pen is as wide as the box or wider, since the inset below
    // would leave no ellipse to stroke.
    if (penWidth > 0 && penWidth < box.width() && penWidth < box.height()) {
        painter->setPen(QPen(QColor::fromRgba(penArgb), penWidth));
        painter->setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so moving the path in by half the pen keeps it inside
        // the box: a 20-wide box with a pen of 4 strokes a 16-wide ellipse whose outer edge spans
        // 20.
        const qreal half = penWidth / 2;
        painter->drawEllipse(box.adjusted(half, half, -half, -half));
    }
    painter->restore();
}

void Line(PluginPainter*, uint32_t argb, float width, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (QPainter* painter = CurrentPainter())
        DrawRoundCapLine(*painter, argb, width, x1, y1, x2, y2);
}

void Text(PluginPainter*, const char16_t* text, const PluginRect* rect, int32_t centre, int32_t ellipsis,
          int32_t noWrap, int32_t right, int32_t top, uint32_t argb, const char16_t* family, float size,
          int32_t style) {
    QPainter* painter = CurrentPainter();
    if (!painter || !text || !rect)
        return;
    TextBoxFormat format;
    format.centre = centre != 0;
    format.ellipsis = ellipsis != 0;
    // noWrap takes effect only together with ellipsis.
    format.singleLine = ellipsis != 0 && noWrap != 0;
    format.right = right != 0;
    format.top = top != 0;
    const ThemeManager* theme = ThemeManager::PeekInstance();
    // The plugin's family wins, then the theme's face; without a theme instance the name stays
    // empty.
    const QString face = family ? QString::fromUtf16(family) : theme ? theme->FaceName() : QString();
    DrawTextInRect(*painter, QString::fromUtf16(text),
                   QRectF(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), format, argb,
                   face, size, style);
}

}  // namespace

PluginPanelWidget::PluginPanelWidget(QWidget* parent) : QWidget(parent) { RememberPluginWidget(this); }

PluginPanelWidget::~PluginPanelWidget() = default;

void PluginPanelWidget::SetPainter(PluginPaintFn paint, void* userData) {
    paint_ = paint;
    paintUserData_ = userData;
    // Schedules a repaint, so a new callback shows at once and a null one clears what the old one
    // drew.
    update();
}

void PluginPanelWidget::paintEvent(QPaintEvent*) {
    if (!paint_)
        return;
    QPainter painter(this);
    // The painter lives on this stack frame, so a plugin must not keep the handle after its
    // callback returns.
    paint_(Handle(), reinterpret_cast<PluginPainter*>(&painter), paintUserData_);
    // A plugin that forgot end leaves no painter behind.
    CurrentPainter() = nullptr;
}

QImage PluginImageToQImage(const PluginImage* image) {
    if (!image || image->size != sizeof(PluginImage) || !image->pixels || image->width <= 0 || image->height <= 0)
        return {};
    // This QImage only wraps the plugin's buffer; copy() gives the result its own pixels,
    // independent of the plugin's memory. Rows are read without padding: a 16-pixel row takes 64
    // bytes.
    return QImage(reinterpret_cast<const uchar*>(image->pixels), image->width, image->height,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QWidget* PluginWidget(PluginWindow* window) { return FindPluginWidget(window); }

void SetPluginPanelPainter(PluginWindow* window, PluginPaintFn paint, void* userData) {
    // The cast yields null for an unknown handle and for a control that is not a panel; both are
    // ignored.
    if (auto* panel = qobject_cast<PluginPanelWidget*>(FindPluginWidget(window)))
        panel->SetPainter(paint, userData);
}

PluginPanelUiApi* FillPluginPanelUiApi(PluginPanelUiApi* table) {
    if (table && table->size == sizeof(PluginPanelUiApi))
        FillPluginControlFunctions(*table);
    return table;
}

PluginDrawApi* FillPluginDrawApi(PluginDrawApi* table) {
    // An exact size match guards against writing function pointers into a table laid out
    // differently; the caller must set size first.
    if (!table || table->size != sizeof(PluginDrawApi))
        return table;
    table->begin = Begin;
    table->end = End;
    table->roundRect = RoundRect;
    table->ellipse = Ellipse;
    table->line = Line;
    table->text = Text;
    return table;
}

}  // namespace plugins
