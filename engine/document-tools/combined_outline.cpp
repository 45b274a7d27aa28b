#include "document-tools/combined_outline.h"

#include "IPDF_Document.h"
#include "core/mupdf_guard.h"
#include "core/page_geometry.h"
#include "core/text_encoding.h"
#include "document-tools/destinations.h"
#include "document-tools/outline_walk.h"
#include "pdf-extensions/outline_editor.h"

using namespace pdsdk;

namespace doctools {

namespace {

// The items an input's outline copy makes, each a reference the copy holds until it ends.
class OutlineCopy {
public:
    OutlineCopy(pdf_document* source, pdf_document* combined, int offset)
        : ctx_(Ctx()), source_(source), combined_(combined), offset_(offset), editor_(combined) {}
    ~OutlineCopy() {
        for (pdf_obj* item : made_)
            pdf_drop_obj(ctx_, item);
    }
    OutlineCopy(const OutlineCopy&) = delete;
    OutlineCopy& operator=(const OutlineCopy&) = delete;

    // Copies the source outline under parent, items in their order, each once: First and
    // Next chains that lead back to an item copied before end there.
    void CopyUnder(pdf_obj* parent);

private:
    // A copy of one source item linked under parent after `after` (null: as the first child).
    // May throw MuPDF errors.
    pdf_obj* CopyItem(pdf_obj* item, pdf_obj* parent, pdf_obj* after);
    // The item's destination moved to the combined document; null when it has none there.
    pdf_obj* MovedDestination(pdf_obj* dest);
    // A copy of a GoToR or URI action (its Next chain left out); null for other actions.
    pdf_obj* CopiedAction(pdf_obj* action);

    fz_context* ctx_;
    pdf_document* source_;
    pdf_document* combined_;
    int offset_;
    OutlineEditor editor_;
    std::vector<pdf_obj*> made_;
};

void OutlineCopy::CopyUnder(pdf_obj* parent) {
    pdf_obj* top = nullptr;
    TryMu(ctx_, [&] {
        pdf_obj* outlines =
            pdf_dict_get(ctx_, pdf_dict_get(ctx_, pdf_trailer(ctx_, source_), PDF_NAME(Root)), PDF_NAME(Outlines));
        top = pdf_dict_get(ctx_, outlines, PDF_NAME(First));
    });
    WalkOutline(ctx_, top, parent, [&](pdf_obj* item, pdf_obj* newParent, pdf_obj* after) -> std::optional<pdf_obj*> {
        pdf_obj* copy = nullptr;
        if (!TryMu(ctx_, [&] { copy = CopyItem(item, newParent, after); }) || !copy)
            return std::nullopt;
        made_.push_back(copy);
        return copy;
    });
}

pdf_obj* OutlineCopy::CopyItem(pdf_obj* item, pdf_obj* parent, pdf_obj* after) {
    pdf_obj* copy = pdf_add_new_dict(ctx_, combined_, 4);
    fz_try(ctx_) {
        editor_.SetTitle(ctx_, copy, pdf_dict_get_text_string(ctx_, item, PDF_NAME(Title)));
        bool judged = false;
        pdf_obj* dest = LocalTarget(ctx_, source_, item, &judged);
        if (pdf_obj* moved = judged ? MovedDestination(dest) : nullptr)
            pdf_dict_put_drop(ctx_, copy, PDF_NAME(Dest), moved);
        else if (pdf_obj* action = judged ? nullptr : CopiedAction(pdf_dict_get(ctx_, item, PDF_NAME(A))))
            pdf_dict_put_drop(ctx_, copy, PDF_NAME(A), action);
        editor_.InsertItem(ctx_, copy, parent, after);
    }
    fz_catch(ctx_) {
        pdf_drop_obj(ctx_, copy);
        fz_rethrow(ctx_);
    }
    return copy;
}

pdf_obj* OutlineCopy::MovedDestination(pdf_obj* dest) {
    if (!pdf_is_array(ctx_, dest) || pdf_array_len(ctx_, dest) < 1)
        return nullptr;
    pdf_obj* target = pdf_array_get(ctx_, dest, 0);
    const int sourceIndex = pdf_is_number(ctx_, target) ? pdf_to_int(ctx_, target)
                            : pdf_is_dict(ctx_, target) ? pdf_lookup_page_number(ctx_, source_, target)
                                                        : -1;
    if (sourceIndex < 0 || sourceIndex >= pdf_count_pages(ctx_, source_))
        return nullptr;
    pdf_obj* page = pdf_lookup_page_obj(ctx_, combined_, sourceIndex + offset_);
    // The view the destination asks for (fit mode and its numbers, null ones kept null) goes
    // along as it is; a destination without one shows the whole page.
    pdf_obj* moved = pdf_add_new_array(ctx_, combined_, pdf_array_len(ctx_, dest));
    fz_try(ctx_) {
        pdf_array_push(ctx_, moved, page);
        for (int i = 1; i < pdf_array_len(ctx_, dest); ++i) {
            pdf_obj* value = pdf_resolve_indirect(ctx_, pdf_array_get(ctx_, dest, i));
            if (pdf_is_name(ctx_, value) || pdf_is_number(ctx_, value))
                pdf_array_push(ctx_, moved, value);
            else
                pdf_array_push(ctx_, moved, PDF_NULL);
        }
        if (pdf_array_len(ctx_, moved) == 1)
            pdf_array_push(ctx_, moved, PDF_NAME(Fit));
    }
    fz_catch(ctx_) {
        pdf_drop_obj(ctx_, moved);
        fz_rethrow(ctx_);
    }
    return moved;
}

pdf_obj* OutlineCopy::CopiedAction(pdf_obj* action) {
    pdf_obj* type = pdf_dict_get(ctx_, action, PDF_NAME(S));
    if (!pdf_is_dict(ctx_, action) ||
        !(pdf_name_eq(ctx_, type, PDF_NAME(GoToR)) || pdf_name_eq(ctx_, type, PDF_NAME(URI))))
        return nullptr;
    const int n = pdf_dict_len(ctx_, action);
    pdf_obj* copy = pdf_new_dict(ctx_, combined_, n);
    fz_try(ctx_) {
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx_, action, i);
            if (!pdf_name_eq(ctx_, key, PDF_NAME(Next)))
                pdf_dict_put_drop(ctx_, copy, key,
                                  pdf_graft_object(ctx_, combined_, pdf_dict_get_val(ctx_, action, i)));
        }
    }
    fz_catch(ctx_) {
        pdf_drop_obj(ctx_, copy);
        fz_rethrow(ctx_);
    }
    return copy;
}

// The input's item: titled, leading to the top of the input's first page.
pdf_obj* AddInputItem(fz_context* ctx, pdf_document* combined, const CombineInputEntry& entry, const char* title,
                      pdf_obj* after) {
    const OutlineEditor editor(combined);
    pdf_obj* item = editor.AddItem(ctx, title, nullptr, after);
    if (!item)
        return nullptr;
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, combined, entry.firstPage);
        const float top = ReadPageGeometry(page).cropBox.y1;
        pdf_obj* dest = pdf_add_new_array(ctx, combined, 5);
        pdf_array_push(ctx, dest, page);
        pdf_array_push(ctx, dest, PDF_NAME(XYZ));
        pdf_array_push_int(ctx, dest, 0);
        pdf_array_push_real(ctx, dest, top);
        pdf_array_push_int(ctx, dest, 1);
        pdf_dict_put_drop(ctx, item, PDF_NAME(Dest), dest);
        pdf_dict_del(ctx, item, PDF_NAME(A));
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, item);
        fz_rethrow(ctx);
    }
    return item;
}

// The input's PDF opened again with its password; null when that no longer works.
std::unique_ptr<IPDF_Document> ReopenSource(const DocumentToolHost& host, const CombineInputEntry& entry) {
    if (entry.path.empty())
        return nullptr;
    std::unique_ptr<IPDF_Document> source(host.NewDocument());
    if (!source)
        return nullptr;
    int result = source->LoadFromFileW(entry.path.c_str(), 0);
    if (result == kLoadPassword && !entry.password.empty()) {
        source->SetPassword(entry.password.c_str());
        result = source->LoadFromFileW(entry.path.c_str(), 0);
    }
    return result == kLoadSuccess ? std::move(source) : nullptr;
}

}  // namespace

bool MergeOutlines(const DocumentToolHost& host, pdf_document* combined,
                   const std::vector<std::unique_ptr<CombineInputEntry>>& entries) {
    fz_context* ctx = Ctx();
    bool hasCatalog = false;
    TryMu(ctx, [&] { hasCatalog = pdf_is_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, combined), PDF_NAME(Root))); });
    if (!hasCatalog)
        return false;
    pdf_obj* previous = nullptr;
    for (const auto& entry : entries) {
        const std::string title = Utf16ToUtf8(entry->title);
        pdf_obj* item = nullptr;
        if (!TryMu(ctx, [&] { item = AddInputItem(ctx, combined, *entry, title.c_str(), previous); }) || !item)
            continue;
        const std::unique_ptr<IPDF_Document> source = ReopenSource(host, *entry);
        if (pdf_document* sourcePdf = source ? host.PdfOf(source.get()) : nullptr)
            OutlineCopy(sourcePdf, combined, entry->firstPage).CopyUnder(item);
        pdf_drop_obj(ctx, previous);
        previous = item;
    }
    pdf_drop_obj(ctx, previous);
    return true;
}

}  // namespace doctools
