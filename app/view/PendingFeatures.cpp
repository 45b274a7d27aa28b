/*
 * Finds a command id in a table of inclusive id ranges and returns the matching string number, or
 * 0 when no range holds it.
 */
#include "view/PendingFeatures.h"

#include "base/resources/StringTable.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

// A single command is written as a range whose first and last are equal.
struct PendingFeature {
    int first;
    int last;
    unsigned reason;
};

constexpr PendingFeature kPending[] = {
    {kEditReplace, kEditReplace, strings::kNoReplaceYet},
};

}  // namespace

unsigned PendingFeatureReason(int id) {
    for (const PendingFeature& feature : kPending) {
        if (id >= feature.first && id <= feature.last)
            return feature.reason;
    }
    return 0;
}
