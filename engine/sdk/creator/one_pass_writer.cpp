#include "sdk/creator/object_stream_pass.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mupdf_guard.h"

using namespace pdsdk;
using pdfext::PassResult;

namespace {

// Objects packed into one stream, as other writers do: a reader that wants one object
// inflates few others with it.
constexpr size_t kObjectsPerStream = 100;
// Objects written between two questions to the caller.
constexpr int kObjectsPerStep = 64;
// The version that brought object streams, as pdf_version() gives it.
constexpr int kObjectStreamVersion = 15;
constexpr int kLargestGeneration = 65535;
// Bytes copied from a stream at a time.
constexpr size_t kCopyChunk = 16 * 1024;

using FzOutputPtr = MuPtr<fz_output, fz_drop_output>;

// One row of the cross-reference stream.
struct XrefRow {
    uint8_t type = 0;    // 0 free, 1 at an offset in the file, 2 inside an object stream
    uint64_t where = 0;  // the offset, or the object stream's number
    uint32_t index = 0;  // the generation, or the place inside the object stream
};

std::optional<std::string> Deflated(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    deflated.resize(size);
    return deflated;
}

int BytesFor(uint64_t value) {
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return bytes;
}

void AppendBigEndian(std::string& to, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        to.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// One object of the input as it is written again.
struct InputObject {
    bool inUse = false;
    bool stream = false;
    int generation = 0;
    int64_t length = 0;  // a stream's encoded bytes
};

// The input, read back with MuPDF, and one buffer that holds the text of the object read last.
class InputFile {
public:
    bool Open(FILE* input) {
        fz_context* ctx = Ctx();
        fz_stream* stream = nullptr;
        pdf_document* doc = nullptr;
        fz_buffer* text = nullptr;
        fz_output* out = nullptr;
        const bool opened = TryMu(ctx, [&] {
            stream = fz_open_file_ptr_no_close(ctx, input);
            doc = pdf_open_document_with_stream(ctx, stream);
            text = fz_new_buffer(ctx, 4096);
            out = fz_new_output_with_buffer(ctx, text);
            count_ = pdf_xref_len(ctx, doc);
            version_ = pdf_version(ctx, doc);
            encrypted_ = doc->crypt != nullptr;
        });
        stream_.reset(stream);
        doc_.reset(doc);
        text_.reset(text);
        out_.reset(out);
        return opened && !encrypted_;
    }

    int Count() const { return count_; }
    int Version() const { return version_; }

    // Reads object num; its text (a stream's dictionary) is Text() until the next read.
    bool Read(int num, InputObject& object) {
        fz_context* ctx = Ctx();
        pdf_obj* obj = nullptr;
        char type = 0;
        object.stream = false;
        object.generation = 0;
        object.length = 0;
        const bool read = TryMu(ctx, [&] {
            fz_clear_buffer(ctx, text_.get());
            const pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc_.get(), num);
            type = entry->type;
            object.generation = entry->gen;
            if (type != 'n' && type != 'o')
                return;
            obj = pdf_load_object(ctx, doc_.get(), num);
            object.stream = pdf_obj_num_is_stream(ctx, doc_.get(), num);
            // MuPDF wrote the input with every stream's length given directly.
            if (object.stream)
                object.length = pdf_to_int64(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Length)));
            pdf_print_obj(ctx, out_.get(), obj, 1, 0);
        });
        PdfObjPtr owner(obj);
        object.inUse = type == 'n' || type == 'o';
        return read;
    }

    // Hands the encoded bytes of stream num to sink a chunk at a time, without holding them
    // whole; false unless there were exactly length of them.
    bool CopyStream(int num, int64_t length, const std::function<void(std::string_view)>& sink) {
        fz_context* ctx = Ctx();
        fz_stream* raw = nullptr;
        int64_t copied = 0;
        const bool read = TryMu(ctx, [&] {
            raw = pdf_open_raw_stream_number(ctx, doc_.get(), num);
            unsigned char chunk[kCopyChunk];
            for (size_t n; (n = fz_read(ctx, raw, chunk, sizeof chunk)) > 0; copied += static_cast<int64_t>(n))
                sink({reinterpret_cast<const char*>(chunk), n});
        });
        FzStreamPtr owner(raw);
        return read && copied == length;
    }

    // The trailer's entries (not those of its cross-reference section) with the given
    // cross-reference stream's entries, as the text of one dictionary in Text().
    bool ReadXrefDictionary(int size, const int (&widths)[3], size_t length) {
        fz_context* ctx = Ctx();
        pdf_obj* dict = nullptr;
        const bool read = TryMu(ctx, [&] {
            fz_clear_buffer(ctx, text_.get());
            pdf_obj* trailer = pdf_trailer(ctx, doc_.get());
            dict = pdf_new_dict(ctx, doc_.get(), 8);
            for (int i = 0, n = pdf_dict_len(ctx, trailer); i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, trailer, i);
                if (!IsSectionKey(key))
                    pdf_dict_put(ctx, dict, key, pdf_dict_get_val(ctx, trailer, i));
            }
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XRef));
            pdf_dict_put_int(ctx, dict, PDF_NAME(Size), size);
            pdf_obj* w = pdf_dict_put_array(ctx, dict, PDF_NAME(W), 3);
            for (const int width : widths)
                pdf_array_push_int(ctx, w, width);
            pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
            pdf_dict_put_int(ctx, dict, PDF_NAME(Length), static_cast<int64_t>(length));
            pdf_print_obj(ctx, out_.get(), dict, 1, 0);
        });
        PdfObjPtr owner(dict);
        return read;
    }

    std::string_view Text() const {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(Ctx(), text_.get(), &data);
        return {reinterpret_cast<const char*>(data), size};
    }

private:
    static bool IsSectionKey(pdf_obj* key) {
        for (pdf_obj* name : {PDF_NAME(Size), PDF_NAME(Prev), PDF_NAME(XRefStm), PDF_NAME(Type), PDF_NAME(W),
                              PDF_NAME(Index), PDF_NAME(Filter), PDF_NAME(DecodeParms), PDF_NAME(Length)})
            if (pdf_name_eq(Ctx(), key, name))
                return true;
        return false;
    }

    // Declared in the order they are dropped backwards: the output before its buffer, the
    // document before its stream.
    FzStreamPtr stream_;
    PdfDocumentPtr doc_;
    FzBufferPtr text_;
    FzOutputPtr out_;
    int count_ = 0;
    int version_ = 0;
    bool encrypted_ = false;
};

// The output file: objects written whole or packed into object streams, and the
// cross-reference stream that finds them.
class PackedOutput {
public:
    PackedOutput(FILE* file, int count) : file_(file), rows_(static_cast<size_t>(count)) {
        if (!rows_.empty())
            rows_[0].index = kLargestGeneration;
    }

    void WriteHeader(int version) {
        version = std::max(version, kObjectStreamVersion);
        Write("%PDF-" + std::to_string(version / 10) + "." + std::to_string(version % 10) + "\n%\xE2\xE3\xCF\xD3\n");
    }

    // Writes object num as it is, its text in input's Text(); false when a stream's bytes
    // could not be copied.
    bool WriteWhole(int num, const InputObject& object, InputFile& input) {
        rows_[num] = {1, offset_, static_cast<uint32_t>(object.generation)};
        Write(std::to_string(num) + " " + std::to_string(object.generation) + " obj\n");
        Write(input.Text());
        if (object.stream) {
            Write("\nstream\n");
            if (!input.CopyStream(num, object.length, [this](std::string_view bytes) { Write(bytes); }))
                return false;
            Write("\nendstream");
        }
        Write("\nendobj\n");
        return true;
    }

    // Packs a plain object of generation 0; false when its stream could not be written.
    bool Pack(int num, std::string_view text) {
        packed_.push_back(num);
        packedOffsets_.push_back(packedText_.size());
        packedText_.append(text);
        packedText_.push_back('\n');
        return packed_.size() < kObjectsPerStream || WritePacked();
    }

    // Writes the objects packed so far as one object stream.
    bool WritePacked() {
        if (packed_.empty())
            return true;
        const uint64_t streamNum = rows_.size();
        std::string stream;
        for (size_t i = 0; i < packed_.size(); ++i) {
            stream += std::to_string(packed_[i]) + " " + std::to_string(packedOffsets_[i]) + " ";
            rows_[static_cast<size_t>(packed_[i])] = {2, streamNum, static_cast<uint32_t>(i)};
        }
        stream.back() = '\n';
        const size_t first = stream.size();
        stream += packedText_;
        const std::optional<std::string> deflated = Deflated(stream);
        if (!deflated)
            return false;
        rows_.push_back({1, offset_, 0});
        Write(std::to_string(streamNum) + " 0 obj\n<</Type/ObjStm/N " + std::to_string(packed_.size()) +
              "/First " + std::to_string(first) + "/Filter/FlateDecode/Length " + std::to_string(deflated->size()) +
              ">>\nstream\n");
        Write(*deflated);
        Write("\nendstream\nendobj\n");
        packed_.clear();
        packedOffsets_.clear();
        packedText_.clear();
        return true;
    }

    // Writes the cross-reference stream, which lists itself, with the trailer's entries and
    // the end of the file.
    bool WriteXrefStream(InputFile& input) {
        const uint64_t start = offset_;
        rows_.push_back({1, start, 0});
        uint64_t largestWhere = 0;
        uint32_t largestIndex = 0;
        for (const XrefRow& row : rows_) {
            largestWhere = std::max(largestWhere, row.where);
            largestIndex = std::max(largestIndex, row.index);
        }
        const int widths[3] = {1, BytesFor(largestWhere), BytesFor(largestIndex)};
        std::string table;
        table.reserve(rows_.size() * static_cast<size_t>(widths[0] + widths[1] + widths[2]));
        for (const XrefRow& row : rows_) {
            AppendBigEndian(table, row.type, widths[0]);
            AppendBigEndian(table, row.where, widths[1]);
            AppendBigEndian(table, row.index, widths[2]);
        }
        const std::optional<std::string> deflated = Deflated(table);
        const int size = static_cast<int>(rows_.size());
        if (!deflated || !input.ReadXrefDictionary(size, widths, deflated->size()))
            return false;
        Write(std::to_string(size - 1) + " 0 obj\n");
        Write(input.Text());
        Write("\nstream\n");
        Write(*deflated);
        Write("\nendstream\nendobj\nstartxref\n" + std::to_string(start) + "\n%%EOF\n");
        return true;
    }

    bool Ok() const { return ok_; }

private:
    void Write(std::string_view bytes) {
        if (ok_ && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            ok_ = false;
        offset_ += bytes.size();
    }

    FILE* file_;
    uint64_t offset_ = 0;
    bool ok_ = true;
    std::vector<XrefRow> rows_;
    std::vector<int> packed_;
    std::vector<size_t> packedOffsets_;
    std::string packedText_;
};

}  // namespace

PassResult WriteWithObjectStreams(FILE* input, FILE* output, const std::function<bool()>& step) {
    InputFile file;
    if (std::fflush(input) != 0 || !file.Open(input))
        return PassResult::kFailed;
    PackedOutput packed(output, file.Count());
    packed.WriteHeader(file.Version());
    InputObject object;
    for (int num = 1; num < file.Count(); ++num) {
        if (num % kObjectsPerStep == 0 && step && !step())
            return PassResult::kCancelled;
        if (!file.Read(num, object))
            return PassResult::kFailed;
        if (!object.inUse)
            continue;
        if (object.stream || object.generation != 0 ? !packed.WriteWhole(num, object, file)
                                                    : !packed.Pack(num, file.Text()))
            return PassResult::kFailed;
        if (!packed.Ok())
            return PassResult::kFailed;
    }
    if (!packed.WritePacked() || !packed.WriteXrefStream(file) || !packed.Ok() || std::fflush(output) != 0)
        return PassResult::kFailed;
    return PassResult::kDone;
}
