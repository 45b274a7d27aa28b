// Reading a signed file as independent tools do: its byte ranges and signatures, pdfsig's
// report, openssl's verdict on the signed bytes, qpdf's check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace signer_test {

// One "/ByteRange [a b c d]" of the file, in file order.
struct ByteRange {
    uint64_t start = 0;
    uint64_t firstLength = 0;
    uint64_t secondStart = 0;
    uint64_t secondLength = 0;
};
std::vector<ByteRange> ByteRanges(const std::string& file);

// The bytes the range signs, and the DER signature between them (trailing zeros cut).
std::string SignedBytes(const std::string& file, const ByteRange& range);
std::string SignatureDer(const std::string& file, const ByteRange& range);

// pdfsig's report on the file (with the user password when given).
std::string PdfSigReport(const std::filesystem::path& path, const std::string& password = {});
// How often pdfsig found a signature valid.
int ValidSignatures(const std::string& report);

// The exit status of `openssl cms -verify` of the signature over the signed bytes (the
// certificate itself is not checked), and `openssl asn1parse` of the signature.
int CmsVerify(const std::string& signedBytes, const std::string& der);
std::string Asn1Parse(const std::string& der);

}  // namespace signer_test
