/*
 * Turns an annotation dictionary into a tree of XML elements and builds an annotation from such a
 * tree. ExportXml starts the writing: WriteAnnot resets written_ and active_, the sets that stop
 * reference cycles, and WriteDict, WriteValue, WriteArray and WriteIndirect call each other down
 * the values. ReadAnnot starts the reading: it checks the element and its root, fills a new
 * dictionary through ReadDict and ReadArray, and only then settles type, subtype, intent and
 * action. References and streams are written but not read back, so a round trip loses them.
 */
#include "sdk/annotations/annot_xml.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "annotations/annot_types.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "sdk/annotations/annot.h"
#include "sdk/xml/xml_element.h"
#include "sdk/xml/xml_numbers.h"

using namespace pdsdk;
using pdsdk::xml::Element;
using pdsdk::xml::QualifiedName;

namespace {

// The "Type" codes of the format: the PDF object kinds.
enum XmlKind : int {
    // A missing Type attribute reads as this too, and both readers skip such a child.
    kXmlNone = 0,
    kXmlBool = 1,
    kXmlNumber = 2,
    kXmlString = 3,
    kXmlName = 4,
    kXmlArray = 5,
    kXmlDict = 6,
    kXmlStream = 7,
    kXmlReference = 9,
};

constexpr char kKeyPrefix[] = "Annot_Vkt_Seed..+";
// sizeof counts the closing null byte, which the - 1 takes off.
constexpr size_t kKeyPrefixLength = sizeof kKeyPrefix - 1;
// Larger stream data would go to a file the program names; without one it is left out.
constexpr size_t kMaxInlineStream = 102400;
// Nesting deeper than this is no annotation the engine writes or accepts.
constexpr int kMaxDepth = 64;

const QualifiedName kTypeAttr{"", "Type"};
const QualifiedName kSizeAttr{"", "Size"};
const QualifiedName kValueAttr{"", "Value"};

// WriteDict checks this list at each level, so nested dictionaries lose keys such as P and M as
// well.
const char* const kDroppedOnWrite[] = {"P", "M", "AP", "CreationDate", "NM", "Popup", "Reply"};
// Besides the reply links and popups, nothing that runs on its own comes in from outside.
const char* const kDroppedOnRead[] = {"RT", "IRT", "Popup", "Reply", "AA"};

template <size_t N>
bool Listed(const std::string& key, const char* const (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

std::unique_ptr<Element> NewElement(const std::string& tag) { return std::make_unique<Element>(QualifiedName{"", tag}); }

std::u16string Wide(const std::string& utf8) { return Utf8ToUtf16(utf8); }

// The kind of obj itself: references are kind 9 unless follow is set.
int KindOf(pdf_obj* obj, bool follow) {
    int kind = kXmlNone;
    fz_context* ctx = Ctx();
    if (!obj)
        return kind;
    TryMu(ctx, [&] {
        // References come first because the pdf_is_ tests look through them at the target. Streams
        // must come before dictionaries: a stream's reference resolves to its dictionary and would
        // pass for kind 6. An error leaves the kind at 0.
        if (pdf_is_indirect(ctx, obj) && !follow)
            kind = kXmlReference;
        else if (pdf_is_stream(ctx, obj))
            kind = kXmlStream;
        else if (pdf_is_bool(ctx, obj))
            kind = kXmlBool;
        else if (pdf_is_number(ctx, obj))
            kind = kXmlNumber;
        else if (pdf_is_string(ctx, obj))
            kind = kXmlString;
        else if (pdf_is_name(ctx, obj))
            kind = kXmlName;
        else if (pdf_is_array(ctx, obj))
            kind = kXmlArray;
        else if (pdf_is_dict(ctx, obj))
            kind = kXmlDict;
    });
    return kind;
}

bool BoolOf(pdf_obj* obj) {
    bool value = false;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { value = pdf_to_bool(ctx, obj); });
    return value;
}

std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // A short last group is filled with zero bits and marked with '='. For the two bytes "Ma"
        // n is 2 and the group 0x4D6100, whose six-bit parts 19, 22 and 4 give "TWE=".
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (n > 1)
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (n > 2)
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string RawStreamBytes(pdf_obj* stream) {
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    unsigned char* data = nullptr;
    size_t length = 0;
    TryMu(ctx, [&] {
        // Raw means the stream's filters are still on the data, which matches the Filter entry
        // written with the stream's dictionary.
        buffer = pdf_load_raw_stream(ctx, stream);
        length = fz_buffer_storage(ctx, buffer, &data);
    });
    // The storage belongs to the buffer, so it is copied before the drop. A stream that cannot be
    // loaded gives an empty string.
    std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    fz_drop_buffer(ctx, buffer);
    return bytes;
}

const std::u16string* AttributeOf(const Element& element, const QualifiedName& name) {
    const xml::Attribute* attribute = element.FindAttribute(name);
    return attribute ? &attribute->value : nullptr;
}

std::u16string ValueOf(const Element& element) {
    const std::u16string* value = AttributeOf(element, kValueAttr);
    return value ? *value : std::u16string();
}

int TypeOf(const Element& element) {
    const std::u16string* type = AttributeOf(element, kTypeAttr);
    return type ? xml::ReadInteger(*type) : kXmlNone;
}

const Element* FirstChildNamed(const Element& element, const std::string& tag) {
    for (size_t i = 0; i < element.Children().size(); ++i)
        if (const Element* child = element.ChildElement(i); child && child->Tag().local == tag)
            return child;
    return nullptr;
}

// The value of a scalar element (Types 1 to 4) as a new object, or null.
pdf_obj* NewScalar(const Element& element) {
    const int type = TypeOf(element);
    // Strings and numbers are prepared outside TryMu: MuPDF errors leave by longjmp, which runs no
    // C++ destructors.
    const std::string text = Utf16ToUtf8(ValueOf(element));
    const double number = type == kXmlNumber ? xml::ReadFloat(ValueOf(element)) : 0;
    const bool truth = type == kXmlBool && xml::ReadInteger(ValueOf(element)) != 0;
    const char* bytes = text.c_str();
    pdf_obj* made = nullptr;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        switch (type) {
        case kXmlBool:
            made = truth ? PDF_TRUE : PDF_FALSE;
            break;
        case kXmlNumber:
            // The format has one number kind, so whole numbers come back as reals too.
            made = pdf_new_real(ctx, static_cast<float>(number));
            break;
        case kXmlString:
            made = pdf_new_text_string(ctx, bytes);
            break;
        case kXmlName:
            made = pdf_new_name(ctx, bytes);
            break;
        default:
            break;
        }
    });
    return made;
}

// Actions that only move within the document or open a web or mail address.
bool IsSafeAction(pdf_obj* action) {
    if (!annot::IsDict(action))
        return false;
    const std::string kind = annot::Bytes(annot::Get(action, "S"));
    if (kind == "GoTo")
        return true;
    if (kind == "Named") {
        const std::string name = annot::Bytes(annot::Get(action, "N"));
        return name == "NextPage" || name == "PrevPage" || name == "FirstPage" || name == "LastPage";
    }
    if (kind == "URI") {
        std::string uri = annot::Bytes(annot::Get(action, "URI"));
        std::transform(uri.begin(), uri.end(), uri.begin(), [](unsigned char c) { return std::tolower(c); });
        return uri.rfind("http://", 0) == 0 || uri.rfind("https://", 0) == 0 || uri.rfind("mailto:", 0) == 0;
    }
    return false;
}

bool IsKnownSubtype(const std::string& subtype) {
    if (subtype == "Arrow")
        return true;
    for (int code = 1; code < annot::kTypeCount; ++code)
        if (subtype == annot::SubtypeNameOf(code) && !subtype.empty())
            return true;
    return false;
}

}  // namespace

std::string CPDSDK_AnnotXML::EncodeKey(const std::string& key) {
    // A key stays readable if it starts with a letter and goes on with ASCII letters, digits or
    // underscores. "BBox" is returned as it is, while "3D" becomes the prefix followed by 3344,
    // the hex of its two bytes.
    const bool plain = key.empty() || (std::isalpha(static_cast<unsigned char>(key[0])) &&
                                       std::all_of(key.begin(), key.end(), [](unsigned char c) {
                                           return c < 128 && (std::isalnum(c) || c == '_');
                                       }));
    if (plain)
        return key;
    static const char kHex[] = "0123456789abcdef";
    std::string tag = kKeyPrefix;
    for (unsigned char c : key) {
        tag += kHex[c >> 4];
        tag += kHex[c & 15];
    }
    return tag;
}

std::string CPDSDK_AnnotXML::DecodeKey(const std::string& tag) {
    // A tag without the prefix, with nothing after it or with an odd number of digits is taken as
    // a plain key and returned unchanged, as is one with a character that is no hex digit.
    if (tag.size() <= kKeyPrefixLength || tag.compare(0, kKeyPrefixLength, kKeyPrefix) != 0 ||
        (tag.size() - kKeyPrefixLength) % 2 != 0)
        return tag;
    // Valid only for hex digits, which the loop checks before each use: 'F' becomes 'f' - 'a' + 10
    // = 15.
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10; };
    std::string key;
    for (size_t i = kKeyPrefixLength; i < tag.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(tag[i])) || !std::isxdigit(static_cast<unsigned char>(tag[i + 1])))
            return tag;
        key += static_cast<char>(digit(tag[i]) << 4 | digit(tag[i + 1]));
    }
    return key;
}

bool CPDSDK_AnnotXML::WriteAnnot(pdf_obj* dict, Element& element) {
    if (!dict)
        return false;
    element.SetTag(QualifiedName{"", "Annot"});
    if (const int number = annot::ObjectNumber(dict))
        element.SetAttribute(QualifiedName{"", "ObjNum"}, xml::FormatInteger(number));
    if (const std::string rt = annot::Bytes(annot::Get(dict, "Annot_RT")); !rt.empty())
        element.SetAttribute(QualifiedName{"", "Annot_RT"}, Wide(rt));
    if (pdf_obj* irt = annot::Get(dict, "Annot_IRT"); annot::IsDict(irt))
        element.SetAttribute(QualifiedName{"", "Annot_IRT"}, xml::FormatInteger(annot::ObjectNumber(irt)));
    // written_ holds the objects that dictionary entries have already written out, active_ those
    // being written at this moment. The annotation's own number goes into active_, so that
    // references back to it are left out.
    written_.clear();
    active_.clear();
    if (const int number = annot::ObjectNumber(dict))
        active_.insert(number);
    return WriteDict(dict, element, 0);
}

bool CPDSDK_AnnotXML::WriteValue(const std::string& name, pdf_obj* value, Element& child, bool inArray, int depth) {
    // Inside an array references are followed at once, so an item shows its target's kind and the
    // reference case is reached only from dictionary entries. A false result tells the caller to
    // discard child.
    const int kind = KindOf(value, inArray);
    child.SetAttribute(kTypeAttr, xml::FormatInteger(kind));
    switch (kind) {
    case kXmlBool:
        child.SetAttribute(kValueAttr, BoolOf(value) ? u"1" : u"0");
        return true;
    case kXmlNumber: {
        std::string text;
        annot::AppendFixed(text, annot::Number(value), inArray ? 6 : 5);
        child.SetAttribute(kValueAttr, Wide(text));
        return true;
    }
    case kXmlString:
        child.SetAttribute(kValueAttr, Wide(annot::TextUtf8(value)));
        return true;
    case kXmlName:
        child.SetAttribute(kValueAttr, Wide(annot::Bytes(value)));
        return true;
    case kXmlArray:
        return WriteArray(name, value, child, depth + 1);
    case kXmlDict:
        return WriteDict(value, child, depth + 1);
    case kXmlReference: {
        const int number = annot::ObjectNumber(value);
        // If two dictionary entries refer to object 12, the first writes it out and the second is
        // left out. An object still being written is refused too, which breaks cycles.
        if (written_.count(number) || active_.count(number))
            return false;
        written_.insert(number);
        return WriteIndirect(name, value, child, depth + 1);
    }
    default:
        return false;
    }
}

bool CPDSDK_AnnotXML::WriteDict(pdf_obj* dict, Element& element, int depth) {
    if (!dict || depth > kMaxDepth)
        return false;
    // A page leaves an element without entries: following it would pull the page's contents and
    // its neighbours into the export.
    if (annot::NameIs(annot::Get(dict, "Type"), "Page"))
        return true;
    int count = 0;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { count = pdf_dict_len(ctx, dict); });
    for (int i = 0; i < count; ++i) {
        pdf_obj* key = nullptr;
        pdf_obj* value = nullptr;
        TryMu(ctx, [&] {
            key = pdf_dict_get_key(ctx, dict, i);
            value = pdf_dict_get_val(ctx, dict, i);
        });
        const std::string keyText = annot::Bytes(key);
        if (Listed(keyText, kDroppedOnWrite) || !value)
            continue;
        auto child = NewElement(EncodeKey(keyText));
        // The encoded key goes along as the name of the elements that WriteIndirect and WriteArray
        // nest inside child.
        if (WriteValue(EncodeKey(keyText), value, *child, false, depth))
            element.AppendElement(std::move(child));
    }
    return true;
}

bool CPDSDK_AnnotXML::WriteArray(const std::string& name, pdf_obj* array, Element& element, int depth) {
    if (!annot::IsArray(array) || depth > kMaxDepth)
        return false;
    const int count = annot::Length(array);
    fz_context* ctx = Ctx();
    for (int i = 0; i < count; ++i) {
        pdf_obj* item = nullptr;
        TryMu(ctx, [&] { item = pdf_array_get(ctx, array, i); });
        // 0 marks an item that is not a reference. An item pointing at an object still being
        // written is skipped, but written_ is not consulted, so an object listed twice is written
        // twice.
        const int number = KindOf(item, false) == kXmlReference ? annot::ObjectNumber(item) : 0;
        if (!item || (number && active_.count(number)))
            continue;
        auto child = NewElement("Item");
        // A stream item gets two children, its dictionary under the array's name and its data.
        // WriteValue has no case for streams, so they must be caught before it is called.
        if (KindOf(item, true) == kXmlStream) {
            child->SetAttribute(kTypeAttr, xml::FormatInteger(kXmlStream));
            auto dictElement = NewElement(name);
            dictElement->SetAttribute(kTypeAttr, xml::FormatInteger(kXmlDict));
            if (number)
                active_.insert(number);
            WriteDict(item, *dictElement, depth + 1);
            active_.erase(number);
            child->AppendElement(std::move(dictElement));
            WriteStream(item, *child);
            element.AppendElement(std::move(child));
            continue;
        }
        if (number)
            active_.insert(number);
        // depth goes on unchanged because WriteValue adds the one for the nested level.
        const bool ok = WriteValue(name, item, *child, true, depth);
        if (number)
            active_.erase(number);
        if (ok)
            element.AppendElement(std::move(child));
    }
    return true;
}

bool CPDSDK_AnnotXML::WriteIndirect(const std::string& name, pdf_obj* target, Element& element, int depth) {
    const int number = annot::ObjectNumber(target);
    active_.insert(number);
    const int kind = KindOf(target, true);
    // The reference's element wraps a second one of the same name that carries the target's kind
    // and value. The wrapper is kept even when the target is left out, hence the fixed true at the
    // end.
    auto child = NewElement(name);
    child->SetAttribute(kTypeAttr, xml::FormatInteger(kind));
    bool append = false;
    switch (kind) {
    case kXmlName:
        child->SetAttribute(kValueAttr, Wide(annot::Bytes(target)));
        append = true;
        break;
    case kXmlArray:
        append = WriteArray(name, target, *child, depth + 1);
        break;
    case kXmlDict:
        // A reference uses up two levels of kMaxDepth: from a dictionary at depth 0, WriteValue
        // calls this method with 1 and the target dictionary is written at 2.
        append = WriteDict(target, *child, depth + 1);
        break;
    case kXmlStream: {
        auto dictElement = NewElement(name);
        dictElement->SetAttribute(kTypeAttr, xml::FormatInteger(kXmlDict));
        const bool dictWritten = WriteDict(target, *dictElement, depth + 1);
        if (dictWritten)
            child->AppendElement(std::move(dictElement));
        // WriteStream stands left of the || so that it runs whether or not the dictionary was
        // written; the other way round, a written dictionary would suppress the data.
        append = WriteStream(target, *child) || dictWritten;
        break;
    }
    default:
        break;  // booleans, numbers and strings behind a reference are left out
    }
    active_.erase(number);
    if (append)
        element.AppendElement(std::move(child));
    return true;
}

bool CPDSDK_AnnotXML::WriteStream(pdf_obj* stream, Element& element) {
    const std::string bytes = RawStreamBytes(stream);
    // The limit applies to the bytes before encoding, while Size counts the encoded text: 102400
    // bytes are still accepted and give 136536 characters.
    if (bytes.size() > kMaxInlineStream)
        return false;
    const std::string text = Base64(bytes);
    auto data = NewElement("Stream");
    data->SetAttribute(kTypeAttr, xml::FormatInteger(kXmlStream));
    data->SetAttribute(kSizeAttr, xml::FormatInteger(static_cast<int>(text.size())));
    data->SetAttribute(kValueAttr, Wide(text));
    element.AppendElement(std::move(data));
    return true;
}

bool CPDSDK_AnnotXML::ReadDict(const Element& element, pdf_obj* dict, int depth) {
    if (!dict || depth > kMaxDepth)
        return false;
    fz_context* ctx = Ctx();
    for (size_t i = 0; i < element.Children().size(); ++i) {
        const Element* child = element.ChildElement(i);
        if (!child || Listed(child->Tag().local, kDroppedOnRead))
            continue;
        const std::string key = DecodeKey(child->Tag().local);
        const char* keyText = key.c_str();
        switch (const int type = TypeOf(*child)) {
        case kXmlBool:
        case kXmlNumber:
        case kXmlString:
        case kXmlName:
            if (pdf_obj* value = NewScalar(*child)) {
                // The dictionary takes over the new object, and the _drop form releases it even if
                // the call fails. A repeated key replaces the earlier scalar.
                TryMu(ctx, [&] { pdf_dict_puts_drop(ctx, dict, keyText, value); });
            }
            break;
        case kXmlArray:
        case kXmlDict: {
            // When a key occurs twice with the same container type, the second child reads into
            // the first one's object: dictionaries are merged, while ReadArray empties an array
            // before filling it.
            pdf_obj* existing = annot::Get(dict, keyText);
            const bool reuse = type == kXmlArray ? annot::IsArray(existing) : annot::IsDict(existing);
            pdf_obj* value = nullptr;
            if (reuse) {
                value = existing;
            } else {
                TryMu(ctx, [&] {
                    pdf_obj* made = type == kXmlArray ? pdf_new_array(ctx, doc_, 4) : pdf_new_dict(ctx, doc_, 4);
                    pdf_dict_puts_drop(ctx, dict, keyText, made);
                    // Set last, so a failed insertion leaves value null and nothing is read into
                    // it. The dictionary owns the object; value is only borrowed.
                    value = made;
                });
            }
            // With value present, a false result means that the nesting went past kMaxDepth, and
            // the entry is then removed.
            if (value && !(type == kXmlArray ? ReadArray(*child, value, depth + 1) : ReadDict(*child, value, depth + 1)))
                annot::Delete(dict, keyText);
            break;
        }
        default:
            break;  // references and streams would reach or add objects of the document
        }
    }
    return true;
}

bool CPDSDK_AnnotXML::ReadArray(const Element& element, pdf_obj* array, int depth) {
    if (!array || depth > kMaxDepth)
        return false;
    fz_context* ctx = Ctx();
    // ReadDict may pass an array that an earlier child with the same key has filled. Deleting from
    // the end spares shifting the remaining items.
    TryMu(ctx, [&] {
        while (pdf_array_len(ctx, array) > 0)
            pdf_array_delete(ctx, array, pdf_array_len(ctx, array) - 1);
    });
    for (size_t i = 0; i < element.Children().size(); ++i) {
        // The tag is not looked at: whatever its name, a child with a usable Type becomes an item.
        const Element* child = element.ChildElement(i);
        if (!child)
            continue;
        const int type = TypeOf(*child);
        pdf_obj* value = nullptr;
        // Relies on the scalar kinds having the consecutive codes 1 to 4.
        if (type >= kXmlBool && type <= kXmlName) {
            value = NewScalar(*child);
        } else if (type == kXmlArray || type == kXmlDict) {
            TryMu(ctx, [&] { value = type == kXmlArray ? pdf_new_array(ctx, doc_, 4) : pdf_new_dict(ctx, doc_, 4); });
            const bool ok = value && (type == kXmlArray ? ReadArray(*child, value, depth + 1)
                                                        : ReadDict(*child, value, depth + 1));
            if (!ok) {
                // Unlike in ReadDict, the new container is not in its parent yet, so this function
                // still owns it and has to drop it on failure.
                pdf_drop_obj(ctx, value);
                value = nullptr;
            }
        }
        if (value)
            TryMu(ctx, [&] { pdf_array_push_drop(ctx, array, value); });
    }
    return true;
}

CPDSDK_AnnotImpl* CPDSDK_AnnotXML::ReadAnnot(pdf_document* doc, const Element* element) {
    if (!doc || !element || element->Tag().local != "Annot")
        return nullptr;
    const Element* root = element;
    // The element must lie below a root named Annots, at whatever depth. What ExportXml returns is
    // a root itself and is refused until it has been put into such a tree.
    while (root->Parent())
        root = root->Parent();
    if (root == element || root->Tag().local != "Annots")
        return nullptr;
    const Element* subtypeElement = FirstChildNamed(*element, "Subtype");
    const std::string subtype = subtypeElement ? Utf16ToUtf8(ValueOf(*subtypeElement)) : std::string();
    if (!IsKnownSubtype(subtype))
        return nullptr;
    // For a widget the field type takes the intent's place: an FT of "Sig" ends up as IT
    // "Signature", while other values are copied as they are.
    const Element* intentElement = FirstChildNamed(*element, subtype == "Widget" ? "FT" : "IT");
    std::string intent = intentElement ? Utf16ToUtf8(ValueOf(*intentElement)) : std::string();
    if (intent == "Sig")
        intent = "Signature";
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    if (!TryMu(ctx, [&] { dict = pdf_new_dict(ctx, doc, 8); }))
        return nullptr;
    CPDSDK_AnnotXML reader(doc);
    // The result needs no check, since dict is not null and depth 0 is within the limit.
    reader.ReadDict(*element, dict, 0);
    // The entries read may not change what the annotation is.
    annot::PutName(dict, "Type", "Annot");
    annot::PutName(dict, "Subtype", subtype);
    if (!intent.empty())
        annot::PutName(dict, "IT", intent);
    // Runs on the finished dictionary, so it sees the action as it was stored, whatever the form
    // of the tags it came from.
    if (annot::Has(dict, "A") && !IsSafeAction(annot::Get(dict, "A")))
        annot::Delete(dict, "A");
    // Next would chain further actions that IsSafeAction has not looked at.
    annot::Delete(annot::Get(dict, "A"), "Next");
    CPDSDK_AnnotImpl* made = CPDSDK_AnnotImpl::CreateTyped(dict, doc, nullptr);
    // Gives up the reference that pdf_new_dict returned, whether or not an annotation was made.
    pdf_drop_obj(ctx, dict);
    return made;
}

iVkt_XmlElement* CPDSDK_AnnotImpl::ExportXml() {
    if (!dict_)
        return nullptr;
    auto root = NewElement("Annot");
    CPDSDK_AnnotXML writer(doc_);
    // The result can be ignored: with dict_ checked above, neither of the method's reasons for
    // returning false can arise.
    writer.WriteAnnot(dict_, *root);
    return CVkt_XmlElement::Own(std::move(root));
}
