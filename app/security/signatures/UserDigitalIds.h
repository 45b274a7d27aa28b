// The current user's digital IDs and the certificates their signatures are trusted through.
#pragma once

#include "platform/crypto/DigitalIdStore.h"
#include "platform/crypto/SignatureVerifier.h"

// The store in the per-user data folder.
platform::crypto::DigitalIdStore UserDigitalIdStore();

// The user's own IDs and the certificates they marked trusted (the files in
// "TrustedCertificates" in the per-user data folder).
platform::crypto::TrustSources UserTrustSources();
