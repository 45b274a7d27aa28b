// Expansion of page-number, date and Bates macros in header and footer texts.
#include <gtest/gtest.h>

#include "page-design/header_footer_settings.h"
#include "page-design/page_macros.h"

namespace {

// One text with the settings that affect its expansion. The page index counts from zero, and a
// range start of -1 means numbering from the first page.
struct ExpansionCase {
    const char16_t* text;
    int pageIndex;
    int rangeStart;
    int offset;
    int even;
    const char16_t* prefix;
    const char16_t* expected;
};

TEST(PageMacros, ExpandForOnePage) {
    // With ten pages, index 2 is page 3 of 10; a range starting at 2 makes it 2 - 2 + 1 = 1 of 10
    // - 2 = 8; an offset of 100 is added to both numbers. Without even pages, index 4 is the third
    // page counted (1, 3, 5), hence 000003. The prefix from the settings takes the place of the
    // macro's own XYZ. Malformed macros and unclosed brackets stay as they are, and date letters,
    // unlike "Page", must be lower case.
    const ExpansionCase cases[] = {
        {u"Page <<1 of n>>", 2, -1, 0, 1, u"", u"Page 3 of 10"},
        {u"Page <<1 of n>>", 2, 2, 0, 1, u"", u"Page 1 of 8"},
        {u"Page <<1 of n>>", 2, -1, 100, 1, u"", u"Page 103 of 110"},
        {u"<<PAGE 1>>", 0, -1, 0, 1, u"", u"Page 1"},
        {u"<<M/D>>", 0, -1, 0, 1, u"", u"<<M/D>>"},
        {u"<<Bates Number#6#1##>>", 4, -1, 0, 1, u"", u"000005"},
        {u"<<Bates Number#6#1##>>", 4, -1, 0, 0, u"", u"000003"},
        {u"<<Bates Number#6#1#XYZ#>>", 4, -1, 0, 1, u"ABC", u"ABC000005"},
        {u"<<Bates Number#6#x#A#>>", 4, -1, 0, 1, u"", u"<<Bates Number#6#x#A#>>"},
        {u"<<Bates Number#6#1#A#B#C>>", 4, -1, 0, 1, u"", u"<<Bates Number#6#1#A#B#C>>"},
        {u"<<Bates Number>>", 4, -1, 0, 1, u"", u"<<Bates Number>>"},
        {u"a<<b", 0, -1, 0, 1, u"", u"a<<b"},
        {u"a<<b<<Page 1>>c", 0, -1, 0, 1, u"", u"a<<bPage 1c"},
        {u"<<m/d/yy>> <<mm.dd.yyyy>>", 0, -1, 0, 1, u"", u"12/9/05 12.09.2005"},
    };
    // Fresh settings for each case keep a prefix or offset from leaking into the next one. The 10
    // passed below is the page count.
    for (const ExpansionCase& c : cases) {
        HeaderFooterSettings settings;
        settings.year = 2005;
        settings.month = 12;
        settings.day = 9;
        settings.rangeStart = c.rangeStart;
        settings.pageNumberOffset = c.offset;
        settings.even = c.even;
        settings.batesPrefix = c.prefix;
        EXPECT_EQ(settings.ExpandMacros(c.text, c.pageIndex, 10), c.expected);
    }
}

TEST(PageMacros, BatesTokenRecognition) {
    // The search has to go on past the first macro, and the prefix and suffix fields may be left
    // out.
    EXPECT_TRUE(pdsdk::ContainsBatesMacro(u"<<1>> then <<Bates Number#3#7>>"));
    EXPECT_FALSE(pdsdk::ContainsBatesMacro(u"<<Bates Number#3#7"));
    // Counts as page dependent although expansion leaves this bare form unchanged.
    EXPECT_TRUE(pdsdk::IsPageDependent(u"<<Bates Number>>"));
    EXPECT_FALSE(pdsdk::IsPageDependent(u"<<m/d>> plain"));
}

// The settings text stores macros as elements, so each must be rebuilt in its exact spelling:
// separators, order and digit counts.
TEST(PageMacros, MacrosSurviveTheSettingsText) {
    for (const char16_t* macro :
         {u"<<1 of n>>", u"<<1/n>>", u"<<Page 1>>", u"<<m/d>>", u"<<mm/yyyy>>", u"<<yy-mm-dd>>"}) {
        HeaderFooterSettings settings;
        settings.texts[kFooterLeft] = macro;
        const std::string xml = settings.ToXml();
        HeaderFooterSettings read;
        read.FromXml(xml.data(), xml.size());
        EXPECT_EQ(read.texts[kFooterLeft], macro);
    }
}

}  // namespace
