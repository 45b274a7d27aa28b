// Documents whose embedded-file crypt filter asks for the password at open, the crypt
// filter table, the password check at a chosen key length, and unsupported handlers.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/save/saved_pdf.h"
#include "pdf-extensions/crypt_filters.h"
#include "pdf-extensions/standard_password.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/param_names.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

// A null member leaves that part of the dictionary as the builder wrote it. The method, length and
// event are read only when a filter name is given.
struct EncryptEdit {
    const char* filterName;  // a /CF entry to add, or null
    const char* method;
    // Written to /Length as it stands, without conversion to bytes.
    int lengthBits;
    const char* authEvent;  // null: none
    const char* eff;        // the /EFF name, or null
    const char* handler;    // a /Filter to write instead of /Standard, or null
};

// An encrypted file whose encrypt dictionary got the given changes.
std::filesystem::path EditedFile(const std::filesystem::path& folder, TestCipher cipher, const EncryptEdit& edit) {
    PdfBuilder builder;
    builder.AddPage(WordPage("Attached")).SetPasswords("user", "owner", cipher);
    const auto source = builder.WriteTo(folder / "source.pdf");
    const auto target = folder / "edited.pdf";
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = nullptr;
    // MuPDF reports errors by jumping out of the call, so the work runs inside TryMu, which turns
    // that into false. The document pointer lives outside so that it can be dropped on either
    // path.
    const bool edited = pdsdk::TryMu(ctx, [&] {
        doc = pdf_open_document(ctx, source.c_str());
        // The file's strings and streams can be decrypted only after a password has been accepted,
        // and the save below has to read them. MuPDF set up its decryption when it opened the
        // file, so the edits that follow change the dictionary that is written, not the cipher in
        // use.
        pdf_authenticate_password(ctx, doc, "user");
        pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt));
        if (edit.filterName) {
            // Encryption below version 4 has no crypt filters, so the RC4 case needs the
            // dictionary made first.
            pdf_obj* filters = pdf_dict_get(ctx, encrypt, PDF_NAME(CF));
            if (!filters)
                filters = pdf_dict_put_dict(ctx, encrypt, PDF_NAME(CF), 2);
            pdf_obj* filter = pdf_new_dict(ctx, doc, 3);
            pdf_dict_put_name(ctx, filter, PDF_NAME(CFM), edit.method);
            pdf_dict_put_int(ctx, filter, PDF_NAME(Length), edit.lengthBits);
            if (edit.authEvent)
                pdf_dict_puts_drop(ctx, filter, "AuthEvent", pdf_new_name(ctx, edit.authEvent));
            // Hands the new filter over to the table. An existing entry of that name is replaced,
            // as in the case that rewrites StdCF.
            pdf_dict_puts_drop(ctx, filters, edit.filterName, filter);
        }
        if (edit.eff)
            pdf_dict_puts_drop(ctx, encrypt, "EFF", pdf_new_name(ctx, edit.eff));
        // Changed only now because MuPDF has to open the file with the standard handler first.
        if (edit.handler)
            pdf_dict_put_name(ctx, encrypt, PDF_NAME(Filter), edit.handler);
        pdf_write_options options = pdf_default_write_options;
        // Keeps the file's own encryption and with it the edited dictionary, which a newly chosen
        // encryption would replace.
        options.do_encrypt = PDF_ENCRYPT_KEEP;
        pdf_save_document(ctx, doc, target.c_str(), &options);
    });
    // A fatal assertion cannot be used in a function that returns a value, so a failed edit is
    // recorded here and the test goes on.
    EXPECT_TRUE(edited);
    pdf_drop_document(ctx, doc);
    return target;
}

// Follows a caller who meets a protected file: load without a password, supply one, load again.
// Only the second result is returned.
int LoadResult(const std::filesystem::path& path, const char* password) {
    DocumentPtr document(PDSDK_NewDocument());
    document->LoadFromFile(path.c_str(), 0);
    document->SetPassword(password);
    return document->LoadFromFile(path.c_str(), 0);
}

struct FilterCase {
    const char* name;
    TestCipher cipher;
    EncryptEdit edit;
    // The result for the right user password. The result for a wrong one is derived in the test.
    int expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of FilterCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class EmbeddedFileFilter : public ::testing::TestWithParam<FilterCase> {};

}  // namespace

// A wrong password has to be asked for again in every case but the unknown handler, which is
// reported as unsupported whatever password was given.
TEST_P(EmbeddedFileFilter, OpensOrAsksForThePassword) {
    const FilterCase& c = GetParam();
    const auto path = EditedFile(NewTempFolder(c.name), c.cipher, c.edit);
    EXPECT_EQ(LoadResult(path, "user"), c.expected);
    EXPECT_EQ(LoadResult(path, "wrong"),
              c.expected == kLoadUnsupportedSecurity ? kLoadUnsupportedSecurity : kLoadPassword);
}

// The first case asks even for the right password: its embedded-file filter applies at DocOpen and
// has a 40-bit key in a file with 128-bit ones. The others each take away a condition: an equal
// key length, the string filter itself, the event EFOpen or none, a name missing from the table,
// or a version without crypt filters. All of those open.
INSTANTIATE_TEST_SUITE_P(
    Filters, EmbeddedFileFilter,
    ::testing::Values(
        FilterCase{"doc_open_other_key_length",
                   TestCipher::Aes128,
                   {"EffCF", "V2", 40, "DocOpen", "EffCF", nullptr},
                   kLoadPassword},
        FilterCase{"doc_open_same_key_length",
                   TestCipher::Aes128,
                   {"EffCF", "AESV2", 128, "DocOpen", "EffCF", nullptr},
                   kLoadSuccess},
        FilterCase{"string_filter_at_doc_open",
                   TestCipher::Aes128,
                   {"StdCF", "AESV2", 128, "DocOpen", "StdCF", nullptr},
                   kLoadSuccess},
        FilterCase{
            "embedded_file_open", TestCipher::Aes128, {"EffCF", "V2", 40, "EFOpen", "EffCF", nullptr}, kLoadSuccess},
        FilterCase{"no_auth_event", TestCipher::Aes128, {"EffCF", "V2", 40, nullptr, "EffCF", nullptr}, kLoadSuccess},
        FilterCase{
            "missing_filter", TestCipher::Aes128, {nullptr, nullptr, 0, nullptr, "Nowhere", nullptr}, kLoadSuccess},
        FilterCase{
            "below_version_4", TestCipher::Rc4_128, {"EffCF", "V2", 40, "DocOpen", "EffCF", nullptr}, kLoadSuccess},
        FilterCase{"unsupported_handler",
                   TestCipher::Aes128,
                   {nullptr, nullptr, 0, nullptr, nullptr, "FooBar"},
                   kLoadUnsupportedSecurity}),
    pelcaro_test::CaseName());

TEST(CryptFilterTable, HoldsEveryLoadableFilterButTheStringFilter) {
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* encrypt = nullptr;
    const bool made = pdsdk::TryMu(ctx, [&] {
        // Made without a document, so it exists only in memory and is freed by the single drop
        // below, nested dictionaries included.
        encrypt = pdf_new_dict(ctx, nullptr, 4);
        pdf_dict_put_int(ctx, encrypt, PDF_NAME(V), 4);
        pdf_dict_put_name(ctx, encrypt, PDF_NAME(StrF), "StdCF");
        pdf_dict_put_name(ctx, encrypt, PDF_NAME(StmF), "StdCF");
        pdf_obj* filters = pdf_dict_put_dict(ctx, encrypt, PDF_NAME(CF), 4);
        const struct {
            const char* name;
            const char* method;
            int length;
        } entries[] = {{"StdCF", "AESV2", 16}, {"Identity", "None", 0}, {"Rc4", "V2", 5}, {"TooLong", "AESV3", 512}};
        // Four entries go in and two must come out. StdCF is left out as the string filter, and
        // TooLong because 512 is beyond an AES-256 key whether counted in bytes (32) or bits
        // (256).
        for (const auto& e : entries) {
            pdf_obj* filter = pdf_dict_puts_dict(ctx, filters, e.name, 2);
            pdf_dict_put_name(ctx, filter, PDF_NAME(CFM), e.method);
            pdf_dict_put_int(ctx, filter, PDF_NAME(Length), e.length);
        }
    });
    ASSERT_TRUE(made);
    std::vector<pdfext::CryptFilterEntry> table = pdfext::LoadCryptFilterTable(ctx, encrypt);
    // Dropped before the table is examined, so the entries must hold their own copies of the
    // names.
    pdf_drop_obj(ctx, encrypt);
    // Sorted so that the checks by index do not depend on the order in which the table was filled.
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].name, "Identity");
    EXPECT_EQ(table[0].cipher, pdfext::kCipherNone);
    EXPECT_EQ(table[0].keyLength, 0);
    EXPECT_EQ(table[1].name, "Rc4");
    EXPECT_EQ(table[1].cipher, pdfext::kCipherRc4);
    EXPECT_EQ(table[1].keyLength, 5);
}

TEST(StandardPasswordCheck, AcceptsBothPasswordsAtTheFileKeyLengthOnly) {
    // Both ciphers use a 128-bit key, so one list of cases with a length of 16 bytes serves them
    // both.
    for (TestCipher cipher : {TestCipher::Rc4_128, TestCipher::Aes128}) {
        PdfBuilder builder;
        builder.AddPages(1).SetPasswords("user", "owner", cipher);
        const std::string bytes = builder.Bytes();
        fz_context* ctx = pdsdk::Ctx();
        pdfext::StandardSecurityValues values;
        pdf_document* doc = nullptr;
        const char *o = nullptr, *u = nullptr, *id = nullptr;
        size_t oLen = 0, uLen = 0, idLen = 0;
        fz_stream* stream = nullptr;
        const bool read = pdsdk::TryMu(ctx, [&] {
            // The stream reads straight from this buffer without copying it, so the bytes must
            // outlive the document.
            stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            doc = pdf_open_document_with_stream(ctx, stream);
            // No password is needed here: the encrypt dictionary and the file identifier are
            // stored unencrypted.
            pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt));
            values.revision = pdf_dict_get_int(ctx, encrypt, PDF_NAME(R));
            values.permissions = pdf_dict_get_int(ctx, encrypt, PDF_NAME(P));
            o = pdf_to_str_buf(ctx, pdf_dict_get(ctx, encrypt, PDF_NAME(O)));
            // The lengths are taken separately because these are binary strings and may contain
            // zero bytes.
            oLen = pdf_to_str_len(ctx, pdf_dict_get(ctx, encrypt, PDF_NAME(O)));
            u = pdf_to_str_buf(ctx, pdf_dict_get(ctx, encrypt, PDF_NAME(U)));
            uLen = pdf_to_str_len(ctx, pdf_dict_get(ctx, encrypt, PDF_NAME(U)));
            pdf_obj* first = pdf_array_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(ID)), 0);
            id = pdf_to_str_buf(ctx, first);
            idLen = pdf_to_str_len(ctx, first);
        });
        ASSERT_TRUE(read);
        // The pointers refer to memory owned by the document, so they are copied before it is
        // dropped.
        values.owner.assign(o, oLen);
        values.user.assign(u, uLen);
        values.firstId.assign(id, idLen);
        pdf_drop_document(ctx, doc);
        // The document holds its own reference to the stream, so the one from opening it is
        // released separately.
        fz_drop_stream(ctx, stream);

        // Lengths are in bytes. Even the right passwords fail at 5, because a 40-bit key does not
        // reproduce the values stored for a 128-bit one.
        const struct {
            const char* password;
            int keyLength;
            bool accepted;
        } cases[] = {
            {"user", 16, true}, {"owner", 16, true}, {"other", 16, false}, {"user", 5, false}, {"owner", 5, false}};
        for (const auto& c : cases)
            EXPECT_EQ(pdfext::CheckStandardPassword(values, c.password, c.keyLength), c.accepted)
                << c.password << " at " << c.keyLength;
    }
}
