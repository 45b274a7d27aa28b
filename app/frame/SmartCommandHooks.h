// The Smart Command window of a document window, with the features its commands hand work to:
// splitting a document into files, the multi-file task dialog and the document translation.
// Replacing text through the search panel is not offered to the assistant.
#pragma once

#include <QRect>

class CVktEdt_PDFView;

// Modal over the page view's window, under the anchor (the AI button on the screen).
void OpenSmartCommandWindow(CVktEdt_PDFView& view, const QRect& anchor);
