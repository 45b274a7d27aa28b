// Decoders for the key and signature texts of signed plugin documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plugins {

// Unpadded URL-safe base64 ("-" and "_"); white space and "=" are skipped, any other
// character outside the alphabet ("+", "/") fails, and the bits left over after the last
// whole byte are dropped, whatever their value. True when at least one byte resulted.
bool Base64UrlDecode(const std::string& text, std::vector<uint8_t>& out);

// True when text holds exactly 2 * out.size() hex digits (either case); fills out.
bool HexDecode(const std::string& text, std::vector<uint8_t>& out);

// Lowercase hex of the bytes.
std::string HexEncode(const uint8_t* bytes, size_t count);

}  // namespace plugins
