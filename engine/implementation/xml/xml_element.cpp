/*
 * Implements the handle through which callers read, change and write one element of an XML tree.
 * Qualified names are split into prefix and local part before they reach the tree, and numbers are
 * converted to and from attribute text on the way. Strings handed back live in the handle's own
 * caches, so a pointer stays valid until a later call refills that cache or the handle is
 * released. With a null element, setters do nothing and getters return zero, null or an empty
 * string.
 */
#include "implementation/xml/xml_element.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "implementation/xml/xml_numbers.h"
#include "implementation/xml/xml_writer.h"

using pdsdk::xml::Attribute;
using pdsdk::xml::Content;
using pdsdk::xml::ElementPtr;
using pdsdk::xml::QualifiedName;

namespace {

// CopyName writes at most 127 bytes and a terminating zero, so the buffers given to GetAttributeAt
// need 128 bytes to take any name; longer names are cut.
constexpr size_t kNameBufferSize = 128;

std::string_view Bytes(const char* text) { return text ? std::string_view(text) : std::string_view(); }

std::u16string Wide(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

void CopyName(const std::string& name, char* buffer) {
    if (!buffer)
        return;
    const size_t n = std::min(name.size(), kNameBufferSize - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
}

}  // namespace

XmlElement* XmlElement::Own(ElementPtr root) { return new XmlElement(root.release(), true); }

// Each call makes a new handle that needs its own Release, and it must not be used once the tree
// it points into is freed.
XmlElement* XmlElement::Borrow(pdsdk::xml::Element* element) { return new XmlElement(element, false); }

XmlElement::~XmlElement() {
    if (ownsTree_)
        delete element_;
}

// Gives the local part only: for a:b the result is b.
const char* XmlElement::GetTagName() {
    tagCache_ = element_ ? element_->Tag().local : std::string();
    return tagCache_.c_str();
}

void XmlElement::SetTagName(const char* qualifiedName) {
    if (element_)
        element_->SetTag(QualifiedName::Split(Bytes(qualifiedName)));
}

void XmlElement::SetTag(const char* prefix, const char* localName) {
    if (element_)
        element_->SetTag(QualifiedName{std::string(Bytes(prefix)), std::string(Bytes(localName))});
}

const Attribute* XmlElement::Find(const char* qualifiedName) const {
    return element_ ? element_->FindAttribute(QualifiedName::Split(Bytes(qualifiedName))) : nullptr;
}

int XmlElement::HasAttribute(const char* qualifiedName) { return Find(qualifiedName) ? 1 : 0; }

const char16_t* XmlElement::GetAttribute(const char* qualifiedName) {
    const Attribute* attribute = Find(qualifiedName);
    attributeCache_ = attribute ? attribute->value : std::u16string();
    return attributeCache_.c_str();
}

int XmlElement::GetAttributeInteger(const char* qualifiedName) {
    const Attribute* attribute = Find(qualifiedName);
    return attribute ? pdsdk::xml::ReadInteger(attribute->value) : 0;
}

float XmlElement::GetAttributeFloat(const char* qualifiedName) {
    const Attribute* attribute = Find(qualifiedName);
    return attribute ? pdsdk::xml::ReadFloat(attribute->value) : 0.0f;
}

int XmlElement::CountAttributes() { return element_ ? static_cast<int>(element_->Attributes().size()) : 0; }

const char16_t* XmlElement::GetAttributeAt(int index, char* prefix, char* localName) {
    // Clearing first makes a bad index return an empty string; prefix and localName are then left
    // as they were.
    attributeCache_.clear();
    if (!element_ || index < 0 || static_cast<size_t>(index) >= element_->Attributes().size())
        return attributeCache_.c_str();
    const Attribute& attribute = element_->Attributes()[index];
    CopyName(attribute.name.prefix, prefix);
    CopyName(attribute.name.local, localName);
    attributeCache_ = attribute.value;
    return attributeCache_.c_str();
}

int XmlElement::CountChildren() { return element_ ? static_cast<int>(element_->Children().size()) : 0; }

IPDF_XmlElement* XmlElement::GetChildElement(int index) {
    if (!element_ || index < 0)
        return nullptr;
    pdsdk::xml::Element* child = element_->ChildElement(static_cast<size_t>(index));
    return child ? Borrow(child) : nullptr;
}

// Only a free-standing element can be moved in: one that already has a parent, or that
// holds this element, would end up in two trees or in a cycle.
void XmlElement::AppendChild(IPDF_XmlElement* child) {
    // The cast is unchecked, so child must really be an XmlElement.
    auto* handle = static_cast<XmlElement*>(child);
    if (!element_ || !handle || !handle->element_)
        return;
    pdsdk::xml::Element* moved = handle->element_;
    // IsAncestorOf also counts the element itself, so appending an element to itself is refused
    // here too.
    if (moved->Parent() || moved->IsAncestorOf(element_))
        return;
    element_->AppendElement(ElementPtr(moved));
    // The tree now owns the element, so releasing the handle must not delete it; the handle goes
    // on working as a borrowed one.
    handle->ownsTree_ = false;
}

void XmlElement::AppendContent(const char16_t* text, int isCData) {
    if (element_)
        element_->AppendContent(Content{Wide(text), isCData != 0});
}

void XmlElement::SetAttributeW(const char* qualifiedName, const char16_t* value) {
    if (element_)
        element_->SetAttribute(QualifiedName::Split(Bytes(qualifiedName)), Wide(value));
}

void XmlElement::SetAttributeInteger(const char* qualifiedName, int value) {
    if (element_)
        element_->SetAttribute(QualifiedName::Split(Bytes(qualifiedName)), pdsdk::xml::FormatInteger(value));
}

void XmlElement::SetAttributeFloat(const char* qualifiedName, float value) {
    if (element_)
        element_->SetAttribute(QualifiedName::Split(Bytes(qualifiedName)), pdsdk::xml::FormatFloat(value));
}

int XmlElement::Serialize(char* buffer, int length) {
    if (!element_)
        return 0;
    std::string bytes;
    try {
        bytes = pdsdk::xml::Serialize(*element_);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const size_t size = std::min(bytes.size(), static_cast<size_t>(INT_MAX));
    // Asking for the size still serializes the whole tree. Otherwise as many bytes as fit are
    // copied, with no terminating zero: with 300 bytes of output and a length of 100, 100 bytes
    // are copied and 100 is returned.
    if (length == -1 || !buffer)
        return static_cast<int>(size);
    const size_t count = std::min(size, static_cast<size_t>(std::max(length, 0)));
    std::memcpy(buffer, bytes.data(), count);
    return static_cast<int>(count);
}

int XmlElement::GetChildType(int index) {
    // The range check has to come first: ChildElement gives null both for a bad index and for a
    // text node, and only the text node may be reported as 2.
    if (!element_ || index < 0 || static_cast<size_t>(index) >= element_->Children().size())
        return 0;
    return element_->ChildElement(static_cast<size_t>(index)) ? 1 : 2;
}

const char16_t* XmlElement::GetContent(int index) {
    // The index runs over all children, elements included; at an element or outside the range the
    // result is an empty string.
    const Content* content = element_ && index >= 0 ? element_->ChildContent(static_cast<size_t>(index)) : nullptr;
    contentCache_ = content ? content->text : std::u16string();
    return contentCache_.c_str();
}
