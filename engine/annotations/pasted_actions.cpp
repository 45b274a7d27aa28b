/*
 * Weeds out the actions of an annotation dictionary that are not of a permitted kind, deleting
 * them in place. KeepSafeActions tests the head under /A, and only a head that passes is handed to
 * KeepSafeChain, which walks /Next and recurses into each follower that passes. IsSafeAction
 * judges a single action without looking at its /Next, so the chain has to be walked separately.
 */
#include "annotations/pasted_actions.h"

#include <string>

#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "core/name_text.h"

namespace pdsdk::annot {

namespace {

// Longer chains are no chain the engine keeps.
constexpr int kMaxChain = 32;

bool IsPageTurn(const std::string& name) {
    return name == "NextPage" || name == "PrevPage" || name == "FirstPage" || name == "LastPage";
}

bool IsWebOrMail(const std::string& uri) {
    const std::string lower = Lower(uri);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
}

// A Launch action that opens a PDF document and nothing else: no platform parameters (they
// can start programs) and a file whose name ends in ".pdf".
bool LaunchesDocument(pdf_obj* action) {
    if (Has(action, "Win") || Has(action, "Mac") || Has(action, "Unix"))
        return false;
    pdf_obj* file = Get(action, "F");
    const std::string name =
        IsDict(file) ? (Has(file, "UF") ? TextUtf8(Get(file, "UF")) : Bytes(Get(file, "F"))) : TextUtf8(file);
    const std::string lower = Lower(name);
    // A bare ".pdf" has four characters and is refused; the length test also keeps size() - 4 from
    // wrapping around.
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".pdf") == 0;
}

void KeepSafeChain(pdf_obj* action, int depth) {
    pdf_obj* next = Get(action, "Next");
    if (!next)
        return;
    // Bounds the recursion even where a /Next leads back to an earlier action; what lies past the
    // limit is cut off unexamined.
    if (depth >= kMaxChain) {
        Delete(action, "Next");
        return;
    }
    if (IsDict(next)) {
        if (IsSafeAction(next))
            KeepSafeChain(next, depth + 1);
        else
            Delete(action, "Next");
        return;
    }
    if (!IsArray(next)) {
        Delete(action, "Next");
        return;
    }
    fz_context* ctx = Ctx();
    // Runs backwards because deleting entry i moves the later ones down; a refused entry takes its
    // own followers with it.
    for (int i = Length(next) - 1; i >= 0; --i) {
        pdf_obj* item = Item(next, i);
        if (IsSafeAction(item))
            KeepSafeChain(item, depth + 1);
        else
            TryMu(ctx, [&] { pdf_array_delete(ctx, next, i); });
    }
}

}  // namespace

bool IsSafeAction(pdf_obj* action) {
    if (!IsDict(action))
        return false;
    const std::string kind = Bytes(Get(action, "S"));
    if (kind == "GoTo")
        return true;
    if (kind == "Named")
        return IsPageTurn(Bytes(Get(action, "N")));
    if (kind == "URI")
        return IsWebOrMail(Bytes(Get(action, "URI")));
    if (kind == "Launch")
        return LaunchesDocument(action);
    return false;
}

void KeepSafeActions(pdf_obj* dict) {
    pdf_obj* action = Get(dict, "A");
    if (!action)
        return;
    if (!IsSafeAction(action)) {
        Delete(dict, "A");
        return;
    }
    KeepSafeChain(action, 0);
}

}  // namespace pdsdk::annot
