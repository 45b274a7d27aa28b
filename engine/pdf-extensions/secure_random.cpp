/*
 * Reads random bytes from getrandom until the buffer is full, and writes 16 of them as lowercase
 * hexadecimal digits for a password.
 */
#include "pdf-extensions/secure_random.h"

#include <sys/random.h>

#include <cerrno>

namespace pdfext {

bool FillSecureRandom(uint8_t* data, size_t len) {
    size_t done = 0;
    while (done < len) {
        const ssize_t n = getrandom(data + done, len - done, 0);
        // An interrupted call is repeated; a short read moves done forward and the loop asks for
        // the rest.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string NewRandomPassword() {
    uint8_t bytes[16];
    if (!FillSecureRandom(bytes, sizeof bytes))
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string password;
    password.reserve(2 * sizeof bytes);
    for (uint8_t b : bytes) {
        // High half first: 0xA7 gives "a7".
        password.push_back(kHex[b >> 4]);
        password.push_back(kHex[b & 15]);
    }
    return password;
}

}  // namespace pdfext
