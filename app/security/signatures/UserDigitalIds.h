// The current user's digital IDs and the certificates their signatures are trusted through.
#pragma once

#include "platform/crypto/DigitalIdStore.h"
#include "platform/crypto/SignatureVerifier.h"

// The store in the per-user data folder.
platform::crypto::DigitalIdStore UserDigitalIdStore();

// The system CA bundle, the certificates the user trusts and the user's own IDs.
platform::crypto::TrustSources UserTrustSources();
