// Taking a redacted widget out of the interactive form with everything its field would still
// tell: the value must not stay in the file once the widget showing it is redacted.
#pragma once

#include <mupdf/pdf.h>

namespace doctools {

// Takes the widget out of the form's field tree (a field left without widgets leaves it
// too, and the calculation order) and clears the value, default value and rich value of its
// field and of every field above it. Widgets the field keeps elsewhere lose their appearance
// and appearance state, which show that value. The widget itself stays in the page's
// /Annots; the caller removes it. May throw MuPDF errors.
void ForgetRedactedWidget(fz_context* ctx, pdf_document* doc, pdf_obj* widget);

}  // namespace doctools
