// What Sign refuses, what the room for the signature allows, and that a failed signing
// leaves the open document and the output file as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "IPDF_Annot.h"
#include "document-tools/signature_patch.h"
#include "document-tools/signature_placeholders.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "sign_session.h"
#include "signed_file.h"
#include "support/param_names.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace signer_test {
namespace {

namespace fs = std::filesystem;
using pelcaro_test::NewTempFolder;
using pelcaro_test::ReadFile;

fs::path OnePageFile(const fs::path& folder) {
    return pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Contract")).WriteTo(folder / "source.pdf");
}

// How many annotations the document's first page lists, and its signature fields.
int AnnotCount(SigningSession& session) { return session.page->GetAnnotList()->GetCount(); }

// One answer of the callback about size and signature, with the outcome Sign must report.
struct RoomCase {
    const char* name;
    int signatureSize;  // the callback's answer to GetSignatureSize
    OpenSslSignCallback::Answer answer;
    // In bytes; the cases give it a value only together with kFixedSize.
    int fixedSize;
    int result;
    size_t digits;  // the hexadecimal digits between "<" and ">" when signed
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class SignatureRoom : public ::testing::TestWithParam<RoomCase> {};

// Signs with a given room and checks the file's layout around /Contents byte by byte. The room
// follows from the callback's size: 8192 reserves 16384 bytes, written as 32768 hexadecimal
// digits, and 0 falls back to 4096 bytes, or 8192 digits.
TEST_P(SignatureRoom, TheReservedContentsTakeTheSignatureThatFits) {
    const RoomCase& c = GetParam();
    const auto folder = NewTempFolder("room");
    SigningSession session(OnePageFile(folder));
    session.callback.signatureSize = c.signatureSize;
    session.callback.answer = c.answer;
    session.callback.fixedSize = c.fixedSize;
    const fs::path output = folder / "signed.pdf";
    ASSERT_EQ(session.Sign(output), c.result);
    // A signing that fails must not leave a file behind, so there is no layout to check.
    if (c.result != kSignDone) {
        EXPECT_FALSE(fs::exists(output));
        return;
    }
    const std::string file = ReadFile(output);
    const std::vector<ByteRange> ranges = ByteRanges(file);
    ASSERT_EQ(ranges.size(), 1u);
    const ByteRange& range = ranges[0];
    EXPECT_EQ(range.start, 0u);
    // The first range starts at 0, so its length is also the offset of "<"; the second range
    // starts just after ">".
    EXPECT_EQ(file[range.firstLength], '<');
    EXPECT_EQ(file[range.secondStart - 1], '>');
    // The gap between the ranges includes both brackets, hence the 2: 32768 digits leave a gap of
    // 32770 bytes.
    EXPECT_EQ(range.secondStart - range.firstLength - 2, c.digits);
    EXPECT_EQ(range.firstLength + range.secondLength, file.size() - c.digits - 2);
    EXPECT_EQ(range.secondStart + range.secondLength, file.size());
    // The placeholder's name is gone: spaces up to the next key.
    const size_t arrayEnd = file.find(']', file.find("/ByteRange"));
    // The numbers are shorter than the placeholder they replace, and the remainder must be blanked
    // without moving any later byte, or the offsets just written would be off.
    const size_t nextKey = file.find('/', arrayEnd);
    EXPECT_EQ(file.substr(arrayEnd + 1, nextKey - arrayEnd - 1).find_first_not_of(' '), std::string::npos);
    // A shorter signature is followed by zeros up to the ">".
    const std::string contents = file.substr(range.firstLength + 1, c.digits);
    // With 16384 bytes, 2 * 16384 equals the 32768 digits, so no padding is left and the last
    // digit must not be 0. The kCms cases have a fixedSize of 0 and so expect padding.
    EXPECT_EQ(contents.back() == '0', 2 * static_cast<size_t>(c.fixedSize) < c.digits);
}

// The two fixed sizes sit on either side of the limit: 16384 bytes need exactly the 32768 digits,
// 16385 would need 32770. A negative size is refused rather than replaced by the default room.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SignatureRoom,
    ::testing::Values(
        RoomCase{"default_room", 0, OpenSslSignCallback::Answer::kCms, 0, kSignDone, 8192},
        RoomCase{"program_room", 8192, OpenSslSignCallback::Answer::kCms, 0, kSignDone, 32768},
        RoomCase{"signature_filling_the_room", 8192, OpenSslSignCallback::Answer::kFixedSize, 16384, kSignDone, 32768},
        RoomCase{"signature_one_byte_too_large", 8192, OpenSslSignCallback::Answer::kFixedSize, 16385, kSignFailed, 0},
        RoomCase{"negative_room", -1, OpenSslSignCallback::Answer::kCms, 0, kSignFailed, 0}),
    pelcaro_test::CaseName());

// Tests the array's text directly, because a file of this size would be impractical to write.
TEST(SignatureRoom, TheByteRangeOfAFileOfTenDigitSizeFitsItsPlaceholder) {
    // The arguments are the offset of "<", the offset after ">" and the file size. The last number
    // becomes a length: 9999999999 - 5000032770 = 4999967229.
    const std::string tenDigitsEach = pdsdk::ByteRangeArray(5'000'000'000, 5'000'032'770, 9'999'999'999);
    EXPECT_EQ(tenDigitsEach, "[0 5000000000 5000032770 4999967229]");
    // The placeholder ends in the letter that bounds the spaces written after the numbers.
    EXPECT_LT(tenDigitsEach.size(), 1 + pdsdk::kByteRangePlaceholder.size());
    EXPECT_EQ(pdsdk::kByteRangePlaceholder.back(), 'B');
}

// Pins the default to the byte: 4096 bytes fill its 8192 digits and one more byte fails. Both
// attempts use one session, so the callback's answer is changed in between.
TEST(SignatureRoom, TheDefaultRoomHoldsAFourKilobyteSignature) {
    const auto folder = NewTempFolder("default-room");
    SigningSession session(OnePageFile(folder));
    session.callback.signatureSize = 0;
    session.callback.answer = OpenSslSignCallback::Answer::kFixedSize;
    session.callback.fixedSize = 4096;
    EXPECT_EQ(session.Sign(folder / "fits.pdf"), kSignDone);
    session.callback.fixedSize = 4097;
    EXPECT_EQ(session.Sign(folder / "too-large.pdf"), kSignFailed);
}

// A way for the callback to spoil a signing after Sign has accepted its arguments.
struct FailureCase {
    const char* name;
    OpenSslSignCallback::Answer answer;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedSigning : public ::testing::TestWithParam<FailureCase> {};

// Fails a signing, checks that document, page and folder are unchanged, then saves and signs with
// the same session to show that no hidden state is left.
TEST_P(FailedSigning, LeavesTheDocumentAndTheOutputAsTheyWere) {
    const auto folder = NewTempFolder("failed");
    SigningSession session(OnePageFile(folder));
    // Asks for a certification so that the failed attempt also has a /Perms entry to take back.
    session.signer->SetDocMDPPermission(2);
    session.callback.answer = GetParam().answer;
    // Matters to the kFixedSize case, which needs an answer larger than the reserved room.
    session.callback.fixedSize = 20000;
    const fs::path output = folder / "output.pdf";
    // A file already at the output path shows that a failure neither overwrites nor deletes it.
    pelcaro_test::WriteFile(output, "the file that was there");

    ASSERT_EQ(session.Sign(output), kSignFailed);
    EXPECT_EQ(ReadFile(output), "the file that was there");
    // The full listing also catches a temporary file left next to the output.
    EXPECT_EQ(pelcaro_test::FolderNames(folder), (std::vector<std::string>{"output.pdf", "source.pdf"}));
    // The field in the form and the widget on the page are separate traces of an attempt, so both
    // are counted.
    EXPECT_EQ(session.document->CountSignatureFields(), 0);
    EXPECT_EQ(AnnotCount(session), 0);

    // Nothing of the failed attempt reaches a later save, and a later signing starts afresh.
    const fs::path saved = folder / "saved.pdf";
    ASSERT_EQ(save_test::Save(session.document.get(), saved, 0), kSaveDone);
    DocumentPtr reopened = save_test::Open(saved);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->CountSignatureFields(), 0);
    const std::string savedFile = ReadFile(saved);
    // The source has no form, so either key could only come from the failed attempt.
    EXPECT_EQ(savedFile.find("/AcroForm"), std::string::npos);
    EXPECT_EQ(savedFile.find("/Perms"), std::string::npos);

    session.callback.answer = OpenSslSignCallback::Answer::kCms;
    ASSERT_EQ(session.Sign(output), kSignDone);
    ExpectSigned(output, 1);
    // Getting Signature_0 again shows that the failed attempt did not use up the name.
    EXPECT_NE(PdfSigReport(output).find("Signature Field Name: Signature_0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, FailedSigning,
                         ::testing::Values(FailureCase{"callback_fails", OpenSslSignCallback::Answer::kFailure},
                                           FailureCase{"callback_gives_nothing", OpenSslSignCallback::Answer::kNoBytes},
                                           FailureCase{"signature_too_large", OpenSslSignCallback::Answer::kFixedSize}),
                         pelcaro_test::CaseName());

// The target's folder does not exist, so the failure comes from writing and has a result code of
// its own.
TEST(FailedSigning, AnOutputThatCannotBeWrittenLeavesTheDocumentAsItWas) {
    const auto folder = NewTempFolder("no-folder");
    SigningSession session(OnePageFile(folder));
    EXPECT_EQ(session.Sign(folder / "missing" / "signed.pdf"), kSignWriteFailed);
    EXPECT_EQ(session.document->CountSignatureFields(), 0);
    EXPECT_EQ(AnnotCount(session), 0);
    // No digest reached the callback: the output problem is noticed before a signature is asked
    // for, which matters when signing prompts a user or uses a key device.
    EXPECT_TRUE(session.callback.digests.empty());
}

// The three flags say what is supplied to Sign; false leaves that part out.
struct RefusalCase {
    const char* name;
    bool info;
    bool callback;
    bool page;
    SignRect rect;
    int result;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedSigning : public ::testing::TestWithParam<RefusalCase> {};

// Each case must be turned down before the document is touched, so no field, annotation or file
// may appear.
TEST_P(RefusedSigning, AddsNothingAndWritesNothing) {
    const RefusalCase& c = GetParam();
    const auto folder = NewTempFolder("refused");
    SigningSession session(OnePageFile(folder));
    // A signer that never receives sign information, used in place of the session's own by the
    // case without it.
    Released<IPDF_Signer> bare(PDSDK_CreateSigner());
    IPDF_Signer* signer = session.signer.get();
    if (!c.info) {
        signer = bare.get();
        signer->SetSignCallback(&session.callback);  // lost: there is no sign information yet
    } else if (!c.callback) {
        // Passing null takes away the callback that the session's constructor had set.
        signer->SetSignCallback(nullptr);
    }
    const fs::path output = folder / "signed.pdf";
    IPDF_Page* page = c.page ? session.page.get() : nullptr;
    // Calls the signer directly, since SigningSession::Sign would use its own signer and page.
    EXPECT_EQ(signer->Sign(page, c.rect.left, c.rect.bottom, c.rect.right, c.rect.top, output.u16string().c_str()),
              c.result);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(session.document->CountSignatureFields(), 0);
    EXPECT_EQ(AnnotCount(session), 0);
}

// The case lacking both callback and page fixes the order of the checks: information and callback
// come before the page. A rectangle without width or height, such as left and right both 100,
// shares the result of a missing page.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedSigning,
    ::testing::Values(RefusalCase{"no_sign_info", false, true, true, {}, kSignNoInfoOrCallback},
                      RefusalCase{"no_callback_and_no_page", true, false, false, {}, kSignNoInfoOrCallback},
                      RefusalCase{"no_page", true, true, false, {}, kSignNoPage},
                      RefusalCase{"zero_width", true, true, true, {100, 100, 100, 180}, kSignNoPage},
                      RefusalCase{"zero_height", true, true, true, {100, 180, 300, 180}, kSignNoPage}),
    pelcaro_test::CaseName());

// The corners (300, 180) and (100, 100) must be sorted to lower-left, then upper-right, before
// /Rect is written.
TEST(Signing, ARectangleGivenCornersReversedIsSignedInOrder) {
    const auto folder = NewTempFolder("reversed");
    SigningSession session(OnePageFile(folder));
    ASSERT_EQ(session.Sign(folder / "signed.pdf", {300, 180, 100, 100}), kSignDone);
    ExpectSigned(folder / "signed.pdf", 1);
    EXPECT_NE(ReadFile(folder / "signed.pdf").find("/Rect[100 100 300 180]"), std::string::npos);
}

}  // namespace
}  // namespace signer_test
