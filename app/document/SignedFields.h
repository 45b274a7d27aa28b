// SignedFields: the signature fields of a document that carry a signature, as the engine
// reads them, and the text that tells the user about them when the document opens: each
// signature with what checking it found.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "security/signatures/SignatureStatusIcon.h"

class IPDF_Document;

struct SignedField {
    QString signer;
    QString field;
    int page = -1;  // 0-based; -1 when the field's widget names no page
    // What checking the signature found; empty: not verified.
    QString state;
    // What else checking found: what the signature certifies, what changed after it.
    QStringList notes;
    StatusIcon icon = StatusIcon::Unknown;
    // What this signature's certification permits (PDSDK_CertificationPermission); 0 when it
    // certifies nothing.
    int certification = 0;
};

// What the user is told about the signatures of a document that opens: the text, and the
// mark of what checking them found.
struct SignatureSummary {
    QString text;
    StatusIcon icon = StatusIcon::Unknown;
};

// In the form's order; none for a null document.
std::vector<SignedField> ReadSignedFields(IPDF_Document* document);
// The same, each signature checked against the user's trust: the signer is the one its
// certificate names, the state says whether the signature holds and who trusts it, and the
// notes what it certifies and what changed after it; its mark is the one SignatureMarks gives.
std::vector<SignedField> CheckSignedFields(IPDF_Document* document);

// The count, then one entry per signature (signer, state, field and 1-based page, its notes),
// then what editing does to them (kept valid by an update after the signed content, or
// invalid where a certification permits no change), how many are invalid and how many hold
// over a changed document, blank lines between the parts; lines end with CR LF. The mark is
// the one of all the signatures together.
SignatureSummary SummarizeSignatures(const std::vector<SignedField>& fields);
