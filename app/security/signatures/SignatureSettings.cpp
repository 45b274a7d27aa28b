/*
 * Loads and saves the signing settings through a ProfileStore, one key per value in a single
 * section. Load builds a fresh SignatureSettings, giving each read a default and then checking the
 * numbers that need it; Save writes the same keys back. The five show flags of the style travel as
 * one integer, packed by ShownBitsOf and unpacked bit by bit in Load. Save writes every field, so
 * a caller that changes only a few should start from Load.
 */
#include "security/signatures/SignatureSettings.h"

#include <algorithm>

#include "base/settings/ProfileStore.h"

namespace {

const QString kSignatureSection = QStringLiteral("DigitalSignature");
const QString kVerifyOnOpen = QStringLiteral("VerifyOnOpen");
const QString kInstantSign = QStringLiteral("InstantSign");
const QString kSaveCopy = QStringLiteral("SaveCopy");
const QString kLastId = QStringLiteral("LastId");
const QString kLastAppearance = QStringLiteral("LastAppearance");
const QString kLastShown = QStringLiteral("LastShown");
const QString kLastReason = QStringLiteral("LastReason");
const QString kLastLocation = QStringLiteral("LastLocation");

// What a look shows, one bit a line.
enum ShownBits : int {
    // These values are stored in user profiles, so a bit must keep its meaning; a new flag takes
    // the next free power of two.
    kShowName = 1,
    kShowDate = 2,
    kShowReason = 4,
    kShowLocation = 8,
    kShowLabels = 16,
};

// Name, date and labels without the other two give 1 + 2 + 16 = 19.
int ShownBitsOf(const SignatureStyle& style) {
    return (style.showName ? kShowName : 0) | (style.showDate ? kShowDate : 0) | (style.showReason ? kShowReason : 0) |
           (style.showLocation ? kShowLocation : 0) | (style.showLabels ? kShowLabels : 0);
}

}  // namespace

SignatureSettings SignatureSettings::Load() {
    ProfileStore store;
    SignatureSettings settings;
    settings.verifyOnOpen = store.GetProfileInt(kSignatureSection, kVerifyOnOpen, 1) != 0;
    settings.instantSign = store.GetProfileInt(kSignatureSection, kInstantSign, 0) != 0;
    settings.saveCopy = store.GetProfileInt(kSignatureSection, kSaveCopy, 1) != 0;
    settings.lastIdThumbprint = store.GetProfileString(kSignatureSection, kLastId, QString()).toStdString();
    const int look = store.GetProfileInt(kSignatureSection, kLastAppearance, SignatureStyle::kStandard);
    // A stored look outside kStandard to kSimple becomes 0, so a damaged profile cannot bring in
    // an unknown look.
    settings.lastStyle.look = look >= SignatureStyle::kStandard && look <= SignatureStyle::kSimple ? look : 0;
    // With nothing stored, the defaults of SignatureStyle itself are packed and then unpacked
    // below, so they are not repeated here.
    const int shown = store.GetProfileInt(kSignatureSection, kLastShown, ShownBitsOf(SignatureStyle{}));
    settings.lastStyle.showName = (shown & kShowName) != 0;
    settings.lastStyle.showDate = (shown & kShowDate) != 0;
    settings.lastStyle.showReason = (shown & kShowReason) != 0;
    settings.lastStyle.showLocation = (shown & kShowLocation) != 0;
    settings.lastStyle.showLabels = (shown & kShowLabels) != 0;
    // Only the lower end is bounded: -3 becomes 0, while 40 comes back as 40.
    settings.lastReason = std::max(store.GetProfileInt(kSignatureSection, kLastReason, 0), 0);
    settings.lastLocation = store.GetProfileString(kSignatureSection, kLastLocation, QString());
    return settings;
}

void SignatureSettings::Save() const {
    ProfileStore store;
    store.WriteProfileInt(kSignatureSection, kVerifyOnOpen, verifyOnOpen ? 1 : 0);
    store.WriteProfileInt(kSignatureSection, kInstantSign, instantSign ? 1 : 0);
    store.WriteProfileInt(kSignatureSection, kSaveCopy, saveCopy ? 1 : 0);
    store.WriteProfileString(kSignatureSection, kLastId, QString::fromStdString(lastIdThumbprint));
    store.WriteProfileInt(kSignatureSection, kLastAppearance, lastStyle.look);
    store.WriteProfileInt(kSignatureSection, kLastShown, ShownBitsOf(lastStyle));
    store.WriteProfileInt(kSignatureSection, kLastReason, lastReason);
    store.WriteProfileString(kSignatureSection, kLastLocation, lastLocation);
}
