// Command ids of the Attachment panel: its header's buttons and the items of its Options menu.
#pragma once

namespace attachment_commands {

inline constexpr int kOptions = 34324;
inline constexpr int kAddButton = 34342;
inline constexpr int kOpenButton = 34343;
inline constexpr int kDescribeButton = 34344;
inline constexpr int kSaveAsButton = 34345;
inline constexpr int kDeleteButton = 34346;

inline constexpr int kOpenItem = 33029;
inline constexpr int kAddItem = 33030;
inline constexpr int kSaveAsItem = 33031;
inline constexpr int kDeleteItem = 33032;
inline constexpr int kDescribeItem = 33033;

}  // namespace attachment_commands
