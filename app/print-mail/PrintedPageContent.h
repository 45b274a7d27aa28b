// PrintedPageContent: puts the pages of the printed document into the sheets a print job
// drew, as the PDF content they are: text stays text and paths stay paths. The sheets were
// drawn without the pages (only borders, cut marks and tile labels); each page becomes a form
// of the sheet, placed and clipped where the layout put it and drawn under those marks. The
// annotations the job prints are made part of the pages first; the printed document itself is
// only read.
#pragma once

#include <QString>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "print-mail/PrintLayoutEngine.h"

// One page on one sheet, in the printer's pixels as the sheet was drawn (origin at the
// printable area's top-left corner, y down).
struct PlacedPage {
    int sheet = 0;  // the 0-based page of the sheets' file
    int pageIndex = 0;
    // Page space to the printer's pixels: a, b, c, d, e, f.
    std::array<double, 6> pageToDevice{1, 0, 0, 1, 0, 0};
    PrintRect clip;
};

// How the sheets' file maps the printer's pixels to its points: x at (x + left) * scale,
// y at the page's height less (y + top) * scale.
struct SheetPixels {
    double scale = 1;
    double left = 0;
    double top = 0;
};

struct PrintedContentSource {
    std::filesystem::path file;
    std::string password;
    int printWhat = 1;  // PrintSettings::printWhat
};

// The pages (0-based) of the source that print an annotation without an appearance of its
// own: only the engine draws those, so they print as pictures. Empty when the file cannot be
// read.
std::set<int> PagesNeedingPictures(const PrintedContentSource& source);

// Rewrites the sheets' file with the pages placed in it; false, leaving the file as it was,
// when either file cannot be read or the result cannot be written.
bool PlacePageContent(const QString& sheetsFile, const PrintedContentSource& source,
                      const std::vector<PlacedPage>& pages, const SheetPixels& pixels);
