// Annotations drawn with a standard icon (file attachments, sounds, movies), rich media
// with its poster, and AnnotationKit squares with their image.
#pragma once

#include "annotations/image_appearance.h"
#include "implementation/annotations/shape_annots.h"

class IPDF_DIBitmap;

// The pixels of an engine bitmap; invalid without one.
pdsdk::annot::BitmapPixels PixelsOf(IPDF_DIBitmap* bitmap);

class FileAttachmentAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    void GenerateAppearance() override;
};

class SoundAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    void GenerateAppearance() override;
};

class MovieAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    void GenerateAppearance() override;
};

// RichMedia: the film icon until a poster (or the file's own appearance) is there, which
// moves and rebuilds keep.
class RichMediaAnnot : public RectAnnot {
public:
    using RectAnnot::RectAnnot;
    int GetType() override;
    void Move(float dx, float dy) override;
    void GenerateAppearance() override;
};

// A square whose appearance is an image, with a producer's data kept beside it; its
// appearance changes only through SetAKExtras.
class ImageSquareAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    void GenerateAppearance() override {}
    void SetAKExtras(IPDF_DIBitmap* bitmap, const uint8_t* data, int length, float x, float y, float width,
                     float height) override;
    int GetAKExtras(uint8_t* buffer, int capacity) override;
};
