// TranslationFeature: the program's translation: the text actions of the service hub, and
// the page views' translation workflows: a selection in the popup or the right panel's
// translation page (after the one-time tip), a
// whole document into a new tab, and the translation pass of that tab. Made once at start-up;
// requests it still waits for are joined when it goes.
#pragma once

#include <QString>

#include <map>
#include <memory>

#include "translate-compare/translate/BackgroundRequests.h"
#include "translate-compare/translate/TranslationCopy.h"

class AppHostCore;
class PdfView;
class IPDF_Document;
class PageViewItem;
class ServiceHub;
class QWidget;

namespace translate {

class TranslationFeature {
public:
    TranslationFeature(AppHostCore& host, ServiceHub& hub);
    ~TranslationFeature();
    TranslationFeature(const TranslationFeature&) = delete;
    TranslationFeature& operator=(const TranslationFeature&) = delete;

    // mode: an AiTextMode. In translation mode the selection goes to the right panel's
    // translation page (when the panel is shown), otherwise to the popup.
    void TranslateSelection(PageViewItem* item, int mode);
    void TranslateDocument(PdfView& view);
    void StartTranslationPass(PdfView& view);

private:
    AppHostCore& host_;
    ServiceHub& hub_;
    BackgroundRequests requests_;
    // The passes of copies opened but whose view has not started them yet, by copy.
    std::map<IPDF_Document*, PassPlan> plans_;
};

}  // namespace translate
