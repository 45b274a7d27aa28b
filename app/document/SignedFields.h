// SignedFields: the signature fields of a document that carry a signature, as the engine
// reads them, and the text that tells the user about them when the document opens. This
// version does not verify signatures: each one reads as not verified.
#pragma once

#include <QString>

#include <vector>

class IPDF_Document;

struct SignedField {
    QString signer;
    QString field;
    int page = -1;  // 0-based; -1 when the field's widget names no page
};

// In the form's order; none for a null document.
std::vector<SignedField> ReadSignedFields(IPDF_Document* document);

// The count, then one entry per signature (signer, state, field and 1-based page), then the
// warning that editing breaks them; lines end with CR LF.
QString SignatureSummaryText(const std::vector<SignedField>& fields);
