// Random bytes from the kernel's secure generator, for keys, salts and generated passwords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pdfext {

// Fills data with len bytes; false when the kernel gives none.
bool FillSecureRandom(uint8_t* data, size_t len);

// A password of 32 hexadecimal digits (128 random bits); empty when no random bytes came.
std::string NewRandomPassword();

}  // namespace pdfext
