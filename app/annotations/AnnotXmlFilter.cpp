#include "annotations/AnnotXmlFilter.h"

#include <QString>

#include <string>

#include "annotations/AnnotNames.h"
#include "iVkt_XmlElement.h"
#include "pdsdk.h"

namespace {

// The element kinds of the annotation XML ("Type" attribute).
constexpr int kXmlDict = 6;
constexpr int kXmlReference = 9;
// Deeper nesting is no annotation the program copies.
constexpr int kMaxDepth = 32;

std::string Utf8(const char16_t* text) { return text ? QString::fromUtf16(text).toStdString() : std::string(); }

std::string ValueOf(iVkt_XmlElement* element) { return Utf8(element->GetAttribute("Value")); }

int KindOf(iVkt_XmlElement* element) {
    return element->HasAttribute("Type") ? element->GetAttributeInteger("Type") : 0;
}

XmlElementPtr ChildAt(iVkt_XmlElement* element, int index) { return XmlElementPtr(element->GetChildElement(index)); }

XmlElementPtr ChildNamed(iVkt_XmlElement* element, const std::string& tag) {
    for (int i = 0; i < element->CountChildren(); ++i) {
        XmlElementPtr child = ChildAt(element, i);
        if (child && tag == child->GetTagName())
            return child;
    }
    return nullptr;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    return QString::fromStdString(text).startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// An action the program lets a pasted link keep: a web or mail address, or a page turn.
bool IsAllowedAction(iVkt_XmlElement* action) {
    if (KindOf(action) != kXmlDict)
        return false;
    XmlElementPtr kind = ChildNamed(action, "S");
    const std::string s = kind ? ValueOf(kind.get()) : std::string();
    if (s == "URI") {
        XmlElementPtr uri = ChildNamed(action, "URI");
        const std::string address = uri ? ValueOf(uri.get()) : std::string();
        return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") ||
               StartsWithNoCase(address, "mailto:");
    }
    if (s == "Named") {
        XmlElementPtr name = ChildNamed(action, "N");
        const std::string n = name ? ValueOf(name.get()) : std::string();
        return n == "NextPage" || n == "PrevPage" || n == "FirstPage" || n == "LastPage";
    }
    return false;
}

bool Keeps(iVkt_XmlElement* child, int depth) {
    if (KindOf(child) == kXmlReference)
        return false;
    if (depth == 0) {
        const std::string tag = child->GetTagName();
        if (tag == "AA")
            return false;
        if (tag == "A")
            return IsAllowedAction(child);
    }
    return true;
}

// A copy of the element with what Keeps refuses left out, at every level.
XmlElementPtr CleanCopy(iVkt_XmlElement* source, int depth) {
    if (depth > kMaxDepth)
        return nullptr;
    XmlElementPtr copy(PDSDK_NewXmlElement("", source->GetTagName()));
    if (!copy)
        return nullptr;
    char prefix[128];
    char local[128];
    for (int i = 0; i < source->CountAttributes(); ++i) {
        const char16_t* value = source->GetAttributeAt(i, prefix, local);
        const std::string name = prefix[0] ? std::string(prefix) + ":" + local : std::string(local);
        copy->SetAttributeW(name.c_str(), value ? value : u"");
    }
    for (int i = 0; i < source->CountChildren(); ++i) {
        if (source->GetChildType(i) == 2) {
            copy->AppendContent(source->GetContent(i), 0);
            continue;
        }
        XmlElementPtr child = ChildAt(source, i);
        if (!child || !Keeps(child.get(), depth))
            continue;
        XmlElementPtr cleaned = CleanCopy(child.get(), depth + 1);
        if (!cleaned)
            return nullptr;
        copy->AppendChild(cleaned.get());
    }
    return copy;
}

std::string SubtypeOf(iVkt_XmlElement* annotation) {
    XmlElementPtr subtype = ChildNamed(annotation, "Subtype");
    return subtype ? ValueOf(subtype.get()) : std::string();
}

}  // namespace

void XmlElementReleaser::operator()(iVkt_XmlElement* element) const {
    if (element)
        element->Release();
}

AnnotationContainer ReadAnnotationContainer(const char* bytes, int length) {
    AnnotationContainer container;
    if (!bytes || length <= 0)
        return container;
    XmlElementPtr root(PDSDK_ParseXmlFromBuf(bytes, length));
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
        XmlElementPtr cleaned = CleanCopy(element.get(), 0);
        if (!cleaned)
            continue;
        const bool orphan = subtype == "Popup" && (pasted.empty() || pasted.back().popup);
        if (orphan)
            continue;
        // The handle stays valid inside the new tree, which owns the element from now on.
        container.root->AppendChild(cleaned.get());
        if (subtype == "Popup") {
            pasted.back().popup = std::move(cleaned);
            continue;
        }
        pasted.push_back(PastedAnnotation{std::move(cleaned), nullptr});
    }
    return container;
}
