// Command ids of the Comments panel: the header's buttons, the items of its Options menu, the
// search and the search box.
#pragma once

namespace comment_commands {

inline constexpr int kOptions = 34324;
inline constexpr int kSort = 34336;
inline constexpr int kExpandAll = 34337;
inline constexpr int kCollapseAll = 34338;
inline constexpr int kSearch = 34340;
inline constexpr int kSearchBox = 34341;
inline constexpr int kImportAnnotations = 33034;
inline constexpr int kExportAnnotations = 33035;

}  // namespace comment_commands
