/*
 * Goes from the application object to its main frame and gathers the active document of each child
 * frame, passing over frames without one. If the application or frame is not there, the list is
 * empty.
 */
#include "panels/search/ProgramDocuments.h"

#include <QCoreApplication>

#include "shell/app/CNorvantaApp.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"

std::vector<iVktEdt_Document*> ProgramDocuments() {
    std::vector<iVktEdt_Document*> documents;
    auto* app = qobject_cast<CNorvantaApp*>(QCoreApplication::instance());
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    if (!frame)
        return documents;
    for (CChildFrame* child : frame->findChildren<CChildFrame*>()) {
        if (CNorvantaDoc* document = child->GetActiveDocument())
            documents.push_back(document);
    }
    return documents;
}
