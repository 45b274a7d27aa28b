// Date fields: text fields whose format or keystroke script calls one of the AFDate_
// functions, and the marker drawn at their right edge.
#pragma once

#include <mupdf/pdf.h>

#include <string>

class IPDF_DIBitmap;

namespace pdsdk::forms {

// The format (F) or else keystroke (K) script of the widget, or of the nearest parent field
// that has additional actions, when it mentions "AFDate_"; empty otherwise.
std::string DateScript(pdf_obj* widgetObj);

// The text between the first two double quotes of the script; "yy/m/d" when there are fewer.
std::string DateFormatOf(const std::string& script);

// Draws the drop-down marker inside a device rectangle (y downwards), clipped to the bitmap.
void DrawDateMarker(IPDF_DIBitmap* bitmap, const fz_irect& rect);

}  // namespace pdsdk::forms
