/*
 * Turns container bytes into a new "Annots" tree that holds only the accepted elements.
 * ReadAnnotationContainer takes the root's children in order, checks tag and subtype, copies each
 * one through BoundedCopy and attaches a popup to the annotation accepted before it. A refused
 * element is skipped and reading goes on with the next.
 */
#include "annotations/AnnotXmlFilter.h"

#include <QString>

#include <string>

#include "annotations/AnnotNames.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"

namespace {

// Deeper nesting is no annotation the program copies.
constexpr int kMaxDepth = 32;

std::string Utf8(const char16_t* text) { return text ? QString::fromUtf16(text).toStdString() : std::string(); }

std::string ValueOf(IPDF_XmlElement* element) { return Utf8(element->GetAttribute("Value")); }

XmlElementPtr ChildAt(IPDF_XmlElement* element, int index) { return XmlElementPtr(element->GetChildElement(index)); }

XmlElementPtr ChildNamed(IPDF_XmlElement* element, const std::string& tag) {
    for (int i = 0; i < element->CountChildren(); ++i) {
        XmlElementPtr child = ChildAt(element, i);
        if (child && tag == child->GetTagName())
            return child;
    }
    return nullptr;
}

// A copy of the element, at most kMaxDepth levels deep; null for a deeper one.
XmlElementPtr BoundedCopy(IPDF_XmlElement* source, int depth) {
    // The annotation element itself is depth 0, so depth 32 is still copied and an element at
    // depth 33 is refused.
    if (depth > kMaxDepth)
        return nullptr;
    XmlElementPtr copy(PDSDK_NewXmlElement("", source->GetTagName()));
    if (!copy)
        return nullptr;
    char prefix[128];
    char local[128];
    for (int i = 0; i < source->CountAttributes(); ++i) {
        const char16_t* value = source->GetAttributeAt(i, prefix, local);
        // Prefix "a" with local name "b" gives "a:b"; an empty prefix gives just "b".
        const std::string name = prefix[0] ? std::string(prefix) + ":" + local : std::string(local);
        copy->SetAttributeW(name.c_str(), value ? value : u"");
    }
    for (int i = 0; i < source->CountChildren(); ++i) {
        // Children of type 2 are carried over as content and the rest as elements, in one pass
        // that keeps their order.
        if (source->GetChildType(i) == 2) {
            copy->AppendContent(source->GetContent(i), 0);
            continue;
        }
        XmlElementPtr child = ChildAt(source, i);
        if (!child)
            continue;
        XmlElementPtr copied = BoundedCopy(child.get(), depth + 1);
        // One descendant that cannot be copied fails the whole annotation, so no truncated copy
        // comes out.
        if (!copied)
            return nullptr;
        copy->AppendChild(copied.get());
    }
    return copy;
}

// Empty when there is no Subtype child or it has no Value.
std::string SubtypeOf(IPDF_XmlElement* annotation) {
    XmlElementPtr subtype = ChildNamed(annotation, "Subtype");
    return subtype ? ValueOf(subtype.get()) : std::string();
}

}  // namespace

void XmlElementReleaser::operator()(IPDF_XmlElement* element) const {
    if (element)
        element->Release();
}

AnnotationContainer ReadAnnotationContainer(const char* bytes, int length) {
    AnnotationContainer container;
    if (!bytes || length <= 0)
        return container;
    XmlElementPtr root(PDSDK_ParseXmlFromBuf(bytes, length));
    // Here the root stays null, while a valid container without usable annotations has a root and
    // an empty list.
    if (!root || std::string(root->GetTagName()) != "Annots")
        return container;
    container.root.reset(PDSDK_NewXmlElement("", "Annots"));
    if (!container.root)
        return container;
    std::vector<PastedAnnotation>& pasted = container.annotations;
    for (int i = 0; i < root->CountChildren(); ++i) {
        XmlElementPtr element = ChildAt(root.get(), i);
        if (!element || std::string(element->GetTagName()) != "Annot")
            continue;
        const std::string subtype = SubtypeOf(element.get());
        if (!IsPastableSubtype(subtype))
            continue;
        XmlElementPtr copied = BoundedCopy(element.get(), 0);
        if (!copied)
            continue;
        // Each annotation takes one popup: in the order Text, Popup, Popup the second popup is
        // dropped. The test comes before AppendChild, so an orphan never enters the new tree.
        const bool orphan = subtype == "Popup" && (pasted.empty() || pasted.back().popup);
        if (orphan)
            continue;
        // The handle stays valid inside the new tree, which owns the element from now on.
        container.root->AppendChild(copied.get());
        if (subtype == "Popup") {
            pasted.back().popup = std::move(copied);
            continue;
        }
        // The popup handle starts null and is filled if a Popup element follows.
        pasted.push_back(PastedAnnotation{std::move(copied), nullptr});
    }
    return container;
}
