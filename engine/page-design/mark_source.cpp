#include "page-design/mark_source.h"

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "page-design/resource_rename.h"
#include "page-design/text_block.h"
#include "pdf-extensions/content_syntax.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"

namespace pdsdk {

namespace {

using ObjectNumberMap = std::map<int, int>;

// The name of the source's content in the form's resources.
constexpr const char* kImageName = "Im0";

bool IsNamed(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const char* value) {
    pdf_obj* v = pdf_dict_get(ctx, dict, key);
    const char* text = pdf_is_name(ctx, v) ? pdf_to_name(ctx, v) : pdf_is_string(ctx, v) ? pdf_to_str_buf(ctx, v) : "";
    return strcmp(text, value) == 0;
}

// Pages, the page tree and signatures never travel with a mark.
bool MayNotCopy(fz_context* ctx, pdf_obj* dict) {
    if (!pdf_is_dict(ctx, dict))
        return false;
    return IsNamed(ctx, dict, PDF_NAME(Type), "Page") || IsNamed(ctx, dict, PDF_NAME(Type), "Pages") ||
           IsNamed(ctx, dict, PDF_NAME(Type), "Sig") ||
           (IsNamed(ctx, dict, PDF_NAME(Type), "Annot") && IsNamed(ctx, dict, PDF_NAME(Subtype), "Widget") &&
            IsNamed(ctx, dict, PDF_NAME(FT), "Sig"));
}

// What an import holds while it runs: copied object numbers and the buffers to drop
// afterwards (so that nothing in the copy needs a nested fz_try).
struct ImportState {
    ObjectNumberMap map;
    std::vector<fz_buffer*> buffers;
};

// A copy of obj for the target document; indirect objects are copied once per import,
// references to pages, the page tree and signatures become null. Runs inside fz_try and
// holds nothing with a destructor.
pdf_obj* CopyObject(fz_context* ctx, pdf_document* target, pdf_obj* obj, ImportState* state) {
    if (pdf_is_indirect(ctx, obj)) {
        const int number = pdf_to_num(ctx, obj);
        auto found = state->map.find(number);
        if (found != state->map.end())
            return found->second ? pdf_new_indirect(ctx, target, found->second, 0) : PDF_NULL;
        pdf_obj* resolved = pdf_resolve_indirect(ctx, obj);
        if (!resolved || MayNotCopy(ctx, resolved)) {
            state->map[number] = 0;
            return PDF_NULL;
        }
        const int copyNumber = pdf_create_object(ctx, target);
        state->map[number] = copyNumber;
        pdf_obj* copy = CopyObject(ctx, target, resolved, state);
        pdf_update_object(ctx, target, copyNumber, copy);
        pdf_drop_obj(ctx, copy);
        if (pdf_is_stream(ctx, obj)) {
            state->buffers.push_back(nullptr);
            state->buffers.back() = pdf_load_raw_stream(ctx, obj);
            pdf_obj* reference = pdf_new_indirect(ctx, target, copyNumber, 0);
            pdf_update_stream(ctx, target, reference, state->buffers.back(), 1);
            pdf_drop_obj(ctx, reference);
        }
        return pdf_new_indirect(ctx, target, copyNumber, 0);
    }
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        pdf_obj* copy = pdf_new_array(ctx, target, n);
        for (int i = 0; i < n; ++i)
            pdf_array_push_drop(ctx, copy, CopyObject(ctx, target, pdf_array_get(ctx, obj, i), state));
        return copy;
    }
    if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        pdf_obj* copy = pdf_new_dict(ctx, target, n);
        for (int i = 0; i < n; ++i)
            pdf_dict_put_drop(ctx, copy, pdf_dict_get_key(ctx, obj, i),
                              CopyObject(ctx, target, pdf_dict_get_val(ctx, obj, i), state));
        return copy;
    }
    if (pdf_is_string(ctx, obj))
        return pdf_new_string(ctx, pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
    return pdf_keep_obj(ctx, obj);
}

// Appends the page's content streams, joined by single spaces, to joined; the decoded
// parts go to state's buffers.
void JoinContents(fz_context* ctx, pdf_obj* page, fz_buffer* joined, ImportState* state) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    const int n = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
    for (int i = 0; i < n; ++i) {
        pdf_obj* part = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
        if (!pdf_is_stream(ctx, part))
            continue;
        state->buffers.push_back(nullptr);
        state->buffers.back() = pdf_load_stream(ctx, part);
        if (fz_buffer_storage(ctx, joined, nullptr) > 0)
            fz_append_byte(ctx, joined, ' ');
        fz_append_buffer(ctx, joined, state->buffers.back());
    }
}

fz_rect BuildFromPdf(pdf_document* doc, pdf_obj* formStream, const CMarkSource& source) {
    fz_context* ctx = Ctx();
    const std::string path = Utf16ToUtf8(source.path);
    const char* pathText = path.c_str();
    const char* password = source.password.c_str();
    const int pageIndex = source.pageIndex < 0 ? 0 : source.pageIndex;
    ImportState import;
    ImportState* state = &import;
    pdf_document* sourceDoc = nullptr;
    fz_buffer* contents = nullptr;
    fz_rect box = fz_empty_rect;
    const bool ok = TryMu(ctx, [&] {
        sourceDoc = pdf_open_document(ctx, pathText);
        if (pdf_needs_password(ctx, sourceDoc) && !pdf_authenticate_password(ctx, sourceDoc, password))
            fz_throw(ctx, FZ_ERROR_GENERIC, "wrong password");
        if (pageIndex >= pdf_count_pages(ctx, sourceDoc))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no such page");
        pdf_obj* page = pdf_lookup_page_obj(ctx, sourceDoc, pageIndex);
        fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
        if (fz_is_empty_rect(media))
            media = fz_make_rect(0, 0, 612, 792);
        box = media;
        pdf_obj* crop = pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox));
        if (pdf_is_array(ctx, crop) && !fz_is_empty_rect(fz_intersect_rect(pdf_to_rect(ctx, crop), media)))
            box = fz_intersect_rect(pdf_to_rect(ctx, crop), media);
        contents = fz_new_buffer(ctx, 1024);
        JoinContents(ctx, page, contents, state);
        pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        pdf_dict_put_drop(ctx, formStream, PDF_NAME(Resources), CopyObject(ctx, doc, resources, state));
        pdf_dict_put_rect(ctx, formStream, PDF_NAME(BBox), box);
        pdf_update_stream(ctx, doc, formStream, contents, 0);
    });
    fz_drop_buffer(ctx, contents);
    for (fz_buffer* buffer : import.buffers)
        fz_drop_buffer(ctx, buffer);
    pdf_drop_document(ctx, sourceDoc);
    return ok && RenameFormResources(doc, formStream) ? box : fz_empty_rect;
}

fz_rect BuildFromImage(pdf_document* doc, pdf_obj* formStream, const CMarkSource& source) {
    fz_context* ctx = Ctx();
    const std::string path = Utf16ToUtf8(source.path);
    const char* pathText = path.c_str();
    fz_image* image = nullptr;
    pdf_obj* imageRef = nullptr;
    int width = 0;
    int height = 0;
    const bool ok = TryMu(ctx, [&] {
        image = fz_new_image_from_file(ctx, pathText);
        width = image->w;
        height = image->h;
        imageRef = pdf_add_image(ctx, doc, image);
        pdf_obj* resources = pdf_dict_get(ctx, formStream, PDF_NAME(Resources));
        pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, xobjects, kImageName, imageRef);
        pdf_dict_put_rect(ctx, formStream, PDF_NAME(BBox), fz_make_rect(0, 0, width, height));
    });
    fz_drop_image(ctx, image);
    pdf_drop_obj(ctx, imageRef);
    if (!ok || width <= 0 || height <= 0)
        return fz_empty_rect;
    std::string content = "q ";
    AppendMatrix(content, fz_make_matrix(width, 0, 0, height, 0, 0));
    content += " cm /";
    content += kImageName;
    content += " Do Q";
    if (!SetStreamData(doc, formStream, content))
        return fz_empty_rect;
    return fz_make_rect(0, 0, width, height);
}

}  // namespace

int SniffSourceKind(const std::u16string& path) {
    std::ifstream file(Utf16ToUtf8(path), std::ios::binary);
    char head[5] = {};
    if (!file || !file.read(head, sizeof head))
        return CMarkSource::kNone;
    if (std::memcmp(head, "%PDF-", 5) == 0)
        return CMarkSource::kPdf;
    if (std::memcmp(head, "GIF8", 4) == 0)
        return CMarkSource::kNone;
    return CMarkSource::kImage;
}

fz_rect BuildSourceForm(pdf_document* doc, pdf_obj* formStream, const CMarkSource& source) {
    if (source.labelOnly || source.path.empty())
        return fz_empty_rect;
    switch (SniffSourceKind(source.path)) {
    case CMarkSource::kPdf: return BuildFromPdf(doc, formStream, source);
    case CMarkSource::kImage: return BuildFromImage(doc, formStream, source);
    default: return fz_empty_rect;
    }
}

}  // namespace pdsdk
