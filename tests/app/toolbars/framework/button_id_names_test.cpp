/*
 * Checks the mapping between button command ids and their names in both directions. An id without
 * a name gives null, and a name without an id gives an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolbars/framework/ButtonIdNames.h"

namespace {

// Several names may share an id: 12820 also resolves from a second spelling in the table below,
// but the lookup returns the first.
TEST(ButtonIdNames, LookupGivesTheFirstRowOfAnId) {
    EXPECT_EQ(LookupButtonIdName(0), nullptr);
    EXPECT_EQ(LookupButtonIdName(4242), nullptr);
    EXPECT_STREQ(LookupButtonIdName(12820), "ID_MBTN_PROTECT_REDACTION");
    EXPECT_STREQ(LookupButtonIdName(33042), "ID_MBTN_CONVERT_GROUP");
    EXPECT_STREQ(LookupButtonIdName(34173), "ID_HOMEPAGE_COMPRESS");
}

struct NameCase {
    const char* name;
    std::optional<int> id;
};

class ResolveName : public testing::TestWithParam<NameCase> {};

TEST_P(ResolveName, ResolvesExactlyOrNotAtAll) {
    const NameCase& c = GetParam();
    // The narrow and the QString overload must agree on every name.
    EXPECT_EQ(ResolveButtonIdNameA(c.name), c.id) << c.name;
    EXPECT_EQ(ResolveButtonIdName(QString::fromUtf8(c.name)), c.id) << c.name;
}

// PLUGIN_TAB_n resolves to 35150 + n for n from 0 to 49, so 49 gives 35199 and 50 gives nothing. A
// leading zero, a sign, a missing number or trailing characters also make the name fail.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveName,
    testing::Values(NameCase{"ID_MBTN_PROTECT_REDACTION", 12820}, NameCase{"ID_MBTN_PROTECT_REDACTIION", 12820},
                    NameCase{"ID_MBTN_VIEW_ZOOMIN", 34723}, NameCase{"id_mbtn_view_zoomin", std::nullopt},
                    NameCase{"ID_MBTN_VIEW_ZOOMIN ", std::nullopt}, NameCase{"", std::nullopt},
                    NameCase{"ID_MBTN_PAEGS_ROTATELEFT", 33057}, NameCase{"ID_FILE_EMAIL", 134},
                    NameCase{"PLUGIN_TAB_3", 35153}, NameCase{"PLUGIN_TAB_0", 35150}, NameCase{"PLUGIN_TAB_49", 35199},
                    NameCase{"PLUGIN_TAB_50", std::nullopt}, NameCase{"PLUGIN_TAB_03", std::nullopt},
                    NameCase{"PLUGIN_TAB_", std::nullopt}, NameCase{"PLUGIN_TAB_3x", std::nullopt},
                    NameCase{"PLUGIN_TAB_-1", std::nullopt}));

}  // namespace
