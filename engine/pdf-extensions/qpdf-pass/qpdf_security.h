// New standard security and AES-256 password changes, applied by libqpdf.
#pragma once

#include "pdf-extensions/writer_security.h"

class QPDF;
class QPDFWriter;

namespace pdfext {

// Sets up new standard security on the writer. A missing owner password is replaced by a
// random one, so the user password never grants the owner's rights. False when no random
// password could be made.
bool ApplyStandardSecurity(QPDFWriter& writer, const StandardSecuritySettings& settings);

// Rewrites the AES-256 encryption dictionary of the file qpdf has open, keeping its file
// key: new P, Perms and EncryptMetadata, and new password entries for the passwords given.
// False when the file does not use AES-256 standard security or no random bytes came.
bool ApplyAes256Update(QPDF& pdf, const Aes256Update& update);

}  // namespace pdfext
