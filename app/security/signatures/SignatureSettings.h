// The digital-signature settings of the user's profile (section "DigitalSignature"), each 0
// or 1: verify when a document is opened, sign at once after a field is placed, and save a
// signed copy instead of replacing the document.
#pragma once

struct SignatureSettings {
    bool verifyOnOpen = true;
    bool instantSign = false;
    bool saveCopy = true;

    // The stored values; the defaults above where none is stored.
    static SignatureSettings Load();
    void Save() const;
};
