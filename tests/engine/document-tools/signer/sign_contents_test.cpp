// What a signed file holds: the field's name, the interactive form's flags and resources,
// the signer's texts and the certification entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "sign_session.h"
#include "signed_file.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

namespace signer_test {
namespace {

namespace fs = std::filesystem;
using pdsdk::Ctx;
using pdsdk::PdfDocumentPtr;
using pdsdk::TryMu;
using pelcaro_test::NewTempFolder;

// The file as MuPDF reads it; entries are looked up below with pdf_dict_getp.
PdfDocumentPtr OpenPdf(const fs::path& path) {
    // The pointer starts null, so an open that yields no document gives an empty PdfDocumentPtr;
    // the tests assert on it before looking anything up.
    fz_context* ctx = Ctx();
    pdf_document* doc = nullptr;
    TryMu(ctx, [&] { doc = pdf_open_document(ctx, path.c_str()); });
    return PdfDocumentPtr(doc);
}

// Walks a slash-separated path of keys from the trailer, so paths to the catalog's entries start
// with "Root/". The result is null when a key on the way is absent, which the certification test
// relies on. The object is borrowed from the document: don't drop it, and don't use it after the
// document is gone.
pdf_obj* Entry(pdf_document* doc, const char* path) {
    fz_context* ctx = Ctx();
    pdf_obj* found = nullptr;
    TryMu(ctx, [&] { found = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), path); });
    return found;
}

// A missing or non-numeric entry reads as 0, as pdf_to_int has it; -1 remains only when the lookup
// could not finish.
int IntEntry(pdf_document* doc, const char* path) {
    int value = -1;
    TryMu(Ctx(), [&] { value = pdf_to_int(Ctx(), Entry(doc, path)); });
    return value;
}

// The value of the form's first field: its signature dictionary.
pdf_obj* FirstSignature(pdf_document* doc) {
    // The tests that call this sign documents built without a form, so field 0 is the signature
    // just added.
    fz_context* ctx = Ctx();
    pdf_obj* signature = nullptr;
    TryMu(ctx, [&] {
        signature = pdf_dict_get(ctx, pdf_array_get(ctx, Entry(doc, "Root/AcroForm/Fields"), 0), PDF_NAME(V));
    });
    return signature;
}

// A one-page document whose form lists fields of the given bodies as objects 5, 6, ...
fs::path FormFile(const fs::path& folder, const std::vector<std::string>& fields) {
    // Object numbers follow the order of the list below: catalog 1, page tree 2, page 3, form 4,
    // so the first field is 5. Two fields give "5 0 R 6 0 R ". Adding an object before the fields
    // would break these references and the /Kids and /Parent numbers written in the cases.
    std::string references;
    for (size_t i = 0; i < fields.size(); ++i)
        references += std::to_string(5 + i) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>", "<< /Fields [" + references + "] >>"};
    objects.insert(objects.end(), fields.begin(), fields.end());
    const fs::path path = folder / "form.pdf";
    pelcaro_test::WriteFile(path, pelcaro_test::RawPdf(objects));
    return path;
}

// A form to sign and the name the added field must get.
struct NamingCase {
    const char* name;
    std::vector<std::string> fields;  // bodies of the form's fields, objects 5 on
    const char* expected;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.name; }

class FieldNaming : public ::testing::TestWithParam<NamingCase> {};

// Signs a document that already has a form, then checks the new field's name as PdfSigReport
// prints it and the form's entries as MuPDF reads them.
TEST_P(FieldNaming, TheFieldTakesTheFirstFreeSignatureName) {
    const NamingCase& c = GetParam();
    const auto folder = NewTempFolder("naming");
    SigningSession session(FormFile(folder, c.fields));
    const fs::path output = folder / "signed.pdf";
    ASSERT_EQ(session.Sign(output), kSignDone);
    const std::string report = PdfSigReport(output);
    // The newline closes the name, so that an expected Signature_1 is not satisfied by
    // Signature_10.
    EXPECT_NE(report.find(std::string("Signature Field Name: ") + c.expected + "\n"), std::string::npos) << report;
    PdfDocumentPtr signedPdf = OpenPdf(output);
    ASSERT_TRUE(signedPdf);
    // 3 is the sum of SignaturesExist (1) and AppendOnly (2).
    EXPECT_EQ(IntEntry(signedPdf.get(), "Root/AcroForm/SigFlags"), 3);
    int fields = 0;
    TryMu(Ctx(), [&] { fields = pdf_array_len(Ctx(), Entry(signedPdf.get(), "Root/AcroForm/Fields")); });
    // The old fields must stay listed beside the new one: two before signing, three after.
    EXPECT_EQ(fields, static_cast<int>(c.fields.size()) + 1);
}

// What makes a name taken: "Signature" without a number blocks nothing, while a parent node called
// Signature_0 does block it, although it has no field type of its own. A kid's /T alone does not:
// under the parent Box its full name is Box.Signature_0, so the plain Signature_0 is still free,
// even though FormFile lists the kid in /Fields as well.
INSTANTIATE_TEST_SUITE_P(
    Forms, FieldNaming,
    ::testing::Values(
        NamingCase{"other_names", {"<< /FT /Tx /T (Name) >>", "<< /FT /Tx /T (Signature) >>"}, "Signature_0"},
        NamingCase{
            "first_two_taken", {"<< /FT /Sig /T (Signature_0) >>", "<< /FT /Sig /T (Signature_1) >>"}, "Signature_2"},
        NamingCase{"taken_by_a_node_above_fields",
                   {"<< /T (Signature_0) /Kids [6 0 R] >>", "<< /FT /Tx /T (a) /Parent 5 0 R >>"},
                   "Signature_1"},
        NamingCase{"only_a_kid_so_named",
                   {"<< /T (Box) /Kids [6 0 R] >>", "<< /FT /Tx /T (Signature_0) /Parent 5 0 R >>"},
                   "Signature_0"}),
    pelcaro_test::CaseName());

// A plain TEST may share the name with the parameterised fixture because that suite is registered
// as Forms/FieldNaming.
TEST(FieldNaming, ADocumentWithoutAFormGetsOneListingOnlyTheSignature) {
    const auto folder = NewTempFolder("new-form");
    const fs::path source =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Plain")).WriteTo(folder / "plain.pdf");
    SigningSession session(source);
    ASSERT_EQ(session.Sign(folder / "signed.pdf"), kSignDone);
    PdfDocumentPtr signedPdf = OpenPdf(folder / "signed.pdf");
    ASSERT_TRUE(signedPdf);
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* fields = Entry(signedPdf.get(), "Root/AcroForm/Fields");
        // A failed ASSERT here leaves only the lambda, which is enough as long as no checks follow
        // it in the test.
        ASSERT_EQ(pdf_array_len(ctx, fields), 1);
        // Field and widget annotation are one merged dictionary, so /T and /FT are read from the
        // same object as /F and /P.
        pdf_obj* widget = pdf_array_get(ctx, fields, 0);
        EXPECT_STREQ(pdf_to_text_string(ctx, pdf_dict_get(ctx, widget, PDF_NAME(T))), "Signature_0");
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, widget, PDF_NAME(FT)), PDF_NAME(Sig)));
        // Annotation flag 4 is Print: the signature appears on paper too.
        EXPECT_EQ(pdf_dict_get_int(ctx, widget, PDF_NAME(F)), 4);
        // Object numbers are compared because pointers could differ between a reference and the
        // object it resolves to.
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, widget, PDF_NAME(P))),
                  pdf_to_num(ctx, pdf_lookup_page_obj(ctx, signedPdf.get(), 0)));
        pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, signedPdf.get(), 0), PDF_NAME(Annots));
        // The same object must be listed in both the form's /Fields and the page's /Annots.
        EXPECT_EQ(pdf_to_num(ctx, pdf_array_get(ctx, annots, 0)), pdf_to_num(ctx, widget));
        // The default appearance names the font Helv, so the form's resources have to define it;
        // size 0 means automatic sizing.
        EXPECT_STREQ(pdf_to_text_string(ctx, Entry(signedPdf.get(), "Root/AcroForm/DA")), "/Helv 0 Tf 0 g");
        EXPECT_STREQ(pdf_to_name(ctx, Entry(signedPdf.get(), "Root/AcroForm/DR/Font/Helv/BaseFont")), "Helvetica");
    });
}

// A permission, the moment it is set, and the /P value expected in the signed file.
struct CertificationCase {
    const char* name;
    int permission;
    bool setBeforeSignInfo;  // set while the signer has no sign information: lost
    int expectedP;           // 0: no certification
};

void PrintTo(const CertificationCase& c, std::ostream* os) { *os << c.name; }

class Certification : public ::testing::TestWithParam<CertificationCase> {};

// Checks both halves of a certification: the catalog's /Perms entry and the signature's own
// /Reference with its transform parameters.
TEST_P(Certification, APositivePermissionCertifiesTheDocument) {
    const CertificationCase& c = GetParam();
    const auto folder = NewTempFolder("certify");
    const fs::path source =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Certified")).WriteTo(folder / "plain.pdf");
    SigningSession session(source);
    if (c.setBeforeSignInfo) {
        // The session's signer already has sign information, so a new one is needed to set the
        // permission too early.
        session.signer.reset(PDSDK_CreateSigner());
        session.signer->SetDocMDPPermission(c.permission);
        session.signer->SetSignInfo(u"Test Signer", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The callback has to follow SetSignInfo, since one set earlier is lost too and Sign would
        // then refuse.
        session.signer->SetSignCallback(&session.callback);
    } else {
        session.signer->SetDocMDPPermission(c.permission);
    }
    const fs::path output = folder / "signed.pdf";
    ASSERT_EQ(session.Sign(output), kSignDone);
    ExpectSigned(output, 1);

    PdfDocumentPtr signedPdf = OpenPdf(output);
    ASSERT_TRUE(signedPdf);
    pdf_document* doc = signedPdf.get();
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* signature = FirstSignature(doc);
        pdf_obj* reference = pdf_array_get(ctx, pdf_dict_get(ctx, signature, PDF_NAME(Reference)), 0);
        // An ordinary signature must carry neither entry; this return leaves just the lambda.
        if (c.expectedP == 0) {
            EXPECT_EQ(Entry(doc, "Root/Perms"), nullptr);
            EXPECT_EQ(reference, nullptr);
            return;
        }
        // /Perms/DocMDP has to refer to the very signature dictionary that is the field's value,
        // not to a copy of it.
        EXPECT_EQ(pdf_to_num(ctx, Entry(doc, "Root/Perms/DocMDP")), pdf_to_num(ctx, signature));
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, reference, PDF_NAME(Type)), PDF_NAME(SigRef)));
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, reference, PDF_NAME(TransformMethod)), PDF_NAME(DocMDP)));
        pdf_obj* params = pdf_dict_get(ctx, reference, PDF_NAME(TransformParams));
        EXPECT_EQ(pdf_dict_get_int(ctx, params, PDF_NAME(P)), c.expectedP);
        EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, params, PDF_NAME(V))), "1.2");
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, params, PDF_NAME(Type)), PDF_NAME(TransformParams)));
    });
}

// A value of 5 is written as given, although the PDF standard defines only 1 to 3. In
// set_too_early a permission of 2 leaves no certification at all.
INSTANTIATE_TEST_SUITE_P(Permissions, Certification,
                         ::testing::Values(CertificationCase{"none", 0, false, 0},
                                           CertificationCase{"fill_and_sign", 2, false, 2},
                                           CertificationCase{"beyond_the_defined_ones", 5, false, 5},
                                           CertificationCase{"set_too_early", 2, true, 0}),
                         pelcaro_test::CaseName());

// Reads the texts back twice: through GetSignatureInfo, and as raw bytes, where the encoding and
// the presence of empty entries show.
TEST(SignatureTexts, SignerTextsAreTextStringsAndEmptyOnesStayPresent) {
    const auto folder = NewTempFolder("texts");
    const fs::path source =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Texts")).WriteTo(folder / "plain.pdf");
    SigningSession session(source);
    // Replaces the information given by the session's constructor, so its "Lab" and "Approved"
    // must not show up below. The callback set there stays in force.
    session.signer->SetSignInfo(u"Zo\u00eb \u00dcnal", nullptr, nullptr, nullptr, nullptr, u"\u627f\u8a8d", nullptr);
    const fs::path output = folder / "signed.pdf";
    ASSERT_EQ(session.Sign(output), kSignDone);

    DocumentPtr reopened = save_test::Open(output);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->CountSignatureFields(), 1);
    PDSDK_SignatureInfo info{};
    ASSERT_EQ(reopened->GetSignatureInfo(0, &info), 0);
    EXPECT_EQ(std::u16string(info.SignatureName), u"Zo\u00eb \u00dcnal");
    EXPECT_EQ(std::u16string(info.SignatureReason), u"\u627f\u8a8d");
    EXPECT_EQ(std::u16string(info.SignatureLocation), u"");
    EXPECT_EQ(std::u16string(info.SignatureSubFilter), u"adbe.pkcs7.detached");
    EXPECT_EQ(info.SignaturePageIndex, 0);

    // The strings as stored: text strings, UTF-16BE with its byte order mark beyond ASCII.
    PdfDocumentPtr signedPdf = OpenPdf(output);
    ASSERT_TRUE(signedPdf);
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* signature = FirstSignature(signedPdf.get());
        const auto raw = [&](pdf_obj* key) {
            pdf_obj* value = pdf_dict_get(ctx, signature, key);
            // The length is passed along because UTF-16BE text may contain zero bytes, which would
            // end a C string early.
            return std::string(pdf_to_str_buf(ctx, value), pdf_to_str_len(ctx, value));
        };
        // The byte order mark FE FF, then U+627F as 62 7F and U+8A8D as 8A 8D: six bytes.
        EXPECT_EQ(raw(PDF_NAME(Reason)), std::string("\xfe\xff\x62\x7f\x8a\x8d", 6));
        // An absent entry would also read as empty text, so the type check is what proves that
        // /Location was written.
        EXPECT_TRUE(pdf_is_string(ctx, pdf_dict_get(ctx, signature, PDF_NAME(Location))));
        // regex_match covers the whole string: year to seconds in 14 digits, with no time zone
        // after them.
        EXPECT_TRUE(std::regex_match(raw(PDF_NAME(M)), std::regex(R"(D:\d{14})")));
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, signature, PDF_NAME(Filter)), PDF_NAME(Adobe_PPKLite)));
    });
}

}  // namespace
}  // namespace signer_test
