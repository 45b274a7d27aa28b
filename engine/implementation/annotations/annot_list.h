// AnnotListImpl: the engine's list of a page's annotations, one wrapper per entry of
// the page's /Annots, in the same order. Changes made through the list keep the two in step;
// nothing follows changes made to /Annots behind its back.
#pragma once

#include <mupdf/pdf.h>

#include <optional>
#include <vector>

#include "IPDF_Annot.h"

class AnnotImpl;
class PageImpl;

class AnnotListImpl : public IPDF_AnnotList {
public:
    explicit AnnotListImpl(PageImpl* page);
    virtual ~AnnotListImpl();

    // The list belongs to its page.
    void Release() override {}
    void DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int showWidgets) override;
    void SetRenderOptions(int mode, float x, float y, int quarterTurns) override;
    void GetAnnotMatrix(IPDF_Annot* annot, IPDF_Matrix* userToDevice, IPDF_Matrix* out) override;
    int GetCount() override { return static_cast<int>(wrappers_.size()); }
    IPDF_Annot* GetAnnot(int index) override;
    int IndexOf(IPDF_Annot* annot) override;
    void RemoveAll() override;
    void Remove(IPDF_Annot* annot) override;
    void RemoveByDict(PDSDK_Object* dict) override;
    IPDF_Annot* GetAnnotAtPoint(FloatPoint point) override;
    IPDF_Annot* FindByDict(PDSDK_Object* dict) override;
    void ReservedList(intptr_t, intptr_t) override {}
    void Append(IPDF_Annot* annot) override;
    IPDF_Annot* CreateAnnot(int type) override;
    IPDF_Annot* InsertDict(int index, PDSDK_Object* dict) override;
    int GetRenderMode() override { return renderMode_; }
    void Destroy(int flags) override;
    void RemoveRedacted(IPDF_Annot* annot) override;

    // After the document was opened again: each wrapper moves to the dictionary at its
    // place in the page's /Annots of the new document.
    void Rebind();
    // After the engine itself changed the page's /Annots (page marks add and remove their
    // fixed-print blocks there): wrappers of dictionaries still listed keep them, in the new
    // order; new dictionaries get wrappers; wrappers of dictionaries that left go.
    void FollowAnnots();

    // The matrix that draws the annotation under userToDevice, at a fixed size for notes
    // when the render options ask for it.
    fz_matrix AnnotMatrix(AnnotImpl* annot, const fz_matrix& userToDevice) const;

    const std::vector<AnnotImpl*>& Wrappers() const { return wrappers_; }
    PageImpl* Page() const { return page_; }

private:
    // The fixed-size matrix of a note, NoZoom or NoRotate annotation; nullopt when the
    // options draw nothing at a fixed size or the annotation has neither flag.
    std::optional<fz_matrix> FixedSizeMatrix(AnnotImpl* annot, const fz_matrix& userToDevice) const;
    // The wrapper of a dictionary read from the page's /Annots, with the engine's appearance
    // built when the dictionary lacks one the engine draws; null for anything but a dictionary.
    AnnotImpl* WrapListed(pdf_obj* dict);
    pdf_obj* PageDict() const;
    pdf_document* Doc() const;
    // Puts a reference to dict into /Annots at index (made indirect when it is direct) and
    // a wrapper at the same place; answers the wrapper.
    AnnotImpl* InsertAt(int index, pdf_obj* dict, AnnotImpl* wrapper);
    void RemoveAt(int index);

    PageImpl* page_;
    std::vector<AnnotImpl*> wrappers_;
    // Fixed-size drawing of notes: the mode's remainder by 4, the target size or scale and
    // the quarter turns of the view.
    int storedMode_ = 0;
    float fixedX_ = 0;
    float fixedY_ = 0;
    int quarterTurns_ = 0;
    int renderMode_ = 0;
};
