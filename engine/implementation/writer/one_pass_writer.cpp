#include "implementation/writer/one_pass_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mupdf_guard.h"
#include "core/stream_load.h"

using namespace pdsdk;
using pdfext::PassResult;

namespace {

// Objects packed into one stream, as other writers do: a reader that wants one object
// inflates few others with it.
constexpr size_t kObjectsPerStream = 100;
// The version that brought object streams and cross-reference streams, as pdf_version() gives it.
constexpr int kObjectStreamVersion = 15;
constexpr int kLargestGeneration = 65535;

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

// Where MuPDF's encryption hands its output.
void AppendTo(fz_context*, void* to, const unsigned char* data, size_t n) {
    static_cast<std::string*>(to)->append(reinterpret_cast<const char*>(data), n);
}

// A filter list of one filter as the name alone, with its parameters alone (none when null),
// as MuPDF writes them: some readers check a stream only where its filter is a name.
void SimplifyFilters(fz_context* ctx, pdf_obj* dict) {
    pdf_obj* filters = pdf_dict_get(ctx, dict, PDF_NAME(Filter));
    if (!pdf_is_array(ctx, filters) || pdf_array_len(ctx, filters) != 1)
        return;
    pdf_dict_put(ctx, dict, PDF_NAME(Filter), pdf_array_get(ctx, filters, 0));
    pdf_obj* parameters = pdf_dict_get(ctx, dict, PDF_NAME(DecodeParms));
    if (!pdf_is_array(ctx, parameters))
        return;
    pdf_obj* only = pdf_array_get(ctx, parameters, 0);
    if (pdf_is_dict(ctx, only))
        pdf_dict_put(ctx, dict, PDF_NAME(DecodeParms), only);
    else
        pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
}

bool IsTypeOf(fz_context* ctx, pdf_obj* dict, pdf_obj* type) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Type)), type);
}

// Marks every object the trailer leads to (its encryption dictionary aside: the writer writes
// the one it is given). Walks with a list of its own, so no depth of nesting exhausts a stack.
bool MarkReachable(fz_context* ctx, pdf_document* doc, std::vector<uint8_t>& live) {
    std::vector<pdf_obj*> todo;
    return TryMu(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        for (int i = 0, n = pdf_dict_len(ctx, trailer); i < n; ++i)
            if (!pdf_name_eq(ctx, pdf_dict_get_key(ctx, trailer, i), PDF_NAME(Encrypt)))
                todo.push_back(pdf_dict_get_val(ctx, trailer, i));
        while (!todo.empty()) {
            pdf_obj* value = todo.back();
            todo.pop_back();
            if (pdf_is_indirect(ctx, value)) {
                const int num = pdf_to_num(ctx, value);
                if (num <= 0 || num >= static_cast<int>(live.size()) || live[static_cast<size_t>(num)])
                    continue;
                live[static_cast<size_t>(num)] = 1;
                value = pdf_resolve_indirect(ctx, value);
            }
            if (pdf_is_dict(ctx, value)) {
                for (int i = 0, n = pdf_dict_len(ctx, value); i < n; ++i)
                    todo.push_back(pdf_dict_get_val(ctx, value, i));
            } else if (pdf_is_array(ctx, value)) {
                for (int i = 0, n = pdf_array_len(ctx, value); i < n; ++i)
                    todo.push_back(pdf_array_get(ctx, value, i));
            }
        }
    });
}

// One object of the document as it is written.
struct ObjectToWrite {
    bool write = false;  // in use, and no object or cross-reference stream of the source
    bool stream = false;
    int generation = 0;
};

// The document's objects as text and stream data ready to be written, one at a time.
class DocumentObjects {
public:
    DocumentObjects(pdf_document* doc, const OnePassOptions& options) : doc_(doc), options_(options) {}

    bool Open() {
        fz_context* ctx = Ctx();
        fz_buffer* text = nullptr;
        fz_output* out = nullptr;
        const bool opened = TryMu(ctx, [&] {
            text = fz_new_buffer(ctx, 4096);
            out = fz_new_output_with_buffer(ctx, text);
            count_ = pdf_xref_len(ctx, doc_);
            version_ = pdf_version(ctx, doc_);
        });
        text_.reset(text);
        out_.reset(out);
        return opened;
    }

    int Count() const { return count_; }
    int Version() const { return version_; }

    // Reads object num; it is the current object until the next read.
    bool Read(int num, ObjectToWrite& object) {
        fz_context* ctx = Ctx();
        pdf_obj* obj = nullptr;
        char type = 0;
        int generation = 0;
        bool stream = false;
        bool sourceStructure = false;
        const bool read = TryMu(ctx, [&] {
            const pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc_, num);
            type = entry->type;
            // An object inside an object stream has generation 0; its entry keeps its place there.
            generation = type == 'n' ? entry->gen : 0;
            if (type != 'n' && type != 'o')
                return;
            obj = pdf_load_object(ctx, doc_, num);
            stream = pdf_obj_num_is_stream(ctx, doc_, num);
            sourceStructure = stream && (IsTypeOf(ctx, obj, PDF_NAME(ObjStm)) || IsTypeOf(ctx, obj, PDF_NAME(XRef)));
        });
        current_.reset(obj);
        object.write = read && (type == 'n' || type == 'o') && !sourceStructure;
        object.stream = stream;
        object.generation = generation;
        return read;
    }

    // The current object's text as it goes into an object stream, which is encrypted whole.
    bool PrintPacked() {
        fz_context* ctx = Ctx();
        return TryMu(ctx, [&] {
            fz_clear_buffer(ctx, text_.get());
            pdf_print_obj(ctx, out_.get(), current_.get(), 1, 0);
        });
    }

    // The current object, number num, as written on its own: its text, and for a stream its
    // data in data (compressed when it had no filter, then encrypted).
    bool PrintWhole(int num, const ObjectToWrite& object, std::string& data) {
        data.clear();
        if (!object.stream)
            return Print(current_.get(), num, object.generation);
        fz_context* ctx = Ctx();
        fz_buffer* raw = nullptr;
        bool compress = false;
        const bool loaded = TryMu(ctx, [&] {
            raw = LoadStream(ctx, doc_, num, StreamData::kRaw);
            // Metadata stays readable to tools that do not inflate, as other writers keep it.
            compress = !pdf_dict_get(ctx, current_.get(), PDF_NAME(Filter)) &&
                       !IsTypeOf(ctx, current_.get(), PDF_NAME(Metadata));
        });
        const FzBufferPtr owner(raw);
        if (!loaded)
            return false;
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, raw, &bytes);
        const std::string_view stored(reinterpret_cast<const char*>(bytes), size);
        if (compress) {
            std::optional<std::string> deflated = Deflated(stored);
            if (!deflated)
                return false;
            data = std::move(*deflated);
        } else {
            data.assign(stored);
        }
        if (!Encrypt(num, object.generation, data))
            return false;
        pdf_obj* dict = nullptr;
        const bool made = TryMu(ctx, [&] {
            dict = pdf_copy_dict(ctx, current_.get());
            if (compress) {
                pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
                pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
            }
            SimplifyFilters(ctx, dict);
            pdf_dict_put_int(ctx, dict, PDF_NAME(Length), static_cast<int64_t>(data.size()));
        });
        const PdfObjPtr dictOwner(dict);
        return made && Print(dict, num, object.generation);
    }

    // Encrypts bytes as the data of stream num in place; nothing to do without security.
    bool Encrypt(int num, int generation, std::string& bytes) {
        if (!options_.crypt)
            return true;
        std::string encrypted;
        const bool done = TryMu(Ctx(), [&] {
            fz_context* ctx = Ctx();
            encrypted.reserve(pdf_encrypted_len(ctx, options_.crypt, num, generation, bytes.size()));
            pdf_encrypt_data(ctx, options_.crypt, num, generation, AppendTo, &encrypted,
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        });
        bytes = std::move(encrypted);
        return done;
    }

    // The encryption dictionary, whose strings are never encrypted.
    bool PrintEncryption() {
        fz_context* ctx = Ctx();
        return TryMu(ctx, [&] {
            fz_clear_buffer(ctx, text_.get());
            pdf_print_obj(ctx, out_.get(), options_.encryption, 1, 0);
        });
    }

    // The trailer's entries (not those of its cross-reference section) with the given
    // cross-reference stream's entries, the new encryption and its ID, as one dictionary.
    bool PrintXrefDictionary(int size, const int (&widths)[3], size_t length, int encryptionNum) {
        fz_context* ctx = Ctx();
        pdf_obj* dict = nullptr;
        const bool printed = TryMu(ctx, [&] {
            fz_clear_buffer(ctx, text_.get());
            pdf_obj* trailer = pdf_trailer(ctx, doc_);
            dict = pdf_new_dict(ctx, doc_, 10);
            for (int i = 0, n = pdf_dict_len(ctx, trailer); i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, trailer, i);
                if (!IsSectionKey(ctx, key))
                    pdf_dict_put(ctx, dict, key, pdf_dict_get_val(ctx, trailer, i));
            }
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XRef));
            pdf_dict_put_int(ctx, dict, PDF_NAME(Size), size);
            pdf_obj* w = pdf_dict_put_array(ctx, dict, PDF_NAME(W), 3);
            for (const int width : widths)
                pdf_array_push_int(ctx, w, width);
            pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
            pdf_dict_put_int(ctx, dict, PDF_NAME(Length), static_cast<int64_t>(length));
            if (options_.encryption) {
                pdf_dict_put_drop(ctx, dict, PDF_NAME(Encrypt), pdf_new_indirect(ctx, doc_, encryptionNum, 0));
                pdf_dict_put(ctx, dict, PDF_NAME(ID), options_.id);
            }
            pdf_print_obj(ctx, out_.get(), dict, 1, 0);
        });
        const PdfObjPtr owner(dict);
        return printed;
    }

    std::string_view Text() const {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(Ctx(), text_.get(), &data);
        return {reinterpret_cast<const char*>(data), size};
    }

private:
    static bool IsSectionKey(fz_context* ctx, pdf_obj* key) {
        for (pdf_obj* name :
             {PDF_NAME(Size), PDF_NAME(Prev), PDF_NAME(XRefStm), PDF_NAME(Type), PDF_NAME(W), PDF_NAME(Index),
              PDF_NAME(Filter), PDF_NAME(DecodeParms), PDF_NAME(Length), PDF_NAME(Encrypt)})
            if (pdf_name_eq(ctx, key, name))
                return true;
        return false;
    }

    bool Print(pdf_obj* obj, int num, int generation) {
        fz_context* ctx = Ctx();
        return TryMu(ctx, [&] {
            fz_clear_buffer(ctx, text_.get());
            pdf_print_encrypted_obj(ctx, out_.get(), obj, 1, 0, options_.crypt, num, generation);
        });
    }

    pdf_document* doc_;
    const OnePassOptions& options_;
    PdfObjPtr current_;
    // The output before its buffer: members are dropped backwards.
    FzBufferPtr text_;
    FzOutputPtr out_;
    int count_ = 0;
    int version_ = 0;
};

// The output file: objects written whole or packed into object streams, and the
// cross-reference stream that finds them.
class PackedOutput {
public:
    PackedOutput(FILE* file, DocumentObjects& objects)
        : file_(file), objects_(objects), rows_(static_cast<size_t>(objects.Count())) {
        if (!rows_.empty())
            rows_[0].index = kLargestGeneration;
    }

    void WriteHeader(int version) {
        version = std::max(version, kObjectStreamVersion);
        Write("%PDF-" + std::to_string(version / 10) + "." + std::to_string(version % 10) + "\n%\xE2\xE3\xCF\xD3\n");
    }

    // A number after the document's own, for an object the writer adds.
    int NewNumber() {
        rows_.emplace_back();
        return static_cast<int>(rows_.size() - 1);
    }

    // Writes object num with the text the objects printed last, and a stream's data.
    void WriteWhole(int num, int generation, bool stream, std::string_view data) {
        rows_[static_cast<size_t>(num)] = {1, offset_, static_cast<uint32_t>(generation)};
        Write(std::to_string(num) + " " + std::to_string(generation) + " obj\n");
        Write(objects_.Text());
        if (stream) {
            Write("\nstream\n");
            Write(data);
            Write("\nendstream");
        }
        Write("\nendobj\n");
    }

    // Packs the text the objects printed last as object num (generation 0); false when a
    // full object stream could not be written.
    bool Pack(int num) {
        packed_.push_back(num);
        packedOffsets_.push_back(packedText_.size());
        packedText_.append(objects_.Text());
        packedText_.push_back('\n');
        return packed_.size() < kObjectsPerStream || WritePacked();
    }

    // Writes the objects packed so far as one object stream.
    bool WritePacked() {
        if (packed_.empty())
            return true;
        const int streamNum = NewNumber();
        std::string stream;
        for (size_t i = 0; i < packed_.size(); ++i) {
            stream += std::to_string(packed_[i]) + " " + std::to_string(packedOffsets_[i]) + " ";
            rows_[static_cast<size_t>(packed_[i])] = {2, static_cast<uint64_t>(streamNum), static_cast<uint32_t>(i)};
        }
        stream.back() = '\n';
        const size_t first = stream.size();
        stream += packedText_;
        std::optional<std::string> deflated = Deflated(stream);
        if (!deflated || !objects_.Encrypt(streamNum, 0, *deflated))
            return false;
        rows_[static_cast<size_t>(streamNum)] = {1, offset_, 0};
        Write(std::to_string(streamNum) + " 0 obj\n<</Type/ObjStm/N " + std::to_string(packed_.size()) + "/First " +
              std::to_string(first) + "/Filter/FlateDecode/Length " + std::to_string(deflated->size()) +
              ">>\nstream\n");
        Write(*deflated);
        Write("\nendstream\nendobj\n");
        packed_.clear();
        packedOffsets_.clear();
        packedText_.clear();
        return true;
    }

    // Writes the cross-reference stream, which lists itself and is never encrypted, with the
    // trailer's entries and the end of the file.
    bool WriteXrefStream(int encryptionNum) {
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
        if (!deflated || !objects_.PrintXrefDictionary(size, widths, deflated->size(), encryptionNum))
            return false;
        Write(std::to_string(size - 1) + " 0 obj\n");
        Write(objects_.Text());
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
    DocumentObjects& objects_;
    uint64_t offset_ = 0;
    bool ok_ = true;
    std::vector<XrefRow> rows_;
    std::vector<int> packed_;
    std::vector<size_t> packedOffsets_;
    std::string packedText_;
};

}  // namespace

PassResult WriteInOnePass(pdf_document* doc, FILE* output, const OnePassOptions& options,
                          const std::function<bool()>& step) {
    DocumentObjects objects(doc, options);
    if (!objects.Open())
        return PassResult::kFailed;
    const int count = objects.Count();
    std::vector<uint8_t> live(static_cast<size_t>(count), options.keepUnreferenced ? 1 : 0);
    if (!options.keepUnreferenced && !MarkReachable(Ctx(), doc, live))
        return PassResult::kFailed;

    PackedOutput packed(output, objects);
    packed.WriteHeader(std::max(objects.Version(), options.minimumVersion));
    int encryptionNum = 0;
    if (options.encryption) {
        encryptionNum = packed.NewNumber();
        if (!objects.PrintEncryption())
            return PassResult::kFailed;
        packed.WriteWhole(encryptionNum, 0, false, {});
    }
    ObjectToWrite object;
    std::string data;
    for (int num = 1; num < count; ++num) {
        // Every object is a point where the caller may take control; its pause handler
        // decides how often it does.
        if (step && !step())
            return PassResult::kCancelled;
        if (!live[static_cast<size_t>(num)])
            continue;
        if (!objects.Read(num, object))
            return PassResult::kFailed;
        if (!object.write)
            continue;
        if (options.objectStreams && !object.stream && object.generation == 0) {
            if (!objects.PrintPacked() || !packed.Pack(num))
                return PassResult::kFailed;
        } else {
            if (!objects.PrintWhole(num, object, data))
                return PassResult::kFailed;
            packed.WriteWhole(num, object.generation, object.stream, data);
        }
        if (!packed.Ok())
            return PassResult::kFailed;
    }
    if (!packed.WritePacked() || !packed.WriteXrefStream(encryptionNum) || !packed.Ok() || std::fflush(output) != 0)
        return PassResult::kFailed;
    return PassResult::kDone;
}
