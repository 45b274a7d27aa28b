/*
 * Reads the field before emptying it and builds the secret before zeroing the buffer; reversing
 * either order would lose the passphrase.
 */
#include "security/signatures/PassphraseInput.h"

#include <QByteArray>

#include "security/PasswordField.h"

platform::crypto::SecretText TakePassphrase(PasswordField& field) {
    QByteArray utf8 = field.Text().toUtf8();
    field.SetText(QString());
    platform::crypto::SecretText secret(utf8.constData(), static_cast<size_t>(utf8.size()));
    utf8.fill('\0');
    return secret;
}
