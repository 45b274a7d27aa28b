/*
 * Holds an image with its PDF object and places it on the page by a matrix. PdfImage answers size
 * and mask questions from MuPDF's image when there is one and from the dictionary otherwise.
 * Copies of a PageImageObject share the PdfImage and have their own matrix.
 */
#include "core/objects/image_object.h"

#include "core/mupdf_guard.h"

using namespace pdsdk;

std::shared_ptr<PdfImage> PdfImage::FromStream(pdf_obj* stream, fz_image* loaded) {
    std::shared_ptr<PdfImage> image(new PdfImage);
    image->stream_ = PdfRef::Keep(stream);
    image->decoded_ = ImageRef::Keep(loaded);
    return image;
}

std::shared_ptr<PdfImage> PdfImage::FromInline(pdf_obj* dict, fz_buffer* data, fz_image* loaded) {
    std::shared_ptr<PdfImage> image(new PdfImage);
    image->inline_ = true;
    image->stream_ = PdfRef::Keep(dict);
    image->data_ = BufferRef::Keep(data);
    image->decoded_ = ImageRef::Keep(loaded);
    return image;
}

pdf_obj* PdfImage::Dict() const { return stream_.get(); }

int PdfImage::Width() const {
    if (decoded_)
        return decoded_->w;
    fz_context* ctx = Ctx();
    int width = 0;
    // Just the full key is looked up, which is why inline dictionaries must come with expanded
    // names. A failed lookup leaves the width 0.
    TryMu(ctx, [&] { width = pdf_dict_get_int(ctx, stream_.get(), PDF_NAME(Width)); });
    return width;
}

int PdfImage::Height() const {
    if (decoded_)
        return decoded_->h;
    fz_context* ctx = Ctx();
    int height = 0;
    TryMu(ctx, [&] { height = pdf_dict_get_int(ctx, stream_.get(), PDF_NAME(Height)); });
    return height;
}

bool PdfImage::IsMask() const {
    if (decoded_)
        return decoded_->imagemask;
    fz_context* ctx = Ctx();
    bool mask = false;
    TryMu(ctx, [&] { mask = pdf_dict_get_bool(ctx, stream_.get(), PDF_NAME(ImageMask)); });
    return mask;
}

std::unique_ptr<PageObject> PageImageObject::Clone() const { return std::make_unique<PageImageObject>(*this); }

bool PageImageObject::CopyFrom(const PageObject& other) {
    const PageImageObject* image = other.AsImage();
    if (!image)
        return false;
    CopyCommonFrom(*image);
    image_ = image->image_;
    matrix_ = image->matrix_;
    return true;
}

// A matrix of [200 0 0 100 50 60] gives the box 50 60 250 160.
void PageImageObject::CalcBoundingBox() { bounds_ = fz_transform_rect(fz_unit_rect, matrix_); }

void PageImageObject::SetMatrix(const fz_matrix& m) {
    matrix_ = m;
    CalcBoundingBox();
}

// The present matrix applies first and m after it; swapping them would scale or turn the image in
// its own unit space.
void PageImageObject::TransformGeometry(const fz_matrix& m) { matrix_ = fz_concat(matrix_, m); }
