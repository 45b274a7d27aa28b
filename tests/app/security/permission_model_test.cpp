// The Permission page's choices and the P value they stand for, both ways.
#include <gtest/gtest.h>

#include "security/PermissionModel.h"

namespace {

using namespace permission_model;

TEST(PermissionModel, ChoicesGiveTheirPermissionValue) {
    struct Case {
        const char* what;
        PermissionChoices choices;
        uint32_t expected;
    };
    // 0xFFFFF0C0 is the value with no right granted, and each choice adds its bits to it. High
    // resolution printing adds 0x4 and 0x800, commenting 0x20, filling 0x100, copying 0x10 and
    // 0x200: together 0xB34, hence 0xFFFFFBF4. Low resolution leaves out 0x800, and assembling
    // alone adds 0x400.
    const Case cases[] = {
        {"nothing allowed", {kPrintNone, kChangeNone, false, false}, 0xFFFFF0C0},
        // Everything but extracting pages includes changing the content (0x8).
        {"any except extracting pages", {kPrintNone, kChangeAnyButExtract, false, false}, 0xFFFFF5E8},
        // Copying grants screen readers too (0x200).
        {"high resolution, commenting, copying", {kPrintHigh, kChangeCommentFillSign, true, false}, 0xFFFFFBF4},
        {"low resolution, filling", {kPrintLow, kChangeFillSign, false, false}, 0xFFFFF1C4},
        {"assembling and screen readers", {kPrintNone, kChangeAssemble, false, true}, 0xFFFFF6C0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputePermissions(c.choices), c.expected)
            << c.what << std::hex << " got 0x" << ComputePermissions(c.choices);
}

// Every choice the page offers shows again as itself, so applying unchanged changes nothing.
TEST(PermissionModel, EveryChoiceShowsAgainAsItself) {
    for (const int printing : kPrintChoices) {
        for (const int changes : kChangeChoices) {
            for (const bool copying : {false, true}) {
                for (const bool accessibility : {false, true}) {
                    // Copying brings screen reader access with it, so the pair "copying, no screen
                    // readers" cannot come back as it was. The choice is built with access already
                    // on in that case, and the check below compares with the choice, not with the
                    // loop's own value.
                    const PermissionChoices choices{printing, changes, copying, accessibility || copying};
                    const PermissionChoices shown = ChoicesOf(ComputePermissions(choices));
                    EXPECT_EQ(shown.printing, printing);
                    EXPECT_EQ(shown.changes, changes) << printing << " " << changes;
                    EXPECT_EQ(shown.copying, copying);
                    EXPECT_EQ(shown.accessibility, choices.accessibility);
                }
            }
        }
    }
}

TEST(PermissionModel, ValuesOfOtherWritersShowTheNearestChoice) {
    struct Case {
        const char* what;
        uint32_t p;
        PermissionChoices expected;
    };
    // 0xFFFFF5E0 holds assembling (0x400), filling (0x100) and commenting (0x20) but not content
    // changes (0x8); assembling is the one shown. 0xFFFFF0D0 holds the copying bit 0x10 without
    // 0x200, and that alone does not show copying as allowed.
    const Case cases[] = {
        {"no encryption", 0xFFFFFFFF, {kPrintHigh, kChangeAnyButExtract, true, true}},
        {"assembling with commenting but no content changes", 0xFFFFF5E0, {kPrintNone, kChangeAssemble, false, false}},
        {"copying without screen readers", 0xFFFFF0D0, {kPrintNone, kChangeNone, false, false}},
    };
    // The fields are compared one by one, so a failure tells which choice was read differently.
    for (const Case& c : cases) {
        const PermissionChoices shown = ChoicesOf(c.p);
        EXPECT_EQ(shown.printing, c.expected.printing) << c.what;
        EXPECT_EQ(shown.changes, c.expected.changes) << c.what;
        EXPECT_EQ(shown.copying, c.expected.copying) << c.what;
        EXPECT_EQ(shown.accessibility, c.expected.accessibility) << c.what;
    }
}

TEST(PermissionModel, AesWith256BitsTakesA32ByteKey) {
    // Lengths are in bytes: 32 for 256 bits, 16 for 128 bits.
    EXPECT_EQ(KeyLengthOf(kAes256), 32);
    EXPECT_EQ(KeyLengthOf(kAes128), 16);
    EXPECT_EQ(KeyLengthOf(kRc4), 16);
}

}  // namespace
