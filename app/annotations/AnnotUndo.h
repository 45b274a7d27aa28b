// The undo steps of annotation edits. Each finds its annotation again through an AnnotRef
// (page index, page identity and dictionary), never through a pointer, and draws the page
// again after undoing or redoing.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "annotations/AnnotGeometry.h"
#include "annotations/AnnotRef.h"
#include "document/UndoAction.h"

class AnnotRebindMap;
class AppHost;
class DocumentInterface;
class PageViewItem;
struct PdfFreeTextState;

// A text box snapshot the engine handed out, released through the engine.
struct FreeTextStateRelease {
    void operator()(PdfFreeTextState* state) const;
};
using FreeTextStatePtr = std::unique_ptr<PdfFreeTextState, FreeTextStateRelease>;

// Base of the records below: names the step and releases itself. While it lives it is
// listed with its document, which tells it when the objects it names are replaced
// (FollowRebind): when the document is read again, or a deleted annotation is made anew.
class AnnotUndoStep : public UndoAction {
public:
    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Refresh() override {}

    // The dictionaries the step names moved to the ones the map gives.
    virtual void FollowRebind(const AnnotRebindMap& map) { ref_.Follow(map); }
    DocumentInterface* Document() const { return document_; }
    // Whether the step is about the annotation of that dictionary.
    bool Names(PDSDK_Object* annotDict) const { return annotDict && ref_.AnnotDict() == annotDict; }

protected:
    AnnotUndoStep(QString name, AnnotRef ref);
    ~AnnotUndoStep() override;

    QString name_;
    AnnotRef ref_;

private:
    DocumentInterface* document_;
};

// An annotation (and its popup) was put on its page: undo takes it off, redo puts it back
// on top and selects it.
class AnnotAddUndo final : public AnnotUndoStep {
public:
    AnnotAddUndo(AppHost& host, AnnotRef ref, PDSDK_Object* popupDict);
    void Undo() override;
    void Redo() override;
    void FollowRebind(const AnnotRebindMap& map) override;

private:
    AppHost& host_;
    PDSDK_Object* popupDict_;
};

// An annotation (and its popup) was taken off its page: the reverse of AnnotAddUndo. The step
// keeps a copy of both ("Annots" with their "Annot" elements, as the clipboard holds them)
// and undo makes them anew from it, on top of the page's others, with the name and dates the
// annotation had (a copy leaves those out, as a pasted annotation is another one). It never
// touches the dictionaries taken off: once off the page they may be gone, and after the
// document was read again they are not in it. The steps naming the old annotation follow the
// new one.
class AnnotDeleteUndo final : public AnnotUndoStep {
public:
    AnnotDeleteUndo(AppHost& host, AnnotRef ref, QByteArray copy);
    void Undo() override;
    void Redo() override;
    void FollowRebind(const AnnotRebindMap& map) override;

private:
    AppHost& host_;
    QByteArray copy_;
    // /NM, /CreationDate and /M of the annotation taken off.
    std::string name_;
    std::string created_;
    std::string modified_;
    // The dictionary the other steps know the annotation by.
    PDSDK_Object* knownAs_;
};

// The text of a text box changed: undo and redo put back the box as it was before or after,
// and give the text tool its caret back.
class AnnotFreeTextEditUndo final : public AnnotUndoStep {
public:
    AnnotFreeTextEditUndo(AppHost& host, AnnotRef ref, int anchorBefore, int anchorAfter, FreeTextStatePtr before,
                          FreeTextStatePtr after);
    void Undo() override { Apply(before_.get(), anchorBefore_); }
    void Redo() override { Apply(after_.get(), anchorAfter_); }

private:
    void Apply(PdfFreeTextState* state, int anchor);
    AppHost& host_;
    int anchorBefore_;
    int anchorAfter_;
    FreeTextStatePtr before_;
    FreeTextStatePtr after_;
};

// The "Annots" container of the annotation and its popup, each marked with its page's index
// and size; empty when the annotation cannot be written out.
QByteArray CopyAnnotation(PageViewItem* item, IPDF_Annot* annotation);

// An annotation moved by an offset in page units.
class AnnotMoveUndo final : public AnnotUndoStep {
public:
    AnnotMoveUndo(AnnotRef ref, float dx, float dy);
    void Undo() override { MoveBy(-dx_, -dy_); }
    void Redo() override { MoveBy(dx_, dy_); }

private:
    void MoveBy(float dx, float dy);
    float dx_;
    float dy_;
};

// An annotation changed shape (resized, an end point or vertex dragged).
class AnnotGeometryUndo final : public AnnotUndoStep {
public:
    AnnotGeometryUndo(AnnotRef ref, AnnotGeometry before, AnnotGeometry after);
    void Undo() override { Apply(before_); }
    void Redo() override { Apply(after_); }

private:
    void Apply(const AnnotGeometry& geometry);
    AnnotGeometry before_;
    AnnotGeometry after_;
};

// Puts the dictionaries back on top of the page item's list, the popup right after its
// annotation and linked to it; the annotation put back, or null.
IPDF_Annot* PutBackAnnotation(PageViewItem* item, PDSDK_Object* annotDict, PDSDK_Object* popupDict);
