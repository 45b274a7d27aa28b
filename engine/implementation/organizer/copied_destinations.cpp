/*
 * Repairs navigation in pages copied between documents. Finish first carries over the source's
 * named destinations and records the name each received, then walks the copied pages and rewrites
 * their links and actions using that record. The order matters, because a named link whose name
 * was not recorded counts as leading nowhere and is removed. Page lookups go through the object
 * number map, and results for indirect actions are remembered across all pages of the run.
 */
#include "implementation/organizer/copied_destinations.h"

#include <algorithm>
#include <set>
#include <utility>

#include "document-tools/destinations.h"
#include "document-tools/name_tree_entries.h"

namespace organizer {

namespace {

// One named destination of a document: its name and its value (an array, or a dictionary
// whose D is the array), borrowed from the document.
struct NamedDestination {
    std::string name;
    pdf_obj* value;
};

// Takes the length from the string object, since PDF strings may contain zero bytes.
std::string StringBytes(fz_context* ctx, pdf_obj* string) {
    return std::string(pdf_to_str_buf(ctx, string), pdf_to_str_len(ctx, string));
}

// The named destinations of doc: those of the catalog's Names tree "Dests", then those of the
// older Dests dictionary under names the tree does not hold. May throw.
std::vector<NamedDestination> NamedDestinations(fz_context* ctx, pdf_document* doc) {
    std::vector<NamedDestination> found;
    // Shared by both sources, so the first entry of a name wins and the tree, read first, takes
    // precedence over the older dictionary.
    std::set<std::string> seen;
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* tree = pdf_dict_get(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Names)), PDF_NAME(Dests));
    if (tree) {
        for (const doctools::NameTreeEntry& entry : doctools::NameTreeEntries(ctx, tree)) {
            pdf_obj* key = pdf_resolve_indirect(ctx, pdf_array_get(ctx, entry.names, entry.keyIndex));
            if (pdf_is_string(ctx, key) && seen.insert(StringBytes(ctx, key)).second)
                found.push_back({StringBytes(ctx, key), doctools::NameTreeValue(ctx, entry)});
        }
    }
    pdf_obj* dests = pdf_dict_get(ctx, catalog, PDF_NAME(Dests));
    for (int i = 0; pdf_is_dict(ctx, dests) && i < pdf_dict_len(ctx, dests); ++i) {
        const std::string name = pdf_to_name(ctx, pdf_dict_get_key(ctx, dests, i));
        if (seen.insert(name).second)
            found.push_back({name, pdf_resolve_indirect(ctx, pdf_dict_get_val(ctx, dests, i))});
    }
    return found;
}

// The explicit destination a named destination's value stands for; null for none.
pdf_obj* DestinationArray(fz_context* ctx, pdf_obj* value) {
    value = pdf_resolve_indirect(ctx, value);
    if (pdf_is_dict(ctx, value))
        value = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, value, PDF_NAME(D)));
    // An empty array counts as none, because the first element has to name the page.
    return pdf_is_array(ctx, value) && pdf_array_len(ctx, value) > 0 ? value : nullptr;
}

// The place doc's named destination name leads to; null when it has none. May throw.
pdf_obj* NamedDestinationOf(fz_context* ctx, pdf_document* doc, const std::string& name) {
    // The lookup takes a PDF string, so a temporary one is made and dropped here even when the
    // lookup throws.
    pdf_obj* key = pdf_new_string(ctx, name.data(), name.size());
    pdf_obj* found = nullptr;
    fz_try(ctx) { found = doctools::ResolveDestination(ctx, doc, key); }
    fz_always(ctx) { pdf_drop_obj(ctx, key); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return found;
}

// Gives the catalog of doc a Names tree "Dests" that holds its entries and the added ones,
// all in one leaf in key order; an added name the tree holds already is not added. May throw.
void AddToNameTree(fz_context* ctx, pdf_document* doc, std::vector<std::pair<std::string, pdf_obj*>> added) {
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* names = pdf_dict_get(ctx, catalog, PDF_NAME(Names));
    if (!pdf_is_dict(ctx, names))
        names = pdf_dict_put_dict(ctx, catalog, PDF_NAME(Names), 1);
    std::vector<std::pair<std::string, pdf_obj*>> entries;
    if (pdf_obj* tree = pdf_dict_get(ctx, names, PDF_NAME(Dests))) {
        for (const doctools::NameTreeEntry& entry : doctools::NameTreeEntries(ctx, tree)) {
            pdf_obj* key = pdf_resolve_indirect(ctx, pdf_array_get(ctx, entry.names, entry.keyIndex));
            // The value is taken unresolved, so an indirect destination stays a reference in the
            // rebuilt tree. Entries whose key is not a string are left out of it.
            if (pdf_is_string(ctx, key))
                entries.emplace_back(StringBytes(ctx, key), pdf_array_get(ctx, entry.names, entry.keyIndex + 1));
        }
    }
    // The tree's own entries go before the added ones; with the stable sort below, an existing
    // entry therefore wins over an added one of the same name.
    entries.insert(entries.end(), added.begin(), added.end());
    // Keys compare as unsigned bytes, as name trees order them; the first of equal keys stays.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    pdf_obj* leaf = pdf_new_dict(ctx, doc, 1);
    fz_try(ctx) {
        pdf_obj* list = pdf_dict_put_array(ctx, leaf, PDF_NAME(Names), 2 * static_cast<int>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            // Comparing with the previous entry is enough for longer runs too, since a skipped
            // entry still carries the same name.
            if (i > 0 && entries[i].first == entries[i - 1].first)
                continue;
            pdf_array_push_drop(ctx, list, pdf_new_string(ctx, entries[i].first.data(), entries[i].first.size()));
            pdf_array_push(ctx, list, entries[i].second);
        }
        // Put in place only once the leaf is full: the entries borrow their values from the old
        // tree, which this replaces, while the leaf holds references of its own.
        pdf_dict_put(ctx, names, PDF_NAME(Dests), leaf);
    }
    fz_always(ctx) { pdf_drop_obj(ctx, leaf); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

// The map is kept by reference, so it must outlive this object, and copies entered in it later are
// seen.
CopiedDestinations::CopiedDestinations(pdf_document* from, pdf_document* to, const ObjectNumberMap& map)
    : from_(from), to_(to), map_(map) {}

void CopiedDestinations::Finish(fz_context* ctx, const std::vector<int>& copiedPages) {
    CarryNamedDestinations(ctx);
    for (const int number : copiedPages) {
        pdf_obj* page = pdf_load_object(ctx, to_, number);
        fz_try(ctx) {
            MendAdditionalActions(ctx, pdf_dict_get(ctx, page, PDF_NAME(AA)));
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
                pdf_obj* annot = pdf_array_get(ctx, annots, i);
                if (!pdf_is_dict(ctx, annot))
                    continue;
                // A dead destination costs the annotation only its Dest entry; the annotation
                // itself stays on the page.
                if (pdf_dict_get(ctx, annot, PDF_NAME(Dest)) && !MendDestination(ctx, annot, PDF_NAME(Dest)))
                    pdf_dict_del(ctx, annot, PDF_NAME(Dest));
                MendActionEntry(ctx, annot, PDF_NAME(A));
                MendAdditionalActions(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AA)));
            }
        }
        fz_always(ctx) { pdf_drop_obj(ctx, page); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }
}

void CopiedDestinations::CarryNamedDestinations(fz_context* ctx) {
    std::vector<std::pair<std::string, pdf_obj*>> added;
    std::set<std::string> taken;
    for (const NamedDestination& named : NamedDestinations(ctx, from_)) {
        pdf_obj* source = DestinationArray(ctx, named.value);
        // A destination is carried only if its page was copied. The array made here is owned by
        // this loop and dropped at the end of each round.
        pdf_obj* moved = source ? MovedDestination(ctx, source) : nullptr;
        if (!moved)
            continue;
        fz_try(ctx) {
            // The name stays when the target has no such name, or the same place under it.
            std::string name = named.name;
            // Names given out in this run are not in the target's tree until the end, so taken has
            // to be checked beside the lookup. If "a" was carried as "a_2" and the source also has
            // its own "a_2", that one is found taken and tries "a_2_2" next.
            for (int n = 2;; ++n) {
                pdf_obj* existing = taken.count(name) ? nullptr : NamedDestinationOf(ctx, to_, name);
                if (!taken.count(name) && (!existing || pdf_objcmp_resolve(ctx, existing, moved) == 0))
                    break;
                name = named.name + "_" + std::to_string(n);
            }
            // Recorded even when the target already had the same place under this name, so that
            // links using it are kept.
            names_[named.name] = name;
            if (!NamedDestinationOf(ctx, to_, name)) {
                taken.insert(name);
                // A second reference, since moved is dropped below; it is released after the tree
                // has been written.
                added.emplace_back(name, pdf_keep_obj(ctx, moved));
            }
        }
        fz_always(ctx) { pdf_drop_obj(ctx, moved); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }
    fz_try(ctx) {
        if (!added.empty())
            AddToNameTree(ctx, to_, added);
    }
    fz_always(ctx) {
        for (auto& entry : added)
            pdf_drop_obj(ctx, entry.second);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

int CopiedDestinations::CopiedPage(fz_context* ctx, pdf_obj* page) {
    // A page given as a number is a zero-based index into the source, not an object number, so it
    // is turned into the page object first. An index out of range counts as not copied.
    if (pdf_is_int(ctx, page)) {
        const int index = pdf_to_int(ctx, page);
        if (index < 0 || index >= pdf_count_pages(ctx, from_))
            return 0;
        page = pdf_lookup_page_obj(ctx, from_, index);
    }
    if (!pdf_is_indirect(ctx, page) || !pdf_name_eq(ctx, pdf_dict_get(ctx, page, PDF_NAME(Type)), PDF_NAME(Page)))
        return 0;
    return LookupCopy(map_, pdf_to_num(ctx, page));
}

pdf_obj* CopiedDestinations::MovedDestination(fz_context* ctx, pdf_obj* dest) {
    const int page = CopiedPage(ctx, pdf_array_get(ctx, dest, 0));
    if (!page)
        return nullptr;
    const int n = pdf_array_len(ctx, dest);
    pdf_obj* moved = pdf_new_array(ctx, to_, n);
    fz_try(ctx) {
        // If source page 12 was copied as object 40, [12 0 R /XYZ 72 700 null] becomes [40 0 R
        // /XYZ 72 700 null].
        pdf_array_push_drop(ctx, moved, pdf_new_indirect(ctx, to_, page, 0));
        for (int i = 1; i < n; ++i) {
            // Fit names and coordinates belong to no document; anything else is no place.
            pdf_obj* value = pdf_resolve_indirect(ctx, pdf_array_get(ctx, dest, i));
            // Values were resolved first because a reference would carry an object number of the
            // source, which means something else in the target. Replacing the rest by null keeps
            // the later coordinates in their positions.
            const bool plain = pdf_is_number(ctx, value) || pdf_is_name(ctx, value);
            pdf_array_push(ctx, moved, plain ? value : PDF_NULL);
        }
    }
    // Only a failure drops the array here; on success the caller owns it.
    fz_catch(ctx) {
        pdf_drop_obj(ctx, moved);
        fz_rethrow(ctx);
    }
    return moved;
}

bool CopiedDestinations::MendDestination(fz_context* ctx, pdf_obj* holder, pdf_obj* key) {
    pdf_obj* value = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, holder, key));
    // Old-style links use a name object and newer ones a string; both are looked up by the same
    // bytes among the carried names.
    if (pdf_is_name(ctx, value) || pdf_is_string(ctx, value)) {
        const std::string name = pdf_is_name(ctx, value) ? pdf_to_name(ctx, value) : StringBytes(ctx, value);
        const auto carried = names_.find(name);
        if (carried == names_.end())
            return false;
        // Written as a string even where a name object stood, because all carried destinations go
        // into the name tree, which is looked up by string.
        pdf_dict_put_drop(ctx, holder, key, pdf_new_string(ctx, carried->second.data(), carried->second.size()));
        return true;
    }
    // A dictionary holds the real destination under D, so that entry is mended inside the
    // dictionary itself.
    if (pdf_is_dict(ctx, value))
        return MendDestination(ctx, value, PDF_NAME(D));
    if (!pdf_is_array(ctx, value) || pdf_array_len(ctx, value) == 0)
        return false;
    // The copy's references lead to the copies of the pages copied with it, and are null for
    // the others; a page number counts the source's pages.
    pdf_obj* page = pdf_array_get(ctx, value, 0);
    if (pdf_is_int(ctx, page)) {
        const int copy = CopiedPage(ctx, page);
        if (!copy)
            return false;
        // Changes the array in place: [3 /Fit], with the source's page index 3 copied as object
        // 57, becomes [57 0 R /Fit]. If the same array is reached again, it passes the reference
        // check below.
        pdf_array_put_drop(ctx, value, 0, pdf_new_indirect(ctx, to_, copy, 0));
        return true;
    }
    return pdf_is_indirect(ctx, page) && pdf_name_eq(ctx, pdf_dict_get(ctx, page, PDF_NAME(Type)), PDF_NAME(Page));
}

bool CopiedDestinations::MendAction(fz_context* ctx, pdf_obj* action) {
    // Direct actions have no object number and get 0; they belong to one holder, so their result
    // is not remembered.
    const int number = pdf_is_indirect(ctx, action) ? pdf_to_num(ctx, action) : 0;
    if (number > 0) {
        const auto mended = actions_.find(number);
        if (mended != actions_.end())
            return mended->second;
        // An action chain that leads back to this action ends here.
        actions_[number] = true;
    }
    // Only a GoTo can fail here. Other action types count as leading somewhere, though the actions
    // after them are still mended.
    bool leads = true;
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
        leads = MendDestination(ctx, action, PDF_NAME(D));
    pdf_obj* next = pdf_dict_get(ctx, action, PDF_NAME(Next));
    if (pdf_is_dict(ctx, next)) {
        MendActionEntry(ctx, action, PDF_NAME(Next));
    } else if (pdf_is_array(ctx, next)) {
        // Runs backwards so that deleting a step does not shift the ones still to be visited.
        for (int i = pdf_array_len(ctx, next) - 1; i >= 0; --i) {
            pdf_obj* step = pdf_array_get(ctx, next, i);
            if (pdf_is_dict(ctx, step) && !MendAction(ctx, step))
                pdf_array_delete(ctx, next, i);
        }
    }
    // Replaces the provisional true with the real result, so every later holder of the same action
    // keeps or drops it alike.
    if (number > 0)
        actions_[number] = leads;
    return leads;
}

void CopiedDestinations::MendActionEntry(fz_context* ctx, pdf_obj* holder, pdf_obj* key) {
    pdf_obj* action = pdf_dict_get(ctx, holder, key);
    // The action is passed on unresolved, since MendAction needs its object number to recognise
    // one it has already mended.
    if (pdf_is_dict(ctx, action) && !MendAction(ctx, action))
        pdf_dict_del(ctx, holder, key);
}

void CopiedDestinations::MendAdditionalActions(fz_context* ctx, pdf_obj* actions) {
    if (!pdf_is_dict(ctx, actions))
        return;
    // Runs backwards because an entry may be deleted on the way: the indexes still to come stay
    // valid, and only entries already visited can move.
    for (int i = pdf_dict_len(ctx, actions) - 1; i >= 0; --i)
        MendActionEntry(ctx, actions, pdf_dict_get_key(ctx, actions, i));
}

}  // namespace organizer
