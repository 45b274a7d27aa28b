#include "scan-ocr/ScanPageImage.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"
#include "base/engine/PageRendering.h"

namespace {

// How far, in display pixels, the image's edges may lie from the page's.
constexpr double kEdgeSlack = 1.0;
// The long side of the rendering the image is held against.
constexpr int kCheckSide = 512;
// The most the rendering and the image may differ on average, in grey levels of 255...
constexpr double kMostMeanDifference = 8.0;
// ...and how many times closer the image shown as it is must come than shown any other way.
constexpr double kLeastMargin = 2.0;

bool IsJpeg(const QByteArray& bytes) {
    return bytes.size() > 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 && uint8_t(bytes[2]) == 0xFF;
}

// The page's one object when it is an image; null otherwise.
IPDF_PageObject* OnlyImage(IPDF_Page& page) {
    if (page.CountObjects() != 1)
        return nullptr;
    IPDF_PageObject* object = page.GetObject(0);
    return object && object->GetType() == kPageObjectImage && object->AsImageObject() ? object : nullptr;
}

// Whether the object's bounds cover the page's display of width x height pixels, edge to edge.
bool CoversDisplay(IPDF_Page& page, IPDF_PageObject& object, int width, int height) {
    PageRect bounds{};
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    if (!matrix || !object.GetBounds(&bounds) || !page.GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0))
        return false;
    const double a = matrix->GetA(), b = matrix->GetB(), c = matrix->GetC(), d = matrix->GetD();
    const double e = matrix->GetE(), f = matrix->GetF();
    const double xs[] = {bounds.left, bounds.right};
    const double ys[] = {bounds.bottom, bounds.top};
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const double x : xs) {
        for (const double y : ys) {
            const double px = a * x + c * y + e, py = b * x + d * y + f;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    }
    return std::fabs(minX) <= kEdgeSlack && std::fabs(minY) <= kEdgeSlack && std::fabs(maxX - width) <= kEdgeSlack &&
           std::fabs(maxY - height) <= kEdgeSlack;
}

// The page rendered small, in grey; null when it cannot be.
QImage SmallRendering(IPDF_Page& page, int width, int height) {
    const EngineHandle<IPDF_DIBitmap> bitmap = RenderPageToSize(page, width, height);
    return bitmap ? CopyBitmapPixels(*bitmap).convertToFormat(QImage::Format_Grayscale8) : QImage();
}

double MeanDifference(const QImage& first, const QImage& second) {
    long long sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        const uchar* a = first.constScanLine(y);
        const uchar* b = second.constScanLine(y);
        for (int x = 0; x < first.width(); ++x)
            sum += std::abs(int(a[x]) - int(b[x]));
    }
    return double(sum) / (double(first.width()) * first.height());
}

// Whether the page shows the grey image as it is: its small rendering is close to the image,
// and clearly closer than to the image mirrored or turned half round. A page with too little
// on it to tell counts as not shown as it is.
bool ShowsAsItIs(IPDF_Page& page, const QImage& grey) {
    const double scale = double(kCheckSide) / std::max(grey.width(), grey.height());
    const int width = std::max(1, int(std::lround(grey.width() * scale)));
    const int height = std::max(1, int(std::lround(grey.height() * scale)));
    const QImage shown = SmallRendering(page, width, height);
    if (shown.isNull())
        return false;
    const QImage image = grey.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double asItIs = MeanDifference(shown, image);
    if (asItIs > kMostMeanDifference)
        return false;
    for (const auto& [horizontal, vertical] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        if (MeanDifference(shown, image.mirrored(horizontal, vertical)) < asItIs * kLeastMargin)
            return false;
    }
    return true;
}

}  // namespace

QImage UprightScanOf(IPDF_Page& page) {
    IPDF_PageObject* object = OnlyImage(page);
    if (!object)
        return {};
    IPDF_ImageObject* image = object->AsImageObject();
    const int width = image->GetPixelWidth(), height = image->GetPixelHeight();
    // A square could stand turned a quarter with the same bounds: such a page is rendered.
    if (width <= 0 || height <= 0 || width == height || !CoversDisplay(page, *object, width, height))
        return {};
    const int size = image->GetStreamData(nullptr, -1);
    if (size <= 0)
        return {};
    QByteArray bytes(size, Qt::Uninitialized);
    image->GetStreamData(reinterpret_cast<uint8_t*>(bytes.data()), size);
    if (!IsJpeg(bytes))
        return {};
    const QImage decoded = QImage::fromData(bytes, "JPG");
    if (decoded.width() != width || decoded.height() != height)
        return {};
    QImage grey = decoded.convertToFormat(QImage::Format_Grayscale8);
    return ShowsAsItIs(page, grey) ? grey : QImage();
}
