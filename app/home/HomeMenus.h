// The item menus of the home file lists: 521 for local files, 612 for cloud files. Texts
// come from the language pack's "Menus" group, with the English ones as default.
#pragma once

#include <set>

class PopupMenu;

namespace home_menu {

inline constexpr int kFileItemMenu = 521;
inline constexpr int kCloudItemMenu = 612;

// Fills the menu with the entries of menuId, leaving out the hidden commands (and the
// separators that would then stand at an end or next to another).
void Fill(PopupMenu& menu, int menuId, const std::set<int>& hidden);

}  // namespace home_menu
