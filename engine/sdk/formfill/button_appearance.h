// Appearances of check boxes and radio buttons that a file leaves out or gives in a form
// no reader can draw (a dictionary or a number where a stream belongs).
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::forms {

// For every widget of the check box or radio button field the widget belongs to, builds
// each normal appearance of its "Off" and on states that is missing or is not a stream:
// the /MK /BG background and /MK /BC border (round for radio buttons), and in the on
// state the /MK /CA character in ZapfDingbats at the /DA size and colour. Sound
// appearances, and widgets whose /AP /N is one stream for every state, are left as they
// are. Answers whether anything was built.
bool MendStateAppearances(pdf_document* doc, pdf_obj* widget);

}  // namespace pdsdk::forms
