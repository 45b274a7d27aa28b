// The papers the print dialog offers, by the paper codes the print settings keep, and the
// choice of the paper that best fits a page.
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include <optional>
#include <vector>

struct PaperSize {
    int code;          // the paper code PrintSettings::paperSize holds
    unsigned textId;   // the name's text number
    const char* name;  // the English name
    QPageSize::PageSizeId pageSize;
};

// The offered papers in the list's order.
const std::vector<PaperSize>& OfferedPapers();
// The paper of a code; nullopt for a code that is not offered.
std::optional<PaperSize> PaperOfCode(int code);
// The paper selected when the list is filled: A4.
inline constexpr int kDefaultPaperCode = 9;

// The code of the candidate paper that fits a page of that size (points) best: the
// smallest paper at least as large in both directions (turned to the page's direction),
// an exact size at once; when none is that large, the nearest smaller one. -1 without
// candidates.
int ChoosePaperForPage(float widthPoints, float heightPoints, const std::vector<PaperSize>& candidates);

// The offered papers a printer's supported sizes include; all of them when the printer
// reports no sizes.
std::vector<PaperSize> PapersOfPrinter(const QList<QPageSize>& supported);
