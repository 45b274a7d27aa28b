// Takes a passphrase out of a masked field: the field is emptied and the UTF-8 copy wiped, so
// only the returned secret holds it.
#pragma once

#include "platform/crypto/SecretText.h"

class PasswordField;

platform::crypto::SecretText TakePassphrase(PasswordField& field);
