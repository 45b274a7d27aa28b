#include "platform/shell/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of no transport: libdbus and GDBus both fail to connect to it, and neither
// falls back to starting a bus.
constexpr char kNoBusAddress[] = "disabled:";

}  // namespace

bool SessionBusExists() {
    const char* address = std::getenv(kAddressVariable);
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

void PreventSessionBusAutolaunch() {
    if (!SessionBusExists())
        setenv(kAddressVariable, kNoBusAddress, 1);
}

}  // namespace platform
