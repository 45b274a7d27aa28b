/*
 * Turns a failed signing outcome into a message for the user; all but the wrong passphrase share
 * one sentence, whose %1 names what failed.
 */
#include "security/signatures/SigningOutcomeText.h"

#include "security/signatures/SignatureTexts.h"

QString SigningOutcomeText(SigningOutcome outcome) {
    using signature_texts::kWrongPassphrase;
    using signature_texts::SignatureText;
    const QString failed = SignatureText(signature_texts::kSignFailed);
    switch (outcome) {
    case SigningOutcome::WrongPassphrase: return SignatureText(kWrongPassphrase);
    case SigningOutcome::IdUnavailable: return failed.arg(QStringLiteral("digital ID"));
    case SigningOutcome::CannotOpenDocument: return failed.arg(QStringLiteral("document"));
    case SigningOutcome::NoSuchPage: return failed.arg(QStringLiteral("page"));
    case SigningOutcome::CannotWrite: return failed.arg(QStringLiteral("write"));
    // Any outcome not named above reads as a signature failure, so call this only after signing
    // has failed.
    default: return failed.arg(QStringLiteral("signature"));
    }
}
