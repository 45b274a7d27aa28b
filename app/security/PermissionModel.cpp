/*
 * Translates between the page's four choices and the bits of a P value. Composing starts from
 * fixed bits and adds rights; reading back picks the list entry that the set bits support. The two
 * are not exact inverses, because some choices include others: copying always brings accessibility
 * with it.
 */
#include "security/PermissionModel.h"

#include "base/values/PermissionBits.h"

namespace permission_model {

namespace {

using namespace permission_bits;
// Every bit the page does not decide: reserved bits a reader expects set.
constexpr uint32_t kUndecidedBits = 0xFFFFF0C0;

// Needs all the given bits, where a plain & would accept any one of them.
bool Has(uint32_t value, uint32_t bits) { return (value & bits) == bits; }

}  // namespace

// No choices at all give 0xFFFFF0C0. kPrintLow with kChangeFillSign adds just kPrint and
// kFillForms. An unknown list value adds nothing.
uint32_t ComputePermissions(const PermissionChoices& choices) {
    uint32_t value = kUndecidedBits;
    if (choices.printing == kPrintLow)
        value |= kPrint;
    else if (choices.printing == kPrintHigh)
        value |= kPrint | kPrintHighQuality;
    switch (choices.changes) {
    case kChangeAssemble: value |= kAssemble; break;
    case kChangeFillSign: value |= kFillForms; break;
    case kChangeCommentFillSign: value |= kAnnotate | kFillForms; break;
    // Everything but extracting pages includes changing the content itself.
    case kChangeAnyButExtract: value |= kAssemble | kAnnotate | kFillForms | kModify; break;
    default: break;
    }
    // Copying content includes handing text to screen readers.
    if (choices.copying)
        value |= kCopy | kExtractForAccessibility;
    if (choices.accessibility)
        value |= kExtractForAccessibility;
    return value;
}

PermissionChoices ChoicesOf(uint32_t p) {
    PermissionChoices choices;
    // High quality is tested first, since kPrintHigh sets both print bits.
    if (p & kPrintHighQuality)
        choices.printing = kPrintHigh;
    else if (p & kPrint)
        choices.printing = kPrintLow;
    const bool commentAndFill = Has(p, kAnnotate | kFillForms);
    // Combinations that no entry matches show a narrower one: assembling with form filling but
    // without commenting shows as kChangeAssemble.
    if (p & kAssemble)
        choices.changes = commentAndFill && (p & kModify) ? kChangeAnyButExtract : kChangeAssemble;
    else if (commentAndFill)
        choices.changes = kChangeCommentFillSign;
    else if (p & kFillForms)
        choices.changes = kChangeFillSign;
    choices.copying = Has(p, kCopy | kExtractForAccessibility);
    choices.accessibility = (p & kExtractForAccessibility) != 0;
    return choices;
}

int KeyLengthOf(int cipher) { return cipher == kAes256 ? 32 : 16; }

}  // namespace permission_model
