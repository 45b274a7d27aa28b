// The gate every annotation container from the clipboard passes before it becomes an
// annotation: the root must be "Annots", each element an "Annot" with a /Subtype the program
// knows. Additional actions (/AA) and references to other objects are dropped, and an action
// (/A) stays only when it goes to a web or mail address or turns a page.
#pragma once

#include <memory>
#include <vector>

class iVkt_XmlElement;

struct XmlElementReleaser {
    void operator()(iVkt_XmlElement* element) const;
};
using XmlElementPtr = std::unique_ptr<iVkt_XmlElement, XmlElementReleaser>;

// One annotation of the container and the popup element that follows it, when there is one:
// handles into the container's tree.
struct PastedAnnotation {
    XmlElementPtr annotation;
    XmlElementPtr popup;
};

// A cleaned container: a new "Annots" tree (annotations are read only from inside one) and
// its annotations.
struct AnnotationContainer {
    XmlElementPtr root;
    std::vector<PastedAnnotation> annotations;
};

// The annotations of the container's bytes, cleaned; none when the bytes are not such a
// container. A popup element without an annotation before it is dropped.
AnnotationContainer ReadAnnotationContainer(const char* bytes, int length);
