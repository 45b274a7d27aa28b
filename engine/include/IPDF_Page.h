// One page of a loaded document: boxes, rotation, objects, content regeneration.
#pragma once

#include "pdsdk_types.h"

class IPDF_Matrix;
class IPDF_PageObject;
class IPDF_Font;
class IPDF_AnnotList;
class IPDF_PageText;

class IPDF_Page {
public:
    virtual void Release() = 0;
    virtual PDSDK_Object* GetPageDict() = 0;
    virtual void ParseContent() = 0;
    virtual int IsParsed() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual int GetMediaBox(PageRect* out) = 0;
    virtual void ReservedAfterMediaBox(void* ignored) = 0;
    virtual int GetCropBox(PageRect* out) = 0;
    virtual void ReservedAfterCropBox(void* ignored) = 0;
    virtual void SetCropBox(float left, float bottom, float width, float height) = 0;
    virtual void SetRotation(int quarterTurns) = 0;
    virtual int GetRotation() = 0;
    virtual int GetDisplayMatrix(IPDF_Matrix* matrix, int x, int y, int width, int height, int rotation) = 0;
    // Writes the content stream again from the page's objects: 1 when written, or when there
    // was nothing to write (a page never parsed, or one read only in part, keeps its stream);
    // 0 when the stream could not be written.
    virtual int GenerateContent() = 0;
    virtual int NeedsBackgroundAlpha() = 0;
    virtual float GetUserUnit() = 0;
    virtual PageRect* GetBBox(PageRect* out) = 0;
    virtual int CountObjects() = 0;
    virtual IPDF_PageObject* GetObjectAtPoint(FloatPoint point) = 0;
    virtual IPDF_PageObject* GetObject(int index) = 0;
    virtual int GetObjectIndex(IPDF_PageObject* object) = 0;
    virtual int InsertObject(int position, IPDF_PageObject* object) = 0;
    virtual IPDF_PageObject* AddTextObject(const char16_t* text, float x, float y, IPDF_Font* font, float size,
                                           int color) = 0;
    virtual IPDF_PageObject* AddImageFromFile(const char* path, float x, float y, float width, float height,
                                              float opacity, const ClipPointList* clip) = 0;
    virtual IPDF_PageObject* AddImageFromFileW(const char16_t* path, float x, float y, float width, float height,
                                               float opacity, const ClipPointList* clip) = 0;
    virtual IPDF_PageObject* ReplaceImageFromFileW(IPDF_PageObject* oldImage, const char16_t* path) = 0;
    virtual IPDF_PageObject* AddPathObject(float lineWidth, int strokeColor, int fillColor, const FloatPoint* points,
                                           const int* kinds, int count) = 0;
    virtual int RemoveObject(IPDF_PageObject* object) = 0;
    // Removes what lies in the rectangles and writes the content again: the number of objects
    // removed, or -1 when nothing could be erased (a page read only in part) or what was
    // erased could not be written back.
    virtual int EraseObjectsInRects(const PageRect* rects, int count) = 0;
    virtual int SendToBack(IPDF_PageObject* object) = 0;
    virtual int BringToFront(IPDF_PageObject* object) = 0;
    virtual int MoveObjectBy(IPDF_PageObject* object, int targetIndex) = 0;
    virtual IPDF_AnnotList* GetAnnotList() = 0;
    virtual IPDF_PageText* CreatePageText() = 0;
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    virtual IPDF_PageObject* AddTextObjectSimple(const char16_t* text, float x, float y, IPDF_Font* font,
                                                 float size) = 0;
    virtual IPDF_PageObject* GetFillSignObject(float x, float y) = 0;
    virtual ~IPDF_Page() = default;
};
