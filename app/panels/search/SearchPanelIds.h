// Numbers of the search panel: its tab commands, the controls of its pages and the texts
// it loads by number.
#pragma once

namespace search_panel {

// The header's three tabs (also the string numbers of their tooltips).
inline constexpr int kCmdNormalSearch = 34348;
inline constexpr int kCmdSearchReplace = 34349;
inline constexpr int kCmdAdvancedSearch = 34350;

// Commands the view relays while it has the focus.
inline constexpr int kCmdPrint = 57607;
inline constexpr int kCmdUndo = 57643;
inline constexpr int kCmdRedo = 57644;

// Dialog numbers.
inline constexpr int kNormalSearchDialog = 582;
inline constexpr int kSearchReplaceDialog = 584;
inline constexpr int kAdvancedOptionsDialog = 586;
inline constexpr int kAdvancedResultsDialog = 588;
inline constexpr int kAdvancedSearchDialog = 592;

// Controls.
inline constexpr int kCtlFindText = 1645;
inline constexpr int kCtlReplaceText = 1646;
inline constexpr int kCtlMatchCase = 1647;
inline constexpr int kCtlWholeWord = 1425;
inline constexpr int kCtlIncludeComments = 1426;
inline constexpr int kCtlIncludeBookmarks = 1427;
inline constexpr int kCtlIncludeAttachments = 1428;
inline constexpr int kCtlPrevious = 1648;
inline constexpr int kCtlNext = 1649;
inline constexpr int kCtlSearchLabel = 1650;
inline constexpr int kCtlReplaceLabel = 1651;
inline constexpr int kCtlReplace = 1652;
inline constexpr int kCtlReplaceAll = 1653;
inline constexpr int kCtlResultLine = 1420;
inline constexpr int kCtlScopeCurrent = 1180;
inline constexpr int kCtlScopeAllOpen = 1181;
inline constexpr int kCtlScopeFolder = 1182;
inline constexpr int kCtlFolder = 1077;
inline constexpr int kCtlBrowse = 1653;
inline constexpr int kCtlLocationTitle = 1651;
inline constexpr int kCtlSearchTitle = 1652;
inline constexpr int kCtlStartSearch = 1668;
inline constexpr int kCtlCancel = 2;
inline constexpr int kCtlLocation = 1655;
inline constexpr int kCtlResultTitle = 1656;
inline constexpr int kCtlCounts = 1657;
inline constexpr int kCtlNewSearch = 1669;

// Theme palette slots.
inline constexpr int kSlotPage = 366;
inline constexpr int kSlotHeader = 367;
inline constexpr int kSlotTabHot = 370;
inline constexpr int kSlotTabChecked = 371;
inline constexpr int kSlotIconHot = 364;
inline constexpr int kSlotBoxFrame = 388;
inline constexpr int kSlotBoxFrameHot = 389;
inline constexpr int kSlotEditFrame = 48;
inline constexpr int kSlotEditFrameHot = 49;
inline constexpr int kSlotEntryHot = 368;
inline constexpr int kSlotTitleText = 200;
inline constexpr int kSlotAccent = 24;

}  // namespace search_panel
