// A passphrase held only as long as it is needed: its bytes live in one heap buffer that
// moves without copying and is wiped when it goes away.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <openssl/crypto.h>

namespace platform::crypto {

class SecretText {
public:
    SecretText() : bytes_(1, '\0') {}
    SecretText(const char* text, std::size_t length) : bytes_(text, text + length) { bytes_.push_back('\0'); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.assign(1, '\0'); }
    SecretText& operator=(SecretText&& other) noexcept {
        Wipe();
        bytes_ = std::move(other.bytes_);
        other.bytes_.assign(1, '\0');
        return *this;
    }
    ~SecretText() { Wipe(); }

    const char* CString() const { return bytes_.data(); }
    std::size_t Length() const { return bytes_.size() - 1; }
    bool Empty() const { return Length() == 0; }

private:
    void Wipe() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

    std::vector<char> bytes_;
};

}  // namespace platform::crypto
