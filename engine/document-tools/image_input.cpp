/*
 * Builds a one-image page in a single guarded block: read the file, add the image to the document,
 * write resources and content that draw it over the whole page, then insert the page. The local
 * references are released after the block whether it finished or threw. The extension helpers look
 * only at the path and never open the file.
 */
#include "document-tools/image_input.h"

#include <algorithm>
#include <cctype>

#include "core/mupdf_guard.h"

using namespace pdsdk;

namespace doctools {

namespace {

// The side of the page in points: pixels at the resolution, rounded, never under one point.
float PageSide(int pixels, int dpi) {
    // Adding 0.5 before the cut to int rounds to the nearest point: 102 pixels at 150 dpi are
    // 48.96 points and become 49. One pixel at 300 dpi would become 0 and is raised to 1.
    const float points = pixels * 72.0f / static_cast<float>(dpi) + 0.5f;
    return std::max(1.0f, static_cast<float>(static_cast<int>(points)));
}

}  // namespace

bool AppendImagePage(pdf_document* doc, const std::string& path, int horizontalDpi, int verticalDpi) {
    // Refused before PageSide divides by the resolution.
    if (horizontalDpi <= 0 || verticalDpi <= 0)
        return false;
    fz_context* ctx = Ctx();
    fz_buffer* file = nullptr;
    fz_image* image = nullptr;
    pdf_obj* imageRef = nullptr;
    pdf_obj* resources = nullptr;
    fz_buffer* content = nullptr;
    pdf_obj* page = nullptr;
    const bool added = TryMu(ctx, [&] {
        file = fz_read_file(ctx, path.c_str());
        // Throwing here sends an empty file down the same clean-up path as a MuPDF error.
        if (fz_buffer_storage(ctx, file, nullptr) == 0)
            fz_throw(ctx, FZ_ERROR_GENERIC, "empty image file");
        // A JPEG stays compressed as it is; other formats are decoded here.
        image = fz_new_image_from_buffer(ctx, file);
        imageRef = pdf_add_image(ctx, doc, image);
        const float width = PageSide(image->w, horizontalDpi);
        const float height = PageSide(image->h, verticalDpi);
        resources = pdf_new_dict(ctx, doc, 1);
        pdf_dict_puts(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1), "Im0", imageRef);
        content = fz_new_buffer(ctx, 64);
        // An image is drawn in the unit square, so the matrix scales it to the page's width and
        // height. The name Im0 must match the resource key above.
        fz_append_printf(ctx, content, "q %g 0 0 %g 0 0 cm /Im0 Do Q\n", width, height);
        const fz_rect box = fz_make_rect(0, 0, width, height);
        page = pdf_add_page(ctx, doc, box, 0, resources, content);
        pdf_dict_put_rect(ctx, page, PDF_NAME(CropBox), box);
        // pdf_add_page only creates the page object; this puts it into the page tree, with -1
        // meaning at the end. It comes last so that an earlier failure leaves the page count
        // unchanged.
        pdf_insert_page(ctx, doc, -1, page);
    });
    // The drop functions accept null, so whatever was not reached before a throw needs no test.
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, content);
    pdf_drop_obj(ctx, resources);
    pdf_drop_obj(ctx, imageRef);
    fz_drop_image(ctx, image);
    fz_drop_buffer(ctx, file);
    return added;
}

std::string LowerExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    // Only the last dot counts: "scan.v2.PNG" gives "png", and a path ending in a dot gives an
    // empty string.
    std::string extension = path.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The comparison is exact on the lower-case extension, so "JPG" and "jpg" are the same kind.
ImageFileKind ImageFileKindOf(const std::string& path) {
    const std::string extension = LowerExtension(path);
    if (extension == "jpg" || extension == "jpeg")
        return ImageFileKind::kJpeg;
    if (extension == "png" || extension == "bmp" || extension == "tiff" || extension == "gif")
        return ImageFileKind::kOther;
    return ImageFileKind::kNone;
}

}  // namespace doctools
