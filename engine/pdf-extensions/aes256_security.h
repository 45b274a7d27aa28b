// New AES-256 standard security written by the engine itself: a file key from the kernel's
// secure generator, the password and permission entries of revision 5 or 6 made from it, and
// a MuPDF security handler that holds the key, to encrypt the document as it is written.
#pragma once

#include <mupdf/pdf.h>

#include "core/mupdf_guard.h"
#include "pdf-extensions/writer_security.h"

namespace pdfext {

class NewAes256Security {
public:
    // Whether the settings ask for what this makes: AES-256 that encrypts the metadata too.
    static bool Makes(const StandardSecuritySettings& settings);

    // Makes the encryption dictionary, the ID (the document's own when it has one) and the
    // handler for doc. A missing owner password is replaced by a random one, so the user
    // password never grants the owner's rights. False when no random bytes came or MuPDF failed.
    bool Make(pdf_document* doc, const StandardSecuritySettings& settings);

    pdf_crypt* Crypt() const { return crypt_.get(); }
    pdf_obj* Dictionary() const { return dictionary_.get(); }
    pdf_obj* Id() const { return id_.get(); }

private:
    pdsdk::MuPtr<pdf_crypt, pdf_drop_crypt> crypt_;
    pdsdk::PdfObjPtr dictionary_;
    pdsdk::PdfObjPtr id_;
};

}  // namespace pdfext
