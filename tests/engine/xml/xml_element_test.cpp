// Building, reading and serialising elements through the XML element handle.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "xml_test_util.h"

namespace {

// Builds elements through the handle, changes them, and checks both the values read back and the
// exact serialised bytes. NewElement puts the raw pointer from the engine into an XmlHandle, which
// releases it when the test ends, so the tests share no element. Where reading matters too, the
// serialised bytes go through ParseXml again, which shows what a round trip keeps and what it
// loses.
XmlHandle NewElement(const char* prefix, const char* tag) { return XmlHandle(PDSDK_NewXmlElement(prefix, tag)); }

TEST(XmlElement, PrefixedTagSerialisesQualifiedAndReadsBackLocal) {
    XmlHandle element = NewElement("Watermark", "Watermark");
    EXPECT_EQ(SerializeXml(element.get()), "<Watermark:Watermark/>\r\n");
    XmlHandle parsed = ParseXml(SerializeXml(element.get()));
    ASSERT_TRUE(parsed);
    EXPECT_STREQ(parsed->GetTagName(), "Watermark");

    // The split is at the first colon: "x:y:z" has the prefix "x" and the local name "y:z", and
    // serialising joins them again unchanged.
    element->SetTagName("x:y:z");
    EXPECT_EQ(SerializeXml(element.get()), "<x:y:z/>\r\n");
    EXPECT_STREQ(element->GetTagName(), "y:z");
    // A null prefix clears the old one and leaves no colon behind.
    element->SetTag(nullptr, "plain");
    EXPECT_EQ(SerializeXml(element.get()), "<plain/>\r\n");
}

TEST(XmlElement, AttributesKeepFirstPositionAndMatchAnyPrefix) {
    XmlHandle element = NewElement("", "a");
    // Writing x again changes its value in place, so it stays first: x=1, p:y=2, then x=3, y=4
    // lands in p:y, and q:y=5 is added at the end.
    element->SetAttributeW("x", u"1");
    element->SetAttributeW("p:y", u"2");
    element->SetAttributeW("x", u"3");
    element->SetAttributeW("y", u"4");    // matches p:y whatever its prefix
    element->SetAttributeW("q:y", u"5");  // a prefix that differs makes a new attribute
    EXPECT_EQ(SerializeXml(element.get()), "<a x=\"3\" p:y=\"4\" q:y=\"5\"/>\r\n");
    EXPECT_EQ(element->HasAttribute("y"), 1);
    // Only a name without a prefix matches loosely; "r:y" has to match in full, so neither p:y nor
    // q:y answers for it.
    EXPECT_EQ(element->HasAttribute("r:y"), 0);
    EXPECT_EQ(std::u16string(element->GetAttribute("q:y")), u"5");
    // A missing attribute reads as an empty string, not null; building a std::u16string from null
    // would be undefined.
    EXPECT_EQ(std::u16string(element->GetAttribute("missing")), u"");
    EXPECT_EQ(element->GetAttributeInteger("missing"), 0);
    EXPECT_EQ(element->CountAttributes(), 3);
}

TEST(XmlElement, AttributeAtCopiesTerminatedNames) {
    XmlHandle element = NewElement("", "a");
    const std::string longName(200, 'n');
    element->SetAttributeW(("pre:" + longName).c_str(), u"v");
    // The call takes no buffer sizes, so the caller has to provide room for the longest copy. Of
    // the 200 letters, 127 fit beside the terminator in 128 bytes.
    char prefix[128];
    char name[128];
    // With the buffer full of 'X', a missing terminator would show up in the comparison instead of
    // being hidden by a chance zero.
    std::memset(name, 'X', sizeof name);
    EXPECT_EQ(std::u16string(element->GetAttributeAt(0, prefix, name)), u"v");
    EXPECT_STREQ(prefix, "pre");
    EXPECT_EQ(std::string(name), std::string(127, 'n'));
    EXPECT_EQ(std::u16string(element->GetAttributeAt(1, prefix, name)), u"");
}

struct FloatText {
    float value;
    std::u16string text;
};

TEST(XmlElement, FloatsAreWrittenWithoutExponentOrLocale) {
    // Small and large values both stay in plain digits: 1e-7 becomes "0", 123456.7 is rounded to
    // "123457", and 1e20 is written as the exact value of the nearest float, all 21 digits.
    const FloatText cases[] = {{0.0f, u"0"},
                               {0.1f, u"0.1"},
                               {-2.0f, u"-2"},
                               {1.5f, u"1.5"},
                               {0.25f, u"0.25"},
                               {123456.7f, u"123457"},
                               {72.0f, u"72"},
                               {1e-7f, u"0"},
                               {-0.5f, u"-0.5"},
                               {612.375f, u"612.375"},
                               {1e20f, u"100000002004087734272"}};
    XmlHandle element = NewElement("", "a");
    for (const FloatText& c : cases) {
        element->SetAttributeFloat("v", c.value);
        EXPECT_EQ(std::u16string(element->GetAttribute("v")), c.text) << c.value;
    }
}

TEST(XmlElement, NumbersAreReadUpToTheFirstOtherCharacter) {
    // Integers accept a minus but neither a plus nor a leading space, and values out of range stop
    // at INT_MAX or INT_MIN instead of wrapping.
    const std::pair<std::u16string, int> integers[] = {
        {u"12abc", 12}, {u"-7", -7}, {u"+3", 0}, {u" 4", 0}, {u"99999999999", INT_MAX}, {u"-99999999999", INT_MIN}};
    // Unlike integers, floats accept a plus. An exponent is not read, so "1e5" stops at the 'e'
    // and gives 1.
    const std::pair<std::u16string, float> floats[] = {{u"1.5x", 1.5f}, {u"-2.25", -2.25f}, {u"+3", 3.0f},
                                                       {u"1e5", 1.0f},  {u".5", 0.5f},      {u"abc", 0.0f}};
    XmlHandle element = NewElement("", "a");
    for (const auto& [text, value] : integers) {
        element->SetAttributeW("v", text.c_str());
        EXPECT_EQ(element->GetAttributeInteger("v"), value);
    }
    for (const auto& [text, value] : floats) {
        element->SetAttributeW("v", text.c_str());
        EXPECT_FLOAT_EQ(element->GetAttributeFloat("v"), value);
    }
    element->SetAttributeInteger("v", -42);
    EXPECT_EQ(std::u16string(element->GetAttribute("v")), u"-42");
}

TEST(XmlElement, TextAndCDataSerialisation) {
    XmlHandle element = NewElement("", "a");
    element->AppendContent(u" a b ", 0);
    // Spaces at either end are written as references because the reader trims plain white space
    // there; the inner space needs none.
    EXPECT_EQ(SerializeXml(element.get()), "<a>&#x20;a b&#x20;</a>\r\n");
    XmlHandle parsed = ParseXml(SerializeXml(element.get()));
    ASSERT_TRUE(parsed);
    // The reader keeps the leading reference but drops the trailing one, so this round trip loses
    // the last space.
    EXPECT_EQ(std::u16string(parsed->GetContent(0)), u" a b");

    XmlHandle cdata = NewElement("", "c");
    // The second argument 1 asks for CDATA, 0 for plain text. A "]]>" inside the content would end
    // the section early, so it is divided over two: the first ends with "x]]", the second starts
    // with ">".
    cdata->AppendContent(u"x]]><b>injected</b>", 1);
    EXPECT_EQ(SerializeXml(cdata.get()), "<c><![CDATA[x]]]]><![CDATA[><b>injected</b>]]></c>\r\n");
    XmlHandle reread = ParseXml(SerializeXml(cdata.get()));
    ASSERT_TRUE(reread);
    // The reader drops CDATA, so no child is left; had the content escaped its section, a b
    // element would be counted here.
    EXPECT_EQ(reread->CountChildren(), 0);
}

TEST(XmlElement, SerializeTruncatesWithoutTerminator) {
    XmlHandle element = NewElement("", "Annots");
    char buffer[8];
    // The '#' filling makes a write past the limit visible: after three bytes the fourth must
    // still be '#', not a terminator.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(element->Serialize(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 4), "<An#");
    EXPECT_EQ(element->Serialize(buffer, 0), 0);
}

TEST(XmlElement, ChildrenMoveIntoTheTreeThatReceivesThem) {
    XmlHandle root = NewElement("", "Annots");
    IPDF_XmlElement* child = PDSDK_NewXmlElement("", "Annot");
    child->SetAttributeInteger("page", 2);
    root->AppendChild(child);
    // Releasing after the append is right only because root keeps the child alive; child is not
    // used again after this.
    child->Release();  // the element now belongs to root
    root->AppendContent(u"tail", 0);
    root->AppendChild(nullptr);
    EXPECT_EQ(SerializeXml(root.get()), "<Annots><Annot page=\"2\"/>\r\ntail</Annots>\r\n");

    // Type 1 is an element, 2 is text and 0 means the index is past the last child.
    EXPECT_EQ(root->GetChildType(0), 1);
    EXPECT_EQ(root->GetChildType(1), 2);
    EXPECT_EQ(root->GetChildType(2), 0);
    // Asking for the wrong kind of child is harmless: a text child gives a null element, and an
    // element child gives empty content.
    EXPECT_EQ(root->GetChildElement(1), nullptr);
    EXPECT_EQ(std::u16string(root->GetContent(0)), u"");
    EXPECT_EQ(std::u16string(root->GetContent(1)), u"tail");

    // The returned child goes into a handle of its own and is released by it, separately from
    // root.
    XmlHandle first(root->GetChildElement(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetAttributeInteger("page"), 2);
    // An element that already has a parent, or an ancestor, is not moved: no element may
    // end up in two trees or in a cycle.
    first->AppendChild(root.get());
    XmlHandle other = NewElement("", "Other");
    other->AppendChild(first.get());
    EXPECT_EQ(SerializeXml(other.get()), "<Other/>\r\n");
    EXPECT_EQ(SerializeXml(root.get()), "<Annots><Annot page=\"2\"/>\r\ntail</Annots>\r\n");
}

TEST(XmlElement, StringResultsStayValidUntilTheNextCallOfTheirKind) {
    XmlHandle element = NewElement("", "a");
    element->SetAttributeW("x", u"first");
    element->AppendContent(u"text", 0);
    // All three pointers are fetched before the first one is read, so a buffer shared between the
    // kinds of call would show up as wrong text.
    const char16_t* value = element->GetAttribute("x");
    const char16_t* content = element->GetContent(0);
    const char* tag = element->GetTagName();
    EXPECT_EQ(std::u16string(value), u"first");
    EXPECT_EQ(std::u16string(content), u"text");
    EXPECT_STREQ(tag, "a");
}

}  // namespace
