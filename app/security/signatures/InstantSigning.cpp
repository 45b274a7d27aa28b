/*
 * Completes the caller's request from the remembered settings and the stored ID, then asks for the
 * passphrase until signing succeeds or the user gives up. If the remembered ID is not found, it
 * returns before changing the request or showing a prompt. After that point the request stays
 * filled in, even when the user cancels.
 */
#include "security/signatures/InstantSigning.h"

#include <QDateTime>

#include <algorithm>

#include "security/signatures/PassphraseDialog.h"
#include "security/signatures/SignatureAppearance.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/SigningReasons.h"
#include "security/signatures/SigningOutcomeText.h"
#include "security/signatures/SigningOutput.h"
#include "security/signatures/UserDigitalIds.h"

using namespace signature_texts;

InstantSigningResult SignWithLastId(SignatureRequest& request, QWidget* parent) {
    const SignatureSettings settings = SignatureSettings::Load();
    const platform::crypto::DigitalIdStore store = UserDigitalIdStore();
    const std::vector<platform::crypto::StoredId> ids = store.List();
    const auto id = std::find_if(ids.begin(), ids.end(), [&](const platform::crypto::StoredId& stored) {
        // An empty remembered thumbprint never matches, so a first signing goes to the dialog.
        return !settings.lastIdThumbprint.empty() && stored.details.thumbprint == settings.lastIdThumbprint;
    });
    if (id == ids.end())
        return InstantSigningResult::NeedsDialog;

    request.idThumbprint = id->details.thumbprint;
    request.name = QString::fromStdString(id->details.commonName);
    // The stored index is clamped to the table: with 6 reasons, 9 would give index 5 and -1 index
    // 0.
    request.reason = SignatureText(kSigningReasons[std::clamp(settings.lastReason, 0, kSigningReasonCount - 1)]);
    request.location = settings.lastLocation;
    request.outputPath = settings.saveCopy ? FreeSignedPath(request.sourcePath) : request.sourcePath;
    const SignatureAppearanceText text{request.name, request.reason, request.location,
                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    // Drawn once before the prompt, so retries reuse the same picture and the time it shows is
    // from before the passphrase was entered.
    request.appearance = RenderSignatureAppearance(AppearanceSizeFor(request.rect.width(), request.rect.height()), text,
                                                   settings.lastStyle);

    PassphraseDialog prompt(SignatureText(kSignTitle), SignatureText(kInstantSignAs).arg(request.name),
                            SignatureText(kSign), parent);
    while (prompt.exec() == QDialog::Accepted) {
        const SigningOutcome outcome = SignDocument(request, store, prompt.TakePassphrase());
        if (outcome == SigningOutcome::Signed)
            return InstantSigningResult::Signed;
        // Any failure, not just a wrong passphrase, keeps the prompt open with its text for
        // another try.
        prompt.ShowProblem(SigningOutcomeText(outcome));
    }
    return InstantSigningResult::Cancelled;
}
