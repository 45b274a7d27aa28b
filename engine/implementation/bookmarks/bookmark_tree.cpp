/*
 * Walks the outline through the /First and /Next links of its items and edits it through
 * OutlineEditor. A bookmark passed in is reduced to its dictionary by ItemOf, and each item found
 * or inserted goes out in a new BookmarkImpl. The tree keeps no list of these wrappers, so two
 * walks over one item give two wrappers around the same dictionary.
 */
#include "implementation/bookmarks/bookmark_tree.h"

#include <string>

#include "pdf-extensions/outline_editor.h"
#include "implementation/bookmarks/bookmark.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// Null both for a null bookmark and for one that is not a BookmarkImpl; callers treat the two
// alike.
pdf_obj* ItemOf(IPDF_Bookmark* bookmark) {
    BookmarkImpl* impl = AsBookmarkImpl(bookmark);
    return impl ? impl->Item() : nullptr;
}

}  // namespace

BookmarkTreeImpl::BookmarkTreeImpl(pdf_document* doc) : doc_(pdf_keep_document(Ctx(), doc)) {}

// The caller owns the wrapper and ends it with Release. It keeps its own references to item and
// document, so it may outlive the tree.
IPDF_Bookmark* BookmarkTreeImpl::Wrap(pdf_obj* item) const {
    return item ? new BookmarkImpl(doc_.get(), item) : nullptr;
}

// Without a parent item the search starts at the outline root, which gives the first top-level
// bookmark. Null means there are no children.
IPDF_Bookmark* BookmarkTreeImpl::GetFirstChild(IPDF_Bookmark* parent) {
    fz_context* ctx = Ctx();
    pdf_obj* parentItem = ItemOf(parent);
    pdf_obj* child = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* node = parentItem ? parentItem : pdf_dict_getp(ctx, pdf_trailer(ctx, doc_.get()), "Root/Outlines");
        child = pdf_dict_get(ctx, node, PDF_NAME(First));
        if (!pdf_is_dict(ctx, child))
            child = nullptr;
    });
    return Wrap(child);
}

IPDF_Bookmark* BookmarkTreeImpl::GetNextSibling(IPDF_Bookmark* item) {
    pdf_obj* current = ItemOf(item);
    if (!current)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* next = nullptr;
    TryMu(ctx, [&] {
        next = pdf_dict_get(ctx, current, PDF_NAME(Next));
        // An item whose /Next is itself ends the walk here, as the caller would otherwise get the
        // same bookmark forever.
        if (!pdf_is_dict(ctx, next) || pdfext::SameObject(ctx, next, current))
            next = nullptr;
    });
    return Wrap(next);
}

IPDF_Bookmark* BookmarkTreeImpl::InsertBookmark(const char* title, IPDF_Bookmark* parent, IPDF_Bookmark* after) {
    return InsertBookmarkW(Utf8ToUtf16(title ? title : "").c_str(), parent, after);
}

IPDF_Bookmark* BookmarkTreeImpl::InsertBookmarkW(const char16_t* title, IPDF_Bookmark* parent, IPDF_Bookmark* after) {
    const std::string utf8 = Utf16ToUtf8(title ? title : u"");
    fz_context* ctx = Ctx();
    const OutlineEditor editor(doc_.get());
    pdf_obj* parentItem = ItemOf(parent);
    pdf_obj* afterItem = ItemOf(after);
    // Declared outside the lambda so that the reference can be dropped below even when a step
    // inside throws.
    pdf_obj* item = nullptr;
    bool inserted = false;
    TryMu(ctx, [&] {
        item = pdf_add_new_dict(ctx, doc_.get(), 4);
        editor.SetTitle(ctx, item, utf8.c_str());
        inserted = editor.InsertItem(ctx, item, parentItem, afterItem);
    });
    // Wrap comes before the drop: the wrapper takes its own reference, and the one from
    // pdf_add_new_dict is given up either way.
    IPDF_Bookmark* wrapper = inserted ? Wrap(item) : nullptr;
    pdf_drop_obj(ctx, item);
    return wrapper;
}

int BookmarkTreeImpl::MoveBookmark(IPDF_Bookmark* item, IPDF_Bookmark* parent, IPDF_Bookmark* after) {
    pdf_obj* moved = ItemOf(item);
    if (!moved)
        return 0;
    fz_context* ctx = Ctx();
    const OutlineEditor editor(doc_.get());
    pdf_obj* parentItem = ItemOf(parent);
    pdf_obj* afterItem = ItemOf(after);
    bool inserted = false;
    TryMu(ctx, [&] {
        // An item cannot stand under itself: the target parent is the sibling's when one is given.
        pdf_obj* target = afterItem ? pdf_dict_get(ctx, afterItem, PDF_NAME(Parent)) : parentItem;
        // Checked before RemoveItem, so a refused move leaves the outline as it was and returns 0.
        // Moving an item after itself is refused too, since it would be unlinked before its own
        // place is looked for. With neither parent nor sibling there is no target to test.
        if ((target && editor.IsWithin(ctx, target, moved)) || pdfext::SameObject(ctx, afterItem, moved))
            return;
        editor.RemoveItem(ctx, moved);
        inserted = editor.InsertItem(ctx, moved, parentItem, afterItem);
    });
    return inserted ? 1 : 0;
}

void BookmarkTreeImpl::RemoveBookmark(IPDF_Bookmark* item) {
    pdf_obj* removed = ItemOf(item);
    if (!removed)
        return;
    fz_context* ctx = Ctx();
    const OutlineEditor editor(doc_.get());
    TryMu(ctx, [&] { editor.RemoveItem(ctx, removed); });
}
