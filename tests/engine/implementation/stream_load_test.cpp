// Streams read whole: a /Length that cannot be right is dropped and the data read up to its
// "endstream", instead of asking for a buffer of that length; a sound length stays.
#include <gtest/gtest.h>

#include <string>

#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"

namespace {

using pdsdk::StreamData;

// Stored as ASCII hex: the decoded data shows the filter was applied.
const std::string kStored = "48656C6C6F2C2073747265616D>";
// Builds a tiny PDF whose object 3 is a hex-encoded stream, changes only how its /Length is given,
// and loads the stream raw and decoded. The data must come out the same in each case; what differs
// is whether the /Length entry is still in the dictionary afterwards. A last test covers objects
// that are not streams.
const std::string kDecoded = "Hello, stream";

struct LengthCase {
    const char* name;
    std::string length;        // as written in the stream dictionary
    std::string lengthObject;  // object 4, for a length given by reference
    // Whether /Length is still in the dictionary after loading.
    bool kept;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class StreamLoad : public testing::TestWithParam<LengthCase> {};

TEST_P(StreamLoad, ReadsTheWholeDataWhateverTheLengthSays) {
    const LengthCase& c = GetParam();
    // Objects are numbered in list order from 1, so the stream is 3 and the length object is 4,
    // the target of "4 0 R".
    const std::string bytes = pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Filter /ASCIIHexDecode /Length " + c.length + " >>\nstream\n" + kStored + "\nendstream",
        c.lengthObject.empty() ? "null" : c.lengthObject,
    });
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = nullptr;
    ASSERT_TRUE(pdsdk::TryMu(ctx, [&] {
        fz_stream* file = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_try(ctx) { doc = pdf_open_document_with_stream(ctx, file); }
        // The document holds its own reference to the file stream, so this one is dropped whether
        // or not opening succeeded.
        fz_always(ctx) { fz_drop_stream(ctx, file); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }));
    const pdsdk::PdfDocumentPtr owner(doc);
    const pdsdk::PdfObjPtr stream(pdf_new_indirect(ctx, doc, 3, 0));

    const auto load = [&](StreamData data) {
        fz_buffer* buffer = nullptr;
        EXPECT_TRUE(pdsdk::TryMu(ctx, [&] { buffer = pdsdk::LoadStream(ctx, stream.get(), data); }));
        // Frees the buffer when the lambda returns; the string has copied the bytes by then.
        const pdsdk::FzBufferPtr held(buffer);
        unsigned char* start = nullptr;
        const size_t size = buffer ? fz_buffer_storage(ctx, buffer, &start) : 0;
        return std::string(reinterpret_cast<const char*>(start), size);
    };
    // Compares only the beginning, so bytes after the stored text, such as the line break before
    // "endstream", do not matter.
    EXPECT_EQ(load(StreamData::kRaw).substr(0, kStored.size()), kStored);
    EXPECT_EQ(load(StreamData::kDecoded), kDecoded);
    EXPECT_EQ(pdf_dict_get(ctx, stream.get(), PDF_NAME(Length)) != nullptr, c.kept);
}

// The stored data is 27 bytes: 26 hex digits for 13 characters, and the closing ">". NotANumber
// therefore holds the right figure, but as a string, and is dropped for its type.
INSTANTIATE_TEST_SUITE_P(Lengths, StreamLoad,
                         testing::Values(LengthCase{"Sound", std::to_string(kStored.size()), "", true},
                                         LengthCase{"SoundByReference", "4 0 R", std::to_string(kStored.size()), true},
                                         LengthCase{"LeastInt", "-2147483648", "", false},
                                         LengthCase{"MinusOne", "-1", "", false},
                                         LengthCase{"LargestInt64", "9223372036854775807", "", false},
                                         LengthCase{"PastTheFile", "4000000000", "", false},
                                         LengthCase{"NegativeByReference", "4 0 R", "-2147483648", false},
                                         LengthCase{"NotANumber", "(27)", "", false}),
                         pelcaro_test::CaseName());

// A dictionary without stream data and a null object must both throw instead of returning an empty
// buffer.
TEST(StreamLoad, WhatIsNoStreamIsAnError) {
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* dict = nullptr;
    ASSERT_TRUE(pdsdk::TryMu(ctx, [&] { dict = pdf_new_dict(ctx, nullptr, 1); }));
    const pdsdk::PdfObjPtr owner(dict);
    EXPECT_FALSE(pdsdk::TryMu(ctx, [&] { fz_drop_buffer(ctx, pdsdk::LoadStream(ctx, dict, StreamData::kRaw)); }));
    EXPECT_FALSE(
        pdsdk::TryMu(ctx, [&] { fz_drop_buffer(ctx, pdsdk::LoadStream(ctx, nullptr, StreamData::kDecoded)); }));
}

}  // namespace
