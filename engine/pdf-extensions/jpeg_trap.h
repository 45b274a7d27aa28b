// What the JPEG provider's operations share: libjpeg errors turned into a long jump back
// to the operation's entry, and the search for the start-of-image marker.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace pdsdk::jpeg {

// An error manager whose error exit long-jumps to jump; warnings and messages are dropped.
// Each operation sets jump with setjmp before it calls into libjpeg. The code between the
// setjmp and the libjpeg calls keeps nothing with a destructor on its stack.
struct ErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

jpeg_error_mgr* InstallTrap(ErrorTrap* trap);

// Raises a libjpeg error through the context's error manager (it does not return).
[[noreturn]] void Fail(j_common_ptr cinfo, int code);

// The offset of the first FF D8 among the first size - 1 bytes; 0 when there is none.
uint32_t StartOfImage(const uint8_t* data, uint32_t size);

}  // namespace pdsdk::jpeg
