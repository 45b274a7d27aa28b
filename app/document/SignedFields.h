// SignedFields: the signature fields of a document that carry a signature, as the engine
// reads them, and the text that tells the user about them when the document opens: each
// signature with what checking it found.
#pragma once

#include <QString>

#include <vector>

class IPDF_Document;

struct SignedField {
    QString signer;
    QString field;
    int page = -1;  // 0-based; -1 when the field's widget names no page
    // What checking the signature found; empty: not verified.
    QString state;
    bool invalid = false;
};

// In the form's order; none for a null document.
std::vector<SignedField> ReadSignedFields(IPDF_Document* document);
// The same, each signature checked against the user's trust: the signer is the one its
// certificate names, and the state says whether the signature holds and who trusts it.
std::vector<SignedField> CheckSignedFields(IPDF_Document* document);

// The count, then one entry per signature (signer, state, field and 1-based page), then the
// warning that editing breaks them and how many are invalid; lines end with CR LF.
QString SignatureSummaryText(const std::vector<SignedField>& fields);
