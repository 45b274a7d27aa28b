#include "pdf-extensions/object_type_scanner.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "pdf-extensions/content_syntax.h"

namespace pdfext {

namespace {

using pdsdk::TryMu;

// Bounds of the decoded data the scanner keeps: past them, objects are loaded as MuPDF loads
// them, which keeps no stream's data whole.
constexpr size_t kMaxStreamBytes = size_t{8} << 20;
constexpr size_t kMaxDecodedBytes = size_t{32} << 20;
// The longest index of an object stream read on its own, without the objects it lists.
constexpr int64_t kMaxIndexBytes = int64_t{1} << 20;
// Each listing of the index takes at least four bytes ("1 0 ").
constexpr int64_t kMinListingBytes = 4;
// Digits of a number read without MuPDF's lexer: any such number fits an int.
constexpr ptrdiff_t kPlainDigits = 9;

// Reads the index as writers make it, each number plain digits followed by white space, which
// MuPDF's lexer reads as those integers; false at anything else (a sign, a comment, a long
// number), which is then left to the lexer.
bool ReadPlainIndex(const fz_buffer& data, int count, int* numbers, int64_t* offsets) {
    const unsigned char* at = data.data;
    const unsigned char* const end = data.data + data.len;
    for (int i = 0; i < 2 * count; ++i) {
        while (at < end && pdsdk::IsPdfWhiteSpace(*at))
            ++at;
        const unsigned char* const digits = at;
        int value = 0;
        while (at < end && *at >= '0' && *at <= '9' && at - digits < kPlainDigits)
            value = value * 10 + (*at++ - '0');
        if (at == digits || at == end || !pdsdk::IsPdfWhiteSpace(*at))
            return false;
        if (i % 2 == 0)
            numbers[i / 2] = value;
        else
            offsets[i / 2] = value;
    }
    return true;
}

// The first bytes of stream number's decoded data (all of it when it is shorter); null when
// it could not be read.
pdsdk::FzBufferPtr ReadDecodedStart(fz_context* ctx, pdf_document* doc, int number, size_t bytes) {
    fz_stream* stream = nullptr;
    fz_buffer* buffer = nullptr;
    const bool read = TryMu(ctx, [&] {
        stream = pdf_open_stream_number(ctx, doc, number);
        buffer = fz_new_buffer(ctx, bytes);
        buffer->len = fz_read(ctx, stream, buffer->data, bytes);
    });
    const pdsdk::FzStreamPtr opened(stream);
    pdsdk::FzBufferPtr start(buffer);
    return read ? std::move(start) : nullptr;
}

// The decoded data of stream number, up to limit bytes; null when it could not be read or
// is longer.
pdsdk::FzBufferPtr ReadDecoded(fz_context* ctx, pdf_document* doc, int number, size_t limit) {
    fz_stream* stream = nullptr;
    fz_buffer* buffer = nullptr;
    bool tooLong = false;
    const bool finished = TryMu(ctx, [&] {
        stream = pdf_open_stream_number(ctx, doc, number);
        buffer = fz_new_buffer(ctx, 4096);
        for (;;) {
            if (buffer->len == buffer->cap) {
                if (buffer->cap >= limit) {
                    tooLong = fz_available(ctx, stream, 1) > 0;
                    break;
                }
                fz_grow_buffer(ctx, buffer);
            }
            const size_t read = fz_read(ctx, stream, buffer->data + buffer->len, buffer->cap - buffer->len);
            if (read == 0)
                break;
            buffer->len += read;
        }
    });
    const pdsdk::FzStreamPtr opened(stream);
    pdsdk::FzBufferPtr decoded(buffer);
    if (!finished || tooLong || decoded->len > limit)
        return nullptr;
    return decoded;
}

}  // namespace

ScannedType ObjectTypeScanner::Scan(int num) {
    const Placement placement = PlacementOf(num);
    if (placement.type == 'n')
        return ScanDictionaryType(ctx_, doc_, num);
    if (placement.stream == 0)
        return ScannedType::kUnknown;
    const DecodedStream& decoded = Decoded(placement.stream);
    if (!decoded.data)
        return ScannedType::kUnknown;
    const auto listed =
        std::lower_bound(decoded.listings.begin(), decoded.listings.end(), num,
                         [](const std::pair<int, int64_t>& listing, int number) { return listing.first < number; });
    if (listed == decoded.listings.end() || listed->first != num || listed->second < 0)
        return ScannedType::kUnknown;
    const auto length = static_cast<int64_t>(decoded.data->len);
    if (decoded.first > length || listed->second >= length - decoded.first)
        return ScannedType::kUnknown;
    const int64_t start = decoded.first + listed->second;
    const std::string_view text(reinterpret_cast<const char*>(decoded.data->data) + start,
                                static_cast<size_t>(length - start));
    return ScanDictionaryText(text);
}

bool ObjectTypeScanner::ListsUnread(int num) {
    const int stream = PlacementOf(num).stream;
    if (stream == 0)
        return false;
    auto known = indexes_.find(stream);
    if (known == indexes_.end())
        known = indexes_.emplace(stream, ListedNumbers(stream)).first;
    return std::binary_search(known->second.begin(), known->second.end(), num);
}

ObjectTypeScanner::Placement ObjectTypeScanner::PlacementOf(int num) const {
    Placement placement;
    char type = 0;
    int64_t stream = 0;
    const bool found = TryMu(ctx_, [&] {
        if (num <= 0 || num >= pdf_xref_len(ctx_, doc_))
            return;
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx_, doc_, num);
        if (!entry || entry->obj)
            return;
        type = entry->type;
        stream = entry->ofs;
    });
    if (!found)
        return placement;
    placement.type = type;
    if (type == 'o' && stream > 0 && stream <= PDF_MAX_OBJECT_NUMBER)
        placement.stream = static_cast<int>(stream);
    return placement;
}

// The object numbers stream lists, read from its index alone, in order; none when it is no
// object stream or its index is not written as writers write it.
std::vector<int> ObjectTypeScanner::ListedNumbers(int stream) {
    pdf_obj* dict = nullptr;
    bool objectStream = false;
    int count = 0;
    int64_t first = 0;
    // Its dictionary is read as it stands, not kept as MuPDF keeps what it loads: nothing in it
    // is encrypted, and nothing else needs it.
    const bool read = TryMu(ctx_, [&] {
        dict = pdf_load_unencrypted_object(ctx_, doc_, stream);
        objectStream = pdf_name_eq(ctx_, pdf_dict_get(ctx_, dict, PDF_NAME(Type)), PDF_NAME(ObjStm));
        count = pdf_dict_get_int(ctx_, dict, PDF_NAME(N));
        first = pdf_dict_get_int(ctx_, dict, PDF_NAME(First));
    });
    const pdsdk::PdfObjPtr loaded(dict);
    if (!read || !objectStream || count <= 0 || first <= 0 || first > kMaxIndexBytes ||
        count > first / kMinListingBytes)
        return {};
    // The white space after the last offset may stand at first.
    const pdsdk::FzBufferPtr index = ReadDecodedStart(ctx_, doc_, stream, static_cast<size_t>(first) + 1);
    std::vector<int> numbers(static_cast<size_t>(count));
    std::vector<int64_t> offsets(static_cast<size_t>(count));
    if (!index || !ReadPlainIndex(*index, count, numbers.data(), offsets.data()))
        return {};
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

const ObjectTypeScanner::DecodedStream& ObjectTypeScanner::Decoded(int number) {
    const auto known = streams_.find(number);
    if (known != streams_.end())
        return known->second;
    DecodedStream& stream = streams_[number];
    if (decodedBytes_ >= kMaxDecodedBytes)
        return stream;
    pdf_obj* dict = nullptr;
    int count = 0;
    const size_t limit = std::min(kMaxStreamBytes, kMaxDecodedBytes - decodedBytes_);
    const bool read = TryMu(ctx_, [&] {
        dict = pdf_load_object(ctx_, doc_, number);
        count = pdf_dict_get_int(ctx_, dict, PDF_NAME(N));
        stream.first = pdf_dict_get_int(ctx_, dict, PDF_NAME(First));
    });
    const pdsdk::PdfObjPtr loaded(dict);
    pdsdk::FzBufferPtr owned = read ? ReadDecoded(ctx_, doc_, number, limit) : nullptr;
    // MuPDF refuses a stream whose listing could not hold object numbers.
    if (!read || !owned || count < 0 || count > PDF_MAX_OBJECT_NUMBER || stream.first < 0 ||
        stream.first > PDF_MAX_OBJECT_NUMBER || stream.first + count - 1 > PDF_MAX_OBJECT_NUMBER)
        return stream;
    decodedBytes_ += owned->len;
    stream.data = std::move(owned);
    if (!ReadIndex(stream, count))
        stream.data.reset();
    return stream;
}

// Reads the stream's index of object numbers and offsets as MuPDF reads it, passing over
// numbers out of the document's range as it does.
bool ObjectTypeScanner::ReadIndex(DecodedStream& stream, int count) {
    if (count > static_cast<int64_t>(stream.data->len) / kMinListingBytes)
        return false;
    std::vector<int> numbers(static_cast<size_t>(count));
    std::vector<int64_t> offsets(static_cast<size_t>(count));
    int* numberAt = numbers.data();
    int64_t* offsetAt = offsets.data();
    fz_buffer* data = stream.data.get();
    int length = 0;
    if (!TryMu(ctx_, [&] { length = pdf_xref_len(ctx_, doc_); }))
        return false;
    if (!ReadPlainIndex(*data, count, numberAt, offsetAt)) {
        fz_stream* index = nullptr;
        pdf_lexbuf lexbuf;
        pdf_lexbuf_init(ctx_, &lexbuf, PDF_LEXBUF_SMALL);
        const bool read = TryMu(ctx_, [&] {
            index = fz_open_buffer(ctx_, data);
            for (int i = 0; i < count; ++i) {
                if (pdf_lex(ctx_, index, &lexbuf) != PDF_TOK_INT)
                    fz_throw(ctx_, FZ_ERROR_GENERIC, "corrupt object stream");
                numberAt[i] = lexbuf.i;
                if (pdf_lex(ctx_, index, &lexbuf) != PDF_TOK_INT)
                    fz_throw(ctx_, FZ_ERROR_GENERIC, "corrupt object stream");
                offsetAt[i] = lexbuf.i;
            }
        });
        const pdsdk::FzStreamPtr opened(index);
        pdf_lexbuf_fin(ctx_, &lexbuf);
        if (!read)
            return false;
    }
    stream.listings.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (numbers[i] > 0 && numbers[i] < length)
            stream.listings.emplace_back(numbers[i], offsets[i]);
    std::stable_sort(stream.listings.begin(), stream.listings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

}  // namespace pdfext
