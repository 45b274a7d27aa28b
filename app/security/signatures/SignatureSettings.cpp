#include "security/signatures/SignatureSettings.h"

#include "base/settings/CProfileStore.h"

namespace {

const QString kSection = QStringLiteral("DigitalSignature");
const QString kVerifyOnOpen = QStringLiteral("VerifyOnOpen");
const QString kInstantSign = QStringLiteral("InstantSign");
const QString kSaveCopy = QStringLiteral("SaveCopy");

}  // namespace

SignatureSettings SignatureSettings::Load() {
    CProfileStore store;
    SignatureSettings settings;
    settings.verifyOnOpen = store.GetProfileInt(kSection, kVerifyOnOpen, 1) != 0;
    settings.instantSign = store.GetProfileInt(kSection, kInstantSign, 0) != 0;
    settings.saveCopy = store.GetProfileInt(kSection, kSaveCopy, 1) != 0;
    return settings;
}

void SignatureSettings::Save() const {
    CProfileStore store;
    store.WriteProfileInt(kSection, kVerifyOnOpen, verifyOnOpen ? 1 : 0);
    store.WriteProfileInt(kSection, kInstantSign, instantSign ? 1 : 0);
    store.WriteProfileInt(kSection, kSaveCopy, saveCopy ? 1 : 0);
}
