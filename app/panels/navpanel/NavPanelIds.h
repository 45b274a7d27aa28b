// Command ids of the navigation panel: one per built-in panel (its column button), and the
// expand command.
#pragma once

namespace nav_panel {

inline constexpr int kThumbnails = 33094;
inline constexpr int kBookmarks = 33095;
inline constexpr int kComments = 33097;
inline constexpr int kLayers = 33098;
inline constexpr int kAttachments = 33101;
inline constexpr int kSearch = 33102;
inline constexpr int kExpand = 33954;

}  // namespace nav_panel
