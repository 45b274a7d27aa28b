/*
 * Registers the two operations that the hub's text action service runs: a plain function for text
 * requests and a lambda that passes a page on to TranslateParagraphsInPlace.
 */
#include "translate-compare/translate/TextActionInstall.h"

#include <QCoreApplication>
#include <QThread>

#include "base/host/AppHostCore.h"
#include "cloud/ServiceHub.h"
#include "translate-compare/translate/AiTextActions.h"
#include "translate-compare/translate/InPlaceTranslation.h"

namespace translate {

void InstallTextActions(ServiceHub& hub, AppHostCore& host) {
    // The lambda holds host by reference, so host must outlive every use of the operation. The
    // thread is checked at each call rather than at installation, because one registered operation
    // may run on different threads.
    hub.GetTextActionService()->SetOperations(
        &RunAiTextOperation,
        [&host](IAiService& ai, IPDF_Document* document, int pageIndex, IPDF_Document* fontDocument, IPDF_Page* page,
                int kind, int reserved, int languageKey, QString* errorText) {
            // The host's font list belongs to the user-interface thread; elsewhere the face
            // comes straight from the installed fonts.
            const bool uiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            return TranslateParagraphsInPlace(ai, uiThread ? host.GetFontList() : nullptr, document, pageIndex,
                                              fontDocument, page, kind, reserved, languageKey, errorText);
        });
}

}  // namespace translate
