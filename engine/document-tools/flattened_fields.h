// Taking flattened widgets out of the interactive form: a widget drawn into its page is no
// field any more.
#pragma once

#include <mupdf/pdf.h>

namespace doctools {

// Removes the widget from its parent field's Kids, or from the form's Fields when it has no
// parent; a parent left without kids leaves its own parent (or Fields) the same way. May
// throw MuPDF errors.
void RemoveWidgetFromFields(fz_context* ctx, pdf_document* doc, pdf_obj* widget);

}  // namespace doctools
