// Command ids of the thumbnails view: its header buttons, its menu and the ribbon commands it
// answers.
#pragma once

namespace thumbnail_commands {

inline constexpr int kOptions = 34324;
inline constexpr int kInsertBlankPages = 32782;
inline constexpr int kInsertBlankPagesRibbon = 33047;
inline constexpr int kInsertFromFile = 32783;
inline constexpr int kInsertFromFileRibbon = 12804;
inline constexpr int kReplacePages = 32785;
inline constexpr int kReplacePagesRibbon = 12806;
inline constexpr int kExtractPages = 32786;
inline constexpr int kExtractPagesRibbon = 12805;
inline constexpr int kDeletePages = 32787;
inline constexpr int kDeletePagesRibbon = 12809;
inline constexpr int kRotatePage = 32788;
inline constexpr int kRotateLeft = 34328;
inline constexpr int kRotateRight = 34329;
inline constexpr int kRotateLeftRibbon = 33057;
inline constexpr int kRotateRightRibbon = 12807;
inline constexpr int kSplitIntoFilesRibbon = 12810;
inline constexpr int kZoomIn = 32789;
inline constexpr int kZoomOut = 32790;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
// Runs a task plugin on the document's file.
inline constexpr int kRunPlugin = 33113;

}  // namespace thumbnail_commands
