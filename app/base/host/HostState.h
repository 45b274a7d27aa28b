// The bits of the host's state word (AppHost::SetHostState and GetHostState).
#pragma once

namespace host_state {

// The select-text tool hands its selections to the right panel's translation page.
inline constexpr int kTranslationMode = 0x1;
// The document windows show their pages as the page organiser's grid instead of the reading
// view; one mode for every window.
inline constexpr int kOrganizerMode = 0x2;

}  // namespace host_state
