// The scan choices kept in the "Scanner" settings group: what loading keeps and what it puts
// back to the default.
#include <gtest/gtest.h>

#include <functional>

#include "app/ui/qt_app.h"
#include "base/settings/ProfileStore.h"
#include "scan-ocr/ScanSettingsStore.h"

namespace {

// The raw values have to land in the group that Load reads; under another name they would never
// reach it.
const QString kSection = QStringLiteral("Scanner");

// One raw integer written under one key, and the value a single field should have after loading. A
// case therefore tests its key alone.
struct StoredCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* key;
    int stored;
    std::function<int(const ScanSettings&)> field;
    int expected;
    // GoogleTest finds this by argument-dependent lookup and prints a failed case as, say, "Dpi =
    // 49" instead of as raw bytes.
    friend void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.key << " = " << c.stored; }
};

class ScanSettingsStoreTest : public ::testing::TestWithParam<StoredCase> {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // Runs before each case, so that a value stored by an earlier one cannot influence what
        // Load returns.
        ProfileStore().DeleteProfileSection(kSection);
    }
};

TEST_P(ScanSettingsStoreTest, LoadingKeepsAcceptedValuesOnly) {
    const StoredCase& c = GetParam();
    ASSERT_TRUE(ProfileStore().WriteProfileInt(kSection, QString::fromLatin1(c.key), c.stored));
    EXPECT_EQ(c.field(ScanSettingsStore::Load()), c.expected);
}

// These readers give every field the same int signature, so one table can cover them all; the two
// bools become 0 or 1.
int Source(const ScanSettings& s) { return s.source; }
int Color(const ScanSettings& s) { return s.color; }
int Dpi(const ScanSettings& s) { return s.dpi; }
int Paper(const ScanSettings& s) { return s.paper; }
int CustomWidth(const ScanSettings& s) { return s.customWidthMm; }
int CustomHeight(const ScanSettings& s) { return s.customHeightMm; }
int Quality(const ScanSettings& s) { return s.quality; }
int PromptMore(const ScanSettings& s) { return s.promptMore ? 1 : 0; }
int Duplex(const ScanSettings& s) { return s.duplex ? 1 : 0; }

// The cases sit on the edges: Dpi 50 is kept while 49 and 2401 give 300, and a width of 2000 is
// kept while 9 gives 210. Quality is not a plain range: 80 becomes 75, although 55 here and 90 in
// the round trip below are kept.
INSTANTIATE_TEST_SUITE_P(
    Values, ScanSettingsStoreTest,
    ::testing::Values(StoredCase{"FeederKept", "Source", 2, Source, 2},
                      StoredCase{"SourceTooHigh", "Source", 3, Source, 0}, StoredCase{"GreyKept", "Color", 1, Color, 1},
                      StoredCase{"ColorNegative", "Color", -1, Color, 0},
                      StoredCase{"DpiLowestKept", "Dpi", 50, Dpi, 50}, StoredCase{"DpiTooLow", "Dpi", 49, Dpi, 300},
                      StoredCase{"DpiTooHigh", "Dpi", 2401, Dpi, 300},
                      StoredCase{"WholeAreaKept", "Paper", -1, Paper, -1}, StoredCase{"PaperTwo", "Paper", 2, Paper, 1},
                      StoredCase{"CustomPaperKept", "Paper", 1000, Paper, 1000},
                      StoredCase{"WidthKept", "CustomW", 2000, CustomWidth, 2000},
                      StoredCase{"WidthTooSmall", "CustomW", 9, CustomWidth, 210},
                      StoredCase{"HeightTooLarge", "CustomH", 2001, CustomHeight, 297},
                      StoredCase{"SmallQualityKept", "Quality", 55, Quality, 55},
                      StoredCase{"QualityBetween", "Quality", 80, Quality, 75},
                      StoredCase{"NoPromptKept", "PromptMore", 0, PromptMore, 0},
                      StoredCase{"AnyNonZeroIsDuplex", "Duplex", 7, Duplex, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through Save instead of raw keys, so it also shows that both sides agree on where each
// field is stored. The resolution, custom size and quality differ from the fallbacks in the table
// above (600 against 300, 100 against 210), so a value that Load turned down would show up here.
TEST(ScanSettingsStoreRoundTrip, SavedSettingsLoadAsSaved) {
    EnsureQtApplication();
    // Without this, a value left by another test could hide a field that Save did not write.
    ProfileStore().DeleteProfileSection(kSection);
    ScanSettings saved;
    saved.device = QStringLiteral("test:1");
    saved.source = ScanSettings::kFeeder;
    saved.duplex = true;
    saved.color = ScanSettings::kBlackWhite;
    saved.dpi = 600;
    saved.paper = ScanSettings::kPaperCustom;
    saved.customWidthMm = 100;
    saved.customHeightMm = 150;
    saved.quality = 90;
    saved.promptMore = false;
    ScanSettingsStore::Save(saved);
    const ScanSettings loaded = ScanSettingsStore::Load();
    EXPECT_EQ(loaded.device, saved.device);
    EXPECT_EQ(loaded.source, saved.source);
    EXPECT_EQ(loaded.duplex, saved.duplex);
    EXPECT_EQ(loaded.color, saved.color);
    EXPECT_EQ(loaded.dpi, saved.dpi);
    EXPECT_EQ(loaded.paper, saved.paper);
    EXPECT_EQ(loaded.customWidthMm, saved.customWidthMm);
    EXPECT_EQ(loaded.customHeightMm, saved.customHeightMm);
    EXPECT_EQ(loaded.quality, saved.quality);
    EXPECT_EQ(loaded.promptMore, saved.promptMore);
}

}  // namespace
