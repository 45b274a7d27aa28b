// The bits of a PDF's permission value P that the program reads and writes, as the PDF
// standard counts them.
#pragma once

#include <cstdint>

namespace permission_bits {

constexpr uint32_t kPrint = 0x4;
constexpr uint32_t kModify = 0x8;
constexpr uint32_t kCopy = 0x10;
constexpr uint32_t kAnnotate = 0x20;
constexpr uint32_t kFillForms = 0x100;
constexpr uint32_t kExtractForAccessibility = 0x200;
constexpr uint32_t kAssemble = 0x400;
constexpr uint32_t kPrintHighQuality = 0x800;

// Every right above: a document that grants them all restricts nothing.
constexpr uint32_t kEveryRight =
    kPrint | kModify | kCopy | kAnnotate | kFillForms | kExtractForAccessibility | kAssemble | kPrintHighQuality;
constexpr bool GrantsEveryRight(uint32_t permissions) { return (permissions & kEveryRight) == kEveryRight; }

}  // namespace permission_bits
