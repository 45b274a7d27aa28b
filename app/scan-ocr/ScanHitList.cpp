/*
 * Looks up painted areas by point or by kind, and turns design lengths into pixels. Both searches
 * run backwards, so an area added later wins where two overlap.
 */
#include "scan-ocr/ScanHitList.h"

#include <cmath>

namespace {

constexpr double kDesignDpi = 96.0;

}  // namespace

int ScanHitList::HitTest(const QPoint& point) const {
    for (int i = Size() - 1; i >= 0; --i) {
        if (items_[size_t(i)].rect.contains(point))
            return i;
    }
    return -1;
}

int ScanHitList::Find(ScanHit kind, int data) const {
    for (int i = Size() - 1; i >= 0; --i) {
        const ScanHitItem& item = items_[size_t(i)];
        if (item.kind == kind && (data < 0 || item.data == data))
            return i;
    }
    return -1;
}

ScanScale ScanScale::ForDpi(double dpi) {
    // A DPI of 0 or less counts as 96: factor 1. 144 gives 1.5.
    return ScanScale(std::round((dpi > 0 ? dpi : kDesignDpi) / kDesignDpi * 100.0) / 100.0);
}

int ScanScale::operator()(double length) const {
    // At factor 1.25, 10 gives 12.5 + 0.5, so 13.
    const int scaled = int(length * factor_ + 0.5);
    return scaled < 1 ? int(length) : scaled;
}
