/*
 * Turns libjpeg's fatal errors into a jump to the running operation's setjmp: InstallTrap takes
 * the standard manager and replaces its exit and message handlers, and Fail raises errors through
 * that same exit.
 */
#include "pdf-extensions/jpeg_trap.h"

#include <cstdlib>

namespace pdsdk::jpeg {
namespace {

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    // The cast holds because manager is ErrorTrap's first member.
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    std::longjmp(trap->jump, 1);
}

void DropMessage(j_common_ptr, int) {}
void DropOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallTrap(ErrorTrap* trap) {
    jpeg_error_mgr* manager = jpeg_std_error(&trap->manager);
    manager->error_exit = ErrorExit;
    manager->emit_message = DropMessage;
    manager->output_message = DropOutput;
    return manager;
}

void Fail(j_common_ptr cinfo, int code) {
    cinfo->err->msg_code = code;
    cinfo->err->error_exit(cinfo);
    std::abort();  // error_exit never returns
}

}  // namespace pdsdk::jpeg
