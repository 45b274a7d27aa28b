// TranslationWorkflows: what a page view hands to the translation feature: a text selection
// to translate, explain or summarize, the whole document to translate into a new tab, and a tab of a translated
// copy whose pages are still to be translated. The translation feature provides them; the
// frame registers them with the host (AppHostCore::SetTranslationWorkflows). Without them the
// page view offers no translation.
#pragma once

#include <functional>

class PdfView;
class PageViewItem;

struct TranslationWorkflows {
    // mode: what the text request asks for (an AiTextMode: translate, explain or summarize).
    std::function<void(PageViewItem* item, int mode)> translateSelection;
    std::function<void(PdfView& view)> translateDocument;
    // The view of a translated copy was made: its translation pass starts.
    std::function<void(PdfView& view)> startTranslationPass;
};
