// What comes in through the clipboard: only an "Annots" container of annotations the
// program knows, without additional actions, references or actions that run anything.
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "annotations/AnnotXmlFilter.h"
#include "iVkt_XmlElement.h"
#include "pdsdk.h"

namespace {

std::string Entry(const std::string& key, int type, const std::string& value) {
    return "<" + key + " Type=\"" + std::to_string(type) + "\" Value=\"" + value + "\"/>";
}

std::string Annot(const std::string& subtype, const std::string& extra = std::string()) {
    return "<Annot>" + Entry("Subtype", 4, subtype) + "<Rect Type=\"5\">" + "<i Type=\"2\" Value=\"10\"/>" +
           "<i Type=\"2\" Value=\"10\"/><i Type=\"2\" Value=\"50\"/><i Type=\"2\" Value=\"50\"/></Rect>" + extra +
           "</Annot>";
}

AnnotationContainer Read(const std::string& xml) { return ReadAnnotationContainer(xml.data(), static_cast<int>(xml.size())); }

// The tags of the element's children.
std::vector<std::string> Keys(iVkt_XmlElement* element) {
    std::vector<std::string> keys;
    for (int i = 0; i < element->CountChildren(); ++i) {
        if (XmlElementPtr child{element->GetChildElement(i)})
            keys.push_back(child->GetTagName());
    }
    return keys;
}

bool Has(const std::vector<std::string>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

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
    const auto read = Read("<Annots>" + Annot("Widget") + Annot("Movie") + Annot("Bogus") + Annot("") +
                           "<Other/>" + Annot("Ink") + "</Annots>");
    ASSERT_EQ(read.annotations.size(), 1u);
}

TEST_F(AnnotClipboardTest, APopupBelongsToTheAnnotationBeforeIt) {
    const AnnotationContainer read = Read("<Annots>" + Annot("Popup") + Annot("Text") + Annot("Popup") +
                                          Annot("Square") + Annot("Square") + "</Annots>");
    ASSERT_EQ(read.annotations.size(), 3u);
    EXPECT_TRUE(read.annotations[0].popup);
    EXPECT_FALSE(read.annotations[1].popup);
    EXPECT_FALSE(read.annotations[2].popup);
    EXPECT_EQ(read.root->CountChildren(), 4) << "the orphan popup is left out";
}

TEST_F(AnnotClipboardTest, AdditionalActionsReferencesAndUnsafeActionsAreDropped) {
    const std::string extra = "<AA Type=\"6\">" + Entry("S", 4, "JavaScript") + "</AA>" + Entry("P", 9, "3 0 R") +
                              "<BS Type=\"6\">" + Entry("W", 2, "2") + Entry("Ref", 9, "4 0 R") + "</BS>" +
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
        {"<A Type=\"6\">" + Entry("S", 4, "Named") + Entry("N", 4, "NextPage") + "</A>", true},
        {Entry("A", 9, "7 0 R"), false},
    };
    for (const auto& c : cases) {
        const AnnotationContainer container = Read("<Annots>" + Annot("Link", extra + c.action) + "</Annots>");
        const std::vector<PastedAnnotation>& read = container.annotations;
        ASSERT_EQ(read.size(), 1u) << c.action;
        const std::vector<std::string> keys = Keys(read[0].annotation.get());
        EXPECT_FALSE(Has(keys, "AA"));
        EXPECT_FALSE(Has(keys, "P"));
        EXPECT_TRUE(Has(keys, "Contents"));
        EXPECT_TRUE(Has(keys, "BS"));
        EXPECT_EQ(Has(keys, "A"), c.kept) << c.action;
        for (int i = 0; i < read[0].annotation->CountChildren(); ++i) {
            XmlElementPtr child{read[0].annotation->GetChildElement(i)};
            if (child && std::string(child->GetTagName()) == "BS") {
                EXPECT_EQ(Keys(child.get()), (std::vector<std::string>{"W"})) << "references go at every depth";
            }
        }
    }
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
    IPDF_Annot* made = PDSDK_NewAnnotFromXML(read.annotations[0].annotation.get(), document);
    ASSERT_NE(made, nullptr) << "the engine reads an annotation only inside an Annots tree";
    EXPECT_EQ(made->GetType(), kAnnotSquare);
    made->Release();
    PDSDK_ReleaseDocument(document);
}

}  // namespace
