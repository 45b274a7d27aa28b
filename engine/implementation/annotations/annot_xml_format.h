// The pieces of the annotation XML format that writing and reading share: the kinds of
// objects ("Type"), the attributes, stream data as base64 text, and element lookups.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "implementation/xml/xml_tree.h"

namespace pdsdk::annot_xml {

// The "Type" codes: the PDF object kinds.
enum Kind : int {
    kNone = 0,
    kBool = 1,
    kNumber = 2,
    kString = 3,
    kName = 4,
    kArray = 5,
    kDict = 6,
    kStream = 7,
    kReference = 9,
    kStreamInFile = 99,
};

extern const xml::QualifiedName kTypeAttr;
extern const xml::QualifiedName kSizeAttr;
extern const xml::QualifiedName kValueAttr;
// A string's bytes in hex, beside its text, when the text does not give the bytes back.
extern const xml::QualifiedName kHexAttr;
// The source object an element holds, and an element that refers to one written before.
extern const xml::QualifiedName kObjNumAttr;
extern const xml::QualifiedName kRefAttr;
// The index of the page an empty dictionary element stands for.
extern const xml::QualifiedName kPageAttr;

// The tag of stream data and of array items.
constexpr char kStreamTag[] = "Stream";
constexpr char kItemTag[] = "Item";

std::unique_ptr<xml::Element> NewElement(const std::string& tag);
void SetInteger(xml::Element& element, const xml::QualifiedName& name, long long value);
// The attribute's value; nullopt when the element has none.
std::optional<std::u16string> AttributeOf(const xml::Element& element, const xml::QualifiedName& name);
std::u16string ValueOf(const xml::Element& element);
int TypeOf(const xml::Element& element);
// An integer attribute; nullopt when it is missing or holds no number.
std::optional<int> IntegerOf(const xml::Element& element, const xml::QualifiedName& name);
const xml::Element* FirstChildNamed(const xml::Element& element, const std::string& tag);

// Standard base64 with padding, no line breaks.
std::string Base64(const std::string& bytes);
// Base64 text as written by other programs too: white space and characters outside the
// alphabet are skipped, decoding ends at the padding, and a short last group gives the bytes
// it holds whole.
std::string FromBase64(const std::string& text);

std::string Hex(const std::string& bytes);
// Bytes of hex text; nullopt for an odd count or a character that is no hex digit.
std::optional<std::string> FromHex(const std::string& text);

}  // namespace pdsdk::annot_xml
