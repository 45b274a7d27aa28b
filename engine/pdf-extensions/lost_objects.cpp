#include "pdf-extensions/lost_objects.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pdf-extensions/stream_objects.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

// What MuPDF's repair throws when it finds an object held in something that is no object
// stream.
constexpr std::string_view kHeldInNoObjectStream = "non-object-stream";

// Which objects of the document, by number, are object streams standing in the file.
std::vector<bool> ObjectStreams(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }) || count <= 0)
        return {};
    std::vector<bool> streams(static_cast<size_t>(count));
    ForEachStreamObject(ctx, doc, [&](int num, pdf_obj* stream) {
        if (num < count && pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Type)), PDF_NAME(ObjStm)))
            streams[static_cast<size_t>(num)] = true;
    });
    return streams;
}

// Gives each object the object stream numbered stream lists as held there, at its place in
// the list, as MuPDF's repair does; the object streams it lists are passed over. True when
// it listed one.
bool TakeListedObjects(fz_context* ctx, pdf_document* doc, int stream, const std::vector<bool>& streams) {
    pdf_obj* loaded = nullptr;
    fz_stream* opened = nullptr;
    int count = 0;
    const bool open = TryMu(ctx, [&] {
        loaded = pdf_load_object(ctx, doc, stream);
        count = pdf_dict_get_int(ctx, loaded, PDF_NAME(N));
        opened = pdf_open_stream_number(ctx, doc, stream);
    });
    const pdsdk::PdfObjPtr dict(loaded);
    const pdsdk::FzStreamPtr data(opened);
    if (!open)
        return false;
    bool listsStream = false;
    pdf_lexbuf buf;
    pdf_lexbuf_init(ctx, &buf, PDF_LEXBUF_SMALL);
    TryMu(ctx, [&] {
        for (int index = 0; index < count; ++index) {
            if (pdf_lex(ctx, opened, &buf) != PDF_TOK_INT)
                return;
            const int64_t num = buf.i;
            if (pdf_lex(ctx, opened, &buf) != PDF_TOK_INT)
                return;
            if (num <= 0 || num >= static_cast<int64_t>(streams.size()))
                continue;
            if (streams[static_cast<size_t>(num)]) {
                listsStream = true;
                continue;
            }
            pdf_xref_entry* entry = pdf_get_populating_xref_entry(ctx, doc, static_cast<int>(num));
            pdf_drop_obj(ctx, entry->obj);
            entry->obj = nullptr;
            entry->type = 'o';
            entry->ofs = stream;
            entry->gen = static_cast<unsigned short>(index);
            entry->num = static_cast<int>(num);
            entry->stm_ofs = 0;
        }
    });
    pdf_lexbuf_fin(ctx, &buf);
    return listsStream;
}

// Gives the objects every object stream lists as held there, for a document whose
// cross-reference data was rebuilt from the objects standing in the file. True when an
// object stream listed an object stream.
bool TakeObjectStreamsObjects(fz_context* ctx, pdf_document* doc) {
    const std::vector<bool> streams = ObjectStreams(ctx, doc);
    bool listsStream = false;
    for (size_t num = 0; num < streams.size(); ++num)
        if (streams[num] && TakeListedObjects(ctx, doc, static_cast<int>(num), streams))
            listsStream = true;
    return listsStream;
}

// Names the first catalog among the document's objects as the trailer's /Root, when the
// trailer names none.
void NameCatalog(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    TryMu(ctx, [&] {
        if (!pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)))
            count = pdf_xref_len(ctx, doc);
    });
    for (int num = 1; num < count; ++num) {
        pdf_obj* loaded = nullptr;
        bool catalog = false;
        TryMu(ctx, [&] {
            loaded = pdf_load_object(ctx, doc, num);
            catalog = pdf_name_eq(ctx, pdf_dict_get(ctx, loaded, PDF_NAME(Type)), PDF_NAME(Catalog));
            if (catalog)
                pdf_dict_put_drop(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root), pdf_new_indirect(ctx, doc, num, 0));
        });
        const pdsdk::PdfObjPtr object(loaded);
        if (catalog)
            return;
    }
}

// Rebuilds the cross-reference data and the trailer from the objects standing in the file,
// as MuPDF repairs a file, object streams passing over the object streams they list. Answers
// whether it rebuilt them, and in listsStream whether an object stream listed one.
bool ReadObjectsInFile(fz_context* ctx, pdf_document* doc, bool& listsStream) {
    listsStream = false;
    if (!TryMu(ctx, [&] {
            // The index of which section holds an object must not lead into sections the
            // repair drops.
            if (doc->xref_index)
                std::memset(doc->xref_index, 0, sizeof(int) * static_cast<size_t>(doc->max_xref_len));
            pdf_repair_xref(ctx, doc);
        }))
        return false;
    // An encrypted file's object streams can be read only once it is decrypted.
    bool encrypted = true;
    TryMu(ctx, [&] { encrypted = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt)) != nullptr; });
    if (!encrypted)
        listsStream = TakeObjectStreamsObjects(ctx, doc);
    NameCatalog(ctx, doc);
    return true;
}

// The version the file's header gives, as pdf_version() gives it; fallback when it gives none.
int HeaderVersion(fz_context* ctx, fz_stream* file, int fallback) {
    char line[32] = {};
    fz_seek(ctx, file, 0, SEEK_SET);
    fz_read_line(ctx, file, line, sizeof line);
    int major = 0;
    int minor = 0;
    if (std::sscanf(line, "%%PDF-%d.%d", &major, &minor) != 2 || major < 1 || minor < 0 || minor > 9)
        return fallback;
    return 10 * major + minor;
}

}  // namespace

bool ReadObjectsAgain(fz_context* ctx, pdf_document* doc) {
    if (!doc || doc->repair_attempted || pdf_was_repaired(ctx, doc))
        return false;
    bool listsStream = false;
    return ReadObjectsInFile(ctx, doc, listsStream);
}

pdsdk::PdfDocumentPtr OpenPassingOverListedObjectStreams(fz_context* ctx, fz_stream* file, std::string_view refusal) {
    pdf_document* created = nullptr;
    if (refusal.find(kHeldInNoObjectStream) == std::string_view::npos ||
        !TryMu(ctx, [&] { created = pdf_create_document(ctx); }))
        return nullptr;
    pdsdk::PdfDocumentPtr doc(created);
    if (!TryMu(ctx, [&] {
            created->file = fz_keep_stream(ctx, file);
            fz_seek(ctx, file, 0, SEEK_END);
            created->file_size = fz_tell(ctx, file);
            created->version = HeaderVersion(ctx, file, created->version);
        }))
        return nullptr;
    // The catalog and page tree the new document was made with are dropped with its
    // cross-reference data. A file whose object stream lists none MuPDF reads as well as
    // this would.
    bool listsStream = false;
    if (!ReadObjectsInFile(ctx, created, listsStream) || !listsStream)
        return nullptr;
    return doc;
}

}  // namespace pdfext
