// The digital-signature settings of the user's profile (section "DigitalSignature"): verify
// when a document is opened, sign a dragged field at once with the last ID and style, and
// save a signed copy instead of replacing the document (each 0 or 1); and what the last
// signing used: the ID's thumbprint, the look, what the look shows, the reason and the location.
#pragma once

#include <QString>

#include <string>

#include "security/signatures/SignatureAppearance.h"

struct SignatureSettings {
    bool verifyOnOpen = true;
    bool instantSign = false;
    bool saveCopy = true;

    std::string lastIdThumbprint;
    SignatureStyle lastStyle;
    int lastReason = 0;
    QString lastLocation;

    // The stored values; the defaults above where none is stored.
    static SignatureSettings Load();
    void Save() const;
};
