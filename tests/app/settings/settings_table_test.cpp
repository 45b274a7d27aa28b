// The declared settings: every default inside its range, reads and writes kept in range, and
// the view history and the appearance choice read back through them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/settings/SettingsFile.h"
#include "base/settings/ViewHistory.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "ui/AppearanceSettings.h"

namespace {

// Joins section and key as "section/key", so a failed check inside the loop over the table tells
// which setting it was.
std::string NameOf(const char16_t* section, const char16_t* key) {
    return QString::fromUtf16(section).toStdString() + "/" + QString::fromUtf16(key).toStdString();
}

TEST(SettingsTable, EveryDefaultLiesInItsRange) {
    for (const SettingRow& row : setting::kAllSettings) {
        // A row is a variant of the setting kinds. The generic lambda is compiled once for each
        // kind, and the constexpr branch is needed because a text setting has length limits where
        // the others have a minimum and a maximum.
        std::visit(
            [](const auto& s) {
                using Kind = std::decay_t<decltype(s)>;
                const std::string name = NameOf(s.section, s.key);
                if constexpr (std::is_same_v<Kind, TextSetting>) {
                    // Counts UTF-16 units up to the terminator, so a character outside the basic
                    // plane would count as two.
                    const auto length = static_cast<int>(std::char_traits<char16_t>::length(s.defaultValue));
                    EXPECT_LE(s.minimumLength, length) << name;
                    EXPECT_LE(length, s.maximumLength) << name;
                } else {
                    EXPECT_LE(s.minimum, s.defaultValue) << name;
                    EXPECT_LE(s.defaultValue, s.maximum) << name;
                }
            },
            row);
    }
}

// Gives each test an empty settings file, so a value stored by one test cannot reach the next.
class StoredSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // The names are set to the same pair that the path below is built from, before anything
        // opens a store.
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
    }
};

// The numbers are default, minimum and maximum. The %1 in the section is filled by the extra
// argument of Read and Write, so an index of 2 leads to "Test\Levels 2".
constexpr IntSetting kLevel{u"Test\\Levels %1", u"Level", 5, 1, 9};
constexpr RealSetting kRatio{u"Test", u"Ratio", 1.5, 0.25, 4};
// For text the last two numbers limit the length: at least 1 and at most 8 characters.
constexpr TextSetting kName{u"Test", u"Name", u"none", 1, 8};

TEST_F(StoredSettingsTest, ReadsBringStoredValuesIntoRange) {
    ProfileStore store;
    struct IntCase {
        QString stored;  // null: nothing stored
        int read;
    };
    // A number outside 1 to 9 moves to the nearer end, so 12 reads as 9 and -3 as 1. Text that is
    // no number has no nearer end and reads as the default 5.
    for (const IntCase& c :
         {IntCase{QString(), 5}, IntCase{"7", 7}, IntCase{"12", 9}, IntCase{"-3", 1}, IntCase{"seven", 5}}) {
        store.WriteProfileString(QStringLiteral("Test\\Levels 2"), QStringLiteral("Level"), c.stored);
        EXPECT_EQ(Settings().Read(kLevel, 2), c.read) << c.stored.toStdString();
    }
    struct RealCase {
        QString stored;
        double read;
    };
    // "inf" is not treated as a very large number: 3200 is cut to the maximum 4, but "inf" and
    // "nan" read as the default 1.5.
    for (const RealCase& c : {RealCase{QString(), 1.5}, RealCase{"2.125", 2.125}, RealCase{"3200", 4},
                              RealCase{"0", 0.25}, RealCase{"abc", 1.5}, RealCase{"nan", 1.5}, RealCase{"inf", 1.5}}) {
        store.WriteProfileString(QStringLiteral("Test"), QStringLiteral("Ratio"), c.stored);
        EXPECT_DOUBLE_EQ(Settings().Read(kRatio), c.read) << c.stored.toStdString();
    }
    struct TextCase {
        QString stored;
        QString read;
    };
    // Text is not cut to fit: 13 characters against a limit of 8 give the default, and so does an
    // empty string, which is below the minimum of 1.
    for (const TextCase& c : {TextCase{QString(), "none"}, TextCase{"short", "short"}, TextCase{"", "none"},
                              TextCase{"much too long", "none"}}) {
        store.WriteProfileString(QStringLiteral("Test"), QStringLiteral("Name"), c.stored);
        EXPECT_EQ(Settings().Read(kName), c.read) << c.stored.toStdString();
    }
}

TEST_F(StoredSettingsTest, WritesKeepTheRange) {
    Settings settings;
    // An out-of-range number is no failure: 40 is stored as 9 and Write still answers true.
    ASSERT_TRUE(settings.Write(kLevel, 40, 3));
    // Read through the store and not through Settings, whose own range check on reading would hide
    // a wrong stored value.
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("Test\\Levels 3"), QStringLiteral("Level"), 0), 9);
    ASSERT_TRUE(settings.Write(kRatio, -1.0));
    EXPECT_EQ(ProfileStore().GetProfileString(QStringLiteral("Test"), QStringLiteral("Ratio")),
              QStringLiteral("0.250000"));
    // Text that is too long is refused instead of shortened, and nothing is stored, so the default
    // is read afterwards.
    EXPECT_FALSE(settings.Write(kName, QStringLiteral("much too long")));
    EXPECT_EQ(Settings().Read(kName), QStringLiteral("none"));
}

// A history entry written by hand (or by an older program) comes back inside the ranges.
TEST_F(StoredSettingsTest, StoredHistoryComesBackInRange) {
    ProfileStore store;
    const QString section = QStringLiteral("History\\1");
    store.WriteProfileString(section, QStringLiteral("FilePath"), QStringLiteral("/left.pdf"));
    // Every value from here on lies outside its range and must come back at the nearer limit:
    // scale 320000 as 6400, PosY -1e9 as -32767, page -7 as -1, show mode 12 as 3 and facing 0 as
    // 1.
    store.WriteProfileString(section, QStringLiteral("Scale"), QStringLiteral("320000"));
    store.WriteProfileString(section, QStringLiteral("PosY"), QStringLiteral("-1e9"));
    store.WriteProfileInt(section, QStringLiteral("Page"), -7);
    store.WriteProfileInt(section, QStringLiteral("ShowMode"), 12);
    store.WriteProfileInt(section, QStringLiteral("Facing"), 0);
    ViewHistory history;
    history.Load();
    // Stops the test here if the entry was dropped, since At(0) below needs one.
    ASSERT_EQ(history.Count(), 1);
    const ViewHistoryEntry& entry = history.At(0);
    EXPECT_FLOAT_EQ(entry.scale, 6400.0f);
    EXPECT_FLOAT_EQ(entry.posY, -32767.0f);
    EXPECT_EQ(entry.page, -1);
    EXPECT_EQ(entry.showMode, 3);
    EXPECT_EQ(entry.facing, 1);
}

// A preset, mode or colour outside its range names nothing, so it reads as the default rather
// than as the nearest preset, the follow-the-desktop mode or white.
TEST_F(StoredSettingsTest, StoredAppearanceOutOfRangeReadsAsTheDefault) {
    struct Case {
        int theme, mode, customOn, customColor;
        AppearanceChoice read;
    };
    // The first row is in range and comes back unchanged. In the second, theme 15, mode 3 and a
    // colour one above 0xFFFFFF all fall back to 0, while the switch 5 reads as 1. The third does
    // the same for values below the range.
    for (const Case& c : {Case{3, 1, 1, 0x7479FF, {3, 1, 1, 0x7479FF}}, Case{15, 3, 5, 0x1000000, {0, 0, 1, 0}},
                          Case{-1, -1, 0, -16452609, {0, 0, 0, 0}}}) {
        ProfileStore store;
        store.WriteProfileInt(QStringLiteral("Appearance"), QStringLiteral("Theme"), c.theme);
        store.WriteProfileInt(QStringLiteral("Appearance"), QStringLiteral("Mode"), c.mode);
        store.WriteProfileInt(QStringLiteral("Appearance"), QStringLiteral("CustomOn"), c.customOn);
        store.WriteProfileInt(QStringLiteral("Appearance"), QStringLiteral("CustomColor"), c.customColor);
        const AppearanceChoice read = ReadAppearanceSettings();
        EXPECT_EQ(read.theme, c.read.theme) << c.theme;
        EXPECT_EQ(read.mode, c.read.mode) << c.mode;
        EXPECT_EQ(read.customOn, c.read.customOn) << c.customOn;
        EXPECT_EQ(read.customColor, c.read.customColor) << c.customColor;
    }
}

TEST_F(StoredSettingsTest, TheStartCounterStopsAtItsLargestValue) {
    // Stored directly at the maximum, so a single start is enough to try to go past it.
    ProfileStore().WriteProfileInt(QStringLiteral("Startup\\Record"), QStringLiteral("StartupTimes"),
                                   setting::kStartupTimes.maximum);
    CountStartup();
    EXPECT_EQ(Settings().Read(setting::kStartupTimes), setting::kStartupTimes.maximum);
}

}  // namespace
