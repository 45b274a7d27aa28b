// Streams read whole into memory.
//
// MuPDF sizes its buffer for a whole stream by the stream's /Length before it reads a byte, so
// a negative or absurd length asks for an impossible allocation. Every whole stream the engine
// reads goes through LoadStream, which first removes a length that cannot be right (not a
// number, negative, beyond the end of the file or past what MuPDF reads into an int): MuPDF
// then reads the stream up to its "endstream", as it does for any wrong length. A sound length
// only sizes the first buffer, which grows as the data needs.
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk {

enum class StreamData {
    kDecoded,  // with the stream's filters applied
    kRaw,      // as stored in the file (decrypted)
};

// Removes the /Length of the stream dictionary of doc when it cannot be right; a sound length,
// direct or not, stays. Answers the length kept, 0 when there is none. Throws MuPDF errors.
int64_t BoundStreamLength(fz_context* ctx, pdf_document* doc, pdf_obj* dict);

// The data of stream object num of doc, or of the stream a reference leads to. Throws MuPDF
// errors as pdf_load_stream does: call them inside TryMu.
fz_buffer* LoadStream(fz_context* ctx, pdf_document* doc, int num, StreamData data);
fz_buffer* LoadStream(fz_context* ctx, pdf_obj* stream, StreamData data);

}  // namespace pdsdk
