/*
 * Copies PDF objects recursively from one document into another. CopyAt descends through arrays
 * and dictionaries, gives each indirect object it may copy a new number in the target and notes
 * that number in copied_, which later references look up. Stream buffers collect in buffers_ and
 * are released by the destructor, so a MuPDF throw in the middle of a copy does not lose them.
 */
#include "page-design/object_import.h"

#include <cstring>

#include "core/engine_context.h"
#include "core/stream_load.h"

namespace pdsdk {

namespace {

bool IsNamed(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const char* value) {
    pdf_obj* v = pdf_dict_get(ctx, dict, key);
    const char* text = pdf_is_name(ctx, v) ? pdf_to_name(ctx, v) : pdf_is_string(ctx, v) ? pdf_to_str_buf(ctx, v) : "";
    return strcmp(text, value) == 0;
}

// Pages, the page tree and signatures never travel with a copy.
bool MayNotCopy(fz_context* ctx, pdf_obj* dict) {
    // Refused objects are recognised by /Type, or for a signature field's widget by /Type,
    // /Subtype and /FT together.
    if (!pdf_is_dict(ctx, dict))
        return false;
    return IsNamed(ctx, dict, PDF_NAME(Type), "Page") || IsNamed(ctx, dict, PDF_NAME(Type), "Pages") ||
           IsNamed(ctx, dict, PDF_NAME(Type), "Sig") ||
           (IsNamed(ctx, dict, PDF_NAME(Type), "Annot") && IsNamed(ctx, dict, PDF_NAME(Subtype), "Widget") &&
            IsNamed(ctx, dict, PDF_NAME(FT), "Sig"));
}

}  // namespace

ObjectImport::~ObjectImport() {
    if (fz_context* ctx = buffers_.empty() ? nullptr : Ctx())
        for (fz_buffer* buffer : buffers_)
            fz_drop_buffer(ctx, buffer);
}

fz_buffer* ObjectImport::Hold(fz_buffer* buffer) {
    buffers_.push_back(buffer);
    return buffer;
}

pdf_obj* ObjectImport::CopyAt(pdf_obj* obj, int depth) {
    fz_context* ctx = Ctx();
    // An indirect dictionary uses two levels, one for the reference and one for the object behind
    // it, before its values are reached.
    if (depth > kMaxDepth)
        return PDF_NULL;
    if (pdf_is_indirect(ctx, obj)) {
        const std::pair<pdf_document*, int> key{pdf_get_indirect_document(ctx, obj), pdf_to_num(ctx, obj)};
        auto found = copied_.find(key);
        if (found != copied_.end())
            return found->second ? pdf_new_indirect(ctx, target_, found->second, 0) : PDF_NULL;
        pdf_obj* resolved = pdf_resolve_indirect(ctx, obj);
        if (!resolved || MayNotCopy(ctx, resolved)) {
            // Object number 0 is not usable for a real object, so it can mark a refusal; later
            // references to the same object then get null without being tested again.
            copied_[key] = 0;
            return PDF_NULL;
        }
        const int copyNumber = pdf_create_object(ctx, target_);
        // The number is noted before descending, which is what ends cycles: if A refers to B and B
        // back to A, the inner visit finds A's new number and writes a reference to it.
        copied_[key] = copyNumber;
        pdf_obj* copy = CopyAt(resolved, depth + 1);
        pdf_update_object(ctx, target_, copyNumber, copy);
        pdf_drop_obj(ctx, copy);
        if (pdf_is_stream(ctx, obj)) {
            // The slot is made first so that the loaded buffer has an owner at once. If loading
            // throws, a null stays behind, which fz_drop_buffer accepts.
            buffers_.push_back(nullptr);
            buffers_.back() = LoadStream(ctx, obj, StreamData::kRaw);
            pdf_obj* reference = pdf_new_indirect(ctx, target_, copyNumber, 0);
            // The data is copied still encoded, and the 1 says so; it stays readable because the
            // copied dictionary carries the same filter entries.
            pdf_update_stream(ctx, target_, reference, buffers_.back(), 1);
            pdf_drop_obj(ctx, reference);
        }
        return pdf_new_indirect(ctx, target_, copyNumber, 0);
    }
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        pdf_obj* copy = pdf_new_array(ctx, target_, n);
        for (int i = 0; i < n; ++i)
            pdf_array_push_drop(ctx, copy, CopyAt(pdf_array_get(ctx, obj, i), depth + 1));
        return copy;
    }
    if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        pdf_obj* copy = pdf_new_dict(ctx, target_, n);
        for (int i = 0; i < n; ++i)
            pdf_dict_put_drop(ctx, copy, pdf_dict_get_key(ctx, obj, i),
                              CopyAt(pdf_dict_get_val(ctx, obj, i), depth + 1));
        return copy;
    }
    // Built from pointer and length, since PDF strings may contain zero bytes.
    if (pdf_is_string(ctx, obj))
        return pdf_new_string(ctx, pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
    // What is left, such as numbers and names, belongs to no document, so another reference to the
    // same object is enough.
    return pdf_keep_obj(ctx, obj);
}

}  // namespace pdsdk
