// The page view's bookkeeping without a window: zoom presets and steps, wheel notches,
// double-click recognition, key translation, page-index lists and the pages a view keeps.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "view/ClickTracker.h"
#include "view/InputCodes.h"
#include "view/PageCache.h"
#include "view/PageIndexLists.h"
#include "view/ViewCommandStates.h"
#include "view/WheelNotches.h"
#include "view/ZoomPresets.h"

namespace {

// The scales under test have passed through float, and 0.9f widened to double is not the same
// number as 0.9. Expected values go through the same widening so that exact comparison holds.
constexpr double F(float value) { return static_cast<double>(value); }

TEST(ZoomPresets, FitScalesAreSlottedBeforeTheFirstLargerValue) {
    // Of the four fits, 0.3 lands between 0.25 and 0.3333, 0.9 before 1.0, and 1.0 is kept beside
    // the fixed 1.0 rather than merged. 70 has no larger value to stand before, so it is left out:
    // 19 fixed values and 3 fits make 22.
    const FitScales fits{F(0.9f), F(1.0f), F(70.0f), F(0.3f)};
    const std::vector<double> expected = {F(0.0833f), 0.125, 0.25, F(0.3f), F(0.3333f), 0.5, F(0.6667f), 0.75,
                                          F(0.9f),    1.0,   1.0,  1.25,    1.5,        2,   3,          4,
                                          6,          8,     12,   16,      32,         64};
    EXPECT_EQ(BuildZoomPresets(fits), expected);
}

// One step from the current scale, inward when larger is true. An empty expected value means that
// no preset lies in that direction and the zoom must stay as it is.
struct ZoomCase {
    const char* name;
    FitScales fits;
    double current;
    bool larger;
    std::optional<ZoomStep> expected;
};

TEST(ZoomPresets, StepsAndTheModesTheyAreSetWith) {
    // The first value is the fit-page scale and the second the fit-width scale. Three of the fits
    // share 0.8, and a step onto it must still report fit page.
    const FitScales plain{F(0.8f), F(1.1f), F(0.8f), F(0.8f)};
    // Here 1.0 is both the fit-page scale and the actual size. From 0.95 the next larger preset is
    // 1.0, and fit page takes precedence as its mode.
    const FitScales fitPageIsOne{1.0, F(1.1f), F(0.8f), F(0.9f)};
    const ZoomCase cases[] = {
        {"in from 1 reaches the fit-width scale", plain, 1.0, true, ZoomStep{F(1.1f), kZoomFitWidth}},
        {"in from the fit width goes to 1.25", plain, F(1.1f), true, ZoomStep{1.25, kZoomCustom}},
        {"out from 1 reaches the fit-page scale first", plain, 1.0, false, ZoomStep{F(0.8f), kZoomFitPage}},
        {"exactly 1 is actual size", plain, F(0.8f), true, ZoomStep{1.0, kZoomActualSize}},
        {"1 equal to fit page is fit page", fitPageIsOne, 0.95, true, ZoomStep{1.0, kZoomFitPage}},
        {"in at 64 does nothing", plain, 64.0, true, std::nullopt},
        {"in above 64 does nothing", plain, 80.0, true, std::nullopt},
        {"out at the smallest does nothing", plain, F(0.0833f), false, std::nullopt},
        {"out below the smallest does nothing", plain, 0.05, false, std::nullopt},
        {"in below the smallest reaches it", plain, 0.05, true, ZoomStep{F(0.0833f), kZoomCustom}},
        {"out from 0.75 takes the largest value below", plain, 0.75, false, ZoomStep{F(0.6667f), kZoomCustom}},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto step = NextZoomPreset(BuildZoomPresets(c.fits), c.fits, c.current, c.larger);
        // Both optionals must agree before the values are read, since the expected step is
        // dereferenced below on the strength of the found one. A mismatch ends the whole test, not
        // just this case.
        ASSERT_EQ(step.has_value(), c.expected.has_value());
        if (step) {
            EXPECT_DOUBLE_EQ(step->scale, c.expected->scale);
            EXPECT_EQ(step->mode, c.expected->mode);
        }
    }
}

TEST(WheelNotches, SmallDeltasAddUpToWholeNotches) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    // A step is 120 units, and what is left over waits for the next delta. With 100, 100, 40 the
    // sums are 100, then 200 (one step, 80 left), then 120 (one step). A change of direction drops
    // the rest: after 100, the deltas -30 and -100 make -130 and so one step back, where a kept
    // 100 would have left only -30.
    const Case cases[] = {
        {"a mouse notch is one step", {120, -120}, {1, -1}},
        {"touchpad fractions make one step", {30, 30, 30, 30, 30}, {0, 0, 0, 1, 0}},
        {"a large delta makes several", {360, 250}, {3, 2}},
        {"turning back starts afresh", {100, -30, -100}, {0, 0, -1}},
        {"the rest carries over", {100, 100, 40}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tracker holds the unfinished part of a notch, so each case needs its own or the rest
        // of one would leak into the next.
        WheelNotches wheel;
        std::vector<int> notches;
        for (const int delta : c.deltas)
            notches.push_back(wheel.Add(delta));
        EXPECT_EQ(notches, c.notches);
    }
}

TEST(ClickTracker, SecondPressQuickAndNearIsADoubleClick) {
    struct Case {
        const char* name;
        uint32_t secondTime;
        int secondX;
        bool busy;
        bool doubleClick;
    };
    // The first press is at time 1000 and x 100, so 1499 and 104 are the last values that still
    // count, 1500 and 105 the first that do not. Only the horizontal distance is varied; y stays
    // at 50. A busy tool refuses the double click even when time and place fit.
    const Case cases[] = {
        {"499 ms, same place", 1499, 100, false, true}, {"500 ms is too late", 1500, 100, false, false},
        {"4 pixels away", 1200, 104, false, true},      {"5 pixels away", 1200, 105, false, false},
        {"busy tool", 1200, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickTracker tracker;
        EXPECT_FALSE(tracker.Press(1000, 100, 50, false));
        EXPECT_EQ(tracker.Press(c.secondTime, c.secondX, 50, c.busy), c.doubleClick);
    }
}

// The press at 1600 comes 600 ms after the first and is single, yet it becomes the new starting
// point. The press at 1900 is therefore measured as 300 ms, not 900, and is a double click.
TEST(ClickTracker, EveryPressStartsTheNextInterval) {
    ClickTracker tracker;
    EXPECT_FALSE(tracker.Press(1000, 10, 10, false));
    EXPECT_FALSE(tracker.Press(1600, 10, 10, false));
    EXPECT_TRUE(tracker.Press(1900, 12, 8, false));
}

TEST(InputCodes, QtKeysBecomeVirtualKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        uint32_t expected;
    };
    // The keypad modifier decides between two codes for one Qt key: 1 and plus become numpad codes
    // only with it. A plus from the main keys has no translation and gives 0, while Enter on the
    // keypad gives the same code as Return. Control leaves the letter code unchanged.
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, kVkLeft},
        {Qt::Key_PageDown, Qt::NoModifier, kVkNext},
        {Qt::Key_Escape, Qt::NoModifier, kVkEscape},
        {Qt::Key_F11, Qt::NoModifier, kVkF11},
        {Qt::Key_P, Qt::ControlModifier, 'P'},
        {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_1, Qt::KeypadModifier, kVkNumpad0 + 1},
        {Qt::Key_Plus, Qt::KeypadModifier, kVkAdd},
        {Qt::Key_Plus, Qt::NoModifier, 0u},
        {Qt::Key_Enter, Qt::KeypadModifier, kVkReturn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToVirtualKey(c.key, c.modifiers), c.expected) << "Qt key " << c.key;
}

// Buttons and modifiers are combined into one set of bits. Alt has no bit of its own here, so Alt
// alone gives 0.
TEST(InputCodes, MouseFlagsFollowButtonsAndModifiers) {
    EXPECT_EQ(ToMouseFlags(Qt::LeftButton, Qt::NoModifier), kMkLButton);
    EXPECT_EQ(ToMouseFlags(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier),
              kMkLButton | kMkRButton | kMkShift | kMkControl);
    EXPECT_EQ(ToMouseFlags(Qt::NoButton, Qt::AltModifier), 0u);
}

// The second 5 and the second 2 add nothing, and -1 must be turned away before it is stored: as an
// unsigned number it would become 4294967295 and sort last. Erasing 7, which is not in the list,
// leaves the list alone.
TEST(PageIndexLists, VisibleListStaysAscendingWithoutDuplicates) {
    std::vector<uint32_t> pages;
    for (const int index : {5, 2, 5, 9, -1, 2})
        InsertPageIndex(pages, index);
    EXPECT_EQ(pages, (std::vector<uint32_t>{2, 5, 9}));
    ErasePageIndex(pages, 5);
    ErasePageIndex(pages, 7);
    EXPECT_EQ(pages, (std::vector<uint32_t>{2, 9}));
}

TEST(PageIndexLists, CurrentPageAfterDeletionIsTheOldPositionClamped) {
    // The position is held between 0 and the last remaining page. With seven pages left, 4 stays 4
    // and shows what used to be page 7, while 8 and 9 fall back to 6. No pages left, or no current
    // page (-1), gives 0.
    struct Case {
        int current;
        int remaining;
        int expected;
    };
    // Ten pages, 3..5 deleted: seven remain.
    const Case cases[] = {{1, 7, 1}, {3, 7, 3}, {4, 7, 4}, {8, 7, 6}, {9, 7, 6}, {2, 0, 0}, {-1, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CurrentPageAfterDeletion(c.current, c.remaining), c.expected) << "current " << c.current;
}

// The span runs from the smallest to the largest of the target and the moved pages, both ends
// included. Target 9 in a document of six pages is first cut to 5, which with page 2 gives 2 to 5.
// Nothing moved, or no pages at all, gives no span.
TEST(PageIndexLists, MovedSpanCoversTargetAndMovedPagesWithinTheDocument) {
    EXPECT_EQ(MovedPageSpan(0, {5, 7}, 10), std::make_pair(0, 7));
    EXPECT_EQ(MovedPageSpan(9, {2}, 6), std::make_pair(2, 5));
    EXPECT_FALSE(MovedPageSpan(3, {}, 10).has_value());
    EXPECT_FALSE(MovedPageSpan(0, {1}, 0).has_value());
}

// The state of the document window as the check marks and enabled states read it.
CommandContext Context(const char* tool, bool translationMode, uint32_t permissions, int pageCount,
                       int toolSubMode = 0) {
    CommandContext context;
    context.toolName = tool;
    context.toolSubMode = toolSubMode;
    context.translationMode = translationMode;
    context.permissions = permissions;
    context.pageCount = pageCount;
    return context;
}

// Works on its own copy and returns it, so that it can be wrapped around Context inside the table
// of cases.
CommandContext Translating(CommandContext context) {
    context.canTranslate = true;
    return context;
}

// A command update has three answers for each state: true, false, or empty for leaving it as it
// is. Comparing the optionals themselves keeps false and empty apart, which a plain truth test
// would not.
TEST(ViewCommandStates, ChecksFollowTheToolAndEnablesFollowThePermissions) {
    struct Case {
        const char* name;
        int id;
        CommandContext context;
        std::optional<bool> enabled;
        std::optional<bool> checked;
    };
    constexpr uint32_t kAll = 0xFFFFFFFF;
    // Commands that share a tool are told apart by a second field: translationMode separates 33072
    // from 34238, and toolSubMode separates 12782 from 12783, so only one of each pair is checked.
    // Deleting pages needs bit 0x400 and also a page that would remain, hence false for one page
    // even with every permission.
    const Case cases[] = {
        {"eraser button with the eraser", 12801, Context("Eraser", false, kAll, 3), std::nullopt, true},
        {"hand button with another tool", 33071, Context("Ink", false, kAll, 3), std::nullopt, false},
        {"no tool changes nothing", 12801, Context(nullptr, false, kAll, 3), std::nullopt, std::nullopt},
        {"delete on one page", 12809, Context("Hand", false, kAll, 1), false, std::nullopt},
        {"delete on two pages", 12809, Context("Hand", false, kAll, 2), true, std::nullopt},
        {"delete without assembling", 12809, Context("Hand", false, kAll & ~0x400u, 5), false, std::nullopt},
        {"select text, translation off", 33072, Context("SelectText", false, kAll, 1), std::nullopt, true},
        {"select text, translation on", 33072, Context("SelectText", true, kAll, 1), std::nullopt, false},
        {"translate selection, translation on", 34238, Translating(Context("SelectText", true, kAll, 1)), true, true},
        {"translate selection, a build without translation", 34238, Context("SelectText", false, kAll, 1), false,
         false},
        {"redact is offered without rights: choosing it asks for them", 12820, Context("Redact", false, 0x100, 1),
         std::nullopt, true},
        {"text recognition, a feature of this build", 12826, Context("Hand", false, 0x120, 1), std::nullopt,
         std::nullopt},
        {"to Word, a cloud conversion", 12821, Context("Hand", false, 0x120, 1), std::nullopt, std::nullopt},
        {"crop needs modify and annotate", 12805, Context("Hand", false, 0x28, 1), true, std::nullopt},
        {"an id outside the table", 12999, Context("Hand", false, kAll, 1), std::nullopt, std::nullopt},
        {"edit all, editing what is there", 12782, Context("EditPara", false, kAll, 1), std::nullopt, true},
        {"add text, editing what is there", 12783, Context("EditPara", false, kAll, 1), std::nullopt, false},
        {"edit all, placing a new box", 12782, Context("EditPara", false, kAll, 1, 1), std::nullopt, false},
        {"add text, placing a new box", 12783, Context("EditPara", false, kAll, 1, 1), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandUpdate update = DocumentWindowCommandUpdate(c.id, c.context);
        EXPECT_EQ(update.enabled, c.enabled);
        EXPECT_EQ(update.checked, c.checked);
    }
}

}  // namespace

// The least recently used pages go first while more are kept than the bound or the engine
// holds more than its budget; a page that may not go stays and the next one goes instead.
TEST(PageCache, TrimReleasesTheLeastRecentlyUsedThatMayGo) {
    struct Case {
        const char* name;
        int64_t bytesPerPage;  // what each kept page holds in the engine
        std::vector<int> released;
        std::vector<int> kept;
    };
    // Both cases start from the order 0 2 3 4 1. Without bytes, 0 goes, 2 refuses, 3 goes, and
    // three pages meet the bound. At 100 bytes a page those three still hold 300 against a budget
    // of 250, so 4 goes too and 200 is left.
    const Case cases[] = {
        {"within the byte budget: down to three pages", 0, {0, 3}, {2, 4, 1}},
        {"over the byte budget: down to two pages", 100, {0, 3, 4}, {2, 1}},
    };
    constexpr int kPinned = 2;
    for (const Case& c : cases) {
        PageCache cache(PageCache::Bounds{3, 250});
        for (const int page : {0, 1, 2, 3, 4, 1})
            cache.Use(page);  // 1 is used again: 0 2 3 4 1 from the least recent
        std::vector<int> released;
        // Computed from the live count, so the figure drops with each page released. Trimming has
        // to ask again after every release to stop at the right page.
        const auto bytes = [&] { return static_cast<int64_t>(cache.KeptCount()) * c.bytesPerPage; };
        // Returning false means the page may not go, and the cache must then keep it and try the
        // next one.
        const auto release = [&](int page) {
            if (page == kPinned)
                return false;
            released.push_back(page);
            return true;
        };
        EXPECT_EQ(cache.Trim(bytes, release), static_cast<int>(c.released.size())) << c.name;
        EXPECT_EQ(released, c.released) << c.name;
        for (const int page : c.kept)
            EXPECT_TRUE(cache.Keeps(page)) << c.name << ": page " << page;
        EXPECT_EQ(cache.KeptCount(), c.kept.size()) << c.name;

        // Releasing everything asks the same question of each page, so the pinned one survives and
        // the number returned is one less than the pages kept.
        EXPECT_EQ(cache.ReleaseAll(release), static_cast<int>(c.kept.size()) - 1) << c.name;
        EXPECT_TRUE(cache.Keeps(kPinned)) << c.name;
        EXPECT_EQ(cache.KeptCount(), 1u) << c.name;
    }
}
