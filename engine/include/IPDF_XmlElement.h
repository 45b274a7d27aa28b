// An element of an XML tree: tag, attributes, children and text content, serialised to
// and parsed from UTF-8 bytes. Handles come from PDSDK_NewXmlElement, PDSDK_ParseXmlFromBuf,
// GetChildElement and the engine's XML writers; every handle is released by its caller.
//
// Ownership: a handle from PDSDK_NewXmlElement, PDSDK_ParseXmlFromBuf or a ToXml writer owns
// its tree; a handle from GetChildElement does not. AppendChild moves the appended element
// into this tree; the appended handle stays the caller's to release.
//
// Strings returned by a handle stay valid until the next call of the same kind on the same
// handle, or until the handle is released.
//
// Serialised form: no declaration and no indentation, UTF-8, every element followed by CR LF.
// Parsing drops comments, processing instructions and CDATA sections and trims white space
// around text.
#pragma once

#include <cstdint>

class IPDF_XmlElement {
public:
    virtual void Release() = 0;
    // The local tag name, without prefix.
    virtual const char* GetTagName() = 0;
    // Splits a qualified name at its first colon into prefix and local name.
    virtual void SetTagName(const char* qualifiedName) = 0;
    virtual void SetTag(const char* prefix, const char* localName) = 0;
    // A name without prefix matches an attribute of that local name whatever its prefix.
    virtual int HasAttribute(const char* qualifiedName) = 0;
    virtual const char16_t* GetAttribute(const char* qualifiedName) = 0;
    virtual int GetAttributeInteger(const char* qualifiedName) = 0;
    virtual float GetAttributeFloat(const char* qualifiedName) = 0;
    virtual int CountAttributes() = 0;
    // Writes the attribute's prefix and local name into the two buffers (each at least 128
    // bytes; at most 127 bytes are copied, then a terminating zero) and answers its value.
    virtual const char16_t* GetAttributeAt(int index, char* prefix, char* localName) = 0;
    // Elements and content nodes together.
    virtual int CountChildren() = 0;
    // A new handle that does not own the child; null when the entry is content or missing.
    virtual IPDF_XmlElement* GetChildElement(int index) = 0;
    virtual void AppendChild(IPDF_XmlElement* child) = 0;
    virtual void AppendContent(const char16_t* text, int isCData) = 0;
    virtual void SetAttributeW(const char* qualifiedName, const char16_t* value) = 0;
    virtual void SetAttributeInteger(const char* qualifiedName, int value) = 0;
    virtual void SetAttributeFloat(const char* qualifiedName, float value) = 0;
    // With length -1: the size of the serialised element. Otherwise writes at most length
    // bytes, without a terminating zero, and answers the count written.
    virtual int Serialize(char* buffer, int length) = 0;
    // 1 element, 2 content, 0 out of range.
    virtual int GetChildType(int index) = 0;
    virtual ~IPDF_XmlElement() = default;
    // The text of a content entry; empty for an element entry or a missing one.
    virtual const char16_t* GetContent(int index) = 0;
};
