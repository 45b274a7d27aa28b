// Info texts with their XMP counterparts, and signature fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/engine_handles.h"

using namespace pelcaro_test;

namespace {

// Loads from a file: memory handed to a document must outlive it, a temporary string does not.
DocumentPtr Load(const std::string& bytes) {
    const auto path = NewTempFolder("info") / "info.pdf";
    WriteFile(path, bytes);
    DocumentPtr document(PDSDK_NewDocument());
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a failed
    // load the test goes on with the document as it is.
    EXPECT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadSuccess);
    return document;
}

// The body begins inside the start tag of rdf:Description, which is still open. It has to give its
// attributes, if it has some, then the closing ">", and only then child elements; a body without
// attributes therefore starts with ">".
std::string Xmp(const std::string& body) {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
           "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
           "xmlns:pdf='http://ns.adobe.com/pdf/1.3/'" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

}  // namespace

TEST(DocumentInfo, ControlCharactersBecomeSpaces) {
    auto document = Load(PdfBuilder().AddPages(1).SetInfo("Title", "one\ttwo\nthree").SetInfo("Author", "Ann").Bytes());
    // The tab and the line feed each turn into one space.
    EXPECT_STREQ(document->GetTitle(), "one two three");
    EXPECT_STREQ(document->GetAuthor(), "Ann");
    // An entry that is not there reads as an empty string, not as null.
    EXPECT_STREQ(document->GetSubject(), "");
}

TEST(DocumentInfo, XmpWinsOnlyWhenItHasAMetadataDate) {
    // Both dates are attributes, so they stand before the ">" that ends the start tag.
    const std::string withDate =
        Xmp(" xmp:MetadataDate='2024-01-02T03:04:05Z' xmp:CreateDate='2020-05-06T07:08:09Z'>"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>XMP title &amp; more</rdf:li></rdf:Alt></dc:title>");
    auto newer = Load(PdfBuilder().AddPages(1).SetInfo("Title", "Info title").SetXmp(withDate).Bytes());
    // The XMP title replaces the Info title, and its &amp; entity arrives decoded.
    EXPECT_STREQ(newer->GetTitle(), "XMP title & more");
    EXPECT_STREQ(newer->GetCreationDate(), "2020-05-06T07:08:09Z");
    // The packet has no other modification date, so the metadata date is what comes back, in its
    // XMP form and not as a "D:" string.
    EXPECT_STREQ(newer->GetModDate(), "2024-01-02T03:04:05Z");

    const std::string withoutDate =
        Xmp("><dc:title><rdf:Alt><rdf:li xml:lang='x-default'>XMP title</rdf:li></rdf:Alt></dc:title>"
            "<dc:description><rdf:Alt><rdf:li>XMP subject</rdf:li></rdf:Alt></dc:description>");
    auto older = Load(PdfBuilder().AddPages(1).SetInfo("Title", "Info title").SetXmp(withoutDate).Bytes());
    // Without a metadata date the order turns round: the Info title stays, and XMP only fills what
    // the Info lacks.
    EXPECT_STREQ(older->GetTitle(), "Info title");
    EXPECT_STREQ(older->GetSubject(), "XMP subject");  // no Info value: the XMP one

    // The same undated packet supplies the title once no Info title competes with it.
    auto xmpOnly = Load(PdfBuilder().AddPages(1).SetXmp(withoutDate).Bytes());
    EXPECT_STREQ(xmpOnly->GetTitle(), "XMP title");
}

TEST(DocumentInfo, CorpusXmpSample) {
    DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromFile((TestDataDir() / "output_with_metadata_pymupdf.pdf").c_str(), 0), kLoadSuccess);
    // Compared with null, this passes for every title that is not a null pointer, an empty one
    // included.
    EXPECT_STRNE(document->GetTitle(), nullptr);
}

TEST(DocumentInfo, SettersCreateTheInfoDictionary) {
    auto document = Load(PdfBuilder().AddPages(1).Bytes());
    // The file starts without a modification date, so the values read below can come only from the
    // setters.
    EXPECT_STREQ(document->GetModDate(), "");
    document->SetModDate("D:20240102030405+01'00'");
    document->SetTitle("New title");
    // Setting null is allowed and reads back as an empty string.
    document->SetSubject(nullptr);
    EXPECT_STREQ(document->GetModDate(), "D:20240102030405+01'00'");
    EXPECT_STREQ(document->GetTitle(), "New title");
    EXPECT_STREQ(document->GetSubject(), "");

    // A document made in memory takes the setters as well, with no file behind it.
    DocumentPtr created(PDSDK_NewDocument());
    ASSERT_EQ(created->CreateNew(100, 100, 1), 1);
    created->SetAuthor("Me");
    EXPECT_STREQ(created->GetAuthor(), "Me");
}

namespace {

// A one-page file with a signature field whose ByteRange is given, written through MuPDF.
std::filesystem::path WriteSignatureFile(const std::vector<int64_t>& byteRange, const std::string& name) {
    // The numbers go into the file as given, valid or not, so one writer serves the good signature
    // and the broken ones. The signature is not a real one: the tests look only at how its entries
    // and bytes are read.
    const auto path = NewTempFolder("signature") / (name + ".pdf");
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = pdf_create_document(ctx);
    pdf_obj* page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, 200, 200), 0, nullptr, nullptr);
    // pdf_add_page only creates the page object; this call puts it into the page tree.
    pdf_insert_page(ctx, doc, 0, page);
    pdf_obj* value = pdf_add_new_dict(ctx, doc, 8);
    pdf_dict_put(ctx, value, PDF_NAME(Type), PDF_NAME(Sig));
    pdf_dict_put_name(ctx, value, PDF_NAME(SubFilter), "adbe.pkcs7.detached");
    pdf_dict_put_text_string(ctx, value, PDF_NAME(Name), "Signer");
    pdf_dict_put_text_string(ctx, value, PDF_NAME(Reason), "Because");
    pdf_dict_put_text_string(ctx, value, PDF_NAME(Location), "Here");
    pdf_dict_put_text_string(ctx, value, PDF_NAME(M), "D:20240101000000Z");
    // The 4 is the room reserved, not a fixed length, so a range of three numbers is written with
    // three.
    pdf_obj* range = pdf_dict_put_array(ctx, value, PDF_NAME(ByteRange), 4);
    for (int64_t n : byteRange)
        pdf_array_push_int(ctx, range, n);
    // The dictionary takes over the new string here, so it is not dropped below.
    pdf_dict_put_drop(ctx, value, PDF_NAME(Contents), pdf_new_string(ctx, "\x30\x82\xAB\xCD", 4));
    pdf_obj* field = pdf_add_new_dict(ctx, doc, 8);
    pdf_dict_put(ctx, field, PDF_NAME(FT), PDF_NAME(Sig));
    pdf_dict_put_text_string(ctx, field, PDF_NAME(T), "Approval");
    pdf_dict_put(ctx, field, PDF_NAME(V), value);
    // Field and widget share one dictionary, as PDF allows for a field with a single widget.
    pdf_dict_put(ctx, field, PDF_NAME(Subtype), PDF_NAME(Widget));
    // The page gets no /Annots entry, so this is the only link from the field to its page.
    pdf_dict_put(ctx, field, PDF_NAME(P), page);
    pdf_obj* form =
        pdf_dict_put_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(AcroForm), 2);
    // The array made here belongs to the form dictionary and is only borrowed; it needs no drop.
    pdf_array_push(ctx, pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 1), field);
    pdf_write_options options = pdf_default_write_options;
    pdf_save_document(ctx, doc, path.c_str(), &options);
    // The three objects were returned with a reference of their own, which has to be dropped while
    // the context and document are still in use.
    pdf_drop_obj(ctx, field);
    pdf_drop_obj(ctx, value);
    pdf_drop_obj(ctx, page);
    pdf_drop_document(ctx, doc);
    return path;
}

DocumentPtr LoadPath(const std::filesystem::path& path) {
    DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadSuccess);
    return document;
}

}  // namespace

TEST(DocumentSignatures, FieldInfoAndSignedBytes) {
    // The range holds two pairs of offset and length: 10 bytes from offset 0 and 5 bytes from
    // offset 20.
    auto document = LoadPath(WriteSignatureFile({0, 10, 20, 5}, "valid"));
    ASSERT_EQ(document->CountSignatureFields(), 1);
    PDSDK_SignatureInfo info;
    ASSERT_EQ(document->GetSignatureInfo(0, &info), 0);
    EXPECT_EQ(std::u16string(info.SignatureName), u"Signer");
    EXPECT_EQ(std::u16string(info.SignatureReason), u"Because");
    EXPECT_EQ(std::u16string(info.SignatureLocation), u"Here");
    EXPECT_EQ(std::u16string(info.SignatureSubFilter), u"adbe.pkcs7.detached");
    EXPECT_EQ(std::u16string(info.SignatureFieldName), u"Approval");
    // Page indexes count from 0, so the only page is 0.
    EXPECT_EQ(info.SignaturePageIndex, 0);
    EXPECT_EQ(info.SignatureContentsState, 1);

    // Index 1 is past the single field. The call returns 1 and also clears the struct, which still
    // held "Signer" from the call before.
    EXPECT_EQ(document->GetSignatureInfo(1, &info), 1);
    EXPECT_EQ(info.SignatureName[0], 0);
    EXPECT_EQ(document->GetSignatureInfo(0, nullptr), 1);

    uint8_t* signedBytes = nullptr;
    uint8_t* contents = nullptr;
    uint32_t signedLength = 0, contentsLength = 0;
    ASSERT_EQ(document->GetSignatureContents(0, &signedBytes, &signedLength, &contents, &contentsLength), 0);
    // The two pieces are joined without the gap between them: 10 + 5 = 15 bytes. The first piece
    // starts at offset 0, so it opens with the PDF header.
    EXPECT_EQ(signedLength, 15u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(signedBytes), 5), "%PDF-");
    ASSERT_EQ(contentsLength, 4u);
    EXPECT_EQ(contents[0], 0x30);
    // One zero byte follows the four content bytes and is not counted in the length.
    EXPECT_EQ(contents[4], 0);
    // Both buffers are the caller's until they are handed back together through the document that
    // made them.
    document->FreeSignatureContents(signedBytes, contents);
}

TEST(DocumentSignatures, BadByteRangesReadNothing) {
    const std::vector<std::vector<int64_t>> ranges = {
        {0, 10, 20},            // three numbers
        {0, 0, 0, 0},           // nothing signed
        {0, 10, 99999999, 10},  // past the end of the file
        {-5, 10, 20, 5},        // negative offset
        {0, 99999999, 20, 5},   // length past the end
    };
    int index = 0;
    for (const auto& range : ranges) {
        // The index goes up as the file name is built, so the first range is written as "bad0"
        // while a failure message calls it 1.
        auto document = LoadPath(WriteSignatureFile(range, "bad" + std::to_string(index++)));
        // The outputs start with values that no failed call should leave behind, so the checks
        // below prove that they were cleared and not just left alone. The pointers are never read
        // through.
        uint8_t* signedBytes = reinterpret_cast<uint8_t*>(1);
        uint8_t* contents = reinterpret_cast<uint8_t*>(1);
        uint32_t signedLength = 7, contentsLength = 7;
        EXPECT_EQ(document->GetSignatureContents(0, &signedBytes, &signedLength, &contents, &contentsLength), 1)
            << index;
        EXPECT_EQ(signedBytes, nullptr);
        EXPECT_EQ(contents, nullptr);
        EXPECT_EQ(signedLength, 0u);
        EXPECT_EQ(contentsLength, 0u);
    }
}

TEST(DocumentSignatures, FieldTreeThatListsFieldsAgainCountsEachFieldOnce) {
    // Field 4 names itself twice as its kids; fields 4 and 8 stand twice in their lists.
    const std::string file = RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 4 0 R 6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /FT /Sig /T (Loop) /Kids [4 0 R 4 0 R] >>",
        "<< /FT /Sig /T (First) /V 7 0 R >>",
        "<< /T (Group) /Kids [8 0 R 8 0 R] >>",
        "<< /Type /Sig /Name (Ann) >>",
        "<< /FT /Sig /T (Second) /Parent 6 0 R /V 9 0 R >>",
        "<< /Type /Sig /Name (Bob) >>",
    });
    auto document = Load(file);
    // Loop has the signature type but only itself as kids, so it ends in no field and is not
    // counted. First counts once, and Second counts once although Group lists it twice.
    ASSERT_EQ(document->CountSignatureFields(), 2);
    // The order follows /Fields, and the full name joins the names of parent and kid with a dot:
    // Group and Second give "Group.Second".
    const std::pair<std::u16string, std::u16string> expected[] = {{u"First", u"Ann"}, {u"Group.Second", u"Bob"}};
    for (int i = 0; i < 2; ++i) {
        PDSDK_SignatureInfo info;
        ASSERT_EQ(document->GetSignatureInfo(i, &info), 0) << i;
        EXPECT_EQ(std::u16string(info.SignatureFieldName), expected[i].first);
        EXPECT_EQ(std::u16string(info.SignatureName), expected[i].second);
    }
    PDSDK_SignatureInfo past;
    // With two fields the last index is 1, so 2 is the first one refused.
    EXPECT_EQ(document->GetSignatureInfo(2, &past), 1);
}
