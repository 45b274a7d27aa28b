/*
 * Works out the size of a dropped image, and takes a placed one off its page or puts it back
 * through the view.
 */
#include "view/DroppedImages.h"

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "view/PdfView.h"

namespace {

constexpr int kLargestSide = 200;

}  // namespace

QSize FitDroppedImage(int width, int height) {
    double w = width;
    double h = height;
    // The second test works on the height already reduced by the first: 400 x 800 becomes 200 x
    // 400 and then 100 x 200.
    if (w > kLargestSide) {
        h = static_cast<int>(h * (kLargestSide / w));
        w = kLargestSide;
    }
    if (h > kLargestSide) {
        w = static_cast<int>(w * (kLargestSide / h));
        h = kLargestSide;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QString PlacedImageStep::GetName() const { return QStringLiteral("Add Image"); }

void PlacedImageStep::Undo() {
    // The guarded pointer turns null when the view is destroyed, so a step that outlives its view
    // does nothing.
    if (view_)
        view_->RemovePlacedImage(pageIndex_, objectId_);
}

void PlacedImageStep::Redo() {
    if (view_)
        view_->PlaceImage(pageIndex_, path_, area_, objectId_);
}
