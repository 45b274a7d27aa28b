// The texts of digital signing by string number: the language pack's text, else the English
// default of the table in SignatureTexts.cpp. Numbered arguments are Qt's %1, %2.
#pragma once

#include <QString>

namespace signature_texts {

enum : unsigned {
    kNoDigitalId = 34941,
    kSignTitle = 37200,
    kCertifyTitle = 37201,
    kSignAs = 37202,
    kNewId = 37203,
    kIssuedBy = 37204,
    kLocation = 37205,
    kReason = 37206,
    kLockAfterSigning = 37207,
    kPermittedAfterCertifying = 37208,
    kNoChanges = 37209,
    kFormFillAndSign = 37210,
    kAnnotateFormFillAndSign = 37211,
    kPassphrase = 37212,
    kSign = 37213,
    kCancel = 37214,
    kReasonAuthor = 37215,
    kReasonReviewed = 37216,
    kReasonApproved = 37217,
    kReasonAccurate = 37218,
    kReasonTerms = 37219,
    kReasonPart = 37220,
    kWrongPassphrase = 37221,
    kSignFailed = 37222,
    kNewIdTitle = 37223,
    kName = 37224,
    kOrganisation = 37225,
    kEmail = 37226,
    kCountry = 37227,
    kValidDays = 37228,
    kConfirmPassphrase = 37229,
    kCreate = 37230,
    kNameRequired = 37231,
    kPassphraseRequired = 37232,
    kPassphrasesDiffer = 37233,
    kCreateFailed = 37234,
    kIdsTitle = 37235,
    kClose = 37236,
    kExpiredMark = 37237,
    kSaveSignedAs = 37238,
    kPdfFiles = 37239,
    kOutputIsSource = 37240,
    kPassphraseHint = 37241,
};

QString SignatureText(unsigned id);

}  // namespace signature_texts
