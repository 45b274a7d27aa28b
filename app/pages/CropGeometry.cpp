/*
 * Converts crop margins to page boxes and back, and checked range text to page indexes. Margins
 * are held in points, and boxes are put in order before being measured, so swapped corners give
 * the same result. ShownMargins and PageSideMargins undo each other for the same number of quarter
 * turns. Nothing here keeps state.
 */
#include "pages/CropGeometry.h"

#include <QStringList>

#include <algorithm>
#include <utility>

#include "base/values/MeasureUnits.h"

namespace {

constexpr int kQuarterTurns = 4;

// C++ keeps the sign in %, so a negative turn is lifted first: -1 gives -1 + 4 = 3, three turns
// clockwise.
int NormalisedTurns(int quarterTurns) { return ((quarterTurns % kQuarterTurns) + kQuarterTurns) % kQuarterTurns; }

// One quarter turn clockwise: the left side comes to the top, the top to the right.
CropMargins TurnClockwise(const CropMargins& m) { return {m.left, m.right, m.bottom, m.top}; }

bool Keeps(int pageNumber, RangeSubset subset) {
    switch (subset) {
    case RangeSubset::Odd: return pageNumber % 2 == 1;
    case RangeSubset::Even: return pageNumber % 2 == 0;
    case RangeSubset::All: break;
    }
    return true;
}

}  // namespace

double PointsPerUnit(CropUnit unit) { return PointsPerMeasureUnit(static_cast<int>(unit)); }

double ToPoints(double value, CropUnit unit) { return value * PointsPerUnit(unit); }

double FromPoints(double points, CropUnit unit) { return points / PointsPerUnit(unit); }

PageRect NormalisedBox(const PageRect& box) {
    return {std::min(box.left, box.right), std::min(box.bottom, box.top), std::max(box.left, box.right),
            std::max(box.bottom, box.top)};
}

std::optional<PageRect> CropBoxFor(const PageRect& mediaBox, const CropMargins& m) {
    if (m.top < 0 || m.bottom < 0 || m.left < 0 || m.right < 0)
        return std::nullopt;
    const PageRect media = NormalisedBox(mediaBox);
    const PageRect crop{static_cast<float>(media.left + m.left), static_cast<float>(media.bottom + m.bottom),
                        static_cast<float>(media.right - m.right), static_cast<float>(media.top - m.top)};
    // Tested on the rounded floats, so a box that collapses only through rounding is refused too.
    // A 612 wide page with 306 off both sides leaves no width and gives none.
    if (crop.right <= crop.left || crop.top <= crop.bottom)
        return std::nullopt;
    return crop;
}

CropMargins ShownMargins(const CropMargins& pageSides, int quarterTurns) {
    CropMargins shown = pageSides;
    for (int turn = 0; turn < NormalisedTurns(quarterTurns); ++turn)
        shown = TurnClockwise(shown);
    return shown;
}

// Turning on to a full circle undoes the turn: after 1 quarter turn it applies 3 more, and for 0
// the 4 reduces to none.
CropMargins PageSideMargins(const CropMargins& shown, int quarterTurns) {
    return ShownMargins(shown, kQuarterTurns - NormalisedTurns(quarterTurns));
}

CropMargins MarginsOfBoxes(const PageRect& mediaBox, const PageRect& cropBox) {
    const PageRect media = NormalisedBox(mediaBox);
    const PageRect crop = NormalisedBox(cropBox);
    if (crop.right - crop.left <= 0 || crop.top - crop.bottom <= 0)
        return {};
    // A CropBox side reaching outside the MediaBox counts as margin 0, so the result is never
    // negative.
    return {std::max(0.0, double(media.top) - crop.top), std::max(0.0, double(crop.bottom) - media.bottom),
            std::max(0.0, double(crop.left) - media.left), std::max(0.0, double(media.right) - crop.right)};
}

std::vector<int> PagesOfRange(const QString& checkedText, int pageCount, RangeSubset subset) {
    std::vector<int> pages;
    for (const QString& piece : checkedText.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(u'-');
        bool firstOk = false;
        bool lastOk = false;
        const int first = ends.value(0).trimmed().toInt(&firstOk);
        const int last = ends.size() > 1 ? ends.value(1).trimmed().toInt(&lastOk) : first;
        if (!firstOk || (ends.size() > 1 && !lastOk))
            continue;
        // Ends are clipped to the document, and a reversed piece such as 7-5 adds nothing. With 6
        // pages, "1,3,5-7" and Odd give 0, 2, 4. A page named twice is listed twice.
        for (int number = std::max(1, first); number <= std::min(last, pageCount); ++number) {
            if (Keeps(number, subset))
                pages.push_back(number - 1);
        }
    }
    return pages;
}
