#include "implementation/load_error.h"

#include <string_view>

#include "pdsdk_types.h"

namespace pdsdk {
namespace {

// MuPDF gives no code of its own for a security handler it cannot run: these are its
// messages for one.
constexpr std::string_view kUnsupportedSecurityMessages[] = {
    "encryption handler", "unknown encryption", "unknown crypt", "Crypt Filter not Identity", "encryption version"};

bool SaysUnsupportedSecurity(std::string_view message) {
    for (std::string_view mark : kUnsupportedSecurityMessages)
        if (message.find(mark) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

int LoadResultOf(const MuError& error) {
    if (error.code == FZ_ERROR_MEMORY)
        return kLoadCannotOpen;
    if (SaysUnsupportedSecurity(error.message))
        return kLoadUnsupportedSecurity;
    return kLoadNotPdf;
}

}  // namespace pdsdk
