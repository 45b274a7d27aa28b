// Reading an "Annot" element from outside into a new annotation: every object it holds is
// built anew in the document.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

#include "IPDF_SysCallbacks.h"
#include "annotations/annot_types.h"
#include "annotations/dict_access.h"
#include "annotations/pasted_actions.h"
#include "core/engine_context.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/annot_xml.h"
#include "implementation/annotations/annot_xml_format.h"
#include "implementation/xml/xml_numbers.h"

using namespace pdsdk;
using namespace pdsdk::annot_xml;
using pdsdk::xml::Element;

namespace {

// Nesting deeper than this is no annotation the engine accepts.
constexpr int kMaxDepth = 64;
// The writer asks the host for its folder with this same text. If the two differed, reading could
// be given another folder and refuse the files written.
constexpr char16_t kFilePrefix[] = u"VktPDF";

// Links to what the annotation does not own (its page, replies, popup, form field), and
// actions that run on their own, never come in from outside.
const char* const kNotRead[] = {"RT", "IRT", "Popup", "Reply", "AA", "P", "Parent"};

bool NotRead(const std::string& key) {
    return std::any_of(std::begin(kNotRead), std::end(kNotRead), [&](const char* k) { return key == k; });
}

bool IsKnownSubtype(const std::string& subtype) {
    if (subtype == "Arrow")
        return true;
    // Codes start at 1. The test for empty text keeps an element without a subtype from matching a
    // code that has no name.
    for (int code = 1; code < annot::kTypeCount; ++code)
        if (subtype == annot::SubtypeNameOf(code) && !subtype.empty())
            return true;
    return false;
}

// The value of a scalar element (Types 1 to 4) as a new object, or null.
pdf_obj* NewScalar(const Element& element) {
    // Strings and numbers are prepared before TryMu because MuPDF reports errors with longjmp,
    // which would skip the destructors of strings made inside the lambda.
    const int type = TypeOf(element);
    const std::u16string value = ValueOf(element);
    const std::string text = Utf16ToUtf8(value);
    const std::optional<std::u16string> hex = AttributeOf(element, kHexAttr);
    const std::optional<std::string> bytes = hex ? FromHex(Utf16ToUtf8(*hex)) : std::nullopt;
    const double number = type == kNumber ? xml::ReadFloat(value) : 0;
    const bool truth = type == kBool && xml::ReadInteger(value) != 0;
    pdf_obj* made = nullptr;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        switch (type) {
        case kBool: made = truth ? PDF_TRUE : PDF_FALSE; break;
        case kNumber: made = pdf_new_real(ctx, static_cast<float>(number)); break;
        case kString:
            // The hex bytes win when they decode, since they are written for strings the text
            // cannot give back. Hex that does not decode falls back to the text.
            made = bytes ? pdf_new_string(ctx, bytes->data(), bytes->size()) : pdf_new_text_string(ctx, text.c_str());
            break;
        case kName: made = pdf_new_name(ctx, text.c_str()); break;
        default: break;
        }
    });
    return made;
}

// The folder the host keeps large stream data in, as written by WriteStreamToFile.
std::optional<std::filesystem::path> StreamFileFolder() {
    IPDF_SysCallbacks* callbacks = SysCallbacks();
    const char16_t* folder = callbacks ? callbacks->GetExportFolder(kFilePrefix) : nullptr;
    if (!folder || !*folder)
        return std::nullopt;
    std::error_code ec;
    // canonical follows links and needs the folder to exist, so the result can be compared
    // directly with the resolved parent of a file. A folder that is not there ends in ec and gives
    // nullopt.
    const std::filesystem::path canonical =
        std::filesystem::canonical(std::filesystem::u8path(Utf16ToUtf8(folder)), ec);
    if (ec)
        return std::nullopt;
    return canonical;
}

// Up to size bytes from the start of a regular file of this user directly inside the host's
// stream folder; nothing for any other path, so that pasted XML cannot read other files.
std::string ReadStreamFile(const std::u16string& path, long long size) {
    const std::optional<std::filesystem::path> folder = StreamFileFolder();
    const std::filesystem::path file = std::filesystem::u8path(Utf16ToUtf8(path)).lexically_normal();
    std::error_code ec;
    // The parent must equal the host's folder once its links are resolved. With the folder /tmp/x,
    // the path /tmp/x/a passes, /tmp/x/sub/a does not, and /tmp/x/../y/a has already become
    // /tmp/y/a.
    if (!folder || size <= 0 || !file.is_absolute() || std::filesystem::canonical(file.parent_path(), ec) != *folder)
        return {};
    // O_NOFOLLOW makes open fail when the file itself is a symbolic link, which the check of the
    // parent folder does not cover.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    std::string bytes;
    // The tests use the open descriptor and not the path, so the file examined is the one that is
    // read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
        // The declared size limits the read and the real size limits the allocation: a "Size" of
        // 5000 on a file of 300 bytes reserves 300.
        bytes.resize(static_cast<size_t>(std::min<long long>(size, info.st_size)));
        size_t done = 0;
        // read may deliver less than asked for, hence the loop. After an error or an early end,
        // the resize below cuts off the part that was not filled.
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
    }
    close(fd);
    return bytes;
}

}  // namespace

// Consumes the caller's reference to built and returns one to the indirect object. Without an
// "ObjNum", or with nothing built, built goes straight back. If adding fails, the result is null
// and built has been dropped.
pdf_obj* AnnotXml::Registered(const Element& element, pdf_obj* built) {
    const std::optional<int> source = IntegerOf(element, kObjNumAttr);
    if (!built || !source)
        return built;
    fz_context* ctx = Ctx();
    pdf_obj* indirect = nullptr;
    TryMu(ctx, [&] {
        // A stream from ReadStream is indirect already, so it is only kept. Adding it again would
        // spend a second object number on it.
        indirect = pdf_is_indirect(ctx, built) ? pdf_keep_obj(ctx, built) : pdf_add_object(ctx, doc_, built);
    });
    pdf_drop_obj(ctx, built);
    // Maps the source number to the new one: when an element with "ObjNum" 12 became object 340, a
    // later "Ref" of 12 leads to 340.
    if (indirect)
        built_[*source] = annot::ObjectNumber(indirect);
    return indirect;
}

pdf_obj* AnnotXml::ReadValue(const std::string& name, const Element& element, int depth) {
    // Bounds the recursion that nested XML can cause. ReadIndirect, ReadArray and ReadDict are
    // each entered one level deeper, so a dictionary behind a reference uses up two levels.
    if (depth > kMaxDepth)
        return nullptr;
    const int type = TypeOf(element);
    fz_context* ctx = Ctx();
    pdf_obj* made = nullptr;
    switch (type) {
    case kBool:
    case kNumber:
    case kString:
    case kName: return NewScalar(element);
    case kArray:
    case kDict: {
        // A page is named by its index, and only a page of this document answers to it.
        if (const std::optional<int> page = IntegerOf(element, kPageAttr); page && type == kDict) {
            TryMu(ctx, [&] {
                // An index outside the document leaves made null, and the entry is skipped.
                // pdf_lookup_page_obj only lends its result, so a reference is kept for the
                // caller.
                if (*page >= 0 && *page < pdf_count_pages(ctx, doc_))
                    made = pdf_keep_obj(ctx, pdf_lookup_page_obj(ctx, doc_, *page));
            });
            return Registered(element, made);
        }
        TryMu(ctx, [&] { made = type == kArray ? pdf_new_array(ctx, doc_, 4) : pdf_new_dict(ctx, doc_, 4); });
        const bool read =
            made && (type == kArray ? ReadArray(element, made, depth + 1) : ReadDict(element, made, depth + 1));
        if (!read) {
            pdf_drop_obj(ctx, made);
            return nullptr;
        }
        // Registered after the children are in, so a "Ref" among them cannot reach the object that
        // is still being filled.
        return Registered(element, made);
    }
    case kStream: return Registered(element, ReadStream(name, element, depth + 1));
    case kReference: return ReadIndirect(name, element, depth + 1);
    default: return nullptr;
    }
}

pdf_obj* AnnotXml::ReadIndirect(const std::string& name, const Element& element, int depth) {
    fz_context* ctx = Ctx();
    // A reference names an object built before from this same element, never one of the
    // document.
    if (const std::optional<int> source = IntegerOf(element, kRefAttr)) {
        // The number serves only as a key into built_. One that is not there gives null, and the
        // caller leaves the entry out.
        const auto built = built_.find(*source);
        pdf_obj* reference = nullptr;
        if (built != built_.end())
            TryMu(ctx, [&] { reference = pdf_new_indirect(ctx, doc_, built->second, 0); });
        return reference;
    }
    // The object sits in a child with the same tag as its key, such as "AP" inside "AP". Only
    // names, arrays, dictionaries and streams are taken from there.
    const Element* held = FirstChildNamed(element, name);
    const int type = held ? TypeOf(*held) : kNone;
    if (type < kName || type > kStream)
        return nullptr;
    pdf_obj* made = ReadValue(name, *held, depth);
    // A held element with an "ObjNum" was made indirect by Registered. One without it is still
    // direct and becomes an object of its own below.
    if (!made || annot::ObjectNumber(made))
        return made;
    pdf_obj* indirect = nullptr;
    TryMu(ctx, [&] { indirect = pdf_add_object(ctx, doc_, made); });
    pdf_drop_obj(ctx, made);
    return indirect;
}

// Expects a dictionary child tagged name and a data child tagged "Stream", in either order.
// Without the dictionary there is no stream; without data the stream is empty. Of several
// dictionaries the first counts, of several data children the last.
pdf_obj* AnnotXml::ReadStream(const std::string& name, const Element& element, int depth) {
    const Element* dictElement = nullptr;
    std::string data;
    for (size_t i = 0; i < element.Children().size(); ++i) {
        const Element* child = element.ChildElement(i);
        if (!child)
            continue;
        const int type = TypeOf(*child);
        if (type == kDict && !dictElement && child->Tag().local == name)
            dictElement = child;
        else if (type == kStream && child->Tag().local == kStreamTag)
            data = FromBase64(Utf16ToUtf8(ValueOf(*child)));
        else if (type == kStreamInFile && child->Tag().local == kStreamTag)
            data = ReadStreamFile(ValueOf(*child), IntegerOf(*child, kSizeAttr).value_or(0));
    }
    if (!dictElement)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    TryMu(ctx, [&] { dict = pdf_new_dict(ctx, doc_, 4); });
    PdfObjPtr dictHolder(dict);
    // Entries are read while the dictionary is still private to this call, so a refusal adds no
    // stream object to the document.
    if (!dict || !ReadDict(*dictElement, dict, depth))
        return nullptr;
    pdf_obj* stream = nullptr;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t length = data.size();
    TryMu(ctx, [&] {
        stream = pdf_add_object(ctx, doc_, dict);
        fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes, length);
        // The final 1 says that the bytes are already encoded as the dictionary's /Filter states,
        // which fits the raw data RawStreamBytes takes from the source. With 0 MuPDF would treat
        // them as plain data.
        fz_try(ctx) { pdf_update_stream(ctx, doc_, stream, buffer, 1); }
        // The buffer is dropped on success and on failure, and a failure then goes on to the
        // surrounding TryMu.
        fz_always(ctx) { fz_drop_buffer(ctx, buffer); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    return stream;
}

bool AnnotXml::ReadDict(const Element& element, pdf_obj* dict, int depth) {
    if (!dict || depth > kMaxDepth)
        return false;
    fz_context* ctx = Ctx();
    for (size_t i = 0; i < element.Children().size(); ++i) {
        const Element* child = element.ChildElement(i);
        if (!child || NotRead(child->Tag().local))
            continue;
        const std::string key = DecodeKey(child->Tag().local);
        const char* keyText = key.c_str();
        const int type = TypeOf(*child);
        // Arrays and dictionaries fill what the key holds already.
        pdf_obj* existing = annot::Get(dict, keyText);
        // This happens when two children share a key. ReadArray empties the array before refilling
        // it, while a dictionary keeps its earlier entries and gains the new ones.
        if ((type == kArray && annot::IsArray(existing)) ||
            (type == kDict && !AttributeOf(*child, kPageAttr) && annot::IsDict(existing))) {
            const bool ok =
                type == kArray ? ReadArray(*child, existing, depth + 1) : ReadDict(*child, existing, depth + 1);
            // Refusal here comes from the depth limit, and the key is then removed altogether.
            if (!ok)
                annot::Delete(dict, keyText);
            continue;
        }
        // Stream data stands only in arrays and behind references.
        if (type == kStream)
            continue;
        // The tag is passed on undecoded because the children ReadIndirect and ReadStream search
        // for carry the same encoded tag. pdf_dict_puts_drop takes over the new reference.
        if (pdf_obj* value = ReadValue(child->Tag().local, *child, depth))
            TryMu(ctx, [&] { pdf_dict_puts_drop(ctx, dict, keyText, value); });
    }
    return true;
}

bool AnnotXml::ReadArray(const Element& element, pdf_obj* array, int depth) {
    if (!array || depth > kMaxDepth)
        return false;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        // Items go from the end, so nothing has to be moved up and a repeated element replaces the
        // earlier items instead of adding to them.
        while (pdf_array_len(ctx, array) > 0)
            pdf_array_delete(ctx, array, pdf_array_len(ctx, array) - 1);
    });
    // Items do not carry the key in their tag, so the array's own tag is handed down: a stream in
    // an array tagged "Fl" must keep its dictionary in a child tagged "Fl".
    const std::string name = element.Tag().local;
    for (size_t i = 0; i < element.Children().size(); ++i) {
        const Element* child = element.ChildElement(i);
        if (!child)
            continue;
        if (pdf_obj* value = ReadValue(name, *child, depth))
            TryMu(ctx, [&] { pdf_array_push_drop(ctx, array, value); });
    }
    return true;
}

AnnotImpl* AnnotXml::ReadAnnot(pdf_document* doc, const Element* element) {
    if (!doc || !element || element->Tag().local != "Annot")
        return nullptr;
    const Element* root = element;
    while (root->Parent())
        root = root->Parent();
    // Other elements may stand in between, since only the topmost tag is compared. An "Annot" that
    // is itself the root is refused.
    if (root == element || root->Tag().local != "Annots")
        return nullptr;
    const Element* subtypeElement = FirstChildNamed(*element, "Subtype");
    const std::string subtype = subtypeElement ? Utf16ToUtf8(ValueOf(*subtypeElement)) : std::string();
    if (!IsKnownSubtype(subtype))
        return nullptr;
    // For a widget the field type /FT plays the part that /IT has for other annotations.
    const Element* intentElement = FirstChildNamed(*element, subtype == "Widget" ? "FT" : "IT");
    std::string intent = intentElement ? Utf16ToUtf8(ValueOf(*intentElement)) : std::string();
    // A signature field has /FT Sig, while the /IT entry set below gets the longer word. The /FT
    // entry itself is still read as it stands in the element.
    if (intent == "Sig")
        intent = "Signature";
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    if (!TryMu(ctx, [&] { dict = pdf_new_dict(ctx, doc, 8); }))
        return nullptr;
    PdfObjPtr holder(dict);
    AnnotXml reader(doc);
    // The result needs no test: with a dictionary in hand and depth 0 ReadDict answers true, and
    // entries it cannot build are left out one by one.
    reader.ReadDict(*element, dict, 0);
    // The entries read may not change what the annotation is.
    annot::PutName(dict, "Type", "Annot");
    annot::PutName(dict, "Subtype", subtype);
    if (!intent.empty())
        annot::PutName(dict, "IT", intent);
    // Has to follow ReadDict, so that it sees the actions that came from the XML, and to precede
    // the creation of the annotation from this dictionary.
    annot::KeepSafeActions(dict);
    return AnnotImpl::CreateTyped(dict, doc, nullptr);
}
