// FormContentObjects, the object list of a form XObject, and PageFormObject, a form drawn with
// "Do".
//
// A form object places its form with its matrix (the CTM of the "Do"); the form's own
// objects are parsed in the form's space after its /Matrix, so a writer that writes them
// back into the form's stream first undoes /Matrix. They start from the graphic state in
// force at the "Do" (colours, line and text state), except what the form object itself
// applies to the whole form: its clip, its alpha, blend mode and soft mask, which the
// objects inside start without.
//
// Form objects share lists: a form drawn again under the same state, and a clone, show the
// list of the first. What a form object places is its own (matrix, clip, states, marks);
// the list is read through the const Form(), and the non-const Form() makes it this
// object's own first (a copy of the objects, whose forms share again), and keeps it
// unshared from then on, so that objects reached through it stay this form's.
#pragma once

#include <memory>

#include "core/objects/object_list.h"
#include "core/objects/page_object.h"

class FormContentObjects : public ContentObjects {
public:
    // The form XObject stream; its resources are its own "Resources", or parentResources
    // when it has none. The list starts empty.
    FormContentObjects(DocumentFonts* fonts, pdf_obj* stream, pdf_obj* parentResources);

    bool IsForm() const override { return true; }
    // The form's box in the list's space (its "BBox" mapped by its "Matrix").
    fz_rect Area() const override;
    // The form's "BBox" as written, in form space before /Matrix; empty when missing.
    const fz_rect& BBox() const { return bbox_; }
    pdf_obj* Stream() const { return HolderDict(); }
    // The form's "Matrix" (identity when missing).
    const fz_matrix& FormMatrix() const { return formMatrix_; }

    // Parses the stream into the list, starting from the default graphic state (for a form
    // used on its own, such as an annotation appearance); the form is not entered again from
    // inside itself. Does nothing when the content was read before (SetContentRead) or the
    // list is not empty.
    void ParseContent();
    // Marks the stream as read into the list, here or by the parse of the content that draws
    // the form. That parse leaves out the forms it is reading already and those nested too
    // deep, so the list of a form that draws only itself stays empty: reading it again, without
    // the forms around it, would go round the same forms once more.
    void SetContentRead() { contentRead_ = true; }

    // A copy with copies of the objects (see PageFormObject::Clone).
    std::unique_ptr<FormContentObjects> CloneForm() const;

private:
    FormContentObjects(const FormContentObjects& source, SameHolder);

    fz_matrix formMatrix_ = fz_identity;
    fz_rect bbox_ = fz_empty_rect;
    bool contentRead_ = false;
};

class PageFormObject : public PageObject {
public:
    explicit PageFormObject(std::shared_ptr<FormContentObjects> form);

    Type GetType() const override { return kForm; }
    // The copy shares the list, unless this object made it its own.
    std::unique_ptr<PageObject> Clone() const override;
    bool CopyFrom(const PageObject& other) override;
    // The union of the form objects' visible bounds, limited to the form's box, mapped to
    // the list's space; the mapped box when the form draws nothing.
    void CalcBoundingBox() override;

    // The objects, maybe shared with other form objects: read them, never change them.
    const FormContentObjects* Form() const { return form_.get(); }
    // The objects, this object's own: a shared list is copied first.
    FormContentObjects* Form();
    // Maps the form's space (after /Matrix) to the list's space: the CTM of the "Do".
    const fz_matrix& Matrix() const { return matrix_; }
    void SetMatrix(const fz_matrix& m);

protected:
    void TransformGeometry(const fz_matrix& m) override;

private:
    // The list for a copy of this object: the same one, or a copy when it is this object's own.
    std::shared_ptr<FormContentObjects> ListForCopy() const;

    std::shared_ptr<FormContentObjects> form_;
    bool ownsForm_ = false;  // objects of the list were handed out for change
    fz_matrix matrix_ = fz_identity;
};
