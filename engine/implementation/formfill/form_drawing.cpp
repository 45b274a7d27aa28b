/*
 * Paints a page's form controls into a bitmap in two passes. The first wraps the bitmap's own
 * pixels in a MuPDF pixmap and draws each visible widget in layers, its appearance last, with an
 * open drop-down list over all of them. The second starts once the MuPDF device is closed and puts
 * the date markers straight into the bitmap. The focus, the selection and the page matrix come
 * from the caller's FormDrawing, whose highlight pointer must be set.
 */
#include "implementation/formfill/form_drawing.h"

#include <cmath>

#include "IPDF_DIBitmap.h"
#include "IPDF_FormFill.h"
#include "implementation/formfill/date_fields.h"
#include "implementation/formfill/text_field_appearance.h"
#include "core/mupdf_guard.h"

namespace pdsdk::forms {
namespace {

// A MuPDF pixmap over the bitmap's own pixels (B G R, or B G R and a fourth byte MuPDF
// treats as alpha); null when the bitmap has no pixels.
fz_pixmap* PixmapOver(fz_context* ctx, IPDF_DIBitmap* bitmap) {
    // Only 24 and 32 bits per pixel fit the BGR layouts. The pixmap borrows the buffer, so the
    // bitmap must outlive it.
    const int bytes = bitmap->GetBpp() / 8;
    if (!bitmap->GetBuffer() || (bytes != 3 && bytes != 4))
        return nullptr;
    fz_pixmap* pixmap = nullptr;
    TryMu(ctx, [&] {
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), bitmap->GetWidth(), bitmap->GetHeight(), nullptr,
                                         bytes == 4 ? 1 : 0, bitmap->GetPitch(), bitmap->GetBuffer());
    });
    return pixmap;
}

void FillHighlight(fz_context* ctx, fz_device* device, const FormDrawing& drawing, const WidgetInfo& widget) {
    const uint32_t color = drawing.highlight->colors[widget.kind];
    // The lowest byte is red: 0x000080FF gives red 1.0, green about 0.5 and blue 0.
    const float rgb[3] = {(color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f};
    const float alpha = drawing.highlight->alpha / 255.0f;
    fz_path* path = nullptr;
    TryMu(ctx, [&] {
        path = fz_new_path(ctx);
        fz_rectto(ctx, path, widget.rect.x0, widget.rect.y0, widget.rect.x1, widget.rect.y1);
        fz_fill_path(ctx, device, path, 0, drawing.pageToDevice, fz_device_rgb(ctx), rgb, alpha,
                     fz_default_color_params);
    });
    // Dropped outside the guarded call, so the path is also released when a MuPDF error cuts the
    // fill short; a null path is accepted.
    fz_drop_path(ctx, path);
}

void FillChosenRow(fz_context* ctx, fz_device* device, const FormDrawing& drawing, const WidgetInfo& widget) {
    const int chosen = ChosenOption(widget);
    if (chosen < 0)
        return;
    const std::vector<fz_rect> rows = ListBoxRows(widget);
    if (chosen < static_cast<int>(rows.size()))
        FillSelection(ctx, device, rows[static_cast<size_t>(chosen)], drawing.pageToDevice);
}

bool IsHighlighted(const FormDrawing& drawing, const WidgetInfo& widget) {
    // The range test comes first because the kind then indexes the highlight arrays.
    return widget.kind >= kFormFieldPushButton && widget.kind <= kFormFieldText &&
           drawing.highlight->enabled[widget.kind] && !widget.IsReadOnly() && widget.obj != drawing.focused;
}

fz_irect DeviceBox(const FormDrawing& drawing, const fz_rect& rect) {
    const fz_rect box = fz_transform_rect(rect, drawing.pageToDevice);
    // Rounds outwards so the box covers each pixel the widget touches: 10.2 to 20.7 becomes 10 to
    // 21.
    return fz_make_irect(static_cast<int>(std::floor(box.x0)), static_cast<int>(std::floor(box.y0)),
                         static_cast<int>(std::ceil(box.x1)), static_cast<int>(std::ceil(box.y1)));
}

}  // namespace

void DrawForm(const FormDrawing& drawing, const std::vector<WidgetInfo>& widgets, IPDF_DIBitmap* bitmap) {
    fz_context* ctx = Ctx();
    fz_pixmap* pixmap = PixmapOver(ctx, bitmap);
    fz_device* device = nullptr;
    fz_matrix annotToDevice = drawing.pageToDevice;
    const bool started = pixmap && TryMu(ctx, [&] {
                             fz_matrix pageCtm;
                             pdf_page_transform(ctx, drawing.page, nullptr, &pageCtm);
                             // pdf_run_annot applies the page transform itself, so its inverse
                             // goes in front to cancel it; what remains is pageToDevice, which the
                             // highlights and selections use directly.
                             annotToDevice = fz_concat(fz_invert_matrix(pageCtm), drawing.pageToDevice);
                             device = fz_new_draw_device(ctx, fz_identity, pixmap);
                         });
    if (started) {
        for (const WidgetInfo& widget : widgets) {
            if (widget.hidden)
                continue;
            // What marks the widget lies under its appearance, which keeps its values and
            // borders as they are drawn.
            if (IsHighlighted(drawing, widget))
                FillHighlight(ctx, device, drawing, widget);
            if (widget.kind == kFormFieldListBox)
                FillChosenRow(ctx, device, drawing, widget);
            if (widget.obj == drawing.focused) {
                for (const fz_rect& part : drawing.selectedText)
                    FillSelection(ctx, device, part, drawing.pageToDevice);
            }
            // A widget whose appearance went with a dropped synthesis table is drawn from its value again.
            UpdateWidgetAppearance(ctx, widget.annot);
            // Each widget has its own guarded call, so an error in one appearance does not keep
            // the next widgets from being drawn.
            TryMu(ctx, [&] { pdf_run_annot(ctx, widget.annot, device, annotToDevice, nullptr); });
        }
        if (drawing.dropDown)
            DrawDropDown(ctx, device, *drawing.dropDown, drawing.pageToDevice);
        // Closing finishes the device's pending drawing and has to come before the drop.
        TryMu(ctx, [&] { fz_close_device(ctx, device); });
    }
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);

    for (const WidgetInfo& widget : widgets) {
        if (!widget.hidden && widget.kind == kFormFieldText && !DateScript(widget.obj).empty())
            DrawDateMarker(bitmap, DeviceBox(drawing, widget.rect));
    }
}

}  // namespace pdsdk::forms
