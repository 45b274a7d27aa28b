/*
 * Checks an outline on the PDF objects themselves, without the engine's bookmark tree.
 * OutlineFault finds the root through the trailer and hands it to Check, which recurses through
 * First and Next. The fault string is shared by all levels: once it is set, the loops end and the
 * later checks are skipped, so the first fault is the one reported.
 */
#include <cstdlib>

#include "engine/bookmarks/outline_walk.h"

namespace outline_test {

namespace {

fz_context* Ctx() { return pdsdk::Ctx(); }

// References are resolved first, so a reference and the object it leads to count as the same; a
// missing entry matches nothing.
bool Same(pdf_obj* a, pdf_obj* b) { return a && b && pdf_resolve_indirect(Ctx(), a) == pdf_resolve_indirect(Ctx(), b); }

// Checks node's children; answers the number of items shown below node when it is open.
int Check(pdf_obj* node, bool isRoot, std::string& fault) {
    fz_context* ctx = Ctx();
    pdf_obj* first = pdf_dict_get(ctx, node, PDF_NAME(First));
    pdf_obj* last = pdf_dict_get(ctx, node, PDF_NAME(Last));
    int visible = 0;
    pdf_obj* previous = nullptr;
    int guard = 0;
    for (pdf_obj* child = first; child && fault.empty(); child = pdf_dict_get(ctx, child, PDF_NAME(Next))) {
        if (++guard > 10000)
            fault = "a sibling loop";
        else if (!Same(pdf_dict_get(ctx, child, PDF_NAME(Parent)), node))
            fault = "a child whose Parent is not its parent";
        else if (previous ? !Same(pdf_dict_get(ctx, child, PDF_NAME(Prev)), previous)
                          : pdf_dict_get(ctx, child, PDF_NAME(Prev)) != nullptr)
            fault = "a Prev that does not match";
        const int below = Check(child, false, fault);
        const int count = pdf_dict_get_int(ctx, child, PDF_NAME(Count));
        // The sign of Count says whether the item is open, so One with two leaf children passes
        // with 2 or -2. A leaf needs 0, which a missing Count also reads as.
        if (fault.empty() && std::abs(count) != below)
            fault = "a Count that does not match its children";
        // An open child with two leaves adds 3, a closed one only itself.
        visible += 1 + (count > 0 ? below : 0);
        previous = child;
    }
    if (fault.empty() && !(previous ? Same(last, previous) : last == nullptr))
        fault = "a Last that is not the last child";
    if (fault.empty() && isRoot && pdf_dict_get_int(ctx, node, PDF_NAME(Count)) != visible)
        fault = "a root Count that does not match";
    // What an opened item would show: its children and, below them, what they show.
    int ifOpen = 0;
    for (pdf_obj* child = first; child && fault.empty(); child = pdf_dict_get(ctx, child, PDF_NAME(Next))) {
        const int count = pdf_dict_get_int(ctx, child, PDF_NAME(Count));
        ifOpen += 1 + (count > 0 ? count : 0);
    }
    return isRoot ? visible : ifOpen;
}

}  // namespace

std::string OutlineFault(IPDF_Document* document) {
    pdf_document* doc = static_cast<DocumentImpl*>(document)->Pdf();
    pdf_obj* root = pdf_dict_getp(Ctx(), pdf_trailer(Ctx(), doc), "Root/Outlines");
    // A document without an outline counts as sound.
    if (!root)
        return {};
    std::string fault;
    Check(root, true, fault);
    return fault;
}

}  // namespace outline_test
