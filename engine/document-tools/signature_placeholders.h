// The room a signature dictionary keeps in the written file for what is known only once the
// file is complete: its byte range and the signature itself.
//
// Both are written as names, which no writer encrypts: "/Contents" as a name of length + 1
// zeros, which takes exactly the bytes of the hexadecimal string "<...>" of length digits
// that replaces it (the signature's contents are never encrypted), and "/ByteRange" as the
// name below, long enough for "[0 C E N]" with numbers of ten digits and the letter "B" that
// ends it still standing after them.
#pragma once

#include <string>
#include <string_view>

namespace pdsdk {

inline constexpr std::string_view kByteRangePlaceholder = "A12345678901234567890123456789012345678B";

// The hexadecimal digits reserved for a signature of at most signatureSize bytes (the
// callback's answer; 0 asks for 8192 digits). -1 for a size that is negative or whose room
// would not fit an int.
int ContentsLength(int signatureSize);

// The name "/Contents" is written with while the signature is outstanding.
std::string ContentsPlaceholder(int contentsLength);

}  // namespace pdsdk
