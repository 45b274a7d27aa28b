// What printing takes from a page view: the document, the view's state that the print dialog
// offers (current page, the visible part of it, display mode, rotation) and whether the
// document may be printed, as one value taken when printing starts. The page choices of a
// print job (all pages, the current page, typed ranges) become page indexes here too.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "pdsdk_types.h"

class IPDF_Document;

struct PrintSource {
    // The view's engine document; it stays the view's and lives as long as the view.
    IPDF_Document* document = nullptr;
    QString pathName;
    int pageCount = 0;
    int currentPage = 0;
    // The part of the current page in view, page space (points, y up).
    FloatRect currentView{0, 0, 0, 0};
    int displayMode = 0;
    int rotation = 0;  // quarter turns, 0 to 3
    bool canPrint = false;
    bool canCopy = false;  // its text may be copied
};

struct PrintPageChoice {
    enum class Kind { All, CurrentPage, CurrentView, Ranges };
    Kind kind = Kind::All;
    // For Ranges: 1-based page numbers and spans separated by commas, as "1-3, 5, 8-9".
    QString ranges;
};

// The 0-based pages the choice prints, in the order typed; none when the text is not a
// list of numbers and spans within the document, or a span runs backwards.
std::optional<std::vector<int>> PrintPages(const PrintSource& source, const PrintPageChoice& choice);

// The name of a length unit of the print dialog: 0 "px", 1 "in", 2 "cm", 3 "pica", 4 "mm";
// empty for other codes.
QString GetUnitName(int unit);
