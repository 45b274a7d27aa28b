// The desktop's session bus, as the program finds it at start. Where none runs, every library
// that speaks D-Bus (Qt's, GLib's under the secret store) would start one of its own on first
// use, through dbus-launch, and the bus would start the keyring daemon; both outlive the
// program, one more pair at each start. The program starts none: without a session bus, the
// secret store does not answer, and the session lasts this run (the sign-in dialog says so).
#pragma once

namespace platform {

// True when a session bus address is set, or the user's bus socket ($XDG_RUNTIME_DIR/bus) is
// there.
bool SessionBusExists();

// Where no session bus exists, sets this process's session bus address to one that every
// D-Bus library refuses without starting anything; the programs it starts inherit it. Call
// before anything uses D-Bus.
void PreventSessionBusAutolaunch();

}  // namespace platform
