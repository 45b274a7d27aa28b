// Command ids of the bookmarks panel: its header buttons and its item menu.
#pragma once

namespace bookmark_commands {

inline constexpr int kOptions = 34324;
inline constexpr int kDelete = 32776;
inline constexpr int kRename = 32777;
inline constexpr int kAdd = 32778;
inline constexpr int kAddChild = 32779;
inline constexpr int kSetDestination = 32780;
inline constexpr int kDeleteButton = 34330;
inline constexpr int kAddButton = 34331;
inline constexpr int kRenameButton = 34332;

}  // namespace bookmark_commands
