// The pages a document's page tree really holds, found by walking its "Kids" in page order.
//
// A file's "Count" entries are not trusted: a three-page file may claim two billion pages.
// The walk enters each inner node once (one listed again, or a kid leading back up the tree,
// is passed over), shows a page listed again each time as every reader does, tells inner
// nodes from pages as MuPDF's page lookup does, and gives up on a tree deeper or larger than
// any real document's.
//
// These functions do not throw: they catch MuPDF's errors themselves.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <functional>
#include <vector>

namespace pdsdk {

// Calls visit with every page of the tree, in page order (a kid that is not a dictionary is
// passed as it is, as MuPDF's lookup would hand it out). Answers false when the walk stopped
// before the end of the tree: then some pages were not visited.
bool ForEachPage(fz_context* ctx, pdf_document* doc, const std::function<void(pdf_obj* page)>& visit);

// Calls visit with every page dictionary of the tree but page, as ForEachPage walks them.
// Answers false when the walk stopped early or page could not be read: then pages that may
// be others were not visited.
bool ForEachOtherPage(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                      const std::function<void(pdf_obj* other)>& visit);

// The pages of the tree in page order, found by one walk and held until the list goes: finding
// every page of a long document from the root one by one costs the length of the tree each
// time. The list is what the tree held when it was made; it is made again after the pages
// change. A tree that cannot be walked whole gives an empty list.
class PageList {
public:
    PageList(fz_context* ctx, pdf_document* doc);
    ~PageList();
    PageList(const PageList&) = delete;
    PageList& operator=(const PageList&) = delete;

    int Count() const { return static_cast<int>(pages_.size()); }
    // The page at index as MuPDF's page lookup hands it out; null outside the list.
    pdf_obj* At(int index) const;

private:
    fz_context* ctx_;
    std::vector<pdf_obj*> pages_;
};

// Makes the tree say what it holds, so that MuPDF's page count and page lookups, which go by
// "Count", agree with the walk: every inner node's "Count" becomes the number of pages under
// it, a "Kids" entry that lists an inner node the walk already entered, or that cannot be read
// as a dictionary (a null, a number, an object missing or broken in the file), is taken out,
// and one that lists a page again is given a new page object, a copy of that page, so that
// what opens is what a save writes. A node the walk does not enter (too deep) is given
// "Count" 0. A sound tree is left untouched.
struct PageTreeRepair {
    int pages = 0;         // the pages the tree holds; 0 when the document has no page tree
    bool damaged = false;  // entries were taken out, the root lists no kids, or the walk stopped early
    bool sound = false;    // a repair leaves the tree as it is: nothing to take out, copy or count again
    int presumed = 0;      // kids taken for pages unread (InspectPageTreeByCounts): what is said of them is unsure
};
PageTreeRepair RepairPageTree(fz_context* ctx, pdf_document* doc);
// What RepairPageTree would find, changing nothing.
PageTreeRepair InspectPageTree(fz_context* ctx, pdf_document* doc);
// As InspectPageTree, without unpacking the object streams that hold pages: a kid held in an
// object stream not read yet is taken for a page when its node's "Count" is the number of its
// kids. Inner nodes, and kids that are objects of their own in the file, are read as the
// inspection reads them: a count that disagrees with what its node lists, a node or page
// listed again, a kid missing from the file are found as it finds them. Not found is a kid
// inside an object stream that is no page although its node counts it as one (one that holds
// a number, or an inner node counting pages it does not hold): when "presumed" is not 0, the
// tree is to be inspected whole before its pages are counted on. A long document's pages are
// most of its tree and mostly held in object streams, which cost more to unpack than the rest
// of the open.
PageTreeRepair InspectPageTreeByCounts(fz_context* ctx, pdf_document* doc);

// Gives a document that has lost its page tree (it has no catalog, or its catalog no "Pages"
// dictionary) a new, empty one: it is then a document without pages that every reader opens
// and that pages can be added to. True when the tree had to be made.
bool GiveLostPageTree(fz_context* ctx, pdf_document* doc);

}  // namespace pdsdk
