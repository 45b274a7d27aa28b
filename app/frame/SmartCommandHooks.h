// The Smart Command window of a document window, with the features its commands hand work to:
// splitting a document into files, the multi-file task dialog, the document translation, and
// the search panel's replace and advanced search.
#pragma once

#include <QRect>

class AiCommandHooks;
class PdfView;

// The assistant's replace, edit and advanced search, through the search panel of the page
// view's document window.
void FillSearchHooks(AiCommandHooks& hooks);

// Modal over the page view's window, under the anchor (the AI button on the screen).
void OpenSmartCommandWindow(PdfView& view, const QRect& anchor);
