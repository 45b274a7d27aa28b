#include "document-tools/signature_placeholders.h"

#include <climits>

namespace pdsdk {

namespace {

constexpr int kDefaultContentsLength = 8192;
// Four digits a byte: two for its hexadecimal form, twice the room the caller asked for.
constexpr int kDigitsPerByte = 4;

}  // namespace

int ContentsLength(int signatureSize) {
    if (signatureSize == 0)
        return kDefaultContentsLength;
    if (signatureSize < 0 || signatureSize > INT_MAX / kDigitsPerByte)
        return -1;
    return signatureSize * kDigitsPerByte;
}

std::string ContentsPlaceholder(int contentsLength) {
    return std::string(static_cast<size_t>(contentsLength) + 1, '0');
}

}  // namespace pdsdk
