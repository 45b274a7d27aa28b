#include "view/DroppedImages.h"

#include <QFileInfo>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr int kLargestSide = 200;

}  // namespace

QSize FitDroppedImage(int width, int height) {
    double w = width;
    double h = height;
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

bool IsDroppableImage(const QString& path) {
    static const QStringList kSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tif"),
                                          QStringLiteral("tiff")};
    return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

QString PlacedImageStep::GetName() const { return QStringLiteral("Add Image"); }

void PlacedImageStep::Undo() {
    if (view_)
        view_->RemovePlacedImage(pageIndex_, objectId_);
}

void PlacedImageStep::Redo() {
    if (view_)
        view_->PlaceImage(pageIndex_, path_, area_, objectId_);
}
