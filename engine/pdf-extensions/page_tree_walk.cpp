#include "pdf-extensions/page_tree_walk.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "pdf-extensions/object_type_scanner.h"
#include "pdf-extensions/inherited_page_attributes.h"
#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

// Bounds of the walk: deeper or larger than any real document's tree.
constexpr size_t kMaxTreeDepth = 256;
constexpr size_t kMaxTreeEntries = size_t{1} << 21;  // "Kids" entries, all nodes together

// One inner node on the way down, with how far its kids have been walked.
struct Frame {
    pdf_obj* node;
    pdf_obj* kids;
    int next = 0;
    int length = 0;
    int pages = 0;
    bool countsKids = false;  // its "Count" is the number of its kids
};

class TreeWalk {
public:
    TreeWalk(fz_context* ctx, pdf_document* doc, bool repair, const std::function<void(pdf_obj*)>* visit,
             bool trustCounts)
        : ctx_(ctx), doc_(doc), repair_(repair), trustCounts_(trustCounts), visit_(visit), scanner_(ctx, doc) {}

    // The number of pages walked; complete() tells whether that was the whole tree.
    int Run() {
        if (!TryMu(ctx_, [&] { Enter(pdf_dict_getp(ctx_, pdf_trailer(ctx_, doc_), "Root/Pages")); })) {
            complete_ = false;
            return 0;
        }
        while (complete_ && !stack_.empty())
            if (!TryMu(ctx_, [&] { Step(); }))
                complete_ = false;
        // A walk that stopped early still closes the nodes it is in, counting what it saw.
        while (!stack_.empty())
            if (!TryMu(ctx_, [&] { Leave(); }))
                stack_.pop_back();
        return total_;
    }

    bool Complete() const { return complete_; }
    // Whether the tree holds entries that are neither pages nor nodes to enter, has no list of
    // kids at its root, or could not be walked whole.
    bool Damaged() const { return damaged_ || !complete_; }
    // Whether a repair would change nothing in the tree walked.
    bool Sound() const { return !Damaged() && !repairable_; }
    // How many kids were taken for pages by their nodes' counts alone, unread.
    int Presumed() const { return presumed_; }

private:
    // MuPDF's page lookup takes a kid for an inner node by its type, or, without one, by
    // having kids and no media box. May throw.
    bool IsInnerNode(pdf_obj* kid) const {
        pdf_obj* type = pdf_dict_get(ctx_, kid, PDF_NAME(Type));
        if (type)
            return pdf_name_eq(ctx_, type, PDF_NAME(Pages));
        return pdf_dict_get(ctx_, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx_, kid, PDF_NAME(MediaBox));
    }

    // A page that is not loaded yet, of its own in the file or held in an object stream, is
    // told by its /Type without loading it: a long document's pages are most of its tree, and
    // loading each costs far more than the scan. Unknown for every other kid. May throw.
    pdfext::ScannedType ScanKid(pdf_obj* kid) {
        if (!pdf_is_indirect(ctx_, kid))
            return pdfext::ScannedType::kUnknown;
        return scanner_.Scan(pdf_to_num(ctx_, kid));
    }

    // A kid of a node that counts one page for each of its kids, held in an object stream
    // not read yet that lists it: taken for a page without unpacking the stream, when counts
    // are trusted. May throw.
    bool PresumedPage(pdf_obj* kid, const Frame& frame) {
        return trustCounts_ && frame.countsKids && pdf_is_indirect(ctx_, kid) &&
               scanner_.ListsUnread(pdf_to_num(ctx_, kid));
    }

    // May throw.
    void Enter(pdf_obj* node) {
        if (!pdf_is_dict(ctx_, node)) {
            damaged_ = true;
            return;
        }
        Frame frame{node, pdf_dict_get(ctx_, node, PDF_NAME(Kids))};
        frame.length = pdf_is_array(ctx_, frame.kids) ? pdf_array_len(ctx_, frame.kids) : 0;
        pdf_obj* count = pdf_dict_get(ctx_, node, PDF_NAME(Count));
        frame.countsKids = pdf_is_int(ctx_, count) && pdf_to_int(ctx_, count) == frame.length;
        if (stack_.empty() && !pdf_is_array(ctx_, frame.kids))
            damaged_ = true;
        const int number = pdf_to_num(ctx_, node);
        if (number > 0)
            nodes_.insert(number);
        stack_.push_back(frame);
    }

    // The node on top is walked: its count goes into its parent's. May throw.
    void Leave() {
        const Frame frame = stack_.back();
        SetCount(frame.node, frame.pages);
        stack_.pop_back();
        if (stack_.empty())
            total_ = frame.pages;
        else
            stack_.back().pages += frame.pages;
    }

    void SetCount(pdf_obj* node, int pages) {
        pdf_obj* count = pdf_dict_get(ctx_, node, PDF_NAME(Count));
        if (pdf_is_int(ctx_, count) && pdf_to_int(ctx_, count) == pages)
            return;
        repairable_ = true;
        if (repair_)
            pdf_dict_put_int(ctx_, node, PDF_NAME(Count), pages);
    }

    void CountPage(pdf_obj* page, Frame& frame) {
        ++frame.pages;
        if (visit_)
            (*visit_)(page);
    }

    // A new page object in the place of the kid the frame's node lists next, with the values
    // of the page it lists again (those it inherits too); what they refer to is shared.
    // Answers the new page. May throw.
    pdf_obj* CopyPage(pdf_obj* kid, const Frame& frame) {
        pdf_obj* copy = pdf_add_object_drop(ctx_, doc_, pdf_deep_copy_obj(ctx_, pdf_resolve_indirect(ctx_, kid)));
        fz_try(ctx_) {
            if (pdf_is_indirect(ctx_, frame.node)) {
                pdfext::MakeInheritedExplicit(ctx_, copy);
                pdf_dict_put(ctx_, copy, PDF_NAME(Parent), frame.node);
            }
            pdf_array_put(ctx_, frame.kids, frame.next, copy);
        }
        fz_always(ctx_) { pdf_drop_obj(ctx_, copy); }
        fz_catch(ctx_) { fz_rethrow(ctx_); }
        return pdf_array_get(ctx_, frame.kids, frame.next);
    }

    // Walks the next kid of the node on top. May throw.
    void Step() {
        Frame& frame = stack_.back();
        if (frame.next >= frame.length) {
            Leave();
            return;
        }
        if (budget_ == 0) {
            complete_ = false;
            return;
        }
        --budget_;
        pdf_obj* kid = pdf_array_get(ctx_, frame.kids, frame.next);
        const int number = pdf_to_num(ctx_, kid);
        if (number > 0 && pages_.count(number)) {
            // A page listed again is shown again, as every reader does; the repair makes it a
            // page of its own, so that what is done to one of the two leaves the other be.
            repairable_ = true;
            if (repair_)
                kid = CopyPage(kid, frame);
            ++frame.next;
            CountPage(kid, frame);
            return;
        }
        const bool listedBefore = number > 0 && nodes_.count(number);
        const bool presumed = !listedBefore && PresumedPage(kid, frame);
        presumed_ += presumed ? 1 : 0;
        const pdfext::ScannedType scanned = listedBefore ? pdfext::ScannedType::kUnknown
                                            : presumed   ? pdfext::ScannedType::kOther
                                                         : ScanKid(kid);
        // A node listed twice, a way back up the tree, or nothing that can be read: no page to
        // show and none a writer could write.
        const bool unreadable = scanned == pdfext::ScannedType::kUnknown && !listedBefore && !pdf_is_dict(ctx_, kid);
        repairable_ = repairable_ || unreadable;
        const bool dropped = listedBefore || (repair_ && unreadable);
        if (dropped) {
            damaged_ = true;
            if (repair_) {
                pdf_array_delete(ctx_, frame.kids, frame.next);
                --frame.length;
            } else {
                ++frame.next;
            }
            return;
        }
        ++frame.next;
        const bool page =
            scanned == pdfext::ScannedType::kUnknown ? !IsInnerNode(kid) : scanned == pdfext::ScannedType::kOther;
        if (page) {
            if (number > 0)
                pages_.insert(number);
            CountPage(kid, frame);
            return;
        }
        if (stack_.size() >= kMaxTreeDepth) {
            complete_ = false;
            if (repair_)
                SetCount(kid, 0);
            return;
        }
        Enter(kid);
    }

    fz_context* ctx_;
    pdf_document* doc_;
    const bool repair_;
    const bool trustCounts_;
    const std::function<void(pdf_obj*)>* visit_;
    pdfext::ObjectTypeScanner scanner_;
    std::vector<Frame> stack_;
    std::unordered_set<int> nodes_;  // object numbers of the inner nodes entered
    std::unordered_set<int> pages_;  // object numbers of the pages walked
    size_t budget_ = kMaxTreeEntries;
    bool complete_ = true;
    bool damaged_ = false;
    bool repairable_ = false;  // a repair changes the tree: a count, a page listed again, a kid taken out
    int total_ = 0;
    int presumed_ = 0;
};

}  // namespace

bool ForEachPage(fz_context* ctx, pdf_document* doc, const std::function<void(pdf_obj* page)>& visit) {
    TreeWalk walk(ctx, doc, false, &visit, false);
    walk.Run();
    return walk.Complete();
}

bool ForEachOtherPage(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                      const std::function<void(pdf_obj* other)>& visit) {
    pdf_obj* ignored = nullptr;
    if (!TryMu(ctx, [&] { ignored = pdf_resolve_indirect(ctx, page); }))
        return false;
    return ForEachPage(ctx, doc, [&](pdf_obj* other) {
        if (pdf_is_dict(ctx, other) && pdf_resolve_indirect(ctx, other) != ignored)
            visit(other);
    });
}

PageList::PageList(fz_context* ctx, pdf_document* doc) : ctx_(ctx) {
    if (!ForEachPage(ctx, doc, [&](pdf_obj* page) { pages_.push_back(pdf_keep_obj(ctx, page)); })) {
        for (pdf_obj* page : pages_)
            pdf_drop_obj(ctx, page);
        pages_.clear();
    }
}

PageList::~PageList() {
    for (pdf_obj* page : pages_)
        pdf_drop_obj(ctx_, page);
}

pdf_obj* PageList::At(int index) const {
    return index >= 0 && index < Count() ? pages_[static_cast<size_t>(index)] : nullptr;
}

namespace {

PageTreeRepair WalkPageTree(fz_context* ctx, pdf_document* doc, bool repair, bool trustCounts) {
    TreeWalk walk(ctx, doc, repair, nullptr, trustCounts);
    PageTreeRepair result;
    result.pages = walk.Run();
    result.damaged = walk.Damaged();
    result.sound = walk.Sound();
    result.presumed = walk.Presumed();
    return result;
}

}  // namespace

PageTreeRepair RepairPageTree(fz_context* ctx, pdf_document* doc) { return WalkPageTree(ctx, doc, true, false); }

PageTreeRepair InspectPageTree(fz_context* ctx, pdf_document* doc) { return WalkPageTree(ctx, doc, false, false); }

PageTreeRepair InspectPageTreeByCounts(fz_context* ctx, pdf_document* doc) {
    return WalkPageTree(ctx, doc, false, true);
}

bool GiveLostPageTree(fz_context* ctx, pdf_document* doc) {
    bool made = false;
    pdf_obj* catalog = nullptr;
    pdf_obj* tree = nullptr;
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, pdf_trailer(ctx, doc)) || pdf_is_dict(ctx, pdf_dict_get(ctx, root, PDF_NAME(Pages))))
            return;
        if (!pdf_is_dict(ctx, root)) {
            catalog = pdf_add_new_dict(ctx, doc, 2);
            pdf_dict_put(ctx, catalog, PDF_NAME(Type), PDF_NAME(Catalog));
            // Adding the first new object starts a new cross-reference section with a trailer
            // of its own: the catalog goes into that one.
            pdf_dict_put(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root), catalog);
            root = catalog;
        }
        tree = pdf_add_new_dict(ctx, doc, 3);
        pdf_dict_put(ctx, tree, PDF_NAME(Type), PDF_NAME(Pages));
        pdf_dict_put_drop(ctx, tree, PDF_NAME(Kids), pdf_new_array(ctx, doc, 0));
        pdf_dict_put_int(ctx, tree, PDF_NAME(Count), 0);
        pdf_dict_put(ctx, root, PDF_NAME(Pages), tree);
        made = true;
    });
    pdf_drop_obj(ctx, tree);
    pdf_drop_obj(ctx, catalog);
    return ok && made;
}

}  // namespace pdsdk
