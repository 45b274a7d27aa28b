/*
 * Keeps a list of entries in step with the files a PDF embeds, both those in its name tree and, on
 * request, those carried by page annotations. Calls that take an index go through At, and At goes
 * through Pdf, which compares the document's current PDF with the one the list came from and
 * rebuilds the list when they differ. Entries hold borrowed pointers into that PDF, so they are
 * usable only while readFrom_ keeps it. Load has to run once before a change of PDF refills the
 * list. Add and Remove edit the PDF and the list in one call.
 */
#include "implementation/annotations/attachment_mgr.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "annotations/dict_access.h"
#include "annotations/embedded_files.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/page.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

// What the string getters return for an index out of range, so callers get an empty string that
// outlives the call rather than null.
constexpr char16_t kEmpty[] = u"";

// /EF /F of a filespec dictionary when it is a stream.
pdf_obj* EmbeddedStream(pdf_obj* spec) {
    // An /F that is no stream, such as a plain file name, gives null; ReadEntry then leaves the
    // entry without data.
    pdf_obj* file = Get(AsDict(Get(spec, "EF")), "F");
    return IsStream(file) ? file : nullptr;
}

// /UF wins over /F whenever the key is present, even if its text is empty. /F is taken as raw
// bytes and read as UTF-8, which matches how Add writes it.
std::u16string FileSpecName(pdf_obj* spec) {
    if (Has(spec, "UF"))
        return Utf8ToUtf16(TextUtf8(Get(spec, "UF")));
    if (Has(spec, "F"))
        return Utf8ToUtf16(Bytes(Get(spec, "F")));
    return {};
}

// ok tells a file that could not be opened from an empty one: both give an empty string, but the
// empty file leaves ok true. Binary mode keeps line ends as they are, so the size and the checksum
// are those of the file on disk.
std::string ReadWholeFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok)
        return {};
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = !in.bad();
    return data;
}

// Gives the 16 raw digest bytes, not hex text. The length is passed explicitly because the digest
// may contain zero bytes, which would otherwise cut the string short.
std::string Md5(const std::string& data) {
    uint8_t digest[16];
    PDSDK_MD5(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

}  // namespace

// Returns the document's current PDF after bringing entries_ in line with it. Any AttachmentEntry
// pointer taken before this call may be dangling afterwards, because a change of PDF replaces the
// whole list.
pdf_document* AttachmentManager::Pdf() {
    pdf_document* current = document_ ? document_->Pdf() : nullptr;
    if (current == readFrom_.get())
        return current;
    fz_context* ctx = Ctx();
    // From here the stream and source pointers of the old entries may point into a freed PDF.
    // KeepOrderOf therefore compares just page index, tree name and ordinal, and must not follow
    // those pointers.
    readFrom_.reset(current ? pdf_keep_document(ctx, current) : nullptr);
    // The old list is moved aside first because ReadEntries appends to entries_.
    std::vector<std::unique_ptr<AttachmentEntry>> earlier = std::move(entries_);
    entries_.clear();
    // Before the first Load there is no request to repeat, so the list stays empty.
    if (loaded_ && current) {
        ReadEntries(current);
        KeepOrderOf(std::move(earlier));
    }
    return current;
}

// Matches old and new entries by their place in the document. If the earlier order was A, C, B and
// the PDF now reads A, B, C, D, the result is A, C, B, D. An old entry with no match is dropped,
// and those after it move up.
void AttachmentManager::KeepOrderOf(std::vector<std::unique_ptr<AttachmentEntry>> earlier) {
    std::vector<std::unique_ptr<AttachmentEntry>> read = std::move(entries_);
    entries_.clear();
    for (const auto& old : earlier) {
        const auto same = std::find_if(read.begin(), read.end(), [&](const auto& entry) {
            // Matched entries have been moved out and are null, hence the first test.
            // Document-level entries (page index -1) are matched by tree name, the others by their
            // ordinal on the same page.
            return entry && entry->pageIndex == old->pageIndex &&
                   (old->pageIndex < 0 ? entry->treeName == old->treeName : entry->ordinal == old->ordinal);
        });
        if (same != read.end())
            entries_.push_back(std::move(*same));
    }
    for (auto& entry : read)
        if (entry)
            entries_.push_back(std::move(entry));
}

// Pdf runs before the range check because it may change how many entries there are. The pointer
// stays owned by entries_.
AttachmentManager::AttachmentEntry* AttachmentManager::At(int index) {
    Pdf();
    return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index].get() : nullptr;
}

// Fills an entry from a filespec dictionary, or from an annotation whose /FS holds one. Without a
// filespec the entry keeps its defaults: empty strings, no stream, size 0.
void AttachmentManager::ReadEntry(AttachmentEntry& entry, pdf_obj* dict, bool annotationForm) {
    pdf_obj* spec = annotationForm ? AsDict(Get(dict, "FS")) : dict;
    if (!spec)
        return;
    const std::u16string stored = FileSpecName(spec);
    entry.fileName = stored.empty() ? std::u16string() : SafeBaseName(stored);
    if (annotationForm) {
        const std::u16string contents = Utf8ToUtf16(TextUtf8(Get(dict, "Contents")));
        const size_t dot = entry.fileName.find_last_of(u'.');
        // An annotation whose /Contents is just the file name without its extension counts as
        // having no description: for "report.pdf", contents "report" gives an empty one, while "Q3
        // report" is kept. A leading dot does not start an extension, so the stem of ".profile" is
        // the whole name.
        const std::u16string stem =
            dot != std::u16string::npos && dot > 0 ? entry.fileName.substr(0, dot) : entry.fileName;
        entry.description = contents == stem ? std::u16string() : contents;
    } else {
        entry.description = Utf8ToUtf16(TextUtf8(Get(spec, "Desc")));
    }
    pdf_obj* params = AsDict(Get(EmbeddedStream(spec), "Params"));
    if (params) {
        if (Has(params, "CreationDate"))
            entry.creationDate = Utf8ToUtf16(Bytes(Get(params, "CreationDate")));
        if (Has(params, "ModDate"))
            entry.modDate = Utf8ToUtf16(Bytes(Get(params, "ModDate")));
        // A negative /Size is raised to 0, so declaredSize is never below zero.
        entry.declaredSize = std::max<int64_t>(0, static_cast<int64_t>(Number(Get(params, "Size"))));
    }
    entry.stream = EmbeddedStream(spec);
}

// Reads the list afresh in document order, without KeepOrderOf, so indexes from an earlier Load
// may name other files. loaded_ is set even when there is no PDF, so that Pdf fills the list once
// one appears. includeAnnotations_ must be stored before ReadEntries, which reads it.
int AttachmentManager::Load(int includeAnnotations) {
    pdf_document* doc = Pdf();
    loaded_ = true;
    includeAnnotations_ = includeAnnotations;
    entries_.clear();
    if (doc)
        ReadEntries(doc);
    return static_cast<int>(entries_.size());
}

// Appends to entries_, tree files first and then annotations page by page; callers empty the list
// beforehand.
void AttachmentManager::ReadEntries(pdf_document* doc) {
    DocumentAttachments files(doc);
    if (pdf_obj* root = files.GetEmbeddedFilesRoot(false)) {
        std::vector<std::u16string> names;
        std::vector<pdf_obj*> values;
        EmbeddedFilesTree(doc, root).Enumerate(names, &values);
        for (size_t i = 0; i < values.size(); ++i) {
            pdf_obj* value = values[i];
            if (!value)
                continue;
            auto entry = std::make_unique<AttachmentEntry>();
            entry->treeName = names[i];
            pdf_obj* spec = AsDict(value);
            // A tree value that is no dictionary still gets an entry, with its tree name but no
            // source, file name or data.
            if (spec)
                ReadEntry(*entry, spec, false);
            entry->source = spec;
            entries_.push_back(std::move(entry));
        }
    }
    if (!includeAnnotations_)
        return;
    fz_context* ctx = Ctx();
    int pages = 0;
    // If counting fails, pages stays 0 and the list holds the tree files alone.
    TryMu(ctx, [&] { pages = pdf_count_pages(ctx, doc); });
    for (int p = 0; p < pages; ++p) {
        pdf_obj* page = nullptr;
        TryMu(ctx, [&] { page = pdf_lookup_page_obj(ctx, doc, p); });
        pdf_obj* annots = Get(page, "Annots");
        // Counts just the attachments that are listed, not the places in /Annots: a page with a
        // link, a file, a note and a file gives the files ordinals 0 and 1. Remove keeps to the
        // same numbering.
        int ordinal = 0;
        for (int i = 0; i < Length(annots); ++i) {
            pdf_obj* annot = AsDict(Item(annots, i));
            if (!annot || Bytes(Get(annot, "Type")) != "Annot" || Bytes(Get(annot, "Subtype")) != "FileAttachment" ||
                !AsDict(Get(annot, "FS")))
                continue;
            auto entry = std::make_unique<AttachmentEntry>();
            entry->pageIndex = p;
            entry->ordinal = ordinal++;
            ReadEntry(*entry, annot, true);
            entry->source = annot;
            entries_.push_back(std::move(entry));
        }
    }
}

// The pointer leads into the entry's own string, so it holds until the entry is removed or the
// list is read again. The other string getters work the same way.
const char16_t* AttachmentManager::GetFileName(int index) {
    AttachmentEntry* e = At(index);
    return e ? e->fileName.c_str() : kEmpty;
}

// SetDescription on the same entry also ends the life of this pointer.
const char16_t* AttachmentManager::GetDescription(int index) {
    AttachmentEntry* e = At(index);
    return e ? e->description.c_str() : kEmpty;
}

const char16_t* AttachmentManager::GetCreationDate(int index) {
    AttachmentEntry* e = At(index);
    return e ? e->creationDate.c_str() : kEmpty;
}

const char16_t* AttachmentManager::GetModDate(int index) {
    AttachmentEntry* e = At(index);
    return e ? e->modDate.c_str() : kEmpty;
}

// Decodes the stream anew on each call and keeps just the length. A stream that fails to load
// gives empty data and records size 0, so GetSize does not try it again.
std::string AttachmentManager::Decoded(AttachmentEntry& entry) {
    if (!entry.stream)
        return {};
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    pdf_obj* stream = entry.stream;
    TryMu(ctx, [&] { buffer = LoadStream(ctx, stream, StreamData::kDecoded); });
    std::string data;
    if (buffer) {
        unsigned char* bytes = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &bytes);
        data.assign(reinterpret_cast<const char*>(bytes), length);
        // data has its own copy by now, so the buffer can go.
        fz_drop_buffer(ctx, buffer);
    }
    entry.decodedSize = static_cast<int64_t>(data.size());
    return data;
}

int64_t AttachmentManager::GetSize(int index) {
    AttachmentEntry* e = At(index);
    if (!e)
        return 0;
    // The declared size may be missing or wrong; the bytes GetData gives are what count.
    if (e->stream && e->decodedSize < 0)
        Decoded(*e);
    // With no stream there is nothing to decode, and the /Size that ReadEntry found is the answer.
    return e->stream ? e->decodedSize : e->declaredSize;
}

// Made for two calls: a null buffer returns the full size, then a buffer receives at most count
// bytes. For 10 bytes of data and a count of 4, it copies 4 and returns 4; a negative count copies
// nothing.
int AttachmentManager::GetData(int index, uint8_t* buffer, int count) {
    AttachmentEntry* e = At(index);
    if (!e || !e->stream)
        return 0;
    const std::string data = Decoded(*e);
    if (!buffer)
        return static_cast<int>(data.size());
    const size_t copied = std::min<size_t>(data.size(), static_cast<size_t>(std::max(count, 0)));
    std::memcpy(buffer, data.data(), copied);
    return static_cast<int>(copied);
}

// A page index of -1 marks the entries from the name tree. An index out of range gives 0, as an
// annotation does.
int AttachmentManager::IsDocumentLevel(int index) {
    AttachmentEntry* e = At(index);
    return e && e->pageIndex < 0 ? 1 : 0;
}

// -1 stands both for a document-level file and for an index out of range; IsDocumentLevel tells
// them apart.
int AttachmentManager::GetPageIndex(int index) {
    AttachmentEntry* e = At(index);
    return e ? e->pageIndex : -1;
}

// Takes the annotation and its popup out of the page's /Annots. The result is true only when the
// annotation itself went; deleting just the popup does not count.
bool AttachmentManager::RemoveAnnotation(pdf_document* doc, const AttachmentEntry& entry) {
    fz_context* ctx = Ctx();
    pdf_obj* page = nullptr;
    const int pageIndex = entry.pageIndex;
    TryMu(ctx, [&] { page = pdf_lookup_page_obj(ctx, doc, pageIndex); });
    pdf_obj* annots = Get(page, "Annots");
    pdf_obj* popup = AsDict(Get(entry.source, "Popup"));
    bool removed = false;
    // Runs from the end because each deletion moves the later items down by one; going forward
    // would skip the item after a deleted one.
    for (int i = Length(annots) - 1; i >= 0; --i) {
        pdf_obj* item = AsDict(Item(annots, i));
        const bool target = SameObject(item, entry.source);
        if (!target && !(popup && SameObject(item, popup)))
            continue;
        if (TryMu(ctx, [&] { pdf_array_delete(ctx, annots, i); }) && target)
            removed = true;
    }
    // Comes after the deletions, so that live pages told of the change find the new /Annots.
    TellPages(page);
    return removed;
}

void AttachmentManager::TellPages(pdf_obj* pageDict) {
    for (PageImpl* page : document_->LivePages())
        if (SameObject(page->PageObj(), pageDict))
            page->AnnotsChanged();
}

int AttachmentManager::Remove(int index) {
    AttachmentEntry* e = At(index);
    if (!e)
        return 0;
    bool done;
    if (e->pageIndex < 0)
        done = DocumentAttachments(readFrom_.get()).RemoveByValue(e->source);
    else
        done = RemoveAnnotation(readFrom_.get(), *e);
    // Closes the gap in the page's ordinals: with 0, 1 and 2, removing 1 turns 2 into 1. Otherwise
    // KeepOrderOf would match the wrong files after the next save. If the annotation was not
    // removed, the numbering on the page has not changed either.
    if (done && e->pageIndex >= 0) {
        for (const auto& other : entries_)
            if (other->pageIndex == e->pageIndex && other->ordinal > e->ordinal)
                --other->ordinal;
    }
    // Erased last, because e belongs to entries_ and is read up to here.
    entries_.erase(entries_.begin() + index);
    return done ? 1 : 0;
}

// Compares exactly, so the extension has to be in lower case to match the table.
const char* AttachmentManager::GetMimeType(const std::string& extension) {
    static constexpr std::pair<const char*, const char*> kTypes[] = {{"asf", "video/x-ms-asf"},
                                                                     {"bmp", "image/bmp"},
                                                                     {"css", "text/css"},
                                                                     {"doc", "application/msword"},
                                                                     {"exe", "application/octet-stream"},
                                                                     {"gif", "image/gif"},
                                                                     {"h", "text/plain"},
                                                                     {"htm", "text/html"},
                                                                     {"html", "text/html"},
                                                                     {"ico", "image/x-icon"},
                                                                     {"jpg", "image/jpeg"},
                                                                     {"jpeg", "image/jpeg"},
                                                                     {"mdb", "application/x-msaccess"},
                                                                     {"mht", "message/rfc822"},
                                                                     {"mov", "video/quicktime"},
                                                                     {"mp3", "audio/mpeg"},
                                                                     {"ppt", "application/vnd.ms-powerpoint"},
                                                                     {"xlm", "application/vnd.ms-excel"},
                                                                     {"xls", "application/vnd.ms-excel"}};
    for (const auto& [ext, type] : kTypes)
        if (extension == ext)
            return type;
    return "text/plain";
}

// Embeds the file at path, puts its filespec into the name tree and appends an entry. The
// dictionaries are filled before the tree insertion, and the insertion comes before the new entry,
// so a failed insertion leaves the list as it was.
int AttachmentManager::Add(const char16_t* path, const char16_t* description, const char* creationDate,
                           const char* modDate) {
    pdf_document* doc = Pdf();
    if (!doc || !path || !*path)
        return 0;
    const std::string utf8Path = Utf16ToUtf8(path);
    bool readable = false;
    // u8path states that the bytes are UTF-8; on Windows a plain narrow string would be read in
    // the local code page.
    const std::string data = ReadWholeFile(std::filesystem::u8path(utf8Path), readable);
    // An empty file is refused just like an unreadable one.
    if (!readable || data.empty())
        return 0;
    const std::u16string fileName = SafeBaseName(path);
    const std::string nameBytes = Utf16ToUtf8(fileName);
    const size_t dot = nameBytes.find_last_of('.');
    // The text after the last dot: "a.tar.gz" gives "gz", while ".profile" gives none and so ends
    // up as "text/plain".
    const std::string extension = dot != std::string::npos && dot > 0 ? nameBytes.substr(dot + 1) : "";

    FileSpec files(doc, nullptr);
    const int number = files.CreateEmbeddedFile(data);
    pdf_obj* stream = files.GetEmbeddedFileStream();
    if (!number || !stream)
        return 0;
    fz_context* ctx = Ctx();
    pdf_obj* fileEntry = nullptr;
    TryMu(ctx, [&] { fileEntry = pdf_load_object(ctx, doc, number); });
    // pdf_load_object hands out a reference of its own; the holder gives it back on every return
    // below.
    PdfObjPtr fileEntryHolder(fileEntry);
    if (!fileEntry)
        return 0;
    PutName(stream, "Subtype", GetMimeType(extension));
    pdf_obj* params = EnsureDict(stream, "Params");
    // The length of the file's own bytes, before any encoding of the stream.
    PutInt(params, "Size", static_cast<long long>(data.size()));
    PutLiteral(params, "CheckSum", Md5(data));
    PutLiteral(params, "CreationDate", creationDate ? creationDate : "");
    PutLiteral(params, "ModDate", modDate ? modDate : "");
    PutLiteral(fileEntry, "F", nameBytes);
    PutTextUtf8(fileEntry, "UF", nameBytes);
    // With no description, /Desc is not written at all.
    if (description && *description)
        PutTextUtf8(fileEntry, "Desc", Utf16ToUtf8(description));
    std::optional<std::u16string> treeName = DocumentAttachments(doc).InsertUnique(fileEntry, fileName);
    if (!treeName)
        return 0;
    auto entry = std::make_unique<AttachmentEntry>();
    // The name the tree insertion reports is the one to keep, since KeepOrderOf looks for it after
    // a save.
    entry->treeName = std::move(*treeName);
    // Read back from the finished dictionary, so an added entry gets its fields in the same way as
    // a loaded one.
    ReadEntry(*entry, fileEntry, false);
    entry->source = AsDict(fileEntry);
    entries_.push_back(std::move(entry));
    return static_cast<int>(entries_.size()) - 1;
}

// A null description clears the text. The entry's copy is set first and then written to the PDF,
// so null needs handling in one place.
int AttachmentManager::SetDescription(int index, const char16_t* description) {
    AttachmentEntry* e = At(index);
    if (!e)
        return 0;
    e->description = description ? description : u"";
    if (e->source)
        PutTextUtf8(e->source, "Desc", Utf16ToUtf8(e->description));
    return 1;
}

// A null document fails the cast and gives null, as does a failed allocation. The manager keeps a
// plain pointer to the document, which must outlive it; the caller frees the manager with Release.
PDSDK_EXPORT IPDF_AttachmentMgr* PDSDK_CreateAttachmentMgr(IPDF_Document* document) {
    auto* impl = dynamic_cast<DocumentImpl*>(document);
    if (!impl || !impl->Pdf())
        return nullptr;
    return new (std::nothrow) AttachmentManager(impl);
}
