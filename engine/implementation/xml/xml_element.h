// XmlElement: a handle on one element of an XML tree, which may own that tree.
#pragma once

#include <string>

#include "IPDF_XmlElement.h"
#include "implementation/xml/xml_tree.h"

// Gives callers a handle on one tree element and settles who frees it. Own makes a handle whose
// destructor deletes the element with everything below it; Borrow makes one that leaves the
// element alone, which is what GetChildElement returns. AppendChild moves the child's element into
// this tree and turns the child's handle from owning to borrowing. Handles into a tree must not be
// used after the tree's owner is released.
class XmlElement : public IPDF_XmlElement {
public:
    // A handle that owns a new tree.
    static XmlElement* Own(pdsdk::xml::ElementPtr root);
    // A handle on an element that something else keeps alive.
    static XmlElement* Borrow(pdsdk::xml::Element* element);
    ~XmlElement() override;

    // Deletes the handle itself, so it must have come from new and must not be touched afterwards.
    void Release() override { delete this; }
    const char* GetTagName() override;
    void SetTagName(const char* qualifiedName) override;
    void SetTag(const char* prefix, const char* localName) override;
    int HasAttribute(const char* qualifiedName) override;
    const char16_t* GetAttribute(const char* qualifiedName) override;
    int GetAttributeInteger(const char* qualifiedName) override;
    float GetAttributeFloat(const char* qualifiedName) override;
    int CountAttributes() override;
    const char16_t* GetAttributeAt(int index, char* prefix, char* localName) override;
    int CountChildren() override;
    IPDF_XmlElement* GetChildElement(int index) override;
    void AppendChild(IPDF_XmlElement* child) override;
    void AppendContent(const char16_t* text, int isCData) override;
    void SetAttributeW(const char* qualifiedName, const char16_t* value) override;
    void SetAttributeInteger(const char* qualifiedName, int value) override;
    void SetAttributeFloat(const char* qualifiedName, float value) override;
    int Serialize(char* buffer, int length) override;
    int GetChildType(int index) override;
    const char16_t* GetContent(int index) override;

    pdsdk::xml::Element* Element() const { return element_; }
    bool OwnsTree() const { return ownsTree_; }

private:
    XmlElement(pdsdk::xml::Element* element, bool ownsTree) : element_(element), ownsTree_(ownsTree) {}
    const pdsdk::xml::Attribute* Find(const char* qualifiedName) const;

    pdsdk::xml::Element* element_;
    bool ownsTree_;
    std::string tagCache_;
    // Shared by GetAttribute and GetAttributeAt: a call to either one ends the life of the pointer
    // the last call returned.
    std::u16string attributeCache_;
    std::u16string contentCache_;
};
