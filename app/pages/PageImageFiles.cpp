/*
 * Turns one page into an image in memory and one image into a file. RenderPageForExport sizes a
 * bitmap from the page's points, draws the page on white and returns an image with its own pixels.
 * WriteImageFile hands that image to Qt's writer, except for GIF, which goes through giflib with a
 * reduced palette. Failures come back as a null image or false, and a partly written file is left
 * to the caller.
 */
#include "pages/PageImageFiles.h"

#include <QFile>
#include <QImageWriter>

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "base/engine/EngineHandle.h"
#include "pdsdk.h"

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr int kGifColours = 256;
constexpr int kGifColourBits = 8;

// Rounds to the nearest pixel: 595 points give 595 / 72 * 96 = 793.33, plus 0.5 is 793.83, cut to
// 793.
int Pixels(float points) { return static_cast<int>(std::trunc(points / kPointsPerInch * kExportDotsPerInch + 0.5)); }

struct GifFileClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool WriteGif(const QImage& image, const QString& path) {
    // A palette of at most 256 colours, chosen by Qt's quantiser with dithering.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QList<QRgb> table = indexed.colorTable();
    if (indexed.isNull() || table.isEmpty() || table.size() > kGifColours)
        return false;
    // giflib takes only colour maps whose size is a power of two, so a shorter table is filled up
    // with black to 256 entries.
    std::vector<GifColorType> colours(kGifColours, GifColorType{0, 0, 0});
    for (int k = 0; k < table.size(); ++k)
        colours[static_cast<size_t>(k)] = {static_cast<GifByteType>(qRed(table[k])),
                                           static_cast<GifByteType>(qGreen(table[k])),
                                           static_cast<GifByteType>(qBlue(table[k]))};
    const std::unique_ptr<ColorMapObject, ColorMapFree> map(GifMakeMapObject(kGifColours, colours.data()));
    if (!map)
        return false;
    // Without O_CREAT the file must already exist, as it does after the export reserved its name;
    // O_NOFOLLOW refuses a symbolic link in its place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int error = 0;
    // The GIF file owns the descriptor from here and closes it.
    std::unique_ptr<GifFileType, GifFileClose> gif(EGifOpenFileHandle(fd, &error));
    // On failure the descriptor still belongs to this function.
    if (!gif) {
        ::close(fd);
        return false;
    }
    const int width = indexed.width();
    const int height = indexed.height();
    // The image brings no colour map of its own (nullptr), so its pixels refer to the map given
    // with the screen.
    if (EGifPutScreenDesc(gif.get(), width, height, kGifColourBits, 0, map.get()) == GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < height; ++y) {
        auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
        if (EGifPutLine(gif.get(), line, width) == GIF_ERROR)
            return false;
    }
    // Released first so that the deleter does not close it a second time. This close writes the
    // end of the file, so its result decides whether the image is complete.
    GifFileType* finished = gif.release();
    return EGifCloseFile(finished, &error) == GIF_OK;
}

}  // namespace

QString ImageExtension(ImageFormat format) {
    switch (format) {
    case ImageFormat::Bmp: return QStringLiteral(".bmp");
    case ImageFormat::Jpeg: return QStringLiteral(".jpg");
    case ImageFormat::Tiff: return QStringLiteral(".tiff");
    case ImageFormat::Gif: return QStringLiteral(".gif");
    case ImageFormat::Png: break;
    }
    return QStringLiteral(".png");
}

QImage RenderPageForExport(IPDF_Document& document, int pageIndex) {
    EngineHandle<IPDF_Page> page(document.LoadPage(pageIndex));
    if (!page)
        return {};
    page->ParseContent();
    const int width = Pixels(page->GetWidth());
    const int height = Pixels(page->GetHeight());
    if (width <= 0 || height <= 0)
        return {};
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, width, height));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context || !bitmap->GetBuffer())
        return {};
    page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    // The bitmap is filled before drawing, so whatever the page leaves unpainted comes out white.
    bitmap->Clear(kOpaqueWhite);
    context->AddPageLayer(page.get(), matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    // The inner QImage only borrows the bitmap's buffer, which goes when this function returns.
    // The conversion copies the pixels, and the result can outlive the bitmap.
    return QImage(bitmap->GetBuffer(), width, height, bitmap->GetPitch(), QImage::Format_ARGB32)
        .convertToFormat(QImage::Format_RGB32);
}

bool WriteImageFile(const QImage& image, const QString& path, ImageFormat format) {
    if (image.isNull())
        return false;
    if (format == ImageFormat::Gif)
        return WriteGif(image, path);
    // Indexed by the enum's values 0 to 3, so the order must match ImageFormat. Gif is 4 and has
    // to be handled before this point.
    static constexpr const char* kWriterFormats[] = {"bmp", "jpeg", "png", "tiff"};
    QImageWriter writer(path, kWriterFormats[static_cast<int>(format)]);
    return writer.write(format == ImageFormat::Jpeg ? image.convertToFormat(QImage::Format_RGB888) : image);
}
