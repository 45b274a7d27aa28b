// Registration of the resources a content stream names, in the resources dictionary of the
// page or form that holds the content.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "pdf-extensions/resource_names.h"

namespace pdsdk {

class ExtGStateIndex;

// The objects a large holder's resources name, by type and object number: each type's
// dictionary is read once, on first use, then kept up to date with the names added. So a
// holder too large to have its resources searched still names an object it already names
// by that name, and a holder written again and again gains no entries.
class NamedResources {
public:
    // The key under which typeDict names object (an indirect object), or an empty key.
    // MuPDF error discipline: may throw.
    std::string Find(fz_context* ctx, pdf_obj* typeDict, std::string_view type, pdf_obj* object);
    // Records that typeDict now names object under name.
    void Add(fz_context* ctx, std::string_view type, pdf_obj* object, const std::string& name);

private:
    std::map<std::string, std::unordered_map<int, std::string>, std::less<>> keys_;
};

// The resource names a content stream uses, by resource type.
using UsedResources = std::map<std::string, std::set<std::string>, std::less<>>;

// A page or form whose content names resources.
struct ResourceHolder {
    pdf_document* doc = nullptr;
    pdf_obj* owner = nullptr;  // the page dictionary, or the form XObject's stream
    bool isPage = true;        // a page's "Resources" may be inherited through the page tree
    int objectCount = 0;       // objects in the holder's list
    std::optional<ResourceNameCache>* nameCache = nullptr;  // kept by the holder between writes
    // What a large holder's resources hold, kept for one write.
    NamedResources* named = nullptr;
    ExtGStateIndex* extGStates = nullptr;  // see extgstate_registry.h
};

// The holder's resources dictionary, created (as an indirect object referenced from the
// holder) when it has none; null only when MuPDF fails.
pdf_obj* HolderResources(const ResourceHolder& holder);

// The dictionary of one resource type ("Font", "XObject", ...) in the holder's resources,
// created empty when it is missing; null only when MuPDF fails.
pdf_obj* HolderTypeDict(const ResourceHolder& holder, std::string_view type);

// A new name for a resource of the given type: from the holder's name cache when it has one
// (the cache is made once the holder is large), otherwise the first free "RW<letter><n>".
std::string NewResourceName(const ResourceHolder& holder, pdf_obj* typeDict, std::string_view type);

// True when a and b are the same object or equal in content (streams with equal data).
// MuPDF error discipline: may throw.
bool IdenticalObjects(fz_context* ctx, pdf_obj* a, pdf_obj* b);

// An owned reference to obj when it is a reference or the value of an indirect object, else
// null. MuPDF error discipline: may throw.
pdf_obj* ExistingReferenceTo(fz_context* ctx, pdf_document* doc, pdf_obj* obj);

// An owned indirect reference to obj: obj itself when it is a reference, a reference to the
// indirect object obj is the value of, or a reference to obj newly added to the document.
// MuPDF error discipline: may throw.
pdf_obj* OwnedReferenceTo(fz_context* ctx, pdf_document* doc, pdf_obj* obj);

// True when obj is or holds an indirect reference, which content-stream syntax cannot express
// (such an object is named as a resource instead of being written inline).
bool ContainsReference(fz_context* ctx, pdf_obj* obj);

// Registers object under type in the holder's resources and answers its name: the key of an
// entry identical to it (small holders only), or a new name for a reference to it. Answers
// an empty name when the resource cannot be registered. found, when given, receives the
// object the name refers to (borrowed from the resources).
std::string RegisterResource(const ResourceHolder& holder, pdf_obj* object, std::string_view type,
                             pdf_obj** found = nullptr);

}  // namespace pdsdk
