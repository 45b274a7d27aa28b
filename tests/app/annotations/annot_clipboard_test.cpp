// What comes in through the clipboard: only an "Annots" container of annotations the
// program knows, made into annotations without additional actions or actions that run
// anything.
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "annotations/AnnotXmlFilter.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"

namespace {

// Each entry becomes an element named after its key, with type and value as attributes: Entry("W",
// 2, "2") gives an element W with Type 2 and Value 2. Nothing is escaped, so key and value must
// not hold quotes, ampersands or angle brackets.
std::string Entry(const std::string& key, int type, const std::string& value) {
    return "<" + key + " Type=\"" + std::to_string(type) + "\" Value=\"" + value + "\"/>";
}

// Every annotation gets the same box, 10 10 50 50. The extra text goes in unchanged after the box,
// so a test can hang further entries or an action on the annotation.
std::string Annot(const std::string& subtype, const std::string& extra = std::string()) {
    return "<Annot>" + Entry("Subtype", 4, subtype) + "<Rect Type=\"5\">" + "<i Type=\"2\" Value=\"10\"/>" +
           "<i Type=\"2\" Value=\"10\"/><i Type=\"2\" Value=\"50\"/><i Type=\"2\" Value=\"50\"/></Rect>" + extra +
           "</Annot>";
}

// Callers go on using the result after the temporary string passed in is gone, so the container
// has to hold a tree of its own and may not point into the text.
AnnotationContainer Read(const std::string& xml) {
    return ReadAnnotationContainer(xml.data(), static_cast<int>(xml.size()));
}

// The tags of the element's children.
std::vector<std::string> Keys(IPDF_XmlElement* element) {
    std::vector<std::string> keys;
    for (int i = 0; i < element->CountChildren(); ++i) {
        // A position that yields no element is passed over, so the list can be shorter than
        // CountChildren.
        if (XmlElementPtr child{element->GetChildElement(i)})
            keys.push_back(child->GetTagName());
    }
    return keys;
}

bool Has(const std::vector<std::string>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The kind goes into S as it is and the address is written whatever the kind, so
// UriAction("JavaScript", "x") is a script action that carries a URI too.
std::string UriAction(const std::string& kind, const std::string& uri) {
    return "<A Type=\"6\">" + Entry("S", 4, kind) + Entry("URI", 3, uri) + "</A>";
}

class AnnotClipboardTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
};

TEST_F(AnnotClipboardTest, OnlyAnAnnotsContainerOfKnownSubtypesIsRead) {
    EXPECT_EQ(Read("<Annots>" + Annot("Square") + Annot("Circle") + "</Annots>").annotations.size(), 2u);
    EXPECT_TRUE(Read("<PageObjects>" + Annot("Square") + "</PageObjects>").annotations.empty());
    EXPECT_TRUE(Read(Annot("Square")).annotations.empty());
    EXPECT_TRUE(Read("not xml at all").annotations.empty());
    EXPECT_TRUE(Read("").annotations.empty());
    // Unknown, widget, media and missing subtypes are skipped; the rest stays.
    const auto read = Read("<Annots>" + Annot("Widget") + Annot("Movie") + Annot("Bogus") + Annot("") + "<Other/>" +
                           Annot("Ink") + "</Annots>");
    // Six children go in, five annotations and one foreign element. Only the Ink one comes out,
    // although it stands last: a skipped child does not end the reading.
    ASSERT_EQ(read.annotations.size(), 1u);
}

TEST_F(AnnotClipboardTest, APopupBelongsToTheAnnotationBeforeIt) {
    const AnnotationContainer read = Read("<Annots>" + Annot("Popup") + Annot("Text") + Annot("Popup") +
                                          Annot("Square") + Annot("Square") + "</Annots>");
    // Of the five elements the first popup has no annotation before it and is dropped. The second
    // follows the Text annotation and is attached to it, which leaves Text, Square and Square,
    // with a popup on the first alone.
    ASSERT_EQ(read.annotations.size(), 3u);
    EXPECT_TRUE(read.annotations[0].popup);
    EXPECT_FALSE(read.annotations[1].popup);
    EXPECT_FALSE(read.annotations[2].popup);
    // An attached popup stays a child of the root beside its annotation: Text, Popup, Square and
    // Square make four.
    EXPECT_EQ(read.root->CountChildren(), 4) << "the orphan popup is left out";
}

// What a pasted link keeps once the engine has made it: no additional actions, no link to a
// page or field it does not own, and only an action that moves in the document, opens a web
// or mail address, or opens a PDF document; an action held behind a reference comes along.
TEST_F(AnnotClipboardTest, PastedLinksKeepOnlyActionsThatRunNothing) {
    // Every case carries these entries ahead of its action, so each link must lose AA and P and
    // keep Contents, whatever becomes of the action.
    const std::string extra = "<AA Type=\"6\">" + Entry("S", 4, "JavaScript") + "</AA>" + Entry("P", 9, "3 0 R") +
                              "<BS Type=\"6\">" + Entry("W", 2, "2") + "<Parent Type=\"9\" Ref=\"4\"/></BS>" +
                              Entry("Contents", 3, "kept");
    const struct {
        std::string action;
        bool kept;
    } cases[] = {
        {UriAction("URI", "https://example.com"), true},
        {UriAction("URI", "mailto:a@example.com"), true},
        {UriAction("URI", "javascript:app.alert(1)"), false},
        {UriAction("URI", "file:///bin/sh"), false},
        {UriAction("JavaScript", "x"), false},
        {"<A Type=\"6\">" + Entry("S", 4, "Launch") + Entry("F", 3, "/bin/sh") + "</A>", false},
        {"<A Type=\"6\">" + Entry("S", 4, "Launch") + Entry("F", 3, "notes.pdf") + "</A>", true},
        {"<A Type=\"6\">" + Entry("S", 4, "Named") + Entry("N", 4, "NextPage") + "</A>", true},
        {"<A Type=\"6\">" + Entry("S", 4, "GoTo") + Entry("D", 3, "chapter") + "</A>", true},
        {"<A Type=\"9\">" + UriAction("URI", "https://example.com") + "</A>", true},
        {Entry("A", 9, "7 0 R"), false},
    };
    IPDF_Document* document = PDSDK_NewDocument();
    ASSERT_TRUE(document && document->CreateNew(612, 792, 1));
    for (const auto& c : cases) {
        const AnnotationContainer container = Read("<Annots>" + Annot("Link", extra + c.action) + "</Annots>");
        ASSERT_EQ(container.annotations.size(), 1u) << c.action;
        // The checks look at the annotation the engine makes, not at the filtered XML, because
        // that is what would end up in the document. One document serves all cases; each
        // annotation is released before the next is made and before the document goes.
        IPDF_Annot* made = PDSDK_NewAnnotFromXML(container.annotations[0].annotation.get(), document);
        ASSERT_NE(made, nullptr) << c.action;
        EXPECT_FALSE(made->HasKey("AA")) << c.action;
        EXPECT_FALSE(made->HasKey("P")) << c.action;
        EXPECT_EQ(QString::fromUtf16(made->GetContents()), QStringLiteral("kept"));
        EXPECT_EQ(made->HasKey("A"), c.kept) << c.action;
        made->Release();
    }
    PDSDK_ReleaseDocument(document);
}

TEST_F(AnnotClipboardTest, TheCleanContainerStillMakesTheAnnotation) {
    const AnnotationContainer read = Read("<Annots>" + Annot("Square", Entry("Contents", 3, "hello")) + "</Annots>");
    ASSERT_EQ(read.annotations.size(), 1u);
    const std::vector<std::string> keys = Keys(read.annotations[0].annotation.get());
    EXPECT_TRUE(Has(keys, "Subtype"));
    EXPECT_TRUE(Has(keys, "Rect"));
    EXPECT_TRUE(Has(keys, "Contents"));
    IPDF_Document* document = PDSDK_NewDocument();
    ASSERT_TRUE(document && document->CreateNew(612, 792, 1));
    // The element is still a node of the tree held by read, so read has to outlive this call.
    IPDF_Annot* made = PDSDK_NewAnnotFromXML(read.annotations[0].annotation.get(), document);
    ASSERT_NE(made, nullptr) << "the engine reads an annotation only inside an Annots tree";
    EXPECT_EQ(made->GetType(), kAnnotSquare);
    made->Release();
    PDSDK_ReleaseDocument(document);
}

}  // namespace
