// ThemeManager: the one process-wide object from which every window takes its
// colours, face name, text sizes, layout metrics and icons.
//
// The theme is a table of 787 slots addressed by number (ThemeSlots.h). Colours follow the
// user's appearance choice: one of 15 preset accents or a custom accent, in light, dark or
// follow-the-desktop mode. Metrics are device-independent pixels (Qt's device pixel ratio
// scales them on the screen); icons are rasterised at the screen's pixel ratio.
//
// UI thread only.
#pragma once

#include <QBrush>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ui/IconList.h"
#include "ui/ThemeSlots.h"
#include "ui/icons/IconResources.h"

class DesktopColorSchemeWatcher;
class QDBusConnection;
class QPainter;

class ThemeManager {
public:
    static constexpr int kPresetCount = 15;
    // The modes ("Mode" in the settings).
    static constexpr int kLightMode = 0;
    static constexpr int kDarkMode = 1;
    static constexpr int kFollowDesktopMode = 2;
    static constexpr uint32_t kDefaultCustomColor = 0xFF7479FF;

    // Creates the object on first use; null only when it cannot be allocated.
    static ThemeManager* GetInstance();
    // The object, or null, never creating it.
    static ThemeManager* PeekInstance();
    // Destroys the object with its icons; nothing is saved.
    static void DestroyInstance();

    // Start-up: face name, sizes, metrics and fixed colours, then the stored appearance.
    void InitMetricsAndFonts();
    // Reads section "Appearance" and applies it without saving or broadcasting.
    void LoadAppearanceSettings();
    // Derives the palette for a preset (0..14) and mode (0 light, 1 dark, 2 follow the
    // desktop); out-of-range values become 0, and makes it the application's palette. With
    // save the choice is written to the settings; with broadcast every top-level window gets
    // the theme-changed event and is repainted with its children. Always answers 1.
    int ApplyTheme(int preset, int mode, bool save, bool broadcast);
    // Custom accent off and back to its default colour, preset 0, light.
    void ResetAppearance(bool save, bool broadcast);
    // Custom accent off, then the preset in the current mode.
    void SetThemePreset(int preset, bool save, bool broadcast);
    // The colour becomes the custom accent and the custom accent is switched on.
    void SetCustomColor(uint32_t argb, bool save, bool broadcast);
    // Mode 1 is dark, mode 0 light; mode 2 asks the desktop at every call.
    bool IsDarkMode() const;

    // Replaces the question put to the desktop in follow mode (the settings portal on the
    // session bus by default).
    void SetDesktopSchemeReader(std::function<bool()> prefersDark);
    // Listens to the settings portal on the bus: while the mode is follow the desktop, a
    // change of the desktop's colour scheme applies the theme again and tells every window.
    // The first theme applied in that mode listens on the session bus unless a bus was given.
    void WatchDesktopScheme(const QDBusConnection& bus);

    // Slot 31 as an opaque colour; 0xFFF0F0F0 while there is no initialised theme.
    static uint32_t GetWindowBkColor();
    // Slot 24, creating the theme when needed.
    static uint32_t GetAccentColor();
    static uint32_t GetPresetAccentColor(int preset);
    static uint32_t GetPresetTintColor(int preset);
    static uint32_t GetPresetToneColor(int preset);
    static uint32_t BlendColor(uint32_t base, uint32_t target, float t);

    // Slot access. Colours are 0xAARRGGBB, metrics device-independent pixels, sizes points.
    uint32_t Slot(int slot) const;
    uint32_t Color(int slot) const { return Slot(slot); }
    int Metric(int slot) const { return static_cast<int>(Slot(slot)); }
    float FontSize(int slot) const;
    const QString& FaceName() const { return faceName_; }
    bool IsReady() const { return Slot(theme_slot::kReady) != 0; }

    // Pixel counts are device-independent here: Qt's device pixel ratio does the scaling,
    // so a count is returned as it is.
    static int ScaleByDpi(int pixels) { return pixels; }
    // The caption's logo size for type 1, its new-file icon's for type 2, its buttons' otherwise.
    int GetCaptionMetric(int type) const;
    int GetToolbarIconSize() const { return Metric(theme_slot::kToolbarIcon); }
    int GetToolPaneButtonSize() const { return Metric(theme_slot::kToolPaneButton); }
    int GetToolPaneHorizontalPadding() const { return Metric(theme_slot::kToolPaneHorizontalPadding); }
    int GetToolPaneVerticalPadding() const { return Metric(theme_slot::kToolPaneVerticalPadding); }
    int GetMenuIconSize() const { return Metric(theme_slot::kMenuIcon); }
    int GetNavPanelButtonSize() const { return Metric(theme_slot::kNavPanelButtonSize); }
    int GetNavPanelColumnWidth() const { return Metric(theme_slot::kNavPanelColumnWidth); }
    int GetNavPanelEmptyPictureSize() const { return Metric(theme_slot::kNavPanelEmptyPicture); }
    int GetCommentListChevronBoxSize() const { return Metric(theme_slot::kCommentListChevronBox); }
    int GetPageNavIconSize() const { return Metric(theme_slot::kPageNavIcon); }
    int GetPageNavButtonSize() const { return Metric(theme_slot::kPageNavButton); }
    int GetPageNavStripWidth() const { return Metric(theme_slot::kPageNavStripWidth); }
    int GetViewToolbarImageTextGap() const { return Metric(theme_slot::kViewToolbarImageTextGap); }
    int GetViewToolbarButtonGap() const { return Metric(theme_slot::kViewToolbarButtonGap); }
    int GetViewToolbarButtonSize() const { return Metric(theme_slot::kViewToolbarButton); }
    int GetViewToolbarDividerWidth() const { return Metric(theme_slot::kViewToolbarDivider); }

    // Control backgrounds: slot 106 when enabled is true, else slot 107. With a painter its
    // background becomes that colour, drawn transparent.
    QBrush CtlColorBrush(QPainter* painter, bool enabled) const;
    QBrush GetCtlBrush(bool enabled) const;
    QBrush GetWindowBkBrush() const;

    // ---- Icons (ThemeManagerIcons.cpp). Icons are drawn from the program's icon resources
    // (one icon per page) at device-independent sizes, rasterised at IconPixelRatio().

    // One page of a resource; a null image when the resource or page is missing. The
    // rotation turns every shape about its own centre by minus that many degrees.
    QImage RenderPdfResourcePage(int resource, int page, int width, int height, int rotation = 0) const;
    // Appends pages first..last (negative first: 0; negative last: the last page). When
    // both size lists are given and hold one entry per rendered page, page i gets
    // widths[i - first] x heights[i - first]; otherwise every page gets width x height.
    void LoadPdfResourceImages(IconList& list, int resource, int width, int height, int first, int last,
                               const std::vector<int>& widths = {}, const std::vector<int>& heights = {}) const;
    void LoadPdfResourceImagesSized(IconList& list, int resource, int first, int last, const std::vector<int>& widths,
                                    const std::vector<int>& heights) const;
    void LoadPdfResourceImagesRange(IconList& list, int resource, int first, int last, int width, int height) const;

    // Cached sets, owned by the theme. An icon is drawn the first time it is asked for and
    // kept until the theme goes, so its address stays valid; a theme switch recolours the
    // icons already drawn and draws later ones in the new colours. The home page's set is
    // drawn (or read from the icon cache file) whole, when its first icon is asked for.
    // Getters answer null outside the set and count from 1, except GetBookmarkTreeIcon,
    // which counts from 0.
    const QImage* GetCaptionIcon(int n) const { return CachedIcon(icon_resource::kCaption, n - 1); }
    const QImage* GetHomePageIcon(int n) const { return CachedIcon(icon_resource::kHomePage, n - 1); }
    const QImage* GetQuickActionIcon(int n) const { return CachedIcon(icon_resource::kQuickActions, n - 1); }
    const QImage* GetDropDownArrowIcon() const { return CachedIcon(icon_resource::kDropDownArrow, 0); }
    const QImage* GetNavPanelTabIcon(int n) const { return CachedIcon(icon_resource::kNavPanelTabs, n - 1); }
    const QImage* GetThumbnailPanelIcon(int n) const { return CachedIcon(icon_resource::kThumbnailPanel, n - 1); }
    const QImage* GetBookmarkPanelIcon(int n) const { return CachedIcon(icon_resource::kBookmarkPanel, n - 1); }
    const QImage* GetCommentPanelIcon(int n) const { return CachedIcon(icon_resource::kCommentPanel, n - 1); }
    const QImage* GetAttachmentPanelIcon(int n) const { return CachedIcon(icon_resource::kAttachmentPanel, n - 1); }
    const QImage* GetSearchPanelIcon(int n) const { return CachedIcon(icon_resource::kSearchPanel, n - 1); }
    const QImage* GetPageNavigationIcon(int n) const { return CachedIcon(icon_resource::kPageNavigationBar, n - 1); }
    const QImage* GetViewToolIcon(int n) const { return CachedIcon(icon_resource::kViewTools, n - 1); }
    const QImage* GetEditToolIcon(int n) const { return CachedIcon(icon_resource::kEditTools, n - 1); }
    const QImage* GetAnnotationToolIcon(int n) const { return CachedIcon(icon_resource::kAnnotationTools, n - 1); }
    const QImage* GetConvertToolIcon(int n) const { return CachedIcon(icon_resource::kConvertTools, n - 1); }
    const QImage* GetPageToolIcon(int n) const { return CachedIcon(icon_resource::kPageTools, n - 1); }
    const QImage* GetProtectToolIcon(int n) const { return CachedIcon(icon_resource::kProtectTools, n - 1); }
    const QImage* GetDocumentToolIcon(int n) const { return CachedIcon(icon_resource::kDocumentTools, n - 1); }
    const QImage* GetActiveViewToolIcon(int n) const { return CachedIcon(icon_resource::kViewToolsActive, n - 1); }
    const QImage* GetActiveEditToolIcon(int n) const { return CachedIcon(icon_resource::kEditToolsActive, n - 1); }
    const QImage* GetActiveAnnotationToolIcon(int n) const {
        return CachedIcon(icon_resource::kAnnotationToolsActive, n - 1);
    }
    const QImage* GetPanelAnnotationToolIcon(int n) const {
        return CachedIcon(icon_resource::kAnnotationToolsForPanels, n - 1);
    }
    const QImage* GetAnnotationPropertyIcon(int n) const {
        return CachedIcon(icon_resource::kAnnotationProperties, n - 1);
    }
    const QImage* GetPasswordDialogIcon(int n) const { return CachedIcon(icon_resource::kPasswordDialog, n - 1); }
    const QImage* GetCommentListIcon(int n) const { return CachedIcon(icon_resource::kCommentList, n - 1); }
    const QImage* GetArrowIcon() const { return CachedIcon(icon_resource::kDropArrows, 0); }
    const QImage* GetArrowIconAlt() const { return CachedIcon(icon_resource::kDropArrows, 1); }
    const QImage* GetBookmarkTreeIcon(int n) const { return CachedIcon(icon_resource::kBookmarkTree, n); }

    // Sets the caller owns.
    void LoadToolMenuIconsInto(IconList& list) const;
    void LoadViewMenuIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kViewMenu); }
    void LoadTextMarkupMenuIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kTextMarkupMenu); }
    void LoadShapeMenuIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kShapeMenu); }
    void LoadTextAndMeasureMenuIconsInto(IconList& list) const {
        LoadOwnedSet(list, icon_resource::kTextAndMeasureMenu);
    }
    void LoadTextSelectionBarIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kTextSelectionBar); }
    void LoadTextFormatBarIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kTextFormatBar); }
    void LoadImageObjectBarIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kImageObjectBar); }
    void LoadPrintLayoutIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPrintLayout); }
    void LoadPageStepperIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPageStepper); }
    void LoadPageMarkButtonIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPageMarkButtons); }
    void LoadPageMarkLayoutIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPageMarkLayout); }
    void LoadPageMarkSourceIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPageMarkSource); }
    void LoadPageMarkKindIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPageMarkKind); }
    void LoadPageMarkAlignmentIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kPageMarkAlignment); }
    void LoadCropResetIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kCropReset); }
    void LoadBatchDialogIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kBatchDialog); }
    void LoadBatchFileListIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kBatchFileList); }
    void LoadSignaturePanelIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kSignaturePanel); }
    void LoadRecentFileIconsInto(IconList& list) const { LoadOwnedSet(list, icon_resource::kRecentFiles); }

    // Single renders the caller owns; null images when the resource has no such page.
    QImage RenderPdfFileIcon(int width, int height) const {
        return RenderPdfResourcePage(icon_resource::kPdfFile, 0, width, height);
    }
    // Page 0 (expanded) with the flag set, page 1 (collapsed) without; null unless both
    // pages exist.
    QImage RenderExpandChevron(bool expanded, int width, int height) const;
    QImage RenderAiAssistantIcon(int width, int height) const {
        return RenderPdfResourcePage(icon_resource::kViewTools, 14, width, height);
    }
    QImage RenderColorWellIcon(int width, int height) const {
        return RenderPdfResourcePage(icon_resource::kColorPalette, 0, width, height);
    }
    // The two pages of the password dialog's "More Options" arrow; false when there are not
    // two pages.
    bool RenderMoreOptionsArrows(QImage* first, QImage* second, int width, int height) const;

    // Dark-mode helpers: inversion touches only while the theme is dark.
    void InvertGreyBitmapIfDark(QImage& icon) const;
    void InvertGreyIconsIfDark(IconList& list) const;
    void InvertIconSetIfDark(IconList& list, int exceptIndex) const;
    // Re-inverts every icon drawn so far by its set's rule; called when the dark state changes.
    void InvertAllIcons();
    // How many icons of a cached set have been drawn (or read from the cache file) so far.
    int DrawnIconCount(int key) const;

    // The pixel ratio icons are rasterised at: the screen's device pixel ratio.
    double IconPixelRatio() const;

private:
    ThemeManager();
    ~ThemeManager();

    void Broadcast() const;
    void OnDesktopSchemeChanged();
    struct CachedIconSet {
        IconList icons;                          // one per page of the set's resources
        std::vector<std::pair<int, int>> pages;  // the resource and page each icon is drawn from
        std::vector<bool> drawn;                 // whether each icon was drawn yet
    };
    CachedIconSet* CachedSet(int key) const;
    void LoadHomePageIcons(CachedIconSet& set) const;
    const QImage* CachedIcon(int key, int index) const;
    void LoadOwnedSet(IconList& list, int resource) const;
    QImage RenderIcon(int resource, int page, int width, int height, int rotation = 0) const;

    ThemeSlotTable slots_{};
    QString faceName_;
    std::function<bool()> desktopPrefersDark_;
    std::unique_ptr<DesktopColorSchemeWatcher> desktopWatcher_;
    mutable std::map<int, CachedIconSet> cachedSets_;
};

// The colour of a slot of the process's theme (created on first use), as 0xAARRGGBB.
inline uint32_t ThemeSlotColor(int slot) { return ThemeManager::GetInstance()->Color(slot); }
