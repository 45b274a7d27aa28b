// PageImageObject: an image drawn with "Do" (an image XObject) or an inline image
// (BI ... ID ... EI).
#pragma once

#include <memory>

#include "core/objects/page_object.h"

// The image an image object draws. Objects that draw the same XObject share one.
class PdfImage {
public:
    // An image XObject: its stream, and MuPDF's image loaded from it (kept when given).
    static std::shared_ptr<PdfImage> FromStream(pdf_obj* stream, fz_image* loaded);
    // An inline image: its dictionary with full key names and value names (Width, not W;
    // DeviceRGB, not RGB) and its data exactly as the content stream holds it (still
    // encoded by the dictionary's filters), with MuPDF's image decoded from them.
    static std::shared_ptr<PdfImage> FromInline(pdf_obj* dict, fz_buffer* data, fz_image* loaded);

    bool IsInline() const { return inline_; }
    // The XObject stream, or for an inline image its dictionary (a stream-less dictionary
    // of the same document).
    pdf_obj* Stream() const { return stream_.get(); }
    pdf_obj* Dict() const;
    // The inline image's data as stored; null for an XObject.
    fz_buffer* InlineData() const { return data_.get(); }
    // MuPDF's image for decoding and drawing; null when it could not be loaded.
    fz_image* Decoded() const { return decoded_.get(); }

    int Width() const;
    int Height() const;
    bool IsMask() const;  // an image mask, painted in the fill colour

private:
    PdfImage() = default;

    bool inline_ = false;
    pdsdk::PdfRef stream_;
    pdsdk::BufferRef data_;
    pdsdk::ImageRef decoded_;
};

class PageImageObject : public PageObject {
public:
    PageImageObject() = default;

    Type GetType() const override { return kImage; }
    std::unique_ptr<PageObject> Clone() const override;
    bool CopyFrom(const PageObject& other) override;
    // The unit square mapped by the matrix.
    void CalcBoundingBox() override;

    const std::shared_ptr<PdfImage>& Image() const { return image_; }
    void SetImage(std::shared_ptr<PdfImage> image) { image_ = std::move(image); }
    // Maps the unit square (the image, upright) to the list's space: the CTM of the "Do".
    const fz_matrix& Matrix() const { return matrix_; }
    void SetMatrix(const fz_matrix& m);

protected:
    void TransformGeometry(const fz_matrix& m) override;

private:
    std::shared_ptr<PdfImage> image_;
    fz_matrix matrix_ = fz_identity;
};
