// The engine's XML tree: elements with a qualified tag, ordered attributes and ordered
// children, each child an element or a text (content) node.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pdsdk::xml {

// A name split at its first colon; without a colon the prefix is empty.
struct QualifiedName {
    std::string prefix;
    std::string local;

    static QualifiedName Split(std::string_view name);
};

struct Attribute {
    QualifiedName name;
    std::u16string value;
};

struct Content {
    std::u16string text;
    bool isCData = false;
};

class Element;
using ElementPtr = std::unique_ptr<Element>;
using Child = std::variant<ElementPtr, Content>;

class Element {
public:
    explicit Element(QualifiedName tag) : tag_(std::move(tag)) {}
    // Frees the subtree without recursion, so that any depth of nesting is safe.
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const QualifiedName& Tag() const { return tag_; }
    void SetTag(QualifiedName tag) { tag_ = std::move(tag); }

    const std::vector<Attribute>& Attributes() const { return attributes_; }
    // The first attribute of that local name, and of that prefix when the prefix is not empty.
    const Attribute* FindAttribute(const QualifiedName& name) const;
    // Replaces the value of the first match in place, or appends a new attribute.
    void SetAttribute(const QualifiedName& name, std::u16string value);
    // Appends as read from a document, without matching.
    void AppendParsedAttribute(Attribute attribute) { attributes_.push_back(std::move(attribute)); }

    const std::vector<Child>& Children() const { return children_; }
    Element* ChildElement(size_t index) const;
    const Content* ChildContent(size_t index) const;
    Element* AppendElement(ElementPtr child);
    void AppendContent(Content content) { children_.emplace_back(std::move(content)); }
    void RemoveLastChild() { children_.pop_back(); }

    Element* Parent() const { return parent_; }
    bool IsAncestorOf(const Element* other) const;

private:
    QualifiedName tag_;
    std::vector<Attribute> attributes_;
    std::vector<Child> children_;
    Element* parent_ = nullptr;
};

}  // namespace pdsdk::xml
