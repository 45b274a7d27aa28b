// The crypt filters of a standard encrypt dictionary, and the check that an embedded-file
// filter asking for authentication at document open makes of the password.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

namespace pdfext {

enum CryptCipher { kCipherNone = 0, kCipherRc4 = 1, kCipherAes = 2 };

struct CryptFilterEntry {
    std::string name;
    int cipher = kCipherNone;
    int keyLength = 0;  // bytes
};

// Every filter of /CF other than the string filter whose crypt information loads; empty for
// dictionaries below version 4.
std::vector<CryptFilterEntry> LoadCryptFilterTable(fz_context* ctx, pdf_obj* encrypt);

// True when the document may open with the password it was authenticated with: the
// embedded-file filter either asks for nothing at open, is the string filter (checked
// already), or accepts the password at its own key length.
bool CheckEmbeddedFileFilter(fz_context* ctx, pdf_document* doc, const std::string& password);

}  // namespace pdfext
