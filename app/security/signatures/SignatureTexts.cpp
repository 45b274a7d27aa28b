/*
 * Finds the text for a string number in two steps: first the language pack, then a built-in
 * English table. SignatureText is the one way in, and dialogs call it for titles, labels and
 * messages alike. Texts with %1, %2 and so on come back unfilled, and the caller puts the values
 * in with QString::arg. Nothing is cached, so each call asks the language layer again.
 */
#include "security/signatures/SignatureTexts.h"

#include "base/lang/LanguageLayer.h"

namespace signature_texts {

namespace {

// One row of the English defaults: a string number and its text.
struct Text {
    unsigned id;
    // Points to a string literal, so it needs no freeing. The bytes are read as UTF-8, which
    // matters for characters such as the ellipsis in "New…".
    const char* english;
};

// The rows may stand in any order because the search goes by number; if a number stood twice, the
// first row would win. A changed or translated text must keep its placeholders, as arg fills the
// lowest number left: in kVerifySummary the first value becomes the total, the second the valid
// count, and so on to %5. kExpiredMark begins with its own space, so it can follow a date
// directly. The pattern in brackets in kPdfFiles is the form Qt's file dialogs take as a filter
// and must stay as it is.
constexpr Text kTexts[] = {
    {kSignatureValid, "Signature valid"},
    {kSignatureInvalid, "Signature invalid"},
    {kCouldNotVerify, "Could not verify"},
    {kCertificateExpired, "Certificate expired"},
    {kNoDigitalId, "No digital ID is available. Create one with New… first."},
    {kSignTitle, "Sign Document"},
    {kCertifyTitle, "Certify Document"},
    {kSignAs, "Sign as:"},
    {kNewId, "New…"},
    {kIssuedBy, "Issued by %1 · valid until %2%3"},
    {kLocation, "Location:"},
    {kReason, "Reason:"},
    {kLockAfterSigning, "Lock document after signing"},
    {kPermittedAfterCertifying, "Permitted after certifying:"},
    {kNoChanges, "No changes allowed"},
    {kFormFillAndSign, "Form filling and digital signatures"},
    {kAnnotateFormFillAndSign, "Comments, form filling and digital signatures"},
    {kPassphrase, "Passphrase:"},
    {kSign, "Sign"},
    {kCancel, "Cancel"},
    {kReasonAuthor, "I am the author of this document"},
    {kReasonReviewed, "I have reviewed this document"},
    {kReasonApproved, "I approve this document"},
    {kReasonAccurate, "I attest to the accuracy and integrity of this document"},
    {kReasonTerms, "I agree to the terms defined by the placement of my signature"},
    {kReasonPart, "I agree to specified portions of this document"},
    {kWrongPassphrase, "The passphrase does not open this digital ID. Nothing was written."},
    {kSignFailed, "The document could not be signed (%1). Nothing was written."},
    {kNewIdTitle, "New Digital ID"},
    {kName, "Name:"},
    {kOrganisation, "Organisation:"},
    {kEmail, "E-mail:"},
    {kCountry, "Country (two letters):"},
    {kValidDays, "Valid for (days):"},
    {kConfirmPassphrase, "Confirm passphrase:"},
    {kCreate, "Create"},
    {kNameRequired, "Enter a name."},
    {kPassphraseRequired, "Choose a passphrase: it protects the ID's private key."},
    {kPassphrasesDiffer, "The two passphrases differ."},
    {kCreateFailed, "The digital ID could not be created or stored."},
    {kIdsTitle, "Digital IDs"},
    {kClose, "Close"},
    {kExpiredMark, " (expired)"},
    {kSaveSignedAs, "Save Signed Document As"},
    {kPdfFiles, "PDF Files (*.pdf)"},
    {kOutputIsSource, "Choose another file: the signed document is saved as a copy."},
    {kPassphraseHint, "Asked each time, never stored."},
    {kNotYetValid, "Certificate not yet valid"},
    {kNotVerified, "Not verified: this kind of signature is not checked"},
    {kSignerTrusted, "Signer identity trusted"},
    {kSignerNotTrusted, "Signature intact, signer identity not trusted"},
    {kSignedBy, "Signed by: %1"},
    {kNameGiven, "Name given: %1"},
    {kWholeDocument, "The signature covers the whole document."},
    {kLaterFormFill, "Changed after signing: later updates only fill forms or add signatures."},
    {kChangedAfterSigning, "Changed after signing: the document was modified after it was signed."},
    {kBadRange, "The signed byte range is malformed."},
    {kRevocationNotChecked, "Revocation: not checked."},
    {kNoTimeStamp, "Expiry is judged now: the signature has no time stamp."},
    {kNoSignatures, "This document has no digital signatures."},
    {kSignedAt, "Signing time: %1"},
    {kCoverageUnknown, "Whether the document changed after signing: unknown."},
    {kPanelTitle, "Signatures"},
    {kValidateAll, "Validate All"},
    {kDigitalIdsButton, "Digital IDs…"},
    {kSettingsTitle, "Signature Settings"},
    {kVerifyOnOpenSetting, "Verify signatures when the document is opened"},
    {kInstantSignSetting, "Sign immediately after placing a signature field"},
    {kSaveCopySetting, "Save a signed copy instead of overwriting"},
    {kSettingNotOffered, "Signing always asks for the passphrase and always saves a signed copy."},
    {kOk, "OK"},
    {kSaveFirst, "Save the document first, then add a digital signature."},
    {kCannotOpenCopy, "The saved document cannot be opened for signing."},
    {kVerifySummary, "%1 signatures:\nvalid %2, invalid %3, certificate expired %4, could not verify %5."},
    {kDigitalSignatureTitle, "Digital Signature"},
    {kValidationTitle, "Signature Validation"},
    {kPropertiesTitle, "Signature Properties"},
    {kPropertiesButton, "Signature Properties…"},
    {kFieldOnPage, "Field: %1 \u00b7 page %2"},
    {kDocumentIntegrity, "Document integrity: %1"},
    {kIntegrityIntact, "not modified since signing"},
    {kIntegrityChanged, "modified or damaged after signing"},
    {kIntegrityUnknown, "unknown: the signature could not be checked"},
    {kReasonLine, "Reason: %1"},
    {kLocationLine, "Location: %1"},
    {kSubjectLine, "Certificate subject: %1"},
    {kValidUntilLine, "Certificate valid until: %1"},
    {kFieldNotSigned, "This signature field is not signed yet."},
    {kDateLabel, "Date:"},
    {kReasonLabel, "Reason:"},
    {kLocationLabel, "Location:"},
    {kAppearance, "Appearance:"},
    {kLookStandard, "Standard"},
    {kLookSeal, "Enterprise seal"},
    {kLookSimple, "Simple: name and date only"},
    {kSummaryInvalid, "Note: %1 of the signatures are invalid; the file may have been changed after signing."},
};

}  // namespace

// For kSign this gives the pack's word if there is one, else "Sign". The result is a new string,
// which the caller may change or fill freely.
QString SignatureText(unsigned id) {
    // An empty text counts as absent, so a language pack cannot blank out a label that has an
    // English default.
    const QString text = LoadLangString(id);
    if (!text.isEmpty())
        return text;
    // A plain search from the top is enough for a short table read while dialogs are built.
    for (const Text& entry : kTexts) {
        if (entry.id == id)
            return QString::fromUtf8(entry.english);
    }
    // A number in neither place gives an empty string, not an error, so a forgotten row shows up
    // as a blank label.
    return {};
}

}  // namespace signature_texts
