/*
 * Holds the table of offered papers and picks from it by code, by page size or by what a printer
 * supports. Choosing for a page compares sizes in whole millimetres first, so small rounding
 * differences in points do not spoil an exact match. Only when no paper is large enough does it go
 * back to the exact sizes.
 */
#include "print-mail/PaperSizes.h"

#include <QSizeF>

#include <cmath>
#include <limits>

namespace {

constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// Whole millimetres of a page length in points.
double PageMillimetres(float points) { return std::floor((points / 72.0 * 2.54 + 0.05) * 10); }

// Whole millimetres of a paper length in millimetres.
double PaperMillimetres(double millimetres) { return std::floor(millimetres + 0.5); }

// The starting distance is the largest double, so the first paper scored replaces it; code stays
// -1 until then.
struct Scored {
    double distance = std::numeric_limits<double>::max();
    int code = -1;
};

void Score(Scored& best, double dx, double dy, int code) {
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The strict comparison keeps the earlier paper on a tie, so the order of the candidates
    // matters.
    if (distance < best.distance) {
        best.distance = distance;
        best.code = code;
    }
}

// The paper's size minus the page's, the paper turned to the page's direction.
void Differences(const QSizeF& paper, double pageW, double pageH, double* dx, double* dy) {
    // A square counts as tall. For a 297 by 210 page and a 210 by 297 paper the directions differ,
    // so the sides are swapped and both differences are 0.
    const bool paperTall = paper.height() >= paper.width();
    const bool pageTall = pageH >= pageW;
    *dx = paperTall == pageTall ? paper.width() - pageW : paper.width() - pageH;
    *dy = paperTall == pageTall ? paper.height() - pageH : paper.height() - pageW;
}

}  // namespace

const std::vector<PaperSize>& OfferedPapers() {
    static const std::vector<PaperSize> papers{
        {1, 34289, "Letter", QPageSize::Letter}, {3, 34291, "Tabloid", QPageSize::Tabloid},
        {4, 34292, "Ledger", QPageSize::Ledger}, {5, 34293, "Legal", QPageSize::Legal},
        {66, 34294, "A2", QPageSize::A2},        {8, 34295, "A3", QPageSize::A3},
        {9, 34296, "A4", QPageSize::A4},         {11, 34297, "A5", QPageSize::A5},
        {12, 34298, "B4", QPageSize::B4},        {13, 34299, "B5", QPageSize::B5},
    };
    return papers;
}

std::optional<PaperSize> PaperOfCode(int code) {
    for (const PaperSize& paper : OfferedPapers()) {
        if (paper.code == code)
            return paper;
    }
    return std::nullopt;
}

int ChoosePaperForPage(float widthPoints, float heightPoints, const std::vector<PaperSize>& candidates) {
    // A page of 595 by 842 points becomes 210 by 297 here, which matches A4 exactly.
    const double pageW = PageMillimetres(widthPoints);
    const double pageH = PageMillimetres(heightPoints);
    Scored larger;
    std::vector<const PaperSize*> smaller;
    for (const PaperSize& paper : candidates) {
        const QSizeF size = QPageSize(paper.pageSize).size(QPageSize::Millimeter);
        double dx = 0;
        double dy = 0;
        Differences(QSizeF(PaperMillimetres(size.width()), PaperMillimetres(size.height())), pageW, pageH, &dx, &dy);
        // A paper that is larger one way and smaller the other joins neither group.
        if (dx < 0 && dy < 0) {
            // Points into the caller's vector, which outlives this call.
            smaller.push_back(&paper);
            continue;
        }
        if (dx == 0 && dy == 0)
            return paper.code;
        if (dx >= 0 && dy >= 0)
            Score(larger, dx, dy, paper.code);
    }
    if (larger.code >= 0)
        return larger.code;
    // Only smaller papers: the nearest of them, by their exact sizes.
    Scored nearest;
    for (const PaperSize* paper : smaller) {
        double dx = 0;
        double dy = 0;
        Differences(QPageSize(paper->pageSize).size(QPageSize::Millimeter), widthPoints * kMillimetresPerPoint,
                    heightPoints * kMillimetresPerPoint, &dx, &dy);
        Score(nearest, dx, dy, paper->code);
    }
    return nearest.code;
}

std::vector<PaperSize> PapersOfPrinter(const QList<QPageSize>& supported) {
    if (supported.isEmpty())
        return OfferedPapers();
    std::vector<PaperSize> papers;
    for (const PaperSize& paper : OfferedPapers()) {
        // The offered papers form the outer loop, so the result keeps their order; the break stops
        // a size reported twice from adding its paper twice.
        for (const QPageSize& size : supported) {
            if (size.id() == paper.pageSize) {
                papers.push_back(paper);
                break;
            }
        }
    }
    // A printer that supports none of the offered sizes also gets the full list.
    return papers.empty() ? OfferedPapers() : papers;
}
