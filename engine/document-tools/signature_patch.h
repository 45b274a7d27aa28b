// Signing the written file: its signature dictionary's byte range is filled in, the bytes it
// names go to the caller's callback, and the signature that comes back takes the place of
// the zeros in "/Contents". The file keeps its length, so no offset in it moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IPDF_SignCallback;

namespace pdsdk {

// Where the placeholders stand in the file: the "/" of the "/Contents" name, and the "/"
// of the "/ByteRange" name.
struct SignatureSlots {
    size_t contents = 0;
    size_t byteRange = 0;
};

// The byte range "[0 C E N]" of a file of fileSize bytes whose signature slot runs from
// contentsStart to contentsEnd (just after its ">").
std::string ByteRangeArray(uint64_t contentsStart, uint64_t contentsEnd, uint64_t fileSize);

// The offset of the plain (not compressed) object number in the file, from its
// cross-reference data; nullopt when the file cannot be read or the object is not there.
std::optional<size_t> ObjectOffset(const std::string& file, int number);

// The placeholders of the signature dictionary written at objectOffset, each found after its
// key within the object and checked whole; nullopt when either is missing.
std::optional<SignatureSlots> FindPlaceholders(std::string_view file, size_t objectOffset, int contentsLength);

// Writes "[0 C E N]" over the byte-range placeholder and the rest of it as spaces, asks
// callback for a SHA-256 detached signature of the bytes before and after the contents
// slot, and writes it there as a hexadecimal string. False, with the file changed in part,
// when the byte range does not fit, the callback fails or gives nothing, or its signature
// takes more than the room.
bool PatchSignature(std::string& file, const SignatureSlots& slots, int contentsLength, IPDF_SignCallback* callback);

}  // namespace pdsdk
