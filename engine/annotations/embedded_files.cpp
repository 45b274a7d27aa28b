/*
 * Keeps the document's attachments in the name tree under /Names /EmbeddedFiles of the catalog,
 * and builds the file specifications stored there. DocumentAttachments finds or makes the tree's
 * root and passes it to an EmbeddedFilesTree, which searches, inserts and removes the pairs in the
 * leaves' /Names arrays. Insertion descends by key bytes, while lookup and removal walk the tree
 * and compare names as text, so that keys in either encoding are found. Sets of visited nodes keep
 * a walk from going round when /Kids lead back to a node already seen.
 */
#include "annotations/embedded_files.h"

#include <algorithm>
#include <set>

#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"

namespace pdsdk::annot {

namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxNumberedNames = 10000;
constexpr const char16_t* kUntitled = u"Untitled Object";
constexpr const char16_t* kFallbackFileName = u"attachment";

// Compares key bytes as unsigned values, a prefix first.
int CompareKeys(const std::string& a, const std::string& b) {
    // Plain char may be signed: without the casts 0xFE, the first byte of a UTF-16 key, would be
    // -2 and sort before 'A'.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Decoding first makes a PDFDocEncoding key and a UTF-16 key with the same characters equal.
std::u16string TextOf(pdf_obj* key) { return Utf8ToUtf16(TextUtf8(key)); }

pdf_obj* NewString(const std::string& bytes) {
    fz_context* ctx = Ctx();
    pdf_obj* s = nullptr;
    const char* data = bytes.data();
    const size_t length = bytes.size();
    TryMu(ctx, [&] { s = pdf_new_string(ctx, data, length); });
    return s;
}

// Inserts item at index of array (kept, not taken).
bool InsertAt(pdf_obj* array, int index, pdf_obj* item) {
    fz_context* ctx = Ctx();
    return TryMu(ctx, [&] { pdf_array_insert(ctx, array, item, index); });
}

bool Push(pdf_obj* array, pdf_obj* item) {
    fz_context* ctx = Ctx();
    return TryMu(ctx, [&] { pdf_array_push(ctx, array, item); });
}

}  // namespace

std::string EmbeddedFilesTree::MakeKey(const std::u16string& name) {
    // The byte order mark comes first, then each unit with its high byte first: "A" becomes FE FF
    // 00 41.
    std::string key = "\xFE\xFF";
    for (char16_t unit : name) {
        key += static_cast<char>(unit >> 8);
        key += static_cast<char>(unit & 0xFF);
    }
    return key;
}

// Answers the nodes from the root to the node chosen for key, so that Insert can widen /Limits on
// the way back up. The last one has no /Names when no kid was usable, which Insert checks.
std::vector<pdf_obj*> EmbeddedFilesTree::FindNode(const std::string& key) const {
    std::vector<pdf_obj*> path;
    pdf_obj* node = AsDict(root_);
    std::set<pdf_obj*> visited;
    while (node && static_cast<int>(path.size()) < kMaxDepth) {
        if (!visited.insert(node).second)
            break;
        if (IsArray(Get(node, "Names"))) {
            path.push_back(node);
            break;
        }
        pdf_obj* kids = Get(node, "Kids");
        // A node with neither array, such as a bare root, becomes an empty leaf. This writes to
        // the document although the method is const.
        if (!IsArray(kids)) {
            fz_context* ctx = Ctx();
            TryMu(ctx, [&] { pdf_dict_put_array(ctx, node, PDF_NAME(Names), 2); });
            path.push_back(node);
            break;
        }
        path.push_back(node);
        pdf_obj* chosen = nullptr;
        for (int i = 0; i < Length(kids); ++i) {
            pdf_obj* kid = AsDict(Item(kids, i));
            pdf_obj* limits = Get(kid, "Limits");
            if (!kid || !IsArray(limits) || Length(limits) < 2)
                continue;
            // The first kid whose upper limit reaches key is taken, else the last usable one. With
            // kids A to F and M to R, key H goes to the second, and so does Z.
            chosen = kid;
            if (CompareKeys(Bytes(Item(limits, 1)), key) >= 0)
                break;
        }
        node = chosen;
    }
    return path;
}

pdf_obj* EmbeddedFilesTree::Lookup(const std::u16string& name) const {
    std::vector<std::u16string> names;
    std::vector<pdf_obj*> values;
    // Keys of other producers may sort elsewhere: every pair of the tree is compared by text.
    Enumerate(names, &values);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return values[i];
    return nullptr;
}

bool EmbeddedFilesTree::WritesDocEncodedKeys() const {
    pdf_obj* node = AsDict(root_);
    std::set<pdf_obj*> visited;
    while (node && visited.insert(node).second) {
        pdf_obj* names = Get(node, "Names");
        // The first key of the leftmost leaf stands for the whole tree; an empty leaf counts as
        // UTF-16.
        if (IsArray(names))
            return Length(names) >= 2 && Bytes(Item(names, 0)).rfind("\xFE\xFF", 0) != 0;
        node = AsDict(Item(Get(node, "Kids"), 0));
    }
    return false;
}

std::string EmbeddedFilesTree::KeyFor(const std::u16string& name) const {
    if (WritesDocEncodedKeys()) {
        // MuPDF writes text in PDFDocEncoding when every character has a code there.
        fz_context* ctx = Ctx();
        pdf_obj* text = nullptr;
        const std::string utf8 = Utf16ToUtf8(name);
        TryMu(ctx, [&] { text = pdf_new_text_string(ctx, utf8.c_str()); });
        std::string bytes = Bytes(text);
        pdf_drop_obj(ctx, text);
        // Bytes with the UTF-16 mark mean a character had no code there, and empty bytes come from
        // an empty name or a failure; MakeKey serves all these cases.
        if (!bytes.empty() && bytes.rfind("\xFE\xFF", 0) != 0)
            return bytes;
    }
    return MakeKey(name);
}

bool EmbeddedFilesTree::Insert(const std::u16string& name, pdf_obj* value) {
    if (!value)
        return false;
    const std::string key = KeyFor(name);
    const std::vector<pdf_obj*> path = FindNode(key);
    if (path.empty())
        return false;
    pdf_obj* names = Get(path.back(), "Names");
    if (!IsArray(names))
        return false;
    fz_context* ctx = Ctx();
    pdf_obj* keyObject = NewString(key);
    if (!keyObject)
        return false;
    bool done = false;
    const int count = Length(names);
    for (int i = 0; i < count; i += 2) {
        const int order = CompareKeys(Bytes(Item(names, i)), key);
        // The same text in the other encoding is the same entry: its value is replaced and its key
        // stays.
        if (order == 0 || TextOf(Item(names, i)) == name) {
            done = TryMu(ctx, [&] { pdf_array_put(ctx, names, i + 1, value); });
            break;
        }
        if (order > 0) {
            // The value goes in first, then the key at the same index pushes it back: [A 1 C 3]
            // becomes [A 1 2 C 3], then [A 1 B 2 C 3].
            done = InsertAt(names, i, value) && InsertAt(names, i, keyObject);
            break;
        }
    }
    const bool appended = !done && Push(names, keyObject) && Push(names, value);
    pdf_drop_obj(ctx, keyObject);
    if (!done && !appended)
        return false;
    // Widen the limits from the leaf up while they change.
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        pdf_obj* limits = Get(*node, "Limits");
        if (!IsArray(limits) || Length(limits) != 2)
            break;
        bool changed = false;
        for (int side = 0; side < 2; ++side) {
            const int order = CompareKeys(Bytes(Item(limits, side)), key);
            // Side 0 is the lowest key and side 1 the highest: [B D] with key F becomes [B F].
            if ((side == 0 && order > 0) || (side == 1 && order < 0)) {
                pdf_obj* limit = NewString(key);
                TryMu(ctx, [&] { pdf_array_put(ctx, limits, side, limit); });
                pdf_drop_obj(ctx, limit);
                changed = true;
            }
        }
        // A node that already covers the key lies in parents that cover it too.
        if (!changed)
            break;
    }
    return true;
}

bool EmbeddedFilesTree::Remove(const std::u16string& name) {
    // The pair may sit in any leaf: walk them all.
    std::vector<pdf_obj*> stack{AsDict(root_)};
    std::set<pdf_obj*> visited;
    fz_context* ctx = Ctx();
    while (!stack.empty()) {
        pdf_obj* node = stack.back();
        stack.pop_back();
        if (!node || !visited.insert(node).second)
            continue;
        pdf_obj* names = Get(node, "Names");
        if (IsArray(names)) {
            for (int i = 0; i < Length(names); i += 2) {
                if (TextOf(Item(names, i)) != name)
                    continue;
                // The value goes first because deleting the key would shift it to index i; the
                // length check covers a last key without a value.
                return TryMu(ctx, [&] {
                    if (i + 1 < pdf_array_len(ctx, names))
                        pdf_array_delete(ctx, names, i + 1);
                    pdf_array_delete(ctx, names, i);
                });
            }
            continue;
        }
        pdf_obj* kids = Get(node, "Kids");
        // Kids are pushed last to first, so the stack hands them out in tree order.
        for (int i = Length(kids) - 1; i >= 0; --i)
            stack.push_back(AsDict(Item(kids, i)));
    }
    return false;
}

// Appends to names and values without clearing them. Both grow together, so one index serves both
// when they start out empty.
void EmbeddedFilesTree::Enumerate(std::vector<std::u16string>& names, std::vector<pdf_obj*>* values) const {
    std::vector<std::pair<pdf_obj*, int>> stack{{AsDict(root_), 0}};
    std::set<pdf_obj*> visited;
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node || depth > kMaxDepth || !visited.insert(node).second)
            continue;
        pdf_obj* pairs = Get(node, "Names");
        if (IsArray(pairs)) {
            // A last key without a value is ignored: 5 items count as 4.
            const int even = Length(pairs) / 2 * 2;
            for (int i = 0; i < even; i += 2) {
                names.push_back(TextOf(Item(pairs, i)));
                if (values)
                    values->push_back(Item(pairs, i + 1));
            }
            continue;
        }
        pdf_obj* kids = Get(node, "Kids");
        for (int i = Length(kids) - 1; i >= 0; --i)
            stack.push_back({AsDict(Item(kids, i)), depth + 1});
    }
}

pdf_obj* DocumentAttachments::GetEmbeddedFilesRoot(bool create) const {
    fz_context* ctx = Ctx();
    pdf_obj* catalog = nullptr;
    if (!doc_ || !TryMu(ctx, [&] { catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc_), PDF_NAME(Root)); }) ||
        !IsDict(catalog))
        return nullptr;
    // Reads a child dictionary or, when create is set, makes it as an indirect object; a value
    // that is no dictionary is then replaced.
    auto child = [&](pdf_obj* parent, const char* key) -> pdf_obj* {
        pdf_obj* found = AsDict(Get(parent, key));
        if (found || !create)
            return found;
        pdf_obj* made = nullptr;
        TryMu(ctx, [&] {
            made = pdf_add_new_dict(ctx, doc_, 2);
            pdf_dict_puts(ctx, parent, key, made);
        });
        pdf_drop_obj(ctx, made);
        return AsDict(Get(parent, key));
    };
    pdf_obj* names = child(catalog, "Names");
    if (!names)
        return nullptr;
    // Noted before child can make the root: only a new one gets the empty /Names that makes it a
    // leaf.
    const bool existed = AsDict(Get(names, "EmbeddedFiles")) != nullptr;
    pdf_obj* root = child(names, "EmbeddedFiles");
    if (root && !existed)
        TryMu(ctx, [&] { pdf_dict_put_array(ctx, root, PDF_NAME(Names), 2); });
    return root;
}

std::optional<std::u16string> DocumentAttachments::InsertUnique(pdf_obj* fileSpec,
                                                                const std::u16string& fileName) const {
    pdf_obj* root = GetEmbeddedFilesRoot(true);
    if (!root)
        return std::nullopt;
    EmbeddedFilesTree tree(doc_, root);
    // The key is the file name as text, as every reader of the tree expects it; a PDF name's
    // escapes (#20 for a space) have no place in a text string.
    std::u16string candidate = fileName.empty() ? kUntitled : fileName;
    // If "a.txt" is taken, "a.txt 1" and "a.txt 2" follow, up to 10000; then it gives up.
    for (int n = 1; tree.Lookup(candidate); ++n) {
        if (n > kMaxNumberedNames)
            return std::nullopt;
        candidate = fileName + u" " + Utf8ToUtf16(std::to_string(n));
    }
    if (!tree.Insert(candidate, fileSpec))
        return std::nullopt;
    return candidate;
}

bool DocumentAttachments::RemoveByValue(pdf_obj* fileSpec) const {
    pdf_obj* root = GetEmbeddedFilesRoot(false);
    if (!root || !fileSpec)
        return false;
    EmbeddedFilesTree tree(doc_, root);
    std::vector<std::u16string> names;
    std::vector<pdf_obj*> values;
    // The tree is keyed by name, so the name of the value is searched first and the pair removed
    // by it.
    tree.Enumerate(names, &values);
    for (size_t i = 0; i < values.size(); ++i)
        if (SameObject(AsDict(values[i]), fileSpec))
            return tree.Remove(names[i]);
    return false;
}

int FileSpec::CreateEmbeddedFile(const std::string& data) {
    if (!doc_)
        return 0;
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    pdf_obj* streamDict = nullptr;
    pdf_obj* stream = nullptr;
    pdf_obj* spec = nullptr;
    int number = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t length = data.size();
    TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, bytes, length);
        streamDict = pdf_new_dict(ctx, doc_, 3);
        pdf_dict_put(ctx, streamDict, PDF_NAME(Type), PDF_NAME(EmbeddedFile));
        pdf_dict_put_name(ctx, streamDict, PDF_NAME(Subtype), "text/plain");
        stream = pdf_add_stream(ctx, doc_, buffer, streamDict, 0);
        pdf_dict_put_int(ctx, stream, PDF_NAME(Length), static_cast<int64_t>(length));
        spec = pdf_add_new_dict(ctx, doc_, 4);
        pdf_dict_put(ctx, spec, PDF_NAME(Type), PDF_NAME(Filespec));
        pdf_dict_put_text_string(ctx, spec, PDF_NAME(Desc), "");
        pdf_dict_put(ctx, pdf_dict_put_dict(ctx, spec, PDF_NAME(EF), 1), PDF_NAME(F), stream);
        // The number has to come from the reference; the resolved dictionary no longer has one.
        number = pdf_to_num(ctx, spec);
        // Both members are borrowed: the document keeps the objects after the local references are
        // dropped below.
        spec_ = pdf_resolve_indirect(ctx, spec);
        stream_ = pdf_resolve_indirect(ctx, stream);
    });
    pdf_drop_obj(ctx, spec);
    pdf_drop_obj(ctx, stream);
    pdf_drop_obj(ctx, streamDict);
    fz_drop_buffer(ctx, buffer);
    return number;
}

pdf_obj* FileSpec::GetEmbeddedFileStream() {
    // A stream once found is kept; a miss is not, so a later call searches again.
    if (stream_)
        return stream_;
    pdf_obj* file = Get(Get(spec_, "EF"), "F");
    if (IsStream(file))
        stream_ = file;
    return stream_;
}

std::u16string SafeBaseName(const std::u16string& name) {
    // Both separators count on every platform: "C:\docs\a.txt" gives "a.txt".
    const size_t cut = name.find_last_of(u"/\\");
    std::u16string base = cut == std::u16string::npos ? name : name.substr(cut + 1);
    std::u16string out;
    for (char16_t c : base)
        if (c >= 0x20 && c != 0x7F && c != u':')
            out += c;
    // Windows ignores trailing dots and spaces in file names. A name of dots alone, such as "..",
    // is emptied here and ends as the fallback.
    while (!out.empty() && (out.back() == u' ' || out.back() == u'.'))
        out.pop_back();
    if (out.empty() || out == u"." || out == u"..")
        return kFallbackFileName;
    return out;
}

}  // namespace pdsdk::annot
