// The gate every annotation container from the clipboard passes before it becomes an
// annotation: the root must be "Annots", each element an "Annot" with a /Subtype the program
// knows, nested no deeper than an annotation needs. What an element may hold is the engine's
// reader's to judge (PDSDK_NewAnnotFromXML): it builds every object anew, reaches nothing
// else of the document, and keeps no action that runs anything or leaves the document except
// for a web or mail address or a PDF document, which the program asks about before it opens.
#pragma once

#include <memory>
#include <vector>

class IPDF_XmlElement;

struct XmlElementReleaser {
    void operator()(IPDF_XmlElement* element) const;
};
using XmlElementPtr = std::unique_ptr<IPDF_XmlElement, XmlElementReleaser>;

// One annotation of the container and the popup element that follows it, when there is one:
// handles into the container's tree.
struct PastedAnnotation {
    XmlElementPtr annotation;
    XmlElementPtr popup;
};

// A checked container: a new "Annots" tree (annotations are read only from inside one) and
// its annotations.
struct AnnotationContainer {
    XmlElementPtr root;
    std::vector<PastedAnnotation> annotations;
};

// The annotations of the container's bytes; none when the bytes are not such a container. A
// popup element without an annotation before it is dropped.
AnnotationContainer ReadAnnotationContainer(const char* bytes, int length);
