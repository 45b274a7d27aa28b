/*
 * Fills a mark's form XObject with the content of a PDF page, an image or a form already in a
 * document. BuildSourceForm picks the builder; each builder sets the form's box and content and
 * answers that box, with an empty box meaning failure. MuPDF calls that may throw run inside
 * TryMu, while strings, imports and the pointers to be released are declared outside it, because a
 * MuPDF throw jumps past destructors. Cleanup therefore follows the TryMu call and runs on success
 * and failure alike. RenderPage shares OpenSourcePage with the PDF builder and supplies the
 * picture used for previews.
 */
#include "page-design/mark_source.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "page-design/object_import.h"
#include "page-design/page_picture.h"
#include "page-design/resource_rename.h"
#include "page-design/text_block.h"
#include "pdf-extensions/content_syntax.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"

namespace pdsdk {

namespace {

// The name of the source's content in the form's resources.
constexpr const char* kImageName = "Im0";

// Appends the page's content streams, joined by single spaces, to joined; the decoded
// parts are held by the import.
void JoinContents(fz_context* ctx, pdf_obj* page, fz_buffer* joined, ObjectImport* import) {
    // /Contents may be one stream or an array of them; a single one is handled as a list of length
    // 1, and entries that are not streams are skipped.
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    const int n = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
    for (int i = 0; i < n; ++i) {
        pdf_obj* part = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
        if (!pdf_is_stream(ctx, part))
            continue;
        // Handing the buffer to the import at once means it is still released when a later append
        // throws.
        fz_buffer* decoded = import->Hold(LoadStream(ctx, part, StreamData::kDecoded));
        // Without a separator the last token of one part could merge with the first of the next:
        // "0 g" and "1 w" would become "0 g1 w".
        if (fz_buffer_storage(ctx, joined, nullptr) > 0)
            fz_append_byte(ctx, joined, ' ');
        fz_append_buffer(ctx, joined, decoded);
    }
}

// The most pixels a rendered source page gets; larger pages are drawn at less than one
// pixel per point.
constexpr double kMaxRenderedPixels = 16.0 * 1024 * 1024;

// The source's PDF opened, with its page and that page's box (the crop box within the media
// box). Runs inside TryMu: throws when the file, the password or the page is wrong.
pdf_obj* OpenSourcePage(fz_context* ctx, const char* path, const char* password, int pageIndex, pdf_document** doc,
                        fz_rect* box) {
    *doc = pdf_open_document(ctx, path);
    // *doc is set before anything below can throw, so the caller can drop the document on every
    // path.
    if (pdf_needs_password(ctx, *doc) && !pdf_authenticate_password(ctx, *doc, password))
        fz_throw(ctx, FZ_ERROR_GENERIC, "wrong password");
    // Only the upper end is tested here; both callers turn a negative index into 0 first.
    if (pageIndex >= pdf_count_pages(ctx, *doc))
        fz_throw(ctx, FZ_ERROR_GENERIC, "no such page");
    pdf_obj* page = pdf_lookup_page_obj(ctx, *doc, pageIndex);
    fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    // A missing or empty media box is replaced by one of 612 by 792 points, so the page still has
    // an area to show.
    if (fz_is_empty_rect(media))
        media = fz_make_rect(0, 0, 612, 792);
    *box = media;
    pdf_obj* crop = pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox));
    // A crop box that lies wholly outside the media box is ignored. Otherwise it is cut to fit:
    // media 0 0 600 800 with crop -10 -10 500 900 gives 0 0 500 800.
    if (pdf_is_array(ctx, crop) && !fz_is_empty_rect(fz_intersect_rect(pdf_to_rect(ctx, crop), media)))
        *box = fz_intersect_rect(pdf_to_rect(ctx, crop), media);
    // The page is borrowed from *doc, so it must not be dropped and is good only while that
    // document stays open.
    return page;
}

fz_rect BuildFromPdf(pdf_document* doc, pdf_obj* formStream, const MarkSource& source) {
    fz_context* ctx = Ctx();
    const std::string path = Utf16ToUtf8(source.path);
    const char* pathText = path.c_str();
    const char* password = source.password.c_str();
    const int pageIndex = source.pageIndex < 0 ? 0 : source.pageIndex;
    // The import holds the decoded content parts and drops them when this function returns, after
    // they have been joined into contents.
    ObjectImport import(doc);
    ObjectImport* importer = &import;
    pdf_document* sourceDoc = nullptr;
    fz_buffer* contents = nullptr;
    fz_rect box = fz_empty_rect;
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* page = OpenSourcePage(ctx, pathText, password, pageIndex, &sourceDoc, &box);
        contents = fz_new_buffer(ctx, 1024);
        JoinContents(ctx, page, contents, importer);
        pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        // The resources belong to the source document, which is closed below, so they have to be
        // copied into the target rather than referenced.
        pdf_dict_put_drop(ctx, formStream, PDF_NAME(Resources), importer->Copy(resources));
        pdf_dict_put_rect(ctx, formStream, PDF_NAME(BBox), box);
        // The joined data is already decoded, hence the 0 for "not compressed".
        pdf_update_stream(ctx, doc, formStream, contents, 0);
    });
    // Either pointer may still be null after an early throw; the drop functions accept that.
    fz_drop_buffer(ctx, contents);
    pdf_drop_document(ctx, sourceDoc);
    return ok && RenameFormResources(doc, formStream) ? box : fz_empty_rect;
}

// Makes the form draw the image over the box 0, 0, width, height (in points); the box, or
// an empty one when the image cannot be added.
fz_rect BuildImageForm(pdf_document* doc, pdf_obj* formStream, fz_image* image, float width, float height) {
    fz_context* ctx = Ctx();
    pdf_obj* imageRef = nullptr;
    const fz_rect box = fz_make_rect(0, 0, width, height);
    const bool ok = TryMu(ctx, [&] {
        imageRef = pdf_add_image(ctx, doc, image);
        // The form must already have a /Resources dictionary: it is looked up here, not created,
        // and the /XObject dictionary goes inside it.
        pdf_obj* resources = pdf_dict_get(ctx, formStream, PDF_NAME(Resources));
        pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, xobjects, kImageName, imageRef);
        pdf_dict_put_rect(ctx, formStream, PDF_NAME(BBox), box);
    });
    // The resources dictionary holds its own reference to the image, so the local one is released
    // whether or not the block succeeded.
    pdf_drop_obj(ctx, imageRef);
    if (!ok || fz_is_empty_rect(box))
        return fz_empty_rect;
    std::string content = "q ";
    // An image is drawn into the unit square, so this matrix stretches it over the box: 300 by 200
    // points gives 300 0 0 200 0 0. The string is built outside TryMu because it has a destructor.
    AppendMatrix(content, fz_make_matrix(width, 0, 0, height, 0, 0));
    content += " cm /";
    content += kImageName;
    content += " Do Q";
    if (!SetStreamData(doc, formStream, content))
        return fz_empty_rect;
    return box;
}

fz_rect BuildFromImage(pdf_document* doc, pdf_obj* formStream, const MarkSource& source) {
    fz_context* ctx = Ctx();
    const std::string path = Utf16ToUtf8(source.path);
    const char* pathText = path.c_str();
    fz_image* image = nullptr;
    if (!TryMu(ctx, [&] { image = fz_new_image_from_file(ctx, pathText); }) || !image)
        return fz_empty_rect;
    // One pixel counts as one point, so an image of 300 by 200 pixels gets a box of 300 by 200
    // points; its resolution is not consulted.
    const fz_rect box = BuildImageForm(doc, formStream, image, image->w, image->h);
    fz_drop_image(ctx, image);
    return box;
}

// The source page as a picture of the size of the page in points.
fz_rect BuildFromRenderedPage(pdf_document* doc, pdf_obj* formStream, const MarkSource& source) {
    fz_rect box = fz_empty_rect;
    FzPixmapPtr page = source.RenderPage(&box);
    if (!page)
        return fz_empty_rect;
    fz_context* ctx = Ctx();
    fz_pixmap* pixmap = page.get();
    fz_image* image = nullptr;
    if (!TryMu(ctx, [&] { image = fz_new_image_from_pixmap(ctx, pixmap, nullptr); }) || !image)
        return fz_empty_rect;
    // The size comes from the page box, not from the pixmap, so a page rendered at reduced scale
    // still covers its full size in points. Unlike in BuildFromPdf, the form's box starts at 0, 0
    // even when the page's box does not.
    const fz_rect form = BuildImageForm(doc, formStream, image, box.x1 - box.x0, box.y1 - box.y0);
    fz_drop_image(ctx, image);
    return form;
}

// Draws what the document's form draws: its content, resources and box. In the form's own
// document the resources' objects are shared with it; into another (a preview's scratch
// copy) they are copied. Empty when the object is no form.
fz_rect BuildFromDocumentForm(pdf_document* doc, pdf_obj* formStream, const MarkSource& source) {
    fz_context* ctx = Ctx();
    pdf_document* from = source.formDocument;
    ObjectImport import(doc);
    ObjectImport* importer = &import;
    pdf_obj* form = nullptr;
    fz_buffer* contents = nullptr;
    fz_rect box = fz_empty_rect;
    // Returning early from the block is not a throw, so ok alone does not prove the form was
    // filled; the last line also tests contents, which is set only after the checks have passed.
    const bool ok = from && TryMu(ctx, [&] {
                        form = pdf_new_indirect(ctx, from, source.documentForm, 0);
                        if (!pdf_is_stream(ctx, form) ||
                            !pdf_name_eq(ctx, pdf_dict_get(ctx, form, PDF_NAME(Subtype)), PDF_NAME(Form)))
                            return;
                        box = pdf_dict_get_rect(ctx, form, PDF_NAME(BBox));
                        if (fz_is_empty_rect(box))
                            return;
                        contents = LoadStream(ctx, from, source.documentForm, StreamData::kDecoded);
                        pdf_obj* resources = pdf_dict_get(ctx, form, PDF_NAME(Resources));
                        // Within one document the deep copy duplicates directly held dictionaries
                        // and arrays but keeps indirect references, which is how fonts and images
                        // stay shared. References mean nothing in another document, so there the
                        // import copies their targets.
                        pdf_dict_put_drop(ctx, formStream, PDF_NAME(Resources),
                                          from == doc ? pdf_deep_copy_obj(ctx, resources) : importer->Copy(resources));
                        pdf_dict_put_rect(ctx, formStream, PDF_NAME(BBox), box);
                        pdf_update_stream(ctx, doc, formStream, contents, 0);
                    });
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, form);
    return ok && contents ? box : fz_empty_rect;
}

}  // namespace

int SniffSourceKind(const std::u16string& path) {
    std::ifstream file(Utf16ToUtf8(path), std::ios::binary);
    char head[5] = {};
    // Five bytes are needed, so a shorter file counts as unreadable.
    if (!file || !file.read(head, sizeof head))
        return MarkSource::kNone;
    if (std::memcmp(head, "%PDF-", 5) == 0)
        return MarkSource::kPdf;
    if (std::memcmp(head, "GIF8", 4) == 0)
        return MarkSource::kNone;
    // Anything else is merely presumed to be an image; if MuPDF can't load it, BuildFromImage
    // answers an empty box.
    return MarkSource::kImage;
}

fz_rect BuildSourceForm(pdf_document* doc, pdf_obj* formStream, const MarkSource& source, bool preview) {
    // This test comes before any use of the path, so a label is not opened even when a file of
    // that name exists.
    if (source.labelOnly)
        return source.documentForm > 0 ? BuildFromDocumentForm(doc, formStream, source) : fz_empty_rect;
    if (source.path.empty())
        return fz_empty_rect;
    // The kind is taken from the file's bytes as it is now, not from source.kind, so a PDF under
    // another extension still takes the PDF path.
    switch (SniffSourceKind(source.path)) {
    case MarkSource::kPdf:
        return preview ? BuildFromRenderedPage(doc, formStream, source) : BuildFromPdf(doc, formStream, source);
    case MarkSource::kImage: return BuildFromImage(doc, formStream, source);
    default: return fz_empty_rect;
    }
}

}  // namespace pdsdk

pdsdk::FzPixmapPtr MarkSource::RenderPage(fz_rect* pageBox) const {
    if (labelOnly || path.empty())
        return nullptr;
    fz_context* ctx = pdsdk::Ctx();
    const std::string file = pdsdk::Utf16ToUtf8(path);
    const char* fileText = file.c_str();
    const char* passwordText = password.c_str();
    const int index = pageIndex < 0 ? 0 : pageIndex;
    pdf_document* doc = nullptr;
    fz_rect box = fz_empty_rect;
    const bool opened =
        pdsdk::TryMu(ctx, [&] { pdsdk::OpenSourcePage(ctx, fileText, passwordText, index, &doc, &box); });
    pdsdk::FzPixmapPtr rendered;
    if (opened) {
        pdsdk::PagePicture picture;
        const double area = double(box.x1 - box.x0) * double(box.y1 - box.y0);
        // The square root is needed because the scale applies to both sides: 8192 by 8192 points
        // is four times the limit, so the scale is 0.5 and the picture 4096 by 4096 pixels.
        const float scale =
            area > pdsdk::kMaxRenderedPixels ? float(std::sqrt(pdsdk::kMaxRenderedPixels / area)) : 1.0f;
        picture.width = int((box.x1 - box.x0) * scale);
        picture.height = int((box.y1 - box.y0) * scale);
        // Page space onto the pixels, unrotated, the box filling them, y downwards.
        const fz_matrix toPixels = fz_make_matrix(scale, 0, 0, -scale, -box.x0 * scale, box.y1 * scale);
        // The sizes were truncated to whole pixels, so a box narrower or lower than one pixel ends
        // at 0 and gives a null result.
        if (picture.width > 0 && picture.height > 0)
            rendered = pdsdk::DrawPdfPage(doc, index, toPixels, picture);
    }
    // The drawing reads from the document, so the document is dropped only after it.
    pdf_drop_document(ctx, doc);
    // pageBox is written on success only; after a failure the caller's value is unchanged.
    if (rendered && pageBox)
        *pageBox = box;
    return rendered;
}
