#include "app/view/view_test_support.h"

#include "app/ui/qt_app.h"

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "ui/ThemeManager.h"

namespace view_test {

void StartQtEngineAndTheme() {
    if (QCoreApplication::instance())
        return;
    EnsureQtApplication();
    PDF_LoadSDK();
    CVktEdt_ThemeManager::GetInstance()->InitMetricsAndFonts();
}

std::unique_ptr<CNorvantaDoc> OpenDocument(const QString& path, DocumentServices& services) {
    const LoadedDocument loaded = LoadDocumentFile(path, services);
    if (loaded.outcome != LoadedDocument::Outcome::Loaded)
        return nullptr;
    auto document = std::make_unique<CNorvantaDoc>(services);
    document->SetEngineDocument(loaded.document, path);
    return document;
}

}  // namespace view_test
