/*
 * Fills a toolbar group with the buttons of one tab, read from constant tables. SetsOf pairs each
 * tab with its rows and with the theme getters its images come from, and MakeButton turns a row
 * into an item, in table order. Label and tooltip are string ids resolved while the button is
 * made. Rows flagged kViewSets bypass the tab's getters, which lets several tabs show the same
 * view buttons.
 */
#include "toolbars/strip/TabButtonSets.h"

#include <QWidget>

#include <algorithm>
#include <span>

#include "base/lang/LanguageLayer.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "ui/ThemeManager.h"

namespace {

using namespace strip_buttons;

constexpr int kSeparator = ToolbarButtonItem::kSeparatorCommand;

// Settings beyond the common ones.
enum RowFlag : unsigned {
    kDropDown = 1u << 0,
    kSplit = 1u << 1,
    kNoCommand = 1u << 2,
    kViewSets = 1u << 3,  // images from the view sets, whatever the tab's own are
    kSignaturePopup = 1u << 4,
    kRedactionPopup = 1u << 5,
};

// A row may stop after the disabled image; it then has no flags and opens a popup only after a
// click.
struct ButtonRow {
    int command;
    unsigned label;    // string id; 0: none
    unsigned tooltip;  // string id; 0: none
    int normal;        // 1-based image indexes; 0: none
    int checked;
    int disabled;
    unsigned flags = 0;
    int popupFlags = ToolbarButtonItem::kPopupAfterClick;
};

// MakeButton returns early for this command, so the zeros after it are not read.
constexpr ButtonRow kSep{kSeparator, 0, 0, 0, 0, 0};
// Checked while its menu is open: the white picture on the accent.
constexpr ButtonRow kAiRow{kAiAssistant, 34729, 34730, 15, 15, 0, kDropDown | kViewSets};

// This tab has no image getters of its own, so a button row added here without kViewSets would
// have no picture.
constexpr ButtonRow kReadRows[] = {
    {kDisplayMode, 0, 34720, 2, 0, 0, kDropDown | kViewSets},
    kSep,
    {kHand, 0, 34721, 6, 6, 0, kViewSets},
    {kZoomOut, 0, 34722, 7, 0, 8, kViewSets},
    {kZoomIn, 0, 34723, 9, 0, 10, kViewSets},
    {kRotateLeft, 0, 34724, 11, 0, 0, kViewSets},
    {kRotateRight, 0, 34725, 12, 0, 0, kViewSets},
    kSep,
    {34727, 0, 34727, 13, 0, 0, kViewSets},
    {34728, 0, 34728, 14, 0, 0, kViewSets},
    kSep,
    kAiRow,
};

// Two image sets meet in this table, and the flag tells which one an index belongs to: 6 is a view
// picture in the kHand row but an edit tool picture in the row of 12811.
constexpr ButtonRow kEditRows[] = {
    {kDisplayMode, 0, 34720, 2, 0, 0, kDropDown | kViewSets},
    kSep,
    {kHand, 0, 34721, 6, 6, 0, kViewSets},
    {kZoomOut, 0, 34722, 7, 0, 8, kViewSets},
    {kZoomIn, 0, 34723, 9, 0, 10, kViewSets},
    kSep,
    {12782, 0, 33030, 1, 1, 0},
    {12783, 0, 33031, 2, 2, 0},
    {12784, 0, 33032, 3, 3, 0},
    {12787, 0, 33033, 4, 4, 0},
    kSep,
    {12790, 12790, 33034, 5, 5, 0, kDropDown},
    {12811, 12811, 33035, 6, 6, 0, kDropDown},
    {12789, 12789, 33036, 7, 7, 0, kDropDown},
    {12813, 12813, 33037, 8, 8, 0, kDropDown},
    kSep,
    {12808, 0, 33054, 9, 9, 0},
    kSep,
    kAiRow,
};

constexpr int kToolPopups = ToolbarButtonItem::kPopupOnHoverChecked | ToolbarButtonItem::kPopupAfterClick;

// Commands and string ids are separate numbers even where they look alike: 33120 is the tooltip
// string of command 33200 here, while the signature menu uses 33120 as a command. The column
// decides the meaning.
constexpr ButtonRow kCommentRows[] = {
    kSep,
    {kHand, 0, 34721, 6, 6, 0, kViewSets, ToolbarButtonItem::kPopupAfterClick},
    kSep,
    {12793, 0, 12793, 1, 1, 0, 0, kToolPopups},
    {12794, 0, 12794, 2, 2, 0, 0, kToolPopups},
    {12795, 0, 12795, 3, 3, 0, 0, kToolPopups},
    kSep,
    {33109, 0, 33109, 6, 6, 0, kDropDown | kSplit, ToolbarButtonItem::kPopupOnHoverChecked},
    {33200, 0, 33120, 12, 12, 0, kDropDown | kSplit, ToolbarButtonItem::kPopupOnHoverChecked},
    {33201, 0, 33121, 16, 16, 0, kDropDown | kSplit, ToolbarButtonItem::kPopupOnHoverChecked},
    {12802, 0, 12802, 20, 20, 0, kDropDown | kSplit, ToolbarButtonItem::kPopupAfterClick},
    {33202, 0, 33122, 21, 21, 0, kDropDown | kSplit, ToolbarButtonItem::kPopupAfterClick},
    kSep,
    {12792, 0, 12792, 11, 11, 0, 0, kToolPopups},
};

constexpr ButtonRow kConvertRows[] = {
    {kDigitalSignature, 12821, 12821, 1, 0, 0},
    {12822, 12822, 12822, 2, 0, 0},
    {12823, 12823, 12823, 3, 0, 0},
    {12825, 12825, 12825, 4, 0, 0, kDropDown},
    kSep,
    kAiRow,
};

// The last three buttons have no label, only a picture and a tooltip.
constexpr ButtonRow kOrganizeRows[] = {
    {12804, 12804, 33049, 1, 0, 0}, {33047, 33047, 33048, 2, 0, 0}, {12805, 12805, 33050, 3, 0, 0},
    {12806, 12806, 33051, 4, 0, 0}, {12810, 12810, 33053, 5, 0, 0}, kSep,
    {33057, 0, 33056, 6, 0, 0},     {12807, 0, 33052, 7, 0, 0},     {12809, 0, 33055, 8, 0, 0},
};

// The signature and redaction buttons are marked to send no command of their own; their flags make
// MakeButton attach the popup windows handed in by the caller.
constexpr ButtonRow kProtectRows[] = {
    {12814, 12814, 33045, 1, 0, 0},
    {12815, 12815, 33046, 2, 0, 0},
    kSep,
    {12816, 34144, 34145, 3, 0, 0, 0, kToolPopups},
    {kDigitalSignature, 34930, 34931, 3, 0, 0, kDropDown | kNoCommand | kSignaturePopup, kToolPopups},
    kSep,
    {kRedaction, 12820, 12877, 4, 0, 0, kDropDown | kNoCommand | kRedactionPopup, kToolPopups},
    {12891, 12891, 34942, 5, 0, 0},
    kSep,
    kAiRow,
};

// Label and command differ in some rows: string 12828 labels command 34176, while command 12828 is
// the fourth button, labeled by string 12829.
constexpr ButtonRow kToolRows[] = {
    {12826, 12826, 33060, 1, 0, 0}, {34176, 12828, 33062, 2, 0, 0}, {33948, 33948, 33948, 3, 0, 0, kDropDown},
    {12828, 12829, 33063, 4, 0, 0}, {34990, 35000, 35001, 5, 0, 0}, kAiRow,
};

// Which theme sets a tab's own rows take their images from; a missing getter leaves the
// image null whatever the row says.
using IconGetter = const QImage* (ThemeManager::*)(int) const;
struct TabSets {
    std::span<const ButtonRow> rows;
    IconGetter normal;
    IconGetter checked;
    IconGetter disabled;
};

TabSets SetsOf(StripTab tab) {
    using T = ThemeManager;
    switch (tab) {
    case StripTab::Read: return {kReadRows, nullptr, nullptr, nullptr};
    case StripTab::Edit: return {kEditRows, &T::GetEditToolIcon, &T::GetActiveEditToolIcon, nullptr};
    case StripTab::Comment:
        // The disabled getter has no effect as long as the rows of this table give 0 as their
        // disabled image.
        return {kCommentRows, &T::GetAnnotationToolIcon, &T::GetActiveAnnotationToolIcon, &T::GetAnnotationToolIcon};
    case StripTab::Convert: return {kConvertRows, &T::GetConvertToolIcon, nullptr, nullptr};
    case StripTab::Organize: return {kOrganizeRows, &T::GetPageToolIcon, nullptr, nullptr};
    case StripTab::Protect: return {kProtectRows, &T::GetProtectToolIcon, nullptr, nullptr};
    case StripTab::Tool: return {kToolRows, &T::GetDocumentToolIcon, nullptr, nullptr};
    }
    // A value outside the enum gets an empty table, so no buttons are added for it.
    return {};
}

// Null comes back for a missing getter as well as for index 0, so a row can name a checked image
// in a tab that has no checked set without harm.
const QImage* Image(const ThemeManager& theme, IconGetter getter, int index) {
    return getter && index > 0 ? (theme.*getter)(index) : nullptr;
}

ToolbarMenuButtonItem* MakeButton(const ButtonRow& row, const TabSets& sets, bool comment, QWidget* strip,
                                  const ProtectPopups& popups, ThemeManager& theme) {
    auto* item = new ToolbarMenuButtonItem;
    // A separator needs no colors, images or target, so it leaves before those are set.
    if (row.command == kSeparator) {
        item->Init({}, {}, {}, strip, nullptr, kSeparator);
        item->SetSeparator(true);
        return item;
    }
    item->SetTextColors(theme.Color(420), theme.Color(421), theme.Color(422));
    item->SetBackgroundColors(theme.Color(418), 0x00FFFFFF, theme.Color(419));
    item->SetFillWhenHot(true);
    item->Init(row.label > 0 ? LoadLangString(row.label) : QString(),
               row.tooltip ? LoadLangString(row.tooltip) : QString(), {}, strip,
               strip ? strip->parentWidget() : nullptr, row.command);
    // Init has stored the label, but the button starts out showing only its picture.
    item->SetShowText(false);
    item->SetMainFramePopup(false);
    item->SetPopupAbove(false);
    // Normal and disabled pictures share one view set and checked ones come from the active set.
    // Zoom out takes 7 and 8 from the first, while the hand uses index 6 in both sets.
    if (row.flags & kViewSets) {
        item->SetImages(Image(theme, &ThemeManager::GetViewToolIcon, row.normal),
                        Image(theme, &ThemeManager::GetActiveViewToolIcon, row.checked),
                        Image(theme, &ThemeManager::GetViewToolIcon, row.disabled));
    } else {
        item->SetImages(Image(theme, sets.normal, row.normal), Image(theme, sets.checked, row.checked),
                        Image(theme, sets.disabled, row.disabled));
    }
    item->SetDropDown(row.flags & kDropDown);
    item->SetSplit(row.flags & kSplit);
    item->SetNoCommand(row.flags & kNoCommand);
    item->SetPopupFlags(row.popupFlags);
    // True for the Comment tab alone.
    item->SetUncheckOnClick(comment);
    // The popups are passed on as they are, not created here; among the tables only the Protect
    // rows carry these two flags.
    if (row.flags & kSignaturePopup)
        item->SetPopup(popups.signature);
    if (row.flags & kRedactionPopup)
        item->SetPopup(popups.redaction);
    return item;
}

}  // namespace

// Appends to the group without clearing it, so a second call for the same group adds the buttons
// again. Without a theme the group is left as it was.
void BuildTabButtons(StripTab tab, ToolbarButtonGroup& group, QWidget* strip, const ProtectPopups& popups) {
    ThemeManager* theme = ThemeManager::GetInstance();
    if (!theme)
        return;
    const TabSets sets = SetsOf(tab);
    for (const ButtonRow& row : sets.rows)
        group.AddItem(MakeButton(row, sets, tab == StripTab::Comment, strip, popups, *theme));
}
