// What the printed-pages library (libPelcaroPrintedPages.so, over libqpdf) offers: the two
// steps PrintedPageContent.h describes. The library is opened the first time a print job
// asks for either, from beside the program's platform library
// (platform/modules/FeatureLibrary.h).
#pragma once

#include <QString>

#include <set>
#include <vector>

#include "print-mail/PrintedPageContent.h"

class PrintedPagesLibrary {
public:
    virtual ~PrintedPagesLibrary() = default;
    virtual std::set<int> PagesNeedingPictures(const PrintedContentSource& source) const = 0;
    virtual bool PlacePageContent(const QString& sheetsFile, const PrintedContentSource& source,
                                  const std::vector<PlacedPage>& pages, const SheetPixels& pixels) const = 0;
};

inline constexpr char kPrintedPagesLibraryFile[] = "libPelcaroPrintedPages.so";
inline constexpr char kPrintedPagesLibraryEntry[] = "pelcaro_printed_pages_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const PrintedPagesLibrary* LoadPrintedPagesLibrary(QString* error = nullptr);
