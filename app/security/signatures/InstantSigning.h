// Signing a field the user has just placed, at once: with the ID, reason, location and style of
// the last signing, asking only the ID's passphrase. The signed document goes to a free name
// beside the source, or replaces the source when "SaveCopy" is off.
#pragma once

#include "security/signatures/DocumentSigning.h"

class QWidget;

enum class InstantSigningResult {
    Signed,
    Cancelled,
    // No last ID is in the store any more: the sign dialog has to ask for everything.
    NeedsDialog,
};

// request: the source, its open password, the page and the field; its output is set when signed.
InstantSigningResult SignWithLastId(SignatureRequest& request, QWidget* parent);
