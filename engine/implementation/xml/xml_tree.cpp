/*
 * Implements the element tree, in which a parent owns its children and a child points back to its
 * parent. AppendElement sets both directions, so the parent chain that IsAncestorOf climbs matches
 * the ownership. Lookups return pointers into the tree, or null; one to an attribute or text node
 * can go stale when its list grows.
 */
#include "implementation/xml/xml_tree.h"

namespace pdsdk::xml {

// Only the first colon counts: a:b:c gives the prefix a and the local name b:c.
QualifiedName QualifiedName::Split(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return QualifiedName{{}, std::string(name)};
    return QualifiedName{std::string(name.substr(0, colon)), std::string(name.substr(colon + 1))};
}

Element::~Element() {
    // Move every grandchild up into one work list before its parent goes, so that no
    // destructor below this one ever has element children left to free.
    std::vector<ElementPtr> pending;
    for (Child& child : children_) {
        if (auto* element = std::get_if<ElementPtr>(&child))
            pending.push_back(std::move(*element));
    }
    children_.clear();
    while (!pending.empty()) {
        ElementPtr element = std::move(pending.back());
        pending.pop_back();
        for (Child& child : element->children_) {
            if (auto* grandchild = std::get_if<ElementPtr>(&child))
                pending.push_back(std::move(*grandchild));
        }
        // Only emptied pointers and text are left here, so the destructor of element, run at the
        // end of this pass, finds no children.
        element->children_.clear();
    }
}

const Attribute* Element::FindAttribute(const QualifiedName& name) const {
    for (const Attribute& attribute : attributes_) {
        // A name without a prefix matches whatever prefix the attribute has: id finds x:id, and
        // SetAttribute on id then changes the value of x:id.
        if (attribute.name.local == name.local && (name.prefix.empty() || attribute.name.prefix == name.prefix))
            return &attribute;
    }
    return nullptr;
}

void Element::SetAttribute(const QualifiedName& name, std::u16string value) {
    if (auto* existing = const_cast<Attribute*>(FindAttribute(name))) {
        existing->value = std::move(value);
        return;
    }
    attributes_.push_back(Attribute{name, std::move(value)});
}

Element* Element::ChildElement(size_t index) const {
    if (index >= children_.size())
        return nullptr;
    const auto* element = std::get_if<ElementPtr>(&children_[index]);
    return element ? element->get() : nullptr;
}

const Content* Element::ChildContent(size_t index) const {
    if (index >= children_.size())
        return nullptr;
    return std::get_if<Content>(&children_[index]);
}

Element* Element::AppendElement(ElementPtr child) {
    // Taken before the move, which leaves child empty; child must not be null, as it is
    // dereferenced at once.
    Element* raw = child.get();
    raw->parent_ = this;
    children_.emplace_back(std::move(child));
    return raw;
}

bool Element::IsAncestorOf(const Element* other) const {
    for (const Element* e = other; e; e = e->parent_) {
        if (e == this)
            return true;
    }
    return false;
}

}  // namespace pdsdk::xml
