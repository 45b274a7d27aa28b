// PageObjectImpl: the wrapper through which callers reach one page object, with its
// views by kind.
//
// A wrapper is one of three kinds:
// - cached: made by a page for an object of its list; the page owns it;
// - owning: made by Clone, it owns a copy that is on no list until a page inserts it
//   (which makes it the page's cached wrapper of that object);
// - child: made by a form view for an object of the form's list; the caller owns it.
// A wrapper whose object left its list is detached: every operation then does nothing
// and answers 0, -1 or null.
//
// Geometry crosses the interface in page space: a child wrapper maps between page space
// and its form's space with the matrix that places the form on the page.
#pragma once

#include <memory>
#include <vector>

#include "IPDF_PageObject.h"
#include "core/objects/page_object.h"

class FormContentObjects;
class PageFormObject;

class PageObjectImpl final : public IPDF_PageObject,
                             public IPDF_TextObject,
                             public IPDF_ImageObject,
                             public IPDF_PathObject,
                             public IPDF_FormObject {
public:
    static std::unique_ptr<PageObjectImpl> Cached(PageObject* object);
    static PageObjectImpl* Owning(std::unique_ptr<PageObject> object, int userData);
    // A child of the innermost of the nested form objects (outermost first, the first on
    // a page); toPage maps the form's space to page space.
    static PageObjectImpl* Child(PageObject* object, std::vector<PageFormObject*> forms, const fz_matrix& toPage);

    // The engine wrapper behind an interface pointer (every IPDF_PageObject is one).
    static PageObjectImpl* From(IPDF_PageObject* object) { return static_cast<PageObjectImpl*>(object); }

    PageObject* Object() const { return object_; }
    bool OwnsObject() const { return owned_ != nullptr; }
    bool IsChild() const { return !forms_.empty(); }
    // Hands the owned object over to a list; the wrapper becomes a cached wrapper of it.
    std::unique_ptr<PageObject> TakeObject();
    // The object left its list.
    void Detach();

    // IPDF_PageObject
    int GetType() override;
    int GetUserData() override { return userData_; }
    int SetUserData(int data) override;
    int GetBounds(PageRect* out) override;
    IPDF_TextObject* AsTextObject() override;
    IPDF_ImageObject* AsImageObject() override;
    IPDF_PathObject* AsPathObject() override;
    IPDF_FormObject* AsFormObject() override;
    int ReservedAfterAsForm() override { return 0; }
    int GetStrokeColor() override;
    int SetStrokeColor(int colorRef) override;
    int GetFillColor() override;
    int SetFillColor(int colorRef) override;
    void Transform(const IPDF_Matrix* matrix) override;
    void SetMatrix(float dx, float dy) override;
    void Rotate(float degrees) override;
    IPDF_PageObject* Clone() override;
    int CopyStateFrom(IPDF_PageObject* other) override;
    void Release() override;
    IPDF_XmlElement* ToXml(const char16_t* path) override;

    // IPDF_TextObject
    int GetText(char16_t* buffer, int length) override;
    void GetPosition(float* x, float* y) override;
    void ReservedA(void*) override {}
    void ReservedB(void*) override {}

    // IPDF_ImageObject
    int GetFilterType() override;
    int GetStreamData(uint8_t* buffer, int size) override;
    int SaveToFileW(const char16_t* path) override;
    int SaveToFile(const char* path) override;
    void FlipHorizontal() override;
    void FlipVertical() override;
    void FitToRect(float x1, float y1, float x2, float y2) override;
    void ClipToRect(float x1, float y1, float x2, float y2) override;
    int GetPixelWidth() override;
    int GetPixelHeight() override;
    IPDF_DIBitmap* GetBitmap(int width, int height) override;

    // IPDF_PathObject
    int CountPoints() override;
    int GetPoint(int index, int* kind, FloatPoint* point) override;
    int IsRect() override;

    // IPDF_FormObject
    int CountObjects() override;
    IPDF_PageObject* GetObject(int index) override;
    int RemoveObject(IPDF_PageObject* child) override;
    IPDF_PageObject* GetObjectAtPoint(float x, float y) override;

private:
    PageObjectImpl(PageObject* object, std::unique_ptr<PageObject> owned, std::vector<PageFormObject*> forms,
                   const fz_matrix& toPage, int userData);

    // The object's visible bounds in page space.
    fz_rect PageBounds() const;
    // Applies a page-space matrix to the object.
    void TransformInPage(const fz_matrix& m);
    // After a change to a child: the bounds of the forms around it.
    void UpdateForms();
    // A child wrapper of an object of the form this wrapper holds.
    PageObjectImpl* ChildWrapper(PageObject* child);
    PageImageObject* Image() const;
    PagePathObject* PathObject() const;
    PageFormObject* FormObject() const;
    PageTextObject* Text() const;

    PageObject* object_;
    std::unique_ptr<PageObject> owned_;
    std::vector<PageFormObject*> forms_;  // the form objects a child lies in; empty on a page
    fz_matrix toPage_;                    // maps the object's list space to page space
    int userData_;
};
