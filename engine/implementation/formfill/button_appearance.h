// Appearances of check boxes and radio buttons that a file leaves out or gives in a form
// no reader can draw (a dictionary or a number where a stream belongs).
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::forms {

// For every widget of the check box or radio button field the widget belongs to whose on
// state's normal appearance is missing or is not a stream, builds that appearance, and the
// "Off" one when that is missing or broken too: the /MK /BG background and /MK /BC border
// (round for radio buttons), and in the on state the /MK /CA character in ZapfDingbats at
// the /DA size and colour. Sound appearances, and widgets whose /AP /N is one stream for
// every state, are left as they are. Answers whether anything was built.
bool MendStateAppearances(pdf_document* doc, pdf_obj* widget);

}  // namespace pdsdk::forms
