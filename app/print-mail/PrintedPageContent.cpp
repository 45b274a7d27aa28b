/*
 * Passes both page-content steps on to the printed-pages library, which is opened at run time;
 * when that library cannot be loaded, the callers get an empty set or false instead.
 */
#include "print-mail/PrintedPageContent.h"

#include <QDebug>

#include "platform/modules/FeatureLibrary.h"
#include "print-mail/PrintedPagesLibrary.h"

const PrintedPagesLibrary* LoadPrintedPagesLibrary(QString* error) {
    // The static runs the load once, on the first call. A failed load is kept too, so later calls
    // report it again without another try.
    static const platform::LoadedFeatureLibrary loaded =
        platform::LoadFeatureLibrary(kPrintedPagesLibraryFile, kPrintedPagesLibraryEntry);
    return platform::FeatureInterface<PrintedPagesLibrary>(loaded, error);
}

namespace {

const PrintedPagesLibrary* PrintedPages() {
    QString error;
    const PrintedPagesLibrary* library = LoadPrintedPagesLibrary(&error);
    if (!library)
        qWarning().noquote() << "Pages cannot be printed as their content." << error;
    return library;
}

}  // namespace

std::set<int> PagesNeedingPictures(const PrintedContentSource& source) {
    const PrintedPagesLibrary* library = PrintedPages();
    return library ? library->PagesNeedingPictures(source) : std::set<int>();
}

bool PlacePageContent(const QString& sheetsFile, const PrintedContentSource& source,
                      const std::vector<PlacedPage>& pages, const SheetPixels& pixels) {
    const PrintedPagesLibrary* library = PrintedPages();
    return library && library->PlacePageContent(sheetsFile, source, pages, pixels);
}
