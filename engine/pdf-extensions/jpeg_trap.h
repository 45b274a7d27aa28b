// libjpeg errors turned into a long jump back to the entry of the provider's operation.
#pragma once

#include <csetjmp>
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

}  // namespace pdsdk::jpeg
