// The icon half of the theme manager: icon sets drawn from the program's icon resources,
// kept per theme or handed to the caller, inverted for dark mode.
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/ThemeManager.h"
#include "ui/icons/IconArtwork.h"
#include "ui/icons/IconCacheFile.h"
#include "ui/icons/IconPainter.h"
#include "ui/icons/IconPixels.h"

namespace {

// Which icons of a set are inverted in dark mode. GreyscaleAndInk inverts the grey icons and
// turns only the grey strokes of the coloured ones light.
struct DarkRule {
    // A default-constructed rule is None, so a set given an empty rule keeps its drawn colours in
    // both modes.
    enum Kind { None, All, AllBut, Greyscale, GreyscaleAndInk, Only } kind = None;
    std::vector<int> indexes;  // the exceptions (AllBut) or the inverted ones (Only)

    // The index is the icon's position in its list, counted from 0, not the number passed to the
    // getters. Under AllBut with 14 listed, position 14 is left alone and every other position is
    // inverted.
    bool Applies(const QImage& icon, int index) const {
        switch (kind) {
        case All: return true;
        case AllBut: return std::find(indexes.begin(), indexes.end(), index) == indexes.end();
        // Both kinds decide from the icon's current pixels, not its position. Going dark and back
        // therefore relies on an inverted grey icon still testing as greyscale, so that the second
        // pass takes the same branch.
        case Greyscale:
        case GreyscaleAndInk: return IsGreyscaleBitmap(icon);
        case Only: return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
        case None: break;
        }
        return false;
    }

    // Turns an icon drawn for light mode into its dark form, or back: applying it twice
    // restores the icon.
    void Apply(QImage& icon, int index) const {
        // Cached sets hold null images for icons not drawn yet, and InvertAllIcons runs over those
        // too. They are passed over here and get their dark form in CachedIcon when they are first
        // drawn.
        if (icon.isNull())
            return;
        if (Applies(icon, index))
            InvertIcon(icon);
        else if (kind == GreyscaleAndInk)
            SwapInkGrey(icon);
    }
};

using PageSize = std::function<QSize(const ThemeManager&, int page)>;

PageSize Square(int pixels) {
    return [pixels](const ThemeManager&, int) { return QSize(pixels, pixels); };
}
// The slot number is captured, not its value. The tables below are built once per process, so
// reading the metric at each call lets an icon take the size in force when it is drawn.
PageSize SquareSlot(int slot) {
    return [slot](const ThemeManager& theme, int) { return QSize(theme.Metric(slot), theme.Metric(slot)); };
}

struct SetSpec {
    // Pages of all listed resources are numbered as one run. The size function and the dark rule
    // both receive that running index, not the page within the second resource.
    std::vector<int> resources;  // appended in order
    PageSize size;
    DarkRule dark;
};

// Pages 0 to 5, 17 and everything from 22 up fall through to the general home page size. For
// example, page 9 takes the badge size, page 16 the "more" size and page 19 the file size.
QSize HomePageIconSize(const ThemeManager& theme, int page) {
    using namespace theme_slot;
    // Pages 15, 18 to 20 and 21 (a folder) are the pictures of the lists' rows.
    int slot = kHomePageIcon;
    if (page == 15 || (page >= 18 && page <= 21))
        slot = kHomePageFileIcon;
    else if (page >= 6 && page <= 10)
        slot = kHomePageBadgeIcon;
    else if (page >= 11 && page <= 14)
        slot = kHomePageListButtonIcon;
    else if (page == 16)
        slot = kHomePageMoreIcon;
    return {theme.Metric(slot), theme.Metric(slot)};
}

// Grey drawings turn light on the dark palette; coloured ones (stars, file, accent) stay.
const DarkRule kHomePageDark{DarkRule::Greyscale, {}};

using SetTable = std::map<int, SetSpec>;

// A set drawn from one resource, kept under the resource's id.
void AddSet(SetTable& table, int resource, PageSize size, DarkRule dark) {
    // Assignment through the key means that adding the same resource twice replaces the earlier
    // entry, so each key has one size function and one dark rule.
    table[resource] = {{resource}, std::move(size), std::move(dark)};
}

// The sets the theme keeps, by key: the resource id, or a key of its own for a second copy.
const SetTable& CachedSets() {
    // Built on the first call and constant afterwards. The home page's set has no entry here:
    // CachedSet and InvertAllIcons handle that key separately, and looking it up in this table
    // finds nothing.
    static const SetTable sets = [] {
        using namespace icon_resource;
        const DarkRule all{DarkRule::All, {}};
        // Position 14 keeps its colours in dark mode. In the view tools that is the page
        // RenderAiAssistantIcon draws, which a caller of GetViewToolIcon reaches with 15.
        const DarkRule allButTool{DarkRule::AllBut, {14}};
        const DarkRule grey{DarkRule::Greyscale, {}};
        const DarkRule none{};
        SetTable table;
        AddSet(
            table, kCaption,
            [](const ThemeManager& theme, int page) {
                // Page 0 is the logo, page 1 the new-file icon, the rest the buttons.
                const int size = theme.GetCaptionMetric(page + 1);
                return QSize(size, size);
            },
            // The logo and the new-file icon keep their colours; the grey buttons turn light.
            grey);
        AddSet(table, kQuickActions, SquareSlot(theme_slot::kQuickActionIcon), all);
        AddSet(table, kDropDownArrow, Square(20), all);
        AddSet(table, kNavPanelTabs, SquareSlot(theme_slot::kNavPanelTabIcon), all);
        for (int id : {kThumbnailPanel, kBookmarkPanel, kCommentPanel, kAttachmentPanel, kSearchPanel})
            AddSet(table, id, SquareSlot(theme_slot::kPanelHeaderIcon), all);
        AddSet(
            table, kPageNavigationBar,
            [](const ThemeManager& theme, int page) {
                const int size = theme.Metric(page < 2 ? theme_slot::kPageNavBadgeIcon : theme_slot::kPageNavIcon);
                return QSize(size, size);
            },
            all);
        for (int id : {kViewTools, kEditTools, kConvertTools, kPageTools, kProtectTools})
            AddSet(table, id, SquareSlot(theme_slot::kToolbarIcon), allButTool);
        // Create PDF (page 2) keeps the colours of the new-file picture.
        AddSet(table, kDocumentTools, SquareSlot(theme_slot::kToolbarIcon), {DarkRule::AllBut, {2, 14}});
        // The measuring tools follow the annotation tools in one list, so position 14 of the rule
        // counts across both. If the first resource had 12 pages, position 14 would be page 2 of
        // the second.
        table[kAnnotationTools] = {{kAnnotationTools, kMeasureTools}, SquareSlot(theme_slot::kToolbarIcon), allButTool};
        AddSet(table, kViewToolsActive, SquareSlot(theme_slot::kToolbarIcon), none);
        AddSet(table, kEditToolsActive, SquareSlot(theme_slot::kToolbarIcon), none);
        table[kAnnotationToolsActive] = {
            {kAnnotationToolsActive, kMeasureToolsActive}, SquareSlot(theme_slot::kToolbarIcon), none};
        // The comment cards' pictures: the highlighter's pen turns light beside its yellow.
        table[kAnnotationToolsForPanels] = {{kAnnotationTools, kMeasureTools},
                                            SquareSlot(theme_slot::kPanelAnnotationToolIcon),
                                            {DarkRule::GreyscaleAndInk, {}}};
        AddSet(table, kAnnotationProperties, SquareSlot(theme_slot::kAnnotationPropertyIcon), grey);
        AddSet(table, kPasswordDialog, SquareSlot(theme_slot::kPasswordDialogIcon), grey);
        AddSet(
            table, kCommentList,
            [](const ThemeManager& theme, int page) {
                // Page 2 is the chevron, drawn to fill its box.
                const int size =
                    theme.Metric(page == 2 ? theme_slot::kCommentListChevronBox : theme_slot::kCommentListIcon);
                return QSize(size, size);
            },
            grey);
        AddSet(
            table, kDropArrows, [](const ThemeManager&, int) { return QSize(8, 5); }, all);
        AddSet(
            table, kBookmarkTree,
            [](const ThemeManager&, int page) { return page < 2 ? QSize(12, 12) : QSize(32, 32); }, grey);
        return table;
    }();
    return sets;
}

// The sets a window loads into a list of its own.
const SetTable& OwnedSets() {
    // These specs are used by LoadOwnedSet alone. An id listed only in the cached table is not
    // found here, and loading it adds nothing to the caller's list.
    static const SetTable sets = [] {
        using namespace icon_resource;
        const DarkRule grey{DarkRule::Greyscale, {}};
        const DarkRule none{};
        SetTable table;
        for (int id : {kViewMenu, kTextMarkupMenu, kShapeMenu, kTextAndMeasureMenu})
            AddSet(table, id, SquareSlot(theme_slot::kMenuIcon), none);
        AddSet(table, kTextSelectionBar, SquareSlot(theme_slot::kViewToolbarDivider), grey);
        AddSet(table, kTextFormatBar, SquareSlot(theme_slot::kViewToolbarDivider), grey);
        AddSet(table, kImageObjectBar, SquareSlot(theme_slot::kImageObjectBarIcon), grey);
        for (int id : {kPrintLayout, kPageStepper, kPageMarkButtons, kPageMarkLayout})
            AddSet(table, id, Square(24), grey);
        AddSet(table, kPageMarkSource, SquareSlot(theme_slot::kPageMarkSourceIcon), grey);
        AddSet(table, kPageMarkKind, SquareSlot(theme_slot::kPageMarkKindIcon), grey);
        AddSet(table, kPageMarkAlignment, SquareSlot(theme_slot::kPageMarkAlignmentIcon), grey);
        AddSet(table, kCropReset, Square(16), grey);
        AddSet(
            table, kBatchDialog,
            [](const ThemeManager&, int page) {
                static const QSize sizes[] = {{20, 20}, {55, 63}, {24, 24}};
                // The bound keeps a page beyond the three listed sizes from reading past the
                // array; such a page is drawn at 24 x 24.
                return page < 3 ? sizes[page] : QSize(24, 24);
            },
            grey);
        AddSet(table, kBatchFileList, Square(24), none);
        AddSet(table, kSignaturePanel, SquareSlot(theme_slot::kViewToolbarButton), grey);
        AddSet(table, kRecentFiles, Square(18), grey);
        return table;
    }();
    return sets;
}

// The list must start at the set's first icon, since the rule's indexes are matched against list
// positions.
void ApplyDarkRule(IconList& list, const DarkRule& rule) {
    for (size_t i = 0; i < list.size(); ++i)
        rule.Apply(list[i], static_cast<int>(i));
}

}  // namespace

// Before the application object exists there is no ratio to ask for, so icons are rasterised at
// 1.0.
double ThemeManager::IconPixelRatio() const { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

// Sizes come in as device-independent pixels and are multiplied by the ratio for painting. At
// ratio 1.25 an 18-pixel icon is 22.5, rounded to 23 raster pixels; setting the ratio on the image
// makes Qt lay it out at about 18 again. No dark rule is applied here: the result has light-mode
// colours, and the callers do any inversion.
QImage ThemeManager::RenderIcon(int resource, int page, int width, int height, int rotation) const {
    const double ratio = IconPixelRatio();
    QImage icon = PaintIconPage(FindIconResource(resource), page, static_cast<int>(std::lround(width * ratio)),
                                static_cast<int>(std::lround(height * ratio)), rotation);
    if (!icon.isNull())
        icon.setDevicePixelRatio(ratio);
    return icon;
}

QImage ThemeManager::RenderPdfResourcePage(int resource, int page, int width, int height, int rotation) const {
    return RenderIcon(resource, page, width, height, rotation);
}

void ThemeManager::LoadPdfResourceImages(IconList& list, int resource, int width, int height, int first, int last,
                                         const std::vector<int>& widths, const std::vector<int>& heights) const {
    const int pages = IconPageCount(FindIconResource(resource));
    if (pages == 0)
        return;
    // The range is cut to the pages that exist. With 5 pages, first -1 and last -1 give 0 to 4,
    // while first 3 and last 9 give 3 to 4, a count of 2.
    first = std::max(first, 0);
    last = last < 0 ? pages - 1 : std::min(last, pages - 1);
    // A first page past the end makes the difference negative, and the lower bound stops the cast
    // from turning that into a huge count. The loop then adds nothing.
    const auto count = static_cast<size_t>(std::max(last - first + 1, 0));
    // The lists are compared with the count after cutting, not with the range asked for. If either
    // differs, both are ignored and the common size is used for every page.
    const bool perPage = widths.size() == count && heights.size() == count;
    for (int page = first; page <= last; ++page) {
        const size_t i = static_cast<size_t>(page - first);
        // A page that fails to render is still appended as a null image, so later icons keep their
        // expected positions.
        list.push_back(RenderIcon(resource, page, perPage ? widths[i] : width, perPage ? heights[i] : height));
    }
}

void ThemeManager::LoadPdfResourceImagesSized(IconList& list, int resource, int first, int last,
                                              const std::vector<int>& widths, const std::vector<int>& heights) const {
    // The common size passed on is 0 x 0, so there is no useful fallback: both lists must hold
    // exactly one entry for each page left after the range is cut.
    LoadPdfResourceImages(list, resource, 0, 0, first, last, widths, heights);
}

void ThemeManager::LoadPdfResourceImagesRange(IconList& list, int resource, int first, int last, int width,
                                              int height) const {
    LoadPdfResourceImages(list, resource, width, height, first, last);
}

// Finds a set or builds it on first request. Building records which resource and page belongs to
// each position without drawing anything, except for the home page, which is drawn whole. An
// unknown key answers null and leaves nothing in the map. The returned pointer stays valid as
// other sets are added, because std::map does not move its elements.
ThemeManager::CachedIconSet* ThemeManager::CachedSet(int key) const {
    const auto found = cachedSets_.find(key);
    if (found != cachedSets_.end())
        return &found->second;
    CachedIconSet set;
    if (key == icon_resource::kHomePage) {
        LoadHomePageIcons(set);
    } else {
        const auto spec = CachedSets().find(key);
        if (spec == CachedSets().end())
            return nullptr;
        for (int resource : spec->second.resources) {
            const int pages = IconPageCount(FindIconResource(resource));
            for (int page = 0; page < pages; ++page)
                set.pages.emplace_back(resource, page);
        }
        // The list gets its full length at once and CachedIcon only assigns into it. Growing it
        // later could move the images and invalidate addresses already handed to windows.
        set.icons.resize(set.pages.size());
        set.drawn.assign(set.pages.size(), false);
    }
    return &cachedSets_.emplace(key, std::move(set)).first->second;
}

const QImage* ThemeManager::CachedIcon(int key, int index) const {
    CachedIconSet* set = CachedSet(key);
    // Getters that count from 1 pass n - 1, so asking for icon 0 arrives as -1 and answers null
    // here.
    if (!set || index < 0 || index >= static_cast<int>(set->icons.size()))
        return nullptr;
    const auto i = static_cast<size_t>(index);
    QImage& icon = set->icons[i];
    // Home page icons are all marked drawn by their loader, so they never enter this block. That
    // matters, because their set has no recorded pages and its key is not in the table, where at()
    // would throw.
    if (!set->drawn[i]) {
        const SetSpec& spec = CachedSets().at(key);
        const QSize size = spec.size(*this, index);
        icon = RenderIcon(set->pages[i].first, set->pages[i].second, size.width(), size.height());
        // The dark form must be made now: a change to dark that happened before this icon was
        // drawn could not reach it.
        if (Slot(theme_slot::kIconsDark))
            spec.dark.Apply(icon, index);
        // Set even when rendering gave a null image, so a failing page is tried once and answers
        // null from then on.
        set->drawn[i] = true;
    }
    return icon.isNull() ? nullptr : &icon;
}

int ThemeManager::DrawnIconCount(int key) const {
    // Looks only at sets that already exist, so asking for the count never builds one. Failed
    // renders are counted as drawn.
    const auto found = cachedSets_.find(key);
    if (found == cachedSets_.end())
        return 0;
    const std::vector<bool>& drawn = found->second.drawn;
    return static_cast<int>(std::count(drawn.begin(), drawn.end(), true));
}

void ThemeManager::LoadHomePageIcons(CachedIconSet& set) const {
    IconList& list = set.icons;
    const std::string_view artwork = FindIconResource(icon_resource::kHomePage);
    // With no artwork the set stays empty and is cached that way, so every later home page request
    // answers null without trying again.
    if (artwork.empty())
        return;
    const uint32_t hash = Fnv1aHash(artwork);
    const double ratio = IconPixelRatio();
    std::vector<QSize> rasterSizes;
    const int pages = IconPageCount(artwork);
    for (int page = 0; page < pages; ++page) {
        const QSize size = HomePageIconSize(*this, page);
        // The rounding must match RenderIcon's, because these sizes describe the rasters expected
        // from the cache file. At ratio 1.25, 18 must become 23 in both places.
        rasterSizes.emplace_back(std::lround(size.width() * ratio), std::lround(size.height() * ratio));
    }
    if (ReadIconCache(IconCachePath(false), hash, rasterSizes, list)) {
        // The ratio is set on the images here because this path bypasses RenderIcon, which
        // otherwise does it.
        for (QImage& icon : list)
            icon.setDevicePixelRatio(ratio);
    } else {
        // Pages are appended, so the list has to be empty at this point for positions to equal
        // page numbers.
        for (int page = 0; page < pages; ++page) {
            const QSize size = HomePageIconSize(*this, page);
            list.push_back(RenderIcon(icon_resource::kHomePage, page, size.width(), size.height()));
        }
        // The file always holds the light icons: it is written before any inversion.
        WriteIconCache(IconCachePath(true), hash, list);
    }
    // Both paths above deliver light icons, so one pass serves either. Inverting before the write
    // would store dark icons, which the next dark start would turn light.
    if (Slot(theme_slot::kIconsDark))
        ApplyDarkRule(list, kHomePageDark);
    set.drawn.assign(list.size(), true);
}

void ThemeManager::LoadOwnedSet(IconList& list, int resource) const {
    const auto spec = OwnedSets().find(resource);
    if (spec == OwnedSets().end())
        return;
    // The set is built in a separate list so that the dark rule's positions start at 0 and icons
    // the caller already holds are not inverted a second time. InvertAllIcons does not reach the
    // caller's list, so after a change of dark state the caller has to load the set again.
    IconList loaded;
    const int pages = IconPageCount(FindIconResource(resource));
    for (int page = 0; page < pages; ++page) {
        const QSize size = spec->second.size(*this, page);
        loaded.push_back(RenderIcon(resource, page, size.width(), size.height()));
    }
    if (Slot(theme_slot::kIconsDark))
        ApplyDarkRule(loaded, spec->second.dark);
    list.insert(list.end(), std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
}

// With all artwork present this appends 18 entries: view tools at offsets 0 to 13, two empty ones
// at 14 and 15, then quick actions 0 and 2 at 16 and 17. All keep their light colours, as no dark
// rule is applied.
void ThemeManager::LoadToolMenuIconsInto(IconList& list) const {
    const size_t start = list.size();
    LoadPdfResourceImagesRange(list, icon_resource::kViewTools, 0, 13, GetMenuIconSize(), GetMenuIconSize());
    // These entries are blanked, not erased, so the icons after them keep their offsets. Counting
    // from start leaves alone what the caller had in the list before.
    for (size_t index : {5u, 7u, 9u})
        if (start + index < list.size())
            list[start + index] = QImage();
    list.resize(list.size() + 2);
    IconList extra;
    LoadPdfResourceImagesRange(extra, icon_resource::kQuickActions, 0, 2, GetMenuIconSize(), GetMenuIconSize());
    if (!extra.empty())
        list.push_back(extra[0]);
    if (extra.size() > 2)
        list.push_back(extra[2]);
}

QImage ThemeManager::RenderExpandChevron(bool expanded, int width, int height) const {
    if (IconPageCount(FindIconResource(icon_resource::kExpandChevron)) < 2)
        return {};
    return RenderIcon(icon_resource::kExpandChevron, expanded ? 0 : 1, width, height);
}

bool ThemeManager::RenderMoreOptionsArrows(QImage* first, QImage* second, int width, int height) const {
    if (IconPageCount(FindIconResource(icon_resource::kMoreOptionsArrows)) < 2)
        return false;
    // Either pointer may be null when only one arrow is wanted. When the resource is short of
    // pages, neither image has been touched.
    if (first)
        *first = RenderIcon(icon_resource::kMoreOptionsArrows, 0, width, height);
    if (second)
        *second = RenderIcon(icon_resource::kMoreOptionsArrows, 1, width, height);
    return true;
}

// Every call in dark mode inverts again, so this belongs once after each fresh render; a second
// call on the same image would turn it back.
void ThemeManager::InvertGreyBitmapIfDark(QImage& icon) const {
    if (Slot(theme_slot::kIconsDark) && IsGreyscaleBitmap(icon))
        InvertIcon(icon);
}

void ThemeManager::InvertGreyIconsIfDark(IconList& list) const {
    for (QImage& icon : list)
        InvertGreyBitmapIfDark(icon);
}

void ThemeManager::InvertIconSetIfDark(IconList& list, int exceptIndex) const {
    if (!Slot(theme_slot::kIconsDark))
        return;
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(i) != exceptIndex)
            InvertIcon(list[i]);
}

// This flips the icons without looking at the dark slot, so it must run exactly once per change of
// dark state. No icon may be drawn between changing the slot and this call, as CachedIcon would
// already have given it the new form and it would be flipped back. Images are changed in place, so
// pointers held by windows stay valid.
void ThemeManager::InvertAllIcons() {
    for (auto& [key, set] : cachedSets_) {
        if (key == icon_resource::kHomePage) {
            ApplyDarkRule(set.icons, kHomePageDark);
            continue;
        }
        const auto spec = CachedSets().find(key);
        if (spec != CachedSets().end())
            ApplyDarkRule(set.icons, spec->second.dark);
    }
}
