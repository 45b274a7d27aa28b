// The ids of the program's icon resources, named after the window or tool group they serve.
// Each resource is a document of icons, one per page, in the order its users index them.
#pragma once

namespace icon_resource {

inline constexpr int kCaption = 662;
inline constexpr int kHomePage = 663;
inline constexpr int kHomeOpenCard = 666;
inline constexpr int kQuickActions = 667;  // save, print, e-mail, undo, redo (with greyed save, undo, redo)
inline constexpr int kDropDownArrow = 668;
inline constexpr int kToolPaneSeparator = 669;
inline constexpr int kNavPanelTabs = 670;
inline constexpr int kThumbnailPanel = 671;
inline constexpr int kBookmarkPanel = 672;
inline constexpr int kCommentPanel = 673;
inline constexpr int kAttachmentPanel = 674;
inline constexpr int kSearchPanel = 675;
inline constexpr int kPdfFile = 676;
inline constexpr int kExpandChevron = 677;
inline constexpr int kPageNavigationBar = 678;
inline constexpr int kViewTools = 679;
inline constexpr int kEditTools = 681;
inline constexpr int kAnnotationTools = 682;
inline constexpr int kMeasureTools = 300;  // follows kAnnotationTools in every set built from it
inline constexpr int kConvertTools = 683;
inline constexpr int kPageTools = 684;
inline constexpr int kProtectTools = 685;
inline constexpr int kDocumentTools = 686;
inline constexpr int kViewToolsActive = 687;
inline constexpr int kEditToolsActive = 688;
inline constexpr int kAnnotationToolsActive = 689;
inline constexpr int kMeasureToolsActive = 301;
inline constexpr int kColorPalette = 690;
inline constexpr int kAnnotationProperties = 691;
inline constexpr int kPasswordDialog = 692;
inline constexpr int kMoreOptionsArrows = 693;
inline constexpr int kViewMenu = 695;
inline constexpr int kTextMarkupMenu = 696;
inline constexpr int kShapeMenu = 697;
inline constexpr int kTextAndMeasureMenu = 698;
inline constexpr int kCommentsEmpty = 699;
inline constexpr int kLayersEmpty = 700;
inline constexpr int kCommentList = 703;
inline constexpr int kTextSelectionBar = 704;
inline constexpr int kTextFormatBar = 705;
inline constexpr int kImageObjectBar = 706;
inline constexpr int kDropArrows = 707;
inline constexpr int kPrintLayout = 708;
inline constexpr int kPageStepper = 709;
inline constexpr int kPageMarkButtons = 710;
inline constexpr int kPageMarkLayout = 711;
inline constexpr int kPageMarkSource = 712;
inline constexpr int kPageMarkKind = 713;
inline constexpr int kPageMarkAlignment = 714;
inline constexpr int kCropReset = 715;
inline constexpr int kBatchDialog = 716;
inline constexpr int kBatchFileList = 717;
inline constexpr int kEmptyFileList = 718;
inline constexpr int kSetDestination = 722;
inline constexpr int kBookmarkTree = 724;
inline constexpr int kCrossReading = 729;  // browse a file (and hot), swap the sides (and hot)
inline constexpr int kSmartCommand = 732;  // greeting, busy ring, Start, Start disabled
inline constexpr int kNotePopup = 742;     // close, drop-down arrow
inline constexpr int kSignaturePanel = 743;
inline constexpr int kRecentFiles = 744;

// The theme keeps a second, panel-sized copy of kAnnotationTools with kMeasureTools under
// this key.
inline constexpr int kAnnotationToolsForPanels = -kAnnotationTools;

}  // namespace icon_resource
