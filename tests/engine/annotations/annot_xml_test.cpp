// Annotations as XML: what an export holds, what reading it back gives, and how reading
// treats XML from the clipboard, which anyone can have put there.
#include <gtest/gtest.h>

#include "annot_fixture.h"
#include "annotations/dict_access.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"
#include "implementation/annotations/annot_xml.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

// Serialize runs twice: with a null buffer and -1 it returns the length, and the second call fills
// a string of that size. The first result must not be negative, since the cast to size_t would
// turn it into a huge length.
std::string Serialized(IPDF_XmlElement* element) {
    std::string text(static_cast<size_t>(element->Serialize(nullptr, -1)), '\0');
    element->Serialize(text.data(), static_cast<int>(text.size()));
    return text;
}

// The annotation read from the first element of the XML text.
struct Pasted {
    // Members are destroyed in reverse order, so annot goes first and root holds the XML tree for
    // as long as the annotation exists.
    Owned<IPDF_XmlElement> root;
    Owned<IPDF_Annot> annot;

    // Text that does not parse leaves annot null, just as a refused annotation does, so tests
    // check annot and need not tell the two apart.
    Pasted(const std::string& xml, IPDF_Document* document)
        : root(PDSDK_ParseXmlFromBuf(xml.data(), static_cast<int>(xml.size()))) {
        if (!root)
            return;
        // The reader is given the first child of the root, or the root itself when it has no
        // child. For a text whose root is Annot the element passed is therefore its first entry,
        // not the annotation.
        Owned<IPDF_XmlElement> first(root->GetChildElement(0));
        annot.reset(PDSDK_NewAnnotFromXML(first ? first.get() : root.get(), document));
    }
    // Null when nothing was read. The dictionary belongs to the annotation and must not be used
    // after this Pasted is gone.
    pdf_obj* Dict() const { return annot ? annot->GetDict() : nullptr; }
};

// Puts the entries under the root name that reading accepts, in a single Annot, which is the child
// that Pasted picks.
std::string AnnotsXml(const std::string& entries) { return "<Annots><Annot>" + entries + "</Annot></Annots>"; }

// Type tells the reader what kind of object an entry is: 4 goes with names, 2 with numbers and 5
// with an array of Item children. The rectangle runs from 10 20 to 110 70, so it is 100 wide and
// 50 high.
const std::string kSquare = R"(<Type Type="4" Value="Annot"/><Subtype Type="4" Value="Square"/>)"
                            R"(<Rect Type="5"><Item Type="2" Value="10"/><Item Type="2" Value="20"/>)"
                            R"(<Item Type="2" Value="110"/><Item Type="2" Value="70"/></Rect>)";

// The appearance comes along; the page, the popup, the name and the dates do not.
TEST(AnnotXml, ExportedSquareReadsBackWithoutPageLinks) {
    // The annotations are numbered from 4 in the order given, so the square is object 4 and its
    // /Popup 5 0 R is the second entry. Changing the order or number of entries breaks that
    // reference and the ObjNum check below.
    DocumentPtr document = OpenPdf(
        PageWithAnnots({"<< /Type /Annot /Subtype /Square /Rect [10 20 110 70] /C [1 0 0] /BS << /W 3 /S /D /D [4 2] >>"
                        " /NM (n1) /M (D:20260101) /P PAGE /3DD 7 /Popup 5 0 R /AP << /N << >> >> >>",
                        "<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] >>"}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* square = page->GetAnnotList()->GetAnnot(0);
    Owned<IPDF_XmlElement> root(PDSDK_NewXmlElement(nullptr, "Annots"));
    IPDF_XmlElement* element = square->ExportXml();
    // Reading accepts only elements under a root named "Annots", so the exported element has to be
    // attached before it can be read back. The test still has to Release the element itself after
    // the copy is made.
    root->AppendChild(element);
    const std::string text = Serialized(element);
    EXPECT_NE(text.find(R"(ObjNum="4")"), std::string::npos) << text;
    EXPECT_NE(text.find("<AP Type=\"6\"><N Type=\"6\"/>"), std::string::npos) << text;
    // The trailing space in "<P " keeps it from matching "<Popup", and the one in "<M " limits the
    // match to the tag M alone.
    for (const char* dropped : {"<P ", "<M ", "<NM", "<Popup"})
        EXPECT_EQ(text.find(dropped), std::string::npos) << dropped << "\n" << text;
    // The integer 3 as a dictionary entry is written with five decimals, while the array item 4 in
    // the next check gets six. Both forms are fixed here character by character.
    EXPECT_NE(text.find(R"(<W Type="2" Value="3.00000"/>)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<Item Type="2" Value="4.000000"/>)"), std::string::npos) << text;
    // A tag cannot begin with a digit, so the key 3DD is written as a prefix and the hex codes of
    // its characters: 33, 44 and 44.
    EXPECT_NE(text.find(R"(<Annot_Vkt_Seed..+334444 Type="2" Value="7.00000"/>)"), std::string::npos) << text;

    Owned<IPDF_Annot> copy(PDSDK_NewAnnotFromXML(element, document.get()));
    element->Release();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), kAnnotSquare);
    EXPECT_EQ(da::Numbers(da::Get(copy->GetDict(), "Rect")), (std::vector<double>{10, 20, 110, 70}));
    int color = 0;
    EXPECT_EQ(copy->GetColor(&color), 1);
    // The colour [1 0 0] is pure red and comes back as 0x0000FF, so red sits in the lowest byte.
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(copy->GetBorderWidth(), 3);
    EXPECT_EQ(copy->GetBorderStyle(), kBorderDashed);
    EXPECT_TRUE(copy->HasKey("AP"));
    EXPECT_FALSE(copy->HasKey("NM"));
    EXPECT_FLOAT_EQ(da::Number(da::Get(copy->GetDict(), "3DD")), 7);
    EXPECT_EQ(copy->GetPopup(), nullptr);  // free-standing

    IPDF_AnnotList* list = page->GetAnnotList();
    list->Append(copy.get());
    IPDF_Annot* appended = copy.release();  // the list owns it now
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetAnnot(2), appended);
    // A positive object number shows that the page's /Annots array refers to the copy as an
    // indirect object instead of holding its dictionary in place.
    EXPECT_GT(da::ObjectNumber(da::Item(da::Get(page->GetPageDict(), "Annots"), 2)), 0);
    // The appearance that came through the XML has an empty dictionary under N, so any drawing
    // text found afterwards comes from this call.
    appended->GenerateAppearance();
    EXPECT_FALSE(AppearanceText(appended).empty());
}

// An appearance whose /Length cannot be right travels whole: its data is read up to its
// "endstream" rather than asked for by its length.
TEST(AnnotXml, AnAppearanceWithAnImpossibleLengthTravelsWhole) {
    const std::string content = "1 0 0 rg 0 0 100 50 re f";
    // With one annotation as object 4, the extra object becomes 5, which is what /N refers to. Its
    // /Length is the smallest 32-bit integer, while the real content has 24 bytes.
    DocumentPtr document = OpenPdf(PageWithAnnots(
        {"<< /Type /Annot /Subtype /Square /Rect [10 20 110 70] /AP << /N 5 0 R >> >>"}, "impossible-length.pdf",
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 50] /Length -2147483648 >>\nstream\n" + content +
         "\nendstream"}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    Owned<IPDF_XmlElement> root(PDSDK_NewXmlElement(nullptr, "Annots"));
    IPDF_XmlElement* element = page->GetAnnotList()->GetAnnot(0)->ExportXml();
    ASSERT_TRUE(element);
    root->AppendChild(element);
    Owned<IPDF_Annot> copy(PDSDK_NewAnnotFromXML(element, document.get()));
    element->Release();
    ASSERT_TRUE(copy);
    // Only the first 24 bytes are compared, so a line end before "endstream" may be counted as
    // data without failing the test.
    EXPECT_EQ(DecodedStream(da::Get(da::Get(copy->GetDict(), "AP"), "N")).substr(0, content.size()), content);
}

// Keys that are already valid tags pass unchanged. A leading digit, a colon or a byte above 7F
// causes the whole key to be written as a prefix and two lower-case hex digits for each byte, so k
// and E9 become 6be9. The empty key stays empty.
TEST(AnnotXml, KeysThatAreNoTagsAreEncoded) {
    struct Case {
        std::string key;
        std::string tag;
    } cases[] = {
        {"Contents", "Contents"},
        {"3DD", "Annot_Vkt_Seed..+334444"},
        {"AAPL:AKExtras", "Annot_Vkt_Seed..+4141504c3a414b457874726173"},
        {std::string("k\xE9"), "Annot_Vkt_Seed..+6be9"},
        {"", ""},
    };
    // Both directions are checked with the same pair, because a key that did not decode to itself
    // would be renamed by a copy and paste.
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotXml::EncodeKey(c.key), c.tag) << c.key;
        EXPECT_EQ(AnnotXml::DecodeKey(c.tag), c.key) << c.tag;
    }
    EXPECT_EQ(AnnotXml::DecodeKey("Annot_Vkt_Seed..+3"), "Annot_Vkt_Seed..+3");  // odd digits stay
}

// Only elements under the root "Annots" that name a known subtype become annotations.
TEST(AnnotXml, PastedXmlMustBeAnAnnotationOfAKnownType) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}));
    struct Case {
        const char* name;
        std::string xml;
        // Whether an annotation comes back at all. Arrow counts as a known type although the PDF
        // standard has no such subtype.
        bool accepted;
    } cases[] = {
        {"square", AnnotsXml(kSquare), true},
        {"no subtype", AnnotsXml(R"(<Rect Type="5"><Item Type="2" Value="1"/></Rect>)"), false},
        {"unknown subtype", AnnotsXml(R"(<Subtype Type="4" Value="Bogus"/>)"), false},
        {"other root", "<Clipboard><Annot>" + kSquare + "</Annot></Clipboard>", false},
        {"no root", "<Annot>" + kSquare + "</Annot>", false},
        {"arrow", AnnotsXml(R"(<Subtype Type="4" Value="Arrow"/>)"), true},
    };
    for (const Case& c : cases) {
        // In the "no root" case the first child handed to the reader is the Type entry. It is
        // refused, as its parent is Annot and not Annots.
        Pasted pasted(c.xml, document.get());
        EXPECT_EQ(pasted.annot != nullptr, c.accepted) << c.name;
    }
    // A second Subtype child cannot turn the annotation into something else.
    Pasted twice(AnnotsXml(kSquare + R"(<Subtype Type="4" Value="Widget"/>)"), document.get());
    ASSERT_TRUE(twice.annot);
    // The first Subtype decides: Square comes before Widget in the text, so the type stays Square.
    EXPECT_EQ(twice.annot->GetType(), kAnnotSquare);
}

// Nothing read from XML runs by itself or ties the annotation to what it does not own.
TEST(AnnotXml, PastedXmlLosesAutomaticActionsUnsafeActionsAndForeignLinks) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}));
    const std::string link = R"(<Subtype Type="4" Value="Link"/>)";
    // AA holds actions tied to events rather than to a click on the link. It is added to every
    // case, including those whose A is kept, to show that it is dropped on its own account.
    const std::string aa = R"(<AA Type="6"><O Type="6"><S Type="4" Value="JavaScript"/></O></AA>)";
    // The parent is spelled out inside the reference, so it could be built. Its absence later
    // shows that the key itself is refused, not that the reference failed to resolve.
    const std::string reference = R"(<Parent Type="9"><Parent Type="6"><T Type="3" Value="x"/></Parent></Parent>)";
    // The extra entries go inside the A element beside S, so they become part of the action and
    // not of the annotation.
    auto action = [](const std::string& kind, const std::string& extra) {
        return R"(<A Type="6"><S Type="4" Value=")" + kind + R"("/>)" + extra + "</A>";
    };
    // Two of the cases use the raw string delimiter x because their script text contains a closing
    // bracket followed by a quote, which would end a plain raw string too early.
    struct Case {
        const char* name;
        std::string entries;
        // The table keeps web and mail addresses, GoTo and the named NextPage. A Launch stays when
        // it opens a PDF, whatever the case of the extension, but goes when a Win entry names a
        // program. The script, form submission and remote cases lose their action.
        bool keepsAction;
    } cases[] = {
        {"web link", action("URI", R"(<URI Type="3" Value="https://example.org/a"/>)"), true},
        {"mail link", action("URI", R"(<URI Type="3" Value="mailto:a@example.org"/>)"), true},
        {"script address", action("URI", R"x(<URI Type="3" Value="javascript:alert(1)"/>)x"), false},
        {"file address", action("URI", R"(<URI Type="3" Value="file:///etc/passwd"/>)"), false},
        {"go to", action("GoTo", R"(<D Type="4" Value="chapter1"/>)"), true},
        {"next page", action("Named", R"(<N Type="4" Value="NextPage"/>)"), true},
        {"launch", action("Launch", R"(<F Type="3" Value="calc.exe"/>)"), false},
        {"open a document", action("Launch", R"(<F Type="6"><F Type="3" Value="other.PDF"/></F>)"), true},
        {"open a document by a program",
         action("Launch", R"(<F Type="3" Value="a.pdf"/><Win Type="6"><F Type="3" Value="cmd"/></Win>)"), false},
        {"script", action("JavaScript", R"x(<JS Type="3" Value="app.alert(1)"/>)x"), false},
        {"submit", action("SubmitForm", R"(<F Type="3" Value="https://example.org"/>)"), false},
        {"remote", action("GoToR", R"(<F Type="3" Value="other.pdf"/>)"), false},
    };
    for (const Case& c : cases) {
        Pasted pasted(AnnotsXml(link + c.entries + aa + reference), document.get());
        // Refusing the action does not refuse the link: an annotation must come back in every
        // case, with or without A.
        ASSERT_TRUE(pasted.annot) << c.name;
        EXPECT_EQ(da::Has(pasted.Dict(), "A"), c.keepsAction) << c.name;
        EXPECT_FALSE(da::Has(pasted.Dict(), "AA")) << c.name;
        EXPECT_FALSE(da::Has(pasted.Dict(), "Parent")) << c.name;
    }
    // A kept action keeps only the safe actions that follow it.
    const std::string next = R"(<Next Type="5"><Item Type="6"><S Type="4" Value="JavaScript"/></Item>)"
                             R"(<Item Type="6"><S Type="4" Value="Named"/><N Type="4" Value="NextPage"/>)"
                             R"(<Next Type="6"><S Type="4" Value="Launch"/></Next></Item></Next>)";
    // The chain has two followers, a script and NextPage, and NextPage has a Launch of its own
    // behind it. The checks expect one follower left and nothing behind it, so filtering has to go
    // down through each Next.
    Pasted chained(AnnotsXml(link + action("GoTo", R"(<D Type="4" Value="x"/>)" + next)), document.get());
    ASSERT_TRUE(chained.annot);
    pdf_obj* following = da::Get(da::Get(chained.Dict(), "A"), "Next");
    ASSERT_EQ(da::Length(following), 1);
    EXPECT_EQ(da::Bytes(da::Get(da::Item(following, 0), "N")), "NextPage");
    EXPECT_FALSE(da::Has(da::Item(following, 0), "Next"));
}

// Pasted XML names no object of the document: a reference names only an object built from
// the same element before, a page only its index, a file only one in the host's folder.
TEST(AnnotXml, PastedXmlReachesNoObjectOfTheDocument) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    const std::string link = R"(<Subtype Type="4" Value="Link"/>)";
    const std::string uri = R"(<S Type="4" Value="URI"/><URI Type="3" Value="https://example.org"/>)";
    // No element in this text carries ObjNum 3 or 1, so both references must vanish. Looking the
    // numbers up in the document would tie the link to unrelated objects.
    Pasted byNumber(AnnotsXml(link + R"(<A Type="9" Ref="3"/><Dest Type="9" Ref="1"/>)"), document.get());
    ASSERT_TRUE(byNumber.annot);
    EXPECT_FALSE(da::Has(byNumber.Dict(), "A"));
    EXPECT_FALSE(da::Has(byNumber.Dict(), "Dest"));

    // The action is spelled out under ObjNum 3 before BS refers to 3, and that order is what lets
    // the second reference resolve.
    Pasted held(AnnotsXml(link + R"(<A Type="9"><A Type="6" ObjNum="3">)" + uri + R"(</A></A><BS Type="9" Ref="3"/>)"),
                document.get());
    ASSERT_TRUE(held.annot);
    EXPECT_STREQ(held.annot->GetURI(), "https://example.org");
    // The number in the XML only links elements to each other: the object built from it gets a
    // different number in the document.
    EXPECT_NE(da::ObjectNumber(da::Get(held.Dict(), "A")), 3);
    EXPECT_TRUE(da::SameObject(da::Get(held.Dict(), "BS"), da::Get(held.Dict(), "A")));

    const std::string fit = R"(<Item Type="4" Value="Fit"/>)";
    // Page holds a zero-based index. Index 0 resolves to the page's own dictionary, while index 1
    // is past the end, so that item is left out and only Fit remains in Other.
    Pasted pages(AnnotsXml(link + R"(<Dest Type="5"><Item Type="6" Page="0"/>)" + fit + R"(</Dest>)" +
                           R"(<Other Type="5"><Item Type="6" Page="1"/>)" + fit + R"(</Other>)"),
                 document.get());
    ASSERT_TRUE(pages.annot);
    EXPECT_TRUE(da::SameObject(da::Item(da::Get(pages.Dict(), "Dest"), 0), page->GetPageDict()));
    EXPECT_EQ(da::Length(da::Get(pages.Dict(), "Other")), 1);  // there is no second page
}

TEST(AnnotXml, SignatureFieldTypeBecomesTheIntent) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}));
    // A field type of Sig is turned into the intent Signature, although the text has no IT entry.
    Pasted widget(AnnotsXml(R"(<Subtype Type="4" Value="Widget"/><FT Type="4" Value="Sig"/>)"), document.get());
    ASSERT_TRUE(widget.annot);
    EXPECT_TRUE(da::NameIs(da::Get(widget.Dict(), "IT"), "Signature"));
    Pasted noField(AnnotsXml(R"(<Subtype Type="4" Value="Widget"/><IT Type="4" Value="Sig"/>)"), document.get());
    ASSERT_TRUE(noField.annot);
    EXPECT_TRUE(da::NameIs(da::Get(noField.Dict(), "IT"), "Sig"));  // read as an entry, not as the intent
}

}  // namespace
