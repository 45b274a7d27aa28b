#include "annotations/display_appearance.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace pdsdk::annot {

namespace {

// Entries that lead out of the annotation (to the page and its other annotations) or that
// the copy must not show: its own appearance and what only the document decides.
constexpr std::string_view kLeftOut[] = {"P", "Parent", "Popup", "IRT", "AP", "AS", "OC", "A", "AA", "Dest"};

bool LeftOut(const char* key) {
    for (std::string_view name : kLeftOut)
        if (name == key)
            return true;
    return false;
}

struct Shown {
    PdfObjPtr dict;  // kept, so that its address names it while it is shown
    std::shared_ptr<const DisplayCopy> copy;
    int users = 0;
};

// The copies shown, by annotation dictionary. Page wrappers on any thread register and look
// up their copies, hence the lock.
class ShownCopies {
public:
    void Show(pdf_obj* dict, std::shared_ptr<const DisplayCopy> copy) {
        std::lock_guard<std::mutex> hold(lock_);
        Shown& entry = shown_[dict];
        if (!entry.dict)
            entry.dict.reset(pdf_keep_obj(Ctx(), dict));
        entry.copy = std::move(copy);
        ++entry.users;
    }
    void Forget(pdf_obj* dict) {
        std::shared_ptr<const DisplayCopy> released;  // dropped outside the lock
        PdfObjPtr key;
        {
            std::lock_guard<std::mutex> hold(lock_);
            const auto it = shown_.find(dict);
            if (it == shown_.end() || --it->second.users > 0)
                return;
            released = std::move(it->second.copy);
            key = std::move(it->second.dict);
            shown_.erase(it);
        }
    }
    std::shared_ptr<const DisplayCopy> Find(pdf_obj* dict) {
        std::lock_guard<std::mutex> hold(lock_);
        const auto it = shown_.find(dict);
        return it == shown_.end() ? nullptr : it->second.copy;
    }

private:
    std::mutex lock_;
    std::unordered_map<pdf_obj*, Shown> shown_;
};

// Never destroyed: a page released late in the process's exit still finds it.
ShownCopies& Copies() {
    static ShownCopies* copies = new ShownCopies;
    return *copies;
}

// The object a dictionary stands for: references are followed, so that the same annotation
// reached either way is one key.
pdf_obj* Identity(pdf_obj* dict) {
    fz_context* ctx = Ctx();
    pdf_obj* resolved = nullptr;
    TryMu(ctx, [&] { resolved = pdf_resolve_indirect_chain(ctx, dict); });
    return resolved;
}

}  // namespace

DisplayCopy::DisplayCopy(PdfDocumentPtr doc, PdfObjPtr dict) : doc_(std::move(doc)), dict_(std::move(dict)) {}

std::shared_ptr<DisplayCopy> DisplayCopy::Of(pdf_obj* dict) {
    fz_context* ctx = Ctx();
    pdf_document* scratch = nullptr;
    pdf_obj* copy = nullptr;
    pdf_graft_map* map = nullptr;
    const bool ok = TryMu(ctx, [&] {
        scratch = pdf_create_document(ctx);
        map = pdf_new_graft_map(ctx, scratch);
        pdf_obj* source = pdf_resolve_indirect_chain(ctx, dict);
        const int count = pdf_dict_len(ctx, source);
        copy = pdf_new_dict(ctx, scratch, count);
        for (int i = 0; i < count; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, source, i);
            if (!pdf_is_name(ctx, key) || LeftOut(pdf_to_name(ctx, key)))
                continue;
            pdf_dict_put_drop(ctx, copy, key, pdf_graft_mapped_object(ctx, map, pdf_dict_get_val(ctx, source, i)));
        }
    });
    pdf_drop_graft_map(ctx, map);
    PdfDocumentPtr heldDoc(scratch);
    PdfObjPtr heldCopy(copy);
    if (!ok || !copy)
        return nullptr;
    return std::shared_ptr<DisplayCopy>(new DisplayCopy(std::move(heldDoc), std::move(heldCopy)));
}

void ShowDisplayCopy(pdf_obj* dict, std::shared_ptr<const DisplayCopy> copy) {
    if (pdf_obj* key = Identity(dict); key && copy)
        Copies().Show(key, std::move(copy));
}

void ForgetDisplayCopy(pdf_obj* dict) {
    if (pdf_obj* key = Identity(dict))
        Copies().Forget(key);
}

std::shared_ptr<const DisplayCopy> DisplayCopyOf(pdf_obj* dict) {
    pdf_obj* key = dict ? Identity(dict) : nullptr;
    return key ? Copies().Find(key) : nullptr;
}

}  // namespace pdsdk::annot
