/*
 * Gives change kinds their colours and applies the kind filter.
 */
#include "translate-compare/compare/CompareTypes.h"

uint32_t ChangeKindColor(int kind) {
    switch (kind) {
    case kChangeDeleted: return 0xFFE53935;
    case kChangeAdded: return 0xFF43A047;
    default: return 0xFFFB8C00;
    }
}

uint32_t ChangeKindColorRef(int kind) {
    const uint32_t argb = ChangeKindColor(kind);
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// Filter n shows kind n - 1, so 3 shows Modified (2); values outside 1 to 3 show everything.
bool KindFilterShows(int filter, int kind) { return filter < 1 || filter > 3 || kind == filter - 1; }
