// The print settings record, the page range grammar and the layout engine: page order of
// odd and even pages, reversal, booklets of both bindings, grids, fit scales and poster
// tiles, without a printer.
#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "print-mail/PageRangeText.h"
#include "print-mail/PrintChoiceChecks.h"
#include "print-mail/PrintLayoutEngine.h"
#include "print-mail/PrintSettings.h"

namespace {

// Sizes are in points, 72 to the inch: 210 mm / 25.4 x 72 = 595.276, and Letter's 8.5 x 11 inches
// give 612 x 792.
constexpr PrintPageSize kA4{595.276f, 841.89f};
constexpr PrintPageSize kLetter{612, 792};

// Zero-based page indexes of the list, -1 for blanks.
std::vector<int> Order(const PrintSettings& settings) {
    // Call this after Prepare() to see the engine's result: the engine rewrites settings.pages of
    // the caller's record in place, adding blanks, dropping pages and reordering them.
    std::vector<int> order;
    for (const PrintPageEntry& entry : settings.pages)
        order.push_back(entry.pageIndex);
    return order;
}

// The list is cleared before it is filled, so a test can call this again to discard the entries an
// earlier Prepare() rewrote.
void AllPages(PrintSettings& settings, int count) {
    settings.pageCount = count;
    settings.ClearPages();
    for (int i = 0; i < count; ++i)
        settings.AppendPage(i);
}

// A4 paper at 600 dpi without unprintable margins.
void A4At600(PrintSettings& settings) {
    // The pixel sizes are rounded: 210 mm is 4960.6 pixels at 600 dpi, 297 mm is 7015.7. The
    // poster test depends on these exact numbers.
    settings.dpiX = settings.dpiY = 600;
    settings.paperWidth = 4961;
    settings.paperHeight = 7016;
}

// The source differs from a fresh record in the fields checked below, so a field that is wrongly
// carried over shows up. Copies, scale mode and columns travel; zoom, overlap, handling, grid,
// reversal, paper choice and the page list do not.
TEST(PrintSettingsRecord, CopyFromKeepsWhatABatchMustNotCarry) {
    PrintSettings source;
    source.copies = 3;
    source.copiesGiven = 1;
    source.scaleMode = kHandlingPoster;
    source.columns = 3;
    source.scale = 2.5;
    source.overlap = 0.5;
    source.handling = kHandlingMultiple;
    source.gridOn = 1;
    source.reverse = 1;
    source.choosePaperBySize = 1;
    source.AppendPage(4);
    PrintSettings target;
    target.CopyFrom(source);
    EXPECT_EQ(target.copies, 3);
    EXPECT_EQ(target.copiesGiven, 1);
    EXPECT_EQ(target.scaleMode, kHandlingPoster);
    EXPECT_EQ(target.columns, 3);
    EXPECT_EQ(target.scale, 1.0);
    EXPECT_EQ(target.overlap, 0.005);
    EXPECT_EQ(target.handling, kHandlingFit);
    EXPECT_EQ(target.gridOn, 0);
    EXPECT_EQ(target.reverse, 0);
    EXPECT_EQ(target.choosePaperBySize, 0);
    EXPECT_TRUE(target.pages.empty());
}

TEST(PrintSettingsRecord, GridCountHandlingAndRotation) {
    PrintSettings settings;
    settings.columns = 3;
    settings.rows = 4;
    // While the grid is off, columns and rows are stored but not counted, so 3 x 4 still reports
    // one cell. SetHandling(kHandlingMultiple) turns the grid on and the same numbers give 12.
    for (int what : {kGridColumns, kGridRows, kGridCells})
        EXPECT_EQ(settings.GridCount(what), 1);
    settings.SetHandling(kHandlingMultiple);
    EXPECT_EQ(settings.gridOn, 1);
    EXPECT_EQ(settings.scaleMode, kHandlingFit);
    EXPECT_EQ(settings.GridCount(kGridCells), 12);
    settings.SetHandling(kHandlingPoster);
    // Switching on to poster leaves gridOn at 1, so gridOn alone does not tell that the handling
    // is kHandlingMultiple.
    EXPECT_EQ(settings.gridOn, 1);
    EXPECT_EQ(settings.scaleMode, kHandlingPoster);

    // The result is not a sum modulo four: 2 with 1 gives 3, but 0 with 2 also gives 3, and 3 with
    // 0 gives 0. A first argument of 7 comes back unchanged.
    EXPECT_EQ(PrintSettings::MapRotation(2, 1), 3);
    EXPECT_EQ(PrintSettings::MapRotation(0, 2), 3);
    EXPECT_EQ(PrintSettings::MapRotation(1, 5), 1);
    EXPECT_EQ(PrintSettings::MapRotation(3, 0), 0);
    EXPECT_EQ(PrintSettings::MapRotation(7, 1), 7);
}

// A text is judged twice, by IsValid and by the list built from it, since the list has to be
// usable even while the text is still incomplete.
struct RangeCase {
    const char* text;
    bool valid;
    std::vector<int> pages;  // as built while typing, zero-based
};

TEST(PageRangeGrammar, TextsOfTenPages) {
    // The ten indexes are the fallback: a text that is not valid yields the whole document and not
    // an empty list. Of the valid texts, "8-4" counts down, "3,3" keeps the duplicate, a trailing
    // comma is ignored, and "1-3-5" stops at 3.
    const int all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<int> everything(std::begin(all), std::end(all));
    const RangeCase cases[] = {
        {"2,4-8,9-10", true, {1, 3, 4, 5, 6, 7, 8, 9}},
        {"8-4", true, {7, 6, 5, 4, 3}},
        {"3,3", true, {2, 2}},
        {"1,3,", true, {0, 2}},
        {" 5", true, {4}},
        {"1-3-5", true, {0, 1, 2}},
        {"1-", false, everything},
        {"-3", false, everything},
        {",2", false, everything},
        {"1,,3", false, everything},
        {"1-,3", false, everything},
        {"2a", false, everything},
        {"", false, everything},
        {"0", false, everything},
        {"11", false, everything},
        {"3-11", false, everything},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(page_range::IsValid(text, 10), c.valid);
        // The steps build on one another: Split fills the parts, ClampParts changes them in place
        // to suit the page count, and BuildPageList turns the one-based numbers into zero-based
        // indexes.
        QStringList parts;
        page_range::Split(text, 10, &parts);
        page_range::ClampParts(&parts, 10);
        EXPECT_EQ(page_range::BuildPageList(parts, 10), c.pages);
    }
}

TEST(PageRangeGrammar, DocumentWithoutPagesHasNoValidRange) {
    EXPECT_FALSE(page_range::IsValid(QStringLiteral("1"), 0));
    // With pages present a part such as 8-4 counts down. Here 1-0 must not do the same and produce
    // indexes for a document that has none.
    EXPECT_TRUE(page_range::BuildPageList(QStringList{QStringLiteral("1-0")}, 0).empty());
}

// The limits are tested on both sides: 9 passes, 10 and 10000 need a question first, 10001 is
// refused. Spaces around the number are accepted. The count is written for AskFirst too, so the
// caller can use it once the user agrees.
TEST(PrintCopies, NineAcceptedTenAskedTooManyRefused) {
    int copies = -1;
    EXPECT_EQ(CheckCopies(QStringLiteral("9"), &copies), CopiesCheck::Accepted);
    EXPECT_EQ(copies, 9);
    EXPECT_EQ(CheckCopies(QStringLiteral(" 10 "), &copies), CopiesCheck::AskFirst);
    EXPECT_EQ(copies, 10);
    EXPECT_EQ(CheckCopies(QStringLiteral("10000"), &copies), CopiesCheck::AskFirst);
    for (const char* refused : {"10001", "0", "", "-2", "three"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(CheckCopies(QString::fromLatin1(refused), &copies), CopiesCheck::Refused);
    }
}

// The filter goes by the page's number in the document, not by its place in the range. Indexes 1
// to 4 are pages 2 to 5, so the odd ones are indexes 2 and 4; counting places would have picked 1
// and 3.
TEST(PrintLayout, OddAndEvenPagesOfARange) {
    const std::vector<PrintPageSize> sizes(10, kA4);
    for (int oddEven : {1, 2}) {
        PrintSettings settings;
        A4At600(settings);
        settings.pageCount = 10;
        settings.rangeKind = kRangeCustom;
        for (int i = 1; i <= 4; ++i)
            settings.AppendPage(i);
        settings.oddEven = oddEven;
        // A temporary engine is enough here because its result stays in settings.
        PrintLayoutEngine(settings, sizes).Prepare();
        // Page numbers 3 and 5 are odd, 2 and 4 even.
        EXPECT_EQ(Order(settings), oddEven == 1 ? std::vector<int>({2, 4}) : std::vector<int>({1, 3}));
    }
}

TEST(PrintLayout, ReverseTwoByTwoOfFivePages) {
    const std::vector<PrintPageSize> sizes(5, kA4);
    PrintSettings settings;
    A4At600(settings);
    AllPages(settings, 5);
    settings.handling = kHandlingMultiple;
    settings.columns = settings.rows = 2;
    settings.reverse = 1;
    PrintLayoutEngine layout(settings, sizes);
    layout.Prepare();
    // Reversal turns the order of the sheets, not of the cells. Pages 0 to 3 fill one sheet and
    // page 4 the next, padded with three blanks; that short sheet then goes first, and 0 to 3 keep
    // their reading order.
    EXPECT_EQ(Order(settings), std::vector<int>({4, -1, -1, -1, 0, 1, 2, 3}));
    EXPECT_EQ(layout.SheetCount(), 2);
    // These are positions in settings.pages, not page indexes: positions 4 to 7 hold pages 0 to 3.
    EXPECT_EQ(layout.EntriesOfSheet(1), std::vector<int>({4, 5, 6, 7}));
}

// Two neighbouring entries make one side. Eight pages with binding 1 give 7|0, 1|6, 5|2, 3|4, so
// the indexes of a side add up to 7; binding 0 swaps the halves. Three pages are padded to four,
// while a single page gets one side without a blank back.
TEST(PrintLayout, BookletsOfBothBindings) {
    struct Case {
        int pages;
        int binding;
        std::vector<int> order;
    };
    const Case cases[] = {
        {1, 1, {-1, 0}},
        {1, 0, {0, -1}},
        {3, 1, {-1, 0, 1, 2}},
        {3, 0, {0, -1, 2, 1}},
        {8, 1, {7, 0, 1, 6, 5, 2, 3, 4}},
        {8, 0, {0, 7, 6, 1, 2, 5, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, binding " << c.binding);
        const std::vector<PrintPageSize> sizes(static_cast<size_t>(c.pages), kA4);
        PrintSettings settings;
        A4At600(settings);
        std::swap(settings.paperWidth, settings.paperHeight);
        AllPages(settings, c.pages);
        settings.handling = kHandlingBooklet;
        settings.bookletBinding = c.binding;
        PrintLayoutEngine layout(settings, sizes);
        layout.Prepare();
        EXPECT_EQ(Order(settings), c.order);
        // SheetCount() counts printed sides here, not pieces of paper: eight pages make four.
        EXPECT_EQ(layout.SheetCount(), static_cast<int>(c.order.size()) / 2);
    }
}

// From the full order 7|0, 1|6, 5|2, 3|4, subset 1 keeps the first and third sides and subset 2
// the second and fourth. Printing one subset after the other lets paper be turned over by hand.
TEST(PrintLayout, BookletFrontAndBackSidesOnly) {
    const std::vector<PrintPageSize> sizes(8, kA4);
    for (int subset : {1, 2}) {
        PrintSettings settings;
        A4At600(settings);
        AllPages(settings, 8);
        settings.handling = kHandlingBooklet;
        settings.bookletSubset = subset;
        PrintLayoutEngine(settings, sizes).Prepare();
        EXPECT_EQ(Order(settings), subset == 1 ? std::vector<int>({7, 0, 5, 2}) : std::vector<int>({1, 6, 3, 4}));
    }
}

TEST(PrintLayout, FitReservesMarginsAndShrinkNeverEnlarges) {
    const std::vector<PrintPageSize> sizes = {kLetter, {100, 100}};
    PrintSettings settings;
    // 5100 x 6600 pixels at 600 dpi is exactly Letter, so the first page would fit at 1.0 if no
    // margins were reserved.
    settings.dpiX = settings.dpiY = 600;
    settings.paperWidth = 5100;
    settings.paperHeight = 6600;
    settings.offsetX = settings.offsetY = 100;
    AllPages(settings, 2);
    PrintLayoutEngine layout(settings, sizes);
    layout.Prepare();
    // (12 + offset) x 2 pixels are reserved on each axis.
    const double expected = std::min((5100.0 - 224) / 5100, (6600.0 - 224) / 6600);
    // The narrower ratio wins: 4876 / 5100 is about 0.956 and 6376 / 6600 about 0.966. The
    // 100-point page, by contrast, is enlarged under fit.
    EXPECT_DOUBLE_EQ(settings.pages[0].scale, expected);
    EXPECT_GT(settings.pages[1].scale, 1.0);

    settings.handling = kHandlingShrink;
    settings.scaleMode = kHandlingShrink;
    // The list is rebuilt because the entries still hold the scales of the first run. The engine
    // itself can be reused, as it reads the changed settings.
    AllPages(settings, 2);
    layout.Prepare();
    EXPECT_DOUBLE_EQ(settings.pages[1].scale, 1.0);
}

TEST(PrintLayout, TwoByTwoCellsFollowThePageOrder) {
    const std::vector<PrintPageSize> sizes(4, kA4);
    PrintSettings settings;
    A4At600(settings);
    AllPages(settings, 4);
    settings.handling = kHandlingMultiple;
    settings.columns = settings.rows = 2;
    PrintLayoutEngine layout(settings, sizes);
    layout.Prepare();
    const PrintRect first = layout.PageRect(0, 0);
    const PrintRect second = layout.PageRect(1, 0);
    const PrintRect third = layout.PageRect(2, 0);
    // The strict comparisons demand a gap between neighbouring cells, while the equal tops and
    // lefts keep rows and columns aligned.
    EXPECT_LT(first.right, second.left);
    EXPECT_EQ(first.top, second.top);
    EXPECT_LT(first.bottom, third.top);
    EXPECT_EQ(first.left, third.left);
    EXPECT_LE(layout.PageRect(3, 0).right, settings.paperWidth);
    EXPECT_LE(layout.PageRect(3, 0).bottom, settings.paperHeight);
    // The cell functions read pageOrder when they are called, so no new Prepare() is needed. Cell
    // 1 now lies below cell 0 instead of beside it.
    settings.pageOrder = 2;
    EXPECT_EQ(layout.CellColumn(1), 0);
    EXPECT_EQ(layout.CellRow(1), 1);
}

TEST(PrintLayout, PosterTilesCoverThePageWithOverlap) {
    const std::vector<PrintPageSize> sizes = {kA4};
    PrintSettings settings;
    A4At600(settings);
    AllPages(settings, 1);
    settings.handling = kHandlingPoster;
    settings.scaleMode = kHandlingPoster;
    settings.scale = 2.0;
    settings.overlap = 0.25;
    PrintLayoutEngine layout(settings, sizes);
    layout.Prepare();
    const PrintPageEntry& entry = settings.pages[0];
    // The overlap causes the third tile. The doubled page is 9920 pixels wide; two sheets of 4961
    // would just hold it, but with 150 pixels shared they cover 9772. The height works out alike:
    // 13882 of 14030.
    EXPECT_EQ(entry.tileColumns, 3);
    EXPECT_EQ(entry.tileRows, 3);
    EXPECT_EQ(layout.SheetCount(), 9);
    // Neighbouring tiles show strips of the page that overlap by the overlap.
    const PrintRect a = layout.TileRect(0, 0);
    const PrintRect b = layout.TileRect(0, 1);
    // A tile's rectangle is the whole enlarged page, shifted so that the wanted strip falls on the
    // sheet. The step is the paper width less the overlap, 4961 - 150 = 4811.
    EXPECT_EQ(a.left - b.left, settings.paperWidth - 150);
    // The page width is cut to whole pixels before scaling: 4960.6 becomes 4960 and then 9920.
    // Scaling first would give 9921.
    EXPECT_EQ(a.Width(), static_cast<int>(static_cast<int>(600 * kA4.width / 72) * 2.0));

    // At scale 1.0 the page, 4960 x 7015 pixels, fits the 4961 x 7016 sheet, so it is printed
    // untiled despite the poster handling.
    settings.tileOnlyLargePages = 1;
    settings.scale = 1.0;
    AllPages(settings, 1);
    layout.Prepare();
    EXPECT_EQ(layout.SheetCount(), 1);
    EXPECT_EQ(settings.pages[0].tiled, 0);
}

// The arguments are the value, its unit and the wanted unit. One of unit 1 is 72 of unit 0, and
// 2.54 of unit 2 make one of unit 1. Unit 9 is unknown and yields 0, not the value unchanged.
TEST(PrintLayout, ConvertUnit) {
    EXPECT_DOUBLE_EQ(PrintLayoutEngine::ConvertUnit(1, 1, 0), 72);
    EXPECT_DOUBLE_EQ(PrintLayoutEngine::ConvertUnit(2.54, 2, 1), 1);
    EXPECT_DOUBLE_EQ(PrintLayoutEngine::ConvertUnit(6, 3, 4), 25.4);
    EXPECT_DOUBLE_EQ(PrintLayoutEngine::ConvertUnit(5, 9, 1), 0);
}

}  // namespace
