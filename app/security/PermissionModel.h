// The permission choices of the Permission page and the 32-bit P value they stand for, both
// ways, and the ciphers the password pages offer.
#pragma once

#include <cstdint>

namespace permission_model {

// Item data of the printing list, in list order.
enum PrintChoice : int { kPrintNone = 0, kPrintLow = 1, kPrintHigh = 2 };
// Item data of the changes list, in list order.
enum ChangeChoice : int {
    kChangeNone = 0,
    kChangeAssemble = 4,
    kChangeFillSign = 16,
    kChangeCommentFillSign = 32,
    kChangeAnyButExtract = 52,
};
constexpr int kPrintChoices[] = {kPrintNone, kPrintLow, kPrintHigh};
constexpr int kChangeChoices[] = {kChangeNone, kChangeAssemble, kChangeFillSign, kChangeCommentFillSign,
                                  kChangeAnyButExtract};

// What the Permission page shows.
struct PermissionChoices {
    int printing = kPrintNone;  // PrintChoice
    int changes = kChangeNone;  // ChangeChoice
    bool copying = false;
    bool accessibility = false;
};

// The P value that restricts nothing: what a document without a permission password grants.
constexpr uint32_t kAllPermissions = 0xFFFFFFFCu;

// The P value of the choices; bits that grant nothing the page asks about stay as a reader
// expects them (0xFFFFF0C0).
uint32_t ComputePermissions(const PermissionChoices& choices);
// The choices that show a P value again.
PermissionChoices ChoicesOf(uint32_t permissions);

// Cipher codes of the algorithm list (item data), as the document's writer takes them.
enum Cipher : int { kNoCipher = 0, kRc4 = 1, kAes128 = 2, kAes256 = 3 };
constexpr int kCiphers[] = {kRc4, kAes128, kAes256};
// The key length in bytes that goes with a cipher: 32 for 256-bit AES, 16 for the others.
int KeyLengthOf(int cipher);

}  // namespace permission_model
