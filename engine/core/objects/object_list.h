// ContentObjects: the object list of a page or form XObject, in painting order.
//
// The list owns its objects. A Node (a list iterator) stays valid through insertions and
// removals of other objects, so callers may hold on to the node of an object and insert
// next to it later. Index lookups go through a cache that is rebuilt after a change.
//
// The list's space: a page's objects are in page space (default user space); a form's
// objects are in the form's space after its /Matrix, the space the form object places
// (see form_object.h).
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/objects/mu_ref.h"
#include "core/objects/page_object.h"

class DocumentFonts;

class ContentObjects {
public:
    using ObjectList = std::list<std::unique_ptr<PageObject>>;
    using Node = ObjectList::iterator;
    using ConstNode = ObjectList::const_iterator;

    virtual ~ContentObjects();
    ContentObjects(const ContentObjects&) = delete;
    ContentObjects& operator=(const ContentObjects&) = delete;

    virtual bool IsForm() const = 0;
    // The page dictionary, or the form XObject's stream: the identity of the list.
    pdf_obj* HolderDict() const { return holderDict_.get(); }
    pdf_obj* Resources() const { return resources_.get(); }
    // After the holder was given a resources dictionary of its own in place of the one it
    // read its content with (a page that shared or inherited its resources).
    void FollowResources(pdf_obj* resources) { resources_ = pdsdk::PdfRef::Keep(resources); }
    pdf_document* Document() const { return doc_; }
    DocumentFonts* Fonts() const { return fonts_; }
    // What an object without extent of its own fills, in the list's space: the page's crop box,
    // the form's box.
    virtual fz_rect Area() const = 0;

    // The list, in painting order (the last object is the topmost).
    bool IsEmpty() const { return objects_.empty(); }
    int CountObjects() const { return static_cast<int>(objects_.size()); }
    Node begin() { return objects_.begin(); }
    Node end() { return objects_.end(); }
    ConstNode begin() const { return objects_.begin(); }
    ConstNode end() const { return objects_.end(); }

    // Null when index is out of range.
    const PageObject* GetObjectByIndex(int index) const;
    PageObject* GetObjectByIndex(int index);
    // -1 when the object is not in this list.
    int GetIndex(const PageObject* object) const;
    // end() when the object is not in this list.
    Node Find(const PageObject* object);

    Node Append(std::unique_ptr<PageObject> object);
    Node InsertBefore(Node position, std::unique_ptr<PageObject> object);
    Node InsertAfter(Node position, std::unique_ptr<PageObject> object);
    // Unlinks the object without destroying it.
    std::unique_ptr<PageObject> Take(Node node);
    // Unlinks and destroys the object.
    void Remove(Node node);
    // Moves the object at node so that it stands before position (end(): last).
    void Move(Node node, Node position);
    void ClearObjects();

protected:
    ContentObjects(DocumentFonts* fonts, pdf_obj* holderDict, pdf_obj* resources);
    // An empty list of the same holder and resources as other, sharing its references.
    struct SameHolder {};
    ContentObjects(const ContentObjects& other, SameHolder);
    // Deep copies of other's objects appended to this list.
    void CopyObjectsFrom(const ContentObjects& other);

private:
    void Changed() { indexValid_ = false; }
    void BuildIndex() const;

    DocumentFonts* fonts_;
    pdf_document* doc_;
    pdsdk::PdfRef holderDict_;
    pdsdk::PdfRef resources_;
    ObjectList objects_;

    mutable bool indexValid_ = false;
    mutable std::vector<Node> byIndex_;
    mutable std::unordered_map<const PageObject*, int> indexOf_;
};
