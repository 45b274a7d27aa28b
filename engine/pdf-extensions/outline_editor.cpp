/*
 * Links items into a document's outline tree, takes them out, and keeps the /Count entries in
 * step. Each edit rewrites both ends of the sibling links it touches and the parent's /First and
 * /Last, and only then lets UpdateCounts climb from the parent to the root, since counting follows
 * the new links. To move an item, RemoveItem must come before InsertItem, which does not mend the
 * links of the old neighbours.
 */
#include "pdf-extensions/outline_editor.h"

namespace pdfext {

// Compares what the two lead to, so a reference equals another reference to the same object, while
// two dictionaries with equal contents stay different. Null matches nothing, not even null.
bool SameObject(fz_context* ctx, pdf_obj* a, pdf_obj* b) {
    if (!a || !b)
        return false;
    return pdf_resolve_indirect(ctx, a) == pdf_resolve_indirect(ctx, b);
}

}  // namespace pdfext

using pdfext::SameObject;

namespace {

// Outline walks follow links the file gives; a damaged file may link in circles. No walk
// visits more items than the document has objects.
struct WalkBudget {
    int left;
};

// A link to anything but a dictionary reads as no link. The result is borrowed from item and may
// be an indirect reference: keep it before deleting the entry it came from.
pdf_obj* Child(fz_context* ctx, pdf_obj* item, pdf_obj* key) {
    pdf_obj* child = pdf_dict_get(ctx, item, key);
    return pdf_is_dict(ctx, child) ? child : nullptr;
}

// A missing /Count reads as 0, so an item without one is closed.
bool IsOpen(fz_context* ctx, pdf_obj* item) { return pdf_dict_get_int(ctx, item, PDF_NAME(Count)) > 0; }

// The number of descendants shown while item is open: each child, and below it what its
// own open state shows.
int VisibleDescendants(fz_context* ctx, pdf_obj* item, WalkBudget* budget) {
    int visible = 0;
    // For an open child A with two leaves and a closed child B with three, this gives 1 + 2 + 1 =
    // 4. The budget is shared with the recursive calls, so it bounds the whole walk and not just
    // one level.
    for (pdf_obj* child = Child(ctx, item, PDF_NAME(First)); child && budget->left > 0;
         child = Child(ctx, child, PDF_NAME(Next))) {
        --budget->left;
        ++visible;
        if (IsOpen(ctx, child))
            visible += VisibleDescendants(ctx, child, budget);
        // An item that is its own /Next would otherwise be counted again until the budget ran out.
        if (SameObject(ctx, child, pdf_dict_get(ctx, child, PDF_NAME(Next))))
            break;
    }
    return visible;
}

}  // namespace

pdf_obj* OutlineEditor::OutlineRoot(fz_context* ctx) const {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc_), PDF_NAME(Root));
    pdf_obj* outlines = pdf_dict_get(ctx, root, PDF_NAME(Outlines));
    return pdf_is_dict(ctx, outlines) ? outlines : nullptr;
}

// The caller owns the returned reference and must drop it. A null or empty title gives null before
// anything is added to the document; a MuPDF error drops the new item's reference and is thrown
// on.
pdf_obj* OutlineEditor::AddItem(fz_context* ctx, const char* titleUtf8, pdf_obj* parent, pdf_obj* after) const {
    if (!titleUtf8 || !*titleUtf8)
        return nullptr;
    pdf_obj* item = pdf_add_new_dict(ctx, doc_, 4);
    fz_try(ctx) {
        SetTitle(ctx, item, titleUtf8);
        InsertItem(ctx, item, parent, after);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, item);
        fz_rethrow(ctx);
    }
    return item;
}

// Places item right after `after`, or first under parent when `after` is null. The item's own
// children stay with it. The parent must not lie within item, or the tree would close into a loop;
// IsWithin answers that beforehand.
bool OutlineEditor::InsertItem(fz_context* ctx, pdf_obj* item, pdf_obj* parent, pdf_obj* after) const {
    if (!item)
        return false;
    // The sibling decides the parent, so the two cannot disagree; the parent passed in is then
    // ignored.
    if (after)
        parent = pdf_dict_get(ctx, after, PDF_NAME(Parent));

    // The catalog itself is needed, as a new or moved root is written back into it.
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc_), PDF_NAME(Root));
    pdf_obj* outlines = pdf_dict_get(ctx, catalog, PDF_NAME(Outlines));
    if (!pdf_is_dict(ctx, outlines)) {
        pdf_dict_put_drop(ctx, catalog, PDF_NAME(Outlines), pdf_add_new_dict(ctx, doc_, 4));
        outlines = pdf_dict_get(ctx, catalog, PDF_NAME(Outlines));
        pdf_dict_put(ctx, outlines, PDF_NAME(Type), PDF_NAME(Outlines));
        // Without an outline root, neither argument can stand in the outline, so the item becomes
        // the new root's first child.
        parent = nullptr;
        after = nullptr;
    } else if (!pdf_is_indirect(ctx, outlines)) {
        // Items point at their parent by reference: a root stored inside the catalog moves out.
        pdf_dict_put_drop(ctx, catalog, PDF_NAME(Outlines), pdf_add_object(ctx, doc_, outlines));
        outlines = pdf_dict_get(ctx, catalog, PDF_NAME(Outlines));
    }
    if (!pdf_is_dict(ctx, parent))
        parent = outlines;

    // Read before any link changes, because /Next of `after` and /First of the parent are
    // overwritten below. With children A and B, inserting X after A makes B the following item: A,
    // X, B, and the parent's /First and /Last stay as they are.
    pdf_obj* following = after ? pdf_dict_get(ctx, after, PDF_NAME(Next)) : pdf_dict_get(ctx, parent, PDF_NAME(First));
    if (!pdf_is_dict(ctx, following))
        following = nullptr;
    pdf_dict_put(ctx, item, PDF_NAME(Parent), parent);
    if (following) {
        pdf_dict_put(ctx, item, PDF_NAME(Next), following);
        pdf_dict_put(ctx, following, PDF_NAME(Prev), item);
    } else {
        // Clears what an earlier place may have left in the item; a stale link would lead the
        // walks into another list.
        pdf_dict_del(ctx, item, PDF_NAME(Next));
    }
    if (after) {
        pdf_dict_put(ctx, item, PDF_NAME(Prev), after);
        pdf_dict_put(ctx, after, PDF_NAME(Next), item);
    } else {
        pdf_dict_del(ctx, item, PDF_NAME(Prev));
    }
    pdf_obj* first = Child(ctx, parent, PDF_NAME(First));
    if (!first || (following && SameObject(ctx, first, following)))
        pdf_dict_put(ctx, parent, PDF_NAME(First), item);
    if (!following)
        pdf_dict_put(ctx, parent, PDF_NAME(Last), item);
    UpdateCounts(ctx, parent);
    return true;
}

// Unlinks the item but does not delete it: it keeps its children and its /Parent, which InsertItem
// overwrites if the item is placed again.
void OutlineEditor::RemoveItem(fz_context* ctx, pdf_obj* item) const {
    if (!item)
        return;
    pdf_obj* prev = Child(ctx, item, PDF_NAME(Prev));
    pdf_obj* next = Child(ctx, item, PDF_NAME(Next));
    pdf_obj* parent = Child(ctx, item, PDF_NAME(Parent));
    // Only an item its neighbours or its parent point at is in the outline; unlinking
    // anything else would cut live items away.
    const bool linked = prev ? SameObject(ctx, pdf_dict_get(ctx, prev, PDF_NAME(Next)), item)
                             : (parent && SameObject(ctx, pdf_dict_get(ctx, parent, PDF_NAME(First)), item));
    if (!linked)
        return;

    // prev and next are borrowed from the item's entries, which are deleted below; these
    // references keep them alive until the neighbours are joined.
    pdf_obj* prevRef = pdf_keep_obj(ctx, pdf_dict_get(ctx, item, PDF_NAME(Prev)));
    pdf_obj* nextRef = pdf_keep_obj(ctx, pdf_dict_get(ctx, item, PDF_NAME(Next)));
    fz_try(ctx) {
        pdf_dict_del(ctx, item, PDF_NAME(Prev));
        pdf_dict_del(ctx, item, PDF_NAME(Next));
        // A middle item leaves the parent's ends alone; a last one hands /Last to prev, a first
        // one hands /First to next.
        if (prev && next) {
            pdf_dict_put(ctx, prev, PDF_NAME(Next), nextRef);
            pdf_dict_put(ctx, next, PDF_NAME(Prev), prevRef);
        } else if (prev) {
            pdf_dict_del(ctx, prev, PDF_NAME(Next));
            if (parent)
                pdf_dict_put(ctx, parent, PDF_NAME(Last), prevRef);
        } else if (next) {
            pdf_dict_del(ctx, next, PDF_NAME(Prev));
            if (parent)
                pdf_dict_put(ctx, parent, PDF_NAME(First), nextRef);
        } else if (parent) {
            // The only child is going. An empty root is removed from the catalog altogether, which
            // leaves no counts to update; any other parent just becomes a leaf.
            if (SameObject(ctx, parent, OutlineRoot(ctx))) {
                pdf_dict_del(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc_), PDF_NAME(Root)), PDF_NAME(Outlines));
                parent = nullptr;
            } else {
                pdf_dict_del(ctx, parent, PDF_NAME(First));
                pdf_dict_del(ctx, parent, PDF_NAME(Last));
            }
        }
        if (parent)
            UpdateCounts(ctx, parent);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, prevRef);
        pdf_drop_obj(ctx, nextRef);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

// A null title is stored as an empty one, whereas AddItem refuses both.
void OutlineEditor::SetTitle(fz_context* ctx, pdf_obj* item, const char* titleUtf8) const {
    pdf_dict_put_text_string(ctx, item, PDF_NAME(Title), titleUtf8 ? titleUtf8 : "");
}

// Climbs from candidate through /Parent, so an item also counts as within itself. The budget ends
// the climb when the parents form a loop.
bool OutlineEditor::IsWithin(fz_context* ctx, pdf_obj* candidate, pdf_obj* item) const {
    int budget = pdf_xref_len(ctx, doc_);
    for (pdf_obj* node = candidate; node && budget-- > 0; node = Child(ctx, node, PDF_NAME(Parent)))
        if (SameObject(ctx, node, item))
            return true;
    return false;
}

// Rewrites /Count from `from` up to the outline root: an open item counts what it shows,
// a closed one the negative of what it would show, an item without children has none,
// and the root counts every item shown.
void OutlineEditor::UpdateCounts(fz_context* ctx, pdf_obj* from) const {
    pdf_obj* root = OutlineRoot(ctx);
    int steps = pdf_xref_len(ctx, doc_);
    // Every ancestor is counted afresh from its links, not adjusted by a difference, so wrong
    // counts on the way up are put right too. Only the old sign is used: an open item going from 3
    // shown to 2 gets 2, a closed one gets -2. A leaf given its first child has no /Count yet, so
    // it gets -1 and stays closed.
    for (pdf_obj* node = from; node && steps-- > 0; node = Child(ctx, node, PDF_NAME(Parent))) {
        WalkBudget budget{pdf_xref_len(ctx, doc_)};
        const int visible = VisibleDescendants(ctx, node, &budget);
        const bool isRoot = SameObject(ctx, node, root);
        if (visible == 0)
            pdf_dict_del(ctx, node, PDF_NAME(Count));
        else if (isRoot || IsOpen(ctx, node))
            pdf_dict_put_int(ctx, node, PDF_NAME(Count), visible);
        else
            pdf_dict_put_int(ctx, node, PDF_NAME(Count), -visible);
        if (isRoot)
            break;
    }
}
