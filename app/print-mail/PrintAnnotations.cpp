/*
 * Decides for one annotation whether it is printed in the current pass. The type must belong to
 * the pass and to the print-what choice, and the annotation's flags have the last word.
 */
#include "print-mail/PrintAnnotations.h"

#include "IPDF_Annot.h"

namespace {

constexpr int kFlagHidden = 2;
constexpr int kFlagPrint = 4;
constexpr int kLastAnnotType = 29;
// Printer's marks, trap networks and watermarks: the engine's numbers after Screen.
constexpr int kAnnotPrinterMark = 22;
constexpr int kAnnotTrapNet = 23;
constexpr int kAnnotWatermark = 24;

bool AlwaysTaken(int type) {
    switch (type) {
    case kAnnotLink:
    case kAnnotMovie:
    case kAnnotScreen:
    case kAnnotPrinterMark:
    case kAnnotTrapNet:
    case kAnnotWatermark:
    case kAnnotNoSubtype: return true;
    default: return false;
    }
}

}  // namespace

bool PrintsAnnotation(int printWhat, int type, int flags, bool widgetPass) {
    if ((type == kAnnotWidget) != widgetPass)
        return false;
    // Text notes are a screen affair.
    if (type == kAnnotText)
        return false;
    bool taken = false;
    // With choice 0 these types and form fields are the only ones taken; choice 3 skips this
    // branch and leaves form fields alone.
    if (printWhat != 3 && (type == kAnnotWidget || AlwaysTaken(type)))
        taken = true;
    else if (printWhat == 1)
        taken = type >= 1 && type <= kLastAnnotType;
    else if (printWhat == 2)
        taken = type == kAnnotStamp;
    else if (printWhat == 3)
        taken = type == kAnnotWidget;
    if (!taken)
        return false;
    // Flags 4 print; 6 (hidden and print) and 0 do not.
    return (flags & kFlagHidden) == 0 && (flags & kFlagPrint) != 0;
}
