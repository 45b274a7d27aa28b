// Writing an annotation dictionary, with what it owns, as an "Annot" element.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "IPDF_SysCallbacks.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "core/engine_context.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/annot_xml.h"
#include "implementation/annotations/annot_xml_format.h"
#include "implementation/xml/xml_element.h"
#include "implementation/xml/xml_numbers.h"

using namespace pdsdk;
using namespace pdsdk::annot_xml;
using pdsdk::xml::Element;
using pdsdk::xml::QualifiedName;

namespace {

// DecodeKey knows an encoded key by this exact text. After a change, keys in XML written before
// would stay undecoded.
constexpr char kKeyPrefix[] = "Annot_Vkt_Seed..+";
// sizeof counts the closing zero byte, which is no part of the prefix.
constexpr size_t kKeyPrefixLength = sizeof kKeyPrefix - 1;
// Larger stream data goes to a file the host names.
constexpr size_t kMaxInlineStream = 102400;
// Nesting deeper than this is no annotation the engine writes.
constexpr int kMaxDepth = 64;
// The prefix the host's file naming is asked with.
constexpr char16_t kFilePrefix[] = u"VktPDF";

// Entries that are the annotation's links to what it does not own: its page, its popup, the
// annotation it replies to, its form field. Dates and name belong to this one annotation.
const char* const kNotWritten[] = {"P", "M", "CreationDate", "NM", "Popup", "Reply", "IRT", "Parent"};

// Asked for each dictionary that is written and not just the annotation's own, so a /Parent or /P
// further down is left out too.
bool NotWritten(const std::string& key) {
    return std::any_of(std::begin(kNotWritten), std::end(kNotWritten), [&](const char* k) { return key == k; });
}

std::u16string Wide(const std::string& utf8) { return Utf8ToUtf16(utf8); }

bool IsIndirect(pdf_obj* obj) {
    bool indirect = false;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { indirect = pdf_is_indirect(ctx, obj); });
    return indirect;
}

// The kind of an object, references followed.
int KindOf(pdf_obj* obj) {
    int kind = kNone;
    fz_context* ctx = Ctx();
    if (!obj)
        return kind;
    TryMu(ctx, [&] {
        // Streams are tested first because pdf_is_dict also answers true for a stream. With the
        // dictionary test ahead, the data would be lost.
        if (pdf_is_stream(ctx, obj))
            kind = kStream;
        else if (pdf_is_bool(ctx, obj))
            kind = kBool;
        else if (pdf_is_number(ctx, obj))
            kind = kNumber;
        else if (pdf_is_string(ctx, obj))
            kind = kString;
        else if (pdf_is_name(ctx, obj))
            kind = kName;
        else if (pdf_is_array(ctx, obj))
            kind = kArray;
        else if (pdf_is_dict(ctx, obj))
            kind = kDict;
    });
    // Still kNone for a PDF null or a reference that leads nowhere. The callers leave such a value
    // out.
    return kind;
}

// Relies on the codes of the four scalar kinds being consecutive, from kBool (1) to kName (4).
bool IsScalar(int kind) { return kind >= kBool && kind <= kName; }

bool BoolOf(pdf_obj* obj) {
    bool value = false;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { value = pdf_to_bool(ctx, obj); });
    return value;
}

// The bytes a text string of this text is written with.
std::string TextStringBytes(const std::string& utf8) {
    fz_context* ctx = Ctx();
    pdf_obj* made = nullptr;
    const char* text = utf8.c_str();
    // The same call NewScalar makes when reading, so comparing its bytes with the original shows
    // whether the text alone would restore the string.
    TryMu(ctx, [&] { made = pdf_new_text_string(ctx, text); });
    PdfObjPtr holder(made);
    return annot::Bytes(made);
}

// A boolean, number, string or name as the element's kind and value.
void WriteScalar(int kind, pdf_obj* value, Element& element, int decimals) {
    element.SetAttribute(kTypeAttr, xml::FormatInteger(kind));
    switch (kind) {
    case kBool: element.SetAttribute(kValueAttr, BoolOf(value) ? u"1" : u"0"); break;
    case kNumber: {
        std::string text;
        // Rounded to the number of decimals the caller chose: 5 for dictionary entries and 6 for
        // array items.
        annot::AppendFixed(text, annot::Number(value), decimals);
        element.SetAttribute(kValueAttr, Wide(text));
        break;
    }
    case kString: {
        const std::string text = annot::TextUtf8(value);
        element.SetAttribute(kValueAttr, Wide(text));
        // Bytes that are no text (a checksum, say) would not come back from the text.
        const std::string bytes = annot::Bytes(value);
        // The text stays in "Value" in either case. When the hex is there too, NewScalar prefers
        // it.
        if (TextStringBytes(text) != bytes)
            element.SetAttribute(kHexAttr, Wide(Hex(bytes)));
        break;
    }
    // Callers test IsScalar first, so only names are left for this branch.
    default: element.SetAttribute(kValueAttr, Wide(annot::Bytes(value))); break;
    }
}

std::string RawStreamBytes(pdf_obj* stream) {
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    unsigned char* data = nullptr;
    size_t length = 0;
    TryMu(ctx, [&] {
        // The data stays encoded as the stream's /Filter says. That entry travels in the
        // dictionary, and ReadStream stores the bytes back without encoding them again.
        buffer = LoadStream(ctx, stream, StreamData::kRaw);
        length = fz_buffer_storage(ctx, buffer, &data);
    });
    FzBufferPtr holder(buffer);
    return data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
}

// Stays -1 when the page cannot be found. WriteDict then sets no "Page" and leaves the element
// empty.
int PageIndexOf(pdf_document* doc, pdf_obj* page) {
    int index = -1;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { index = pdf_lookup_page_number(ctx, doc, page); });
    return index;
}

// Writes the bytes to a new file at path (which the host may have made empty), for this
// user only; false when any of it fails.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
    // O_TRUNC empties a file that is there already, and O_NOFOLLOW makes the call fail when the
    // path itself is a symbolic link.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may accept fewer bytes than offered, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // close can report an error that the writes did not, so its result counts towards success.
    const bool closed = close(fd) == 0;
    if (done == bytes.size() && closed)
        return true;
    // A partly written file is removed, as no element will name it.
    unlink(path.c_str());
    return false;
}

}  // namespace

std::string AnnotXml::EncodeKey(const std::string& key) {
    // A plain key starts with a letter and goes on with ASCII letters, digits or underscores. The
    // key "A.b" fails on the dot and becomes the prefix followed by 412e62. An empty key is
    // returned unchanged.
    const bool plain =
        key.empty() ||
        (std::isalpha(static_cast<unsigned char>(key[0])) &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return c < 128 && (std::isalnum(c) || c == '_'); }));
    return plain ? key : kKeyPrefix + Hex(key);
}

std::string AnnotXml::DecodeKey(const std::string& tag) {
    if (tag.size() <= kKeyPrefixLength || tag.compare(0, kKeyPrefixLength, kKeyPrefix) != 0)
        return tag;
    // Digits that are no valid hex give the tag back as it was, so decoding cannot fail.
    return FromHex(tag.substr(kKeyPrefixLength)).value_or(tag);
}

bool AnnotXml::WriteAnnot(pdf_obj* dict, Element& element) {
    if (!dict)
        return false;
    element.SetTag(QualifiedName{"", "Annot"});
    // 0 when the dictionary is a direct object; it then gets no "ObjNum" and takes no part in
    // active_.
    const int number = annot::ObjectNumber(dict);
    if (number)
        element.SetAttribute(kObjNumAttr, xml::FormatInteger(number));
    if (const std::string rt = annot::Bytes(annot::Get(dict, "Annot_RT")); !rt.empty())
        element.SetAttribute(QualifiedName{"", "Annot_RT"}, Wide(rt));
    // Only the object number of the other dictionary is put in the attribute, not its contents.
    if (pdf_obj* irt = annot::Get(dict, "Annot_IRT"); annot::IsDict(irt))
        element.SetAttribute(QualifiedName{"", "Annot_IRT"}, xml::FormatInteger(annot::ObjectNumber(irt)));
    // A "Ref" may only name an object held in the same element, so nothing is carried over from an
    // annotation this writer handled before.
    written_.clear();
    active_.clear();
    // Active from the start, so that links from its own parts back to the annotation are cut and
    // not followed.
    if (number)
        active_.insert(number);
    return WriteDict(dict, element, 0);
}

bool AnnotXml::WriteDict(pdf_obj* dict, Element& element, int depth) {
    if (!dict || depth > kMaxDepth)
        return false;
    // A page is written as its index; another annotation is not the annotation's own.
    if (annot::NameIs(annot::Get(dict, "Type"), "Page")) {
        if (const int index = PageIndexOf(doc_, dict); index >= 0)
            SetInteger(element, kPageAttr, index);
        return true;
    }
    // At depth 0 this is the annotation being exported, which must pass. Further down the same
    // type means a different annotation.
    if (depth > 0 && annot::NameIs(annot::Get(dict, "Type"), "Annot"))
        return false;
    int count = 0;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { count = pdf_dict_len(ctx, dict); });
    for (int i = 0; i < count; ++i) {
        pdf_obj* key = nullptr;
        pdf_obj* value = nullptr;
        // Key and value are borrowed from the dictionary and are not dropped here.
        TryMu(ctx, [&] {
            key = pdf_dict_get_key(ctx, dict, i);
            value = pdf_dict_get_val(ctx, dict, i);
        });
        const std::string keyText = annot::Bytes(key);
        if (NotWritten(keyText) || !value)
            continue;
        const std::string tag = EncodeKey(keyText);
        auto child = NewElement(tag);
        // WriteValue may have set attributes on the child before it answers false. As the child is
        // attached only on success, these go with it.
        if (WriteValue(tag, value, *child, depth))
            element.AppendElement(std::move(child));
    }
    return true;
}

bool AnnotXml::WriteValue(const std::string& name, pdf_obj* value, Element& child, int depth) {
    // Tested before the kind, because KindOf follows references and would hide that the value is
    // an object of its own, perhaps used in several places.
    if (IsIndirect(value))
        return WriteIndirect(name, value, child, depth);
    const int kind = KindOf(value);
    if (IsScalar(kind)) {
        WriteScalar(kind, value, child, 5);
        return true;
    }
    // A PDF stream is always an indirect object, so a direct value that is no scalar can only be
    // an array or a dictionary here.
    if (kind != kArray && kind != kDict)
        return false;
    child.SetAttribute(kTypeAttr, xml::FormatInteger(kind));
    return WriteContainer(name, kind, value, child, depth + 1);
}

bool AnnotXml::WriteIndirect(const std::string& name, pdf_obj* target, Element& child, int depth) {
    const int number = annot::ObjectNumber(target);
    const int kind = KindOf(target);
    // A number or string kept apart is written as a value of its own.
    if (IsScalar(kind)) {
        WriteScalar(kind, target, child, 5);
        return true;
    }
    // An active object encloses this one. Writing it again would never end, so the link is left
    // out.
    if (kind == kNone || active_.count(number))
        return false;
    // The child has kind 9 and carries either a "Ref" or a nested element of the same tag with the
    // real kind and the "ObjNum". ReadIndirect looks for these two forms.
    child.SetAttribute(kTypeAttr, xml::FormatInteger(kReference));
    if (written_.count(number)) {
        SetInteger(child, kRefAttr, number);
        return true;
    }
    auto held = NewElement(name);
    held->SetAttribute(kTypeAttr, xml::FormatInteger(kind));
    SetInteger(*held, kObjNumAttr, number);
    // Active only while its contents are written, then listed in written_ on success: links from
    // inside are cut, and later ones from elsewhere become a "Ref".
    active_.insert(number);
    const bool ok = WriteContainer(name, kind, target, *held, depth + 1);
    active_.erase(number);
    if (!ok)
        return false;
    written_.insert(number);
    child.AppendElement(std::move(held));
    return true;
}

bool AnnotXml::WriteArray(const std::string& name, pdf_obj* array, Element& element, int depth) {
    if (!annot::IsArray(array) || depth > kMaxDepth)
        return false;
    const int count = annot::Length(array);
    fz_context* ctx = Ctx();
    for (int i = 0; i < count; ++i) {
        pdf_obj* item = nullptr;
        TryMu(ctx, [&] { item = pdf_array_get(ctx, array, i); });
        const int kind = KindOf(item);
        if (kind == kNone)
            continue;
        auto child = NewElement(kItemTag);
        if (IsScalar(kind)) {
            WriteScalar(kind, item, *child, 6);
            element.AppendElement(std::move(child));
            continue;
        }
        // 0 marks a direct item, which enters neither set. An indirect one has no nested element
        // as in WriteIndirect: "ObjNum" stands on the item itself, and Registered makes it
        // indirect again on reading.
        const int number = IsIndirect(item) ? annot::ObjectNumber(item) : 0;
        if (number && active_.count(number))
            continue;
        if (number && written_.count(number)) {
            child->SetAttribute(kTypeAttr, xml::FormatInteger(kReference));
            SetInteger(*child, kRefAttr, number);
            element.AppendElement(std::move(child));
            continue;
        }
        child->SetAttribute(kTypeAttr, xml::FormatInteger(kind));
        if (number) {
            SetInteger(*child, kObjNumAttr, number);
            active_.insert(number);
        }
        const bool ok = WriteContainer(name, kind, item, *child, depth + 1);
        if (number) {
            active_.erase(number);
            if (ok)
                written_.insert(number);
        }
        if (ok)
            element.AppendElement(std::move(child));
    }
    return true;
}

bool AnnotXml::WriteContainer(const std::string& name, int kind, pdf_obj* object, Element& element, int depth) {
    if (kind == kArray)
        return WriteArray(name, object, element, depth);
    if (kind == kDict)
        return WriteDict(object, element, depth);
    // The callers have sorted out scalars and kNone before, so what remains is a stream.
    return WriteStreamObject(name, object, element, depth);
}

bool AnnotXml::WriteStreamObject(const std::string& name, pdf_obj* stream, Element& element, int depth) {
    auto dict = NewElement(name);
    dict->SetAttribute(kTypeAttr, xml::FormatInteger(kDict));
    // MuPDF lets a stream be read like a dictionary, so the same walk serves its entries. The
    // dictionary and the data become two children side by side, as ReadStream expects.
    if (!WriteDict(stream, *dict, depth))
        return false;
    element.AppendElement(std::move(dict));
    // A stream whose data cannot travel stays out as a whole rather than arrive empty.
    return WriteStream(stream, element);
}

bool AnnotXml::WriteStream(pdf_obj* stream, Element& element) {
    const std::string bytes = RawStreamBytes(stream);
    // The limit applies to the bytes before encoding, and exactly 102400 still goes inline, as
    // 34134 groups of four or 136536 characters.
    if (bytes.size() > kMaxInlineStream)
        return WriteStreamToFile(bytes, element);
    const std::string text = Base64(bytes);
    auto data = NewElement(kStreamTag);
    data->SetAttribute(kTypeAttr, xml::FormatInteger(kStream));
    // Here the size is the length of the base64 text, whereas WriteStreamToFile gives the number
    // of bytes. ReadStream uses it only for files.
    SetInteger(*data, kSizeAttr, static_cast<long long>(text.size()));
    data->SetAttribute(kValueAttr, Wide(text));
    element.AppendElement(std::move(data));
    return true;
}

bool AnnotXml::WriteStreamToFile(const std::string& bytes, Element& element) {
    IPDF_SysCallbacks* callbacks = SysCallbacks();
    const char16_t* folder = callbacks ? callbacks->GetExportFolder(kFilePrefix) : nullptr;
    if (!folder)
        return false;
    // The pointer belongs to the host, whose next call may reuse the buffer, so the text is copied
    // before the path is asked for.
    const std::u16string folderCopy = folder;
    const char16_t* path = callbacks->GetExportFilePath(folderCopy.c_str(), kFilePrefix, 0);
    const std::u16string pathCopy = path ? path : u"";
    // The element is made only once the file is complete. An empty path or a failed write drops
    // the stream as a whole.
    if (pathCopy.empty() || !WriteNewFile(Utf16ToUtf8(pathCopy), bytes))
        return false;
    auto data = NewElement(kStreamTag);
    data->SetAttribute(kTypeAttr, xml::FormatInteger(kStreamInFile));
    // ReadStreamFile reads no more than this many bytes and takes a size of 0 or less as no data.
    SetInteger(*data, kSizeAttr, static_cast<long long>(bytes.size()));
    data->SetAttribute(kValueAttr, pathCopy);
    element.AppendElement(std::move(data));
    return true;
}

IPDF_XmlElement* AnnotImpl::ExportXml() {
    if (!dict_)
        return nullptr;
    auto root = NewElement("Annot");
    AnnotXml writer(doc_);
    // The result is not needed: dict_ is set, and at depth 0 WriteDict answers true even when
    // single entries are left out.
    writer.WriteAnnot(dict_, *root);
    return XmlElement::Own(std::move(root));
}
