// Parsing: byte-exact round trips, the reader's tolerance, and malformed input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "xml_test_util.h"
#include "support/param_names.h"

namespace {

// Feeds byte strings to the parser and judges the resulting tree by serialising it again.
// XmlRoundTrip compares the output with the input and ignores the expected field, while XmlReading
// compares it with expected, or demands a null root when that is empty. The limit tests stand
// apart because they walk a very deep tree or pass a length that differs from the text's own.
struct XmlCase {
    const char* name;
    std::string input;
    std::string expected;  // serialised form of the parsed root; empty for "no root"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// XmlCase. It keeps the input out of the messages, which for the deep nesting case would be
// megabytes.
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

class XmlRoundTrip : public testing::TestWithParam<XmlCase> {};

TEST_P(XmlRoundTrip, SerialisesBackToTheSameBytes) {
    const XmlCase& c = GetParam();
    XmlHandle root = ParseXml(c.input);
    // The assertion must stop the test here, since SerializeXml dereferences the root.
    ASSERT_TRUE(root) << c.name;
    EXPECT_EQ(SerializeXml(root.get()), c.input) << c.name;
}

// Inputs here must already be in the serialiser's own form: double quotes, "\r\n" after each
// element, and its choice of escapes. Text escapes '>' and the apostrophe, attribute values leave
// both as they are. The last case nests 200000 levels, so a parser or serialiser using a stack
// frame per level could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlRoundTrip,
    testing::Values(XmlCase{"empty element", "<a/>\r\n", ""},
                    XmlCase{"prefixed tag and attributes", "<p:n x=\"1\" p:y=\"v&quot;&lt;&amp;'>\"/>\r\n", ""},
                    XmlCase{"clipboard root", "<Annots><Annot name=\"x\" rect=\"1.5,2,3,4\"/>\r\n</Annots>\r\n", ""},
                    XmlCase{"escaped text", "<a>x &amp; y &lt;t&gt; &quot;q&quot; &apos;s</a>\r\n", ""},
                    XmlCase{"leading space kept", "<a>&#x20;lead</a>\r\n", ""},
                    XmlCase{"control characters", "<a>line&#x0A;break&#x09;tab&#x00;</a>\r\n", ""},
                    XmlCase{"mixed content", "<a>one<b/>\r\ntwo<c>x</c>\r\nthree</a>\r\n", ""},
                    XmlCase{"outside the basic plane",
                            "<a v=\"\xF0\x9F\x98\x80\">\xF0\x9F\x98\x80 \xE6\xB1\x89\xE5\xAD\x97</a>\r\n", ""},
                    XmlCase{"line breaks in attributes", "<a v=\"l1&#x0D;&#x0A;l2&#x09;\"/>\r\n", ""},
                    XmlCase{"deep nesting", Repeat("<d>", 200000) + "<leaf/>\r\n" + Repeat("</d>\r\n", 200000), ""}),
    pelcaro_test::CaseName());

class XmlReading : public testing::TestWithParam<XmlCase> {};

TEST_P(XmlReading, ReadsWhatTheReaderKeeps) {
    const XmlCase& c = GetParam();
    XmlHandle root = ParseXml(c.input);
    if (c.expected.empty()) {
        EXPECT_FALSE(root) << c.name;
        return;
    }
    ASSERT_TRUE(root) << c.name;
    EXPECT_EQ(SerializeXml(root.get()), c.expected) << c.name;
}

// White space is trimmed around each run of text, so the first case joins "text" and "more"
// without a gap. The two three-byte surrogates are D83D and DE00, which combine to U+1F600 and
// come out as one four-byte character.
INSTANTIATE_TEST_SUITE_P(
    Tolerance, XmlReading,
    testing::Values(XmlCase{"prolog, comments, instructions and CDATA dropped",
                            "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<!-- c -->"
                            "<a>\n  <!-- x -->text<![CDATA[gone]]>  <?pi x?>more  </a>trailing",
                            "<a>textmore</a>\r\n"},
                    XmlCase{"end tag names not compared", "<a><b></c></a>", "<a><b/>\r\n</a>\r\n"},
                    XmlCase{"single quotes and spaces", "<a  x = 'it\"s' />", "<a x=\"it&quot;s\"/>\r\n"},
                    XmlCase{"character references", "<a>&#65;&#x42;&#x1F600;</a>", "<a>AB\xF0\x9F\x98\x80</a>\r\n"},
                    XmlCase{"surrogates written one by one", "<a>\xED\xA0\xBD\xED\xB8\x80</a>",
                            "<a>\xF0\x9F\x98\x80</a>\r\n"},
                    XmlCase{"white space around text", "<a>\r\n  a b \t\r\n</a>", "<a>a b</a>\r\n"},
                    XmlCase{"trailing space dropped", "<a>&#x20;a b&#x20;</a>", "<a>&#x20;a b</a>\r\n"},
                    XmlCase{"prefixed names", "<x:r x:k=\"v\"/>", "<x:r x:k=\"v\"/>\r\n"}),
    pelcaro_test::CaseName());

// A broken root gives no tree, but a broken child costs only itself and what follows it in its
// parent. In "<a>x<b>&bad;</b><c/></a>" the text x survives, while b and the later c are gone.
// 0x110000 is one past the last Unicode code point.
INSTANTIATE_TEST_SUITE_P(
    Malformed, XmlReading,
    testing::Values(XmlCase{"empty input", "", ""}, XmlCase{"no element", "just text", ""},
                    XmlCase{"comment only", "<!-- <a/> -->", ""}, XmlCase{"unterminated comment", "<!-- <a/>", ""},
                    XmlCase{"broken start tag", "<a", ""}, XmlCase{"unclosed root", "<a>text", ""},
                    XmlCase{"unquoted attribute", "<a x=1/>", ""}, XmlCase{"unterminated attribute", "<a x=\"1/>", ""},
                    XmlCase{"unknown entity", "<a>&bogus;</a>", ""},
                    XmlCase{"entity without semicolon", "<a>&amp</a>", ""},
                    XmlCase{"bad hexadecimal reference", "<a>&#xZZ;</a>", ""},
                    XmlCase{"reference beyond Unicode", "<a>&#x110000;</a>", ""},
                    XmlCase{"reference in attribute runs past quote", "<a x=\"&amp\" y=\"1;\"/>", ""},
                    XmlCase{"name starting with a digit", "<1a/>", ""},
                    XmlCase{"unclosed child dropped", "<a>x<b>", "<a>x</a>\r\n"},
                    XmlCase{"child with bad entity dropped", "<a>x<b>&bad;</b><c/></a>", "<a>x</a>\r\n"},
                    XmlCase{"broken child stops its parent", "<a><b/><1/><c/></a>", "<a><b/>\r\n</a>\r\n"}),
    pelcaro_test::CaseName());

// Only the innermost element reaches the end of the input unclosed: it is dropped, and each
// element around it keeps what it read before, so the root survives with one level less.
TEST(XmlReadingLimits, MegabyteOfUnclosedNestingKeepsEveryLevelButTheLast) {
    // At three bytes a level this is 1050000 bytes of input.
    constexpr int kLevels = 350000;
    XmlHandle root = ParseXml(Repeat("<a>", kLevels));
    ASSERT_TRUE(root);
    int depth = 1;
    XmlHandle element(root->GetChildElement(0));
    while (element) {
        ++depth;
        // The child has to be fetched before the move below, which releases the element it comes
        // from. Walking in a loop also keeps the test's own stack flat.
        XmlHandle child(element->GetChildElement(0));
        ASSERT_EQ(element->CountChildren(), child ? 1 : 0);
        element = std::move(child);
    }
    // The root counts as level 1, so 349999 levels remain. The serialised size is then 349998 * 9
    // + 6 = 3149988 bytes, well within an int.
    EXPECT_EQ(depth, kLevels - 1);
    // Every kept level but the innermost is "<a>" ... "</a>\r\n"; the innermost is "<a/>\r\n".
    EXPECT_EQ(root->Serialize(nullptr, -1), (kLevels - 2) * 9 + 6);
}

TEST(XmlReadingLimits, LengthBoundsTheInput) {
    const std::string bytes = "<a/><b/>";
    // Three bytes cover only "<a/", a start tag without its '>'. A parser that ran on to the
    // terminator would find a complete element and return a root.
    XmlHandle root(PDSDK_ParseXmlFromBuf(bytes.data(), 3));
    EXPECT_FALSE(root);
    // Null data gives a null result even when the length claims ten bytes.
    EXPECT_FALSE(PDSDK_ParseXmlFromBuf(nullptr, 10));
}

}  // namespace
