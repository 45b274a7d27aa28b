// Images dropped on a document window are placed on the page under the drop point, each at
// most 200 by 200 page units, one below the other, with one undoable step per image.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>

#include <utility>

#include "pdsdk_types.h"
#include "document/UndoAction.h"

class PdfView;

// Fits an image of that many pixels into 200 x 200, keeping its proportions; each side is
// truncated to whole units.
QSize FitDroppedImage(int width, int height);

// Placing one image: undo takes it off its page again, redo places it anew from its file.
class PlacedImageStep final : public UndoAction {
public:
    PlacedImageStep(PdfView* view, int pageIndex, int objectId, QString path, FloatRect area)
        : view_(view), pageIndex_(pageIndex), objectId_(objectId), path_(std::move(path)), area_(area) {}

    void Release() override { delete this; }
    QString GetName() const override;
    void Undo() override;
    void Redo() override;
    void Refresh() override {}

private:
    QPointer<PdfView> view_;
    int pageIndex_;
    int objectId_;
    QString path_;
    FloatRect area_;  // page space
};
