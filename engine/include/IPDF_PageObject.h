// One object of a page (text, path, image, shading or form XObject) and its views by kind.
//
// Wrappers handed out by a page belong to the page; a clone belongs to the caller until it
// is inserted into a page; the wrappers a form view hands out for its children belong to
// the caller (Release ends them). Bounds are left, bottom, right, top in page space.
// Colours are packed with red in bits 0-7, green in 8-15 and blue in 16-23.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_Matrix;
class IPDF_DIBitmap;
class IPDF_TextObject;
class IPDF_ImageObject;
class IPDF_PathObject;
class IPDF_FormObject;
class IPDF_XmlElement;

// Object kinds.
enum PDSDK_PageObjectType : int {
    kPageObjectText = 1,
    kPageObjectPath = 2,
    kPageObjectImage = 3,
    kPageObjectShading = 4,
    kPageObjectForm = 5,
};

class IPDF_PageObject {
public:
    virtual int GetType() = 0;
    virtual int GetUserData() = 0;
    virtual int SetUserData(int data) = 0;
    // The bounds, limited to the clip path when that leaves an area; 1 when out was filled.
    virtual int GetBounds(PageRect* out) = 0;
    virtual IPDF_TextObject* AsTextObject() = 0;
    virtual IPDF_ImageObject* AsImageObject() = 0;
    virtual IPDF_PathObject* AsPathObject() = 0;
    virtual IPDF_FormObject* AsFormObject() = 0;
    virtual int ReservedAfterAsForm() = 0;
    // -1 when the object has no colour state or its colour is not expressible in RGB.
    virtual int GetStrokeColor() = 0;
    virtual int SetStrokeColor(int colorRef) = 0;
    virtual int GetFillColor() = 0;
    virtual int SetFillColor(int colorRef) = 0;
    virtual void Transform(const IPDF_Matrix* matrix) = 0;
    // Moves the object by (dx, dy).
    virtual void SetMatrix(float dx, float dy) = 0;
    // Rotates the object about the centre of its bounds, counter-clockwise in degrees.
    virtual void Rotate(float degrees) = 0;
    // A new owning wrapper of a copy of the object, on no page.
    virtual IPDF_PageObject* Clone() = 0;
    // Makes this object a copy of other; 0 when their kinds differ.
    virtual int CopyStateFrom(IPDF_PageObject* other) = 0;
    // Ends a wrapper the caller owns (a clone not inserted, a form child); nothing otherwise.
    virtual void Release() = 0;
    // The image object as an "ImageObject" XML element whose pixels go to the JPEG file at
    // path; null for other kinds.
    virtual IPDF_XmlElement* ToXml(const char16_t* path) = 0;
    virtual ~IPDF_PageObject() = default;
};

class IPDF_TextObject {
public:
    // The length of the object's text in UTF-16 units; with a buffer and a length other
    // than -1, copies up to length units of it (no terminator).
    virtual int GetText(char16_t* buffer, int length) = 0;
    // The origin of the text.
    virtual void GetPosition(float* x, float* y) = 0;
    virtual void ReservedA(void* ignored) = 0;
    virtual void ReservedB(void* ignored) = 0;

protected:
    ~IPDF_TextObject() = default;
};

class IPDF_ImageObject {
public:
    // 1 JPEG 2000, 0 Flate (or a filter array without JPEG 2000), -1 otherwise.
    virtual int GetFilterType() = 0;
    // Without a buffer (or with size -1) the size of the stream data; otherwise copies up
    // to size bytes and answers size.
    virtual int GetStreamData(uint8_t* buffer, int size) = 0;
    // Writes the image to a file: a JPEG 2000 image as its codestream, any other as a JPEG.
    virtual int SaveToFileW(const char16_t* path) = 0;
    virtual int SaveToFile(const char* path) = 0;
    virtual void FlipHorizontal() = 0;
    virtual void FlipVertical() = 0;
    // Scales and moves the image so that its bounds fill the rectangle.
    virtual void FitToRect(float x1, float y1, float x2, float y2) = 0;
    // Replaces the object's clip by the rectangle.
    virtual void ClipToRect(float x1, float y1, float x2, float y2) = 0;
    virtual int GetPixelWidth() = 0;
    virtual int GetPixelHeight() = 0;
    // A new bitmap of the decoded image stretched to width x height (a negative size flips
    // that axis); the caller releases it.
    virtual IPDF_DIBitmap* GetBitmap(int width, int height) = 0;

protected:
    ~IPDF_ImageObject() = default;
};

class IPDF_PathObject {
public:
    virtual int CountPoints() = 0;
    // The point's kind (PathPointKind) and coordinates in the path's own space; 0 when
    // the index is out of range.
    virtual int GetPoint(int index, int* kind, FloatPoint* point) = 0;
    // 1 when the path is one axis-aligned rectangle.
    virtual int IsRect() = 0;

protected:
    ~IPDF_PathObject() = default;
};

class IPDF_FormObject {
public:
    virtual int CountObjects() = 0;
    // A new wrapper of the child at index (the caller releases it), null when out of range.
    virtual IPDF_PageObject* GetObject(int index) = 0;
    // Removes the child from the form and destroys it; 1 when it was the form's.
    virtual int RemoveObject(IPDF_PageObject* child) = 0;
    // A new wrapper of the first child whose bounds contain the page point, or null.
    virtual IPDF_PageObject* GetObjectAtPoint(float x, float y) = 0;

protected:
    ~IPDF_FormObject() = default;
};
