/*
 * Tells the pages of a written PDF apart by their looks. RenderPage has pdftoppm draw one page to
 * a grey image, Thumbnail cuts and shrinks it to one fixed size, and BestMatch uses Difference to
 * find the closest of several thumbnails. Difference and Brightness read one byte per pixel from
 * the scan lines, so they need the Grayscale8 format that Thumbnail produces.
 */
#include "app/print-mail/print_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/ui/qt_app.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace print_test {

namespace {

constexpr QSize kThumbnailSize(70, 100);

}  // namespace

void StartQtAndEngine() {
    // The application object marks that this has already run, so repeated calls do not load the
    // engine again.
    if (QCoreApplication::instance())
        return;
    EnsureQtApplication();
    PDF_LoadSDK();
}

QImage RenderPage(const std::filesystem::path& pdf, int page, int dpi) {
    const std::filesystem::path base = pelcaro_test::NewTempFolder("render") / "page";
    // With -singlefile pdftoppm adds no page number to the name, so the result is exactly base
    // plus ".pgm".
    if (pelcaro_test::RunTool({"pdftoppm", "-q", "-gray", "-singlefile", "-r", std::to_string(dpi), "-f",
                               std::to_string(page), "-l", std::to_string(page), pdf.string(), base.string()}) != 0)
        return QImage();
    return QImage(QString::fromStdString(base.string() + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

QImage Thumbnail(const QImage& image, const QRect& part) {
    return image.copy(part)
        .convertToFormat(QImage::Format_Grayscale8)
        .scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Thumbnail(const QImage& image) { return Thumbnail(image, image.rect()); }

double Difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(ra[x]) - int(rb[x]));
    }
    // The loops take their bounds from a, so b must be at least as large.
    return sum / (a.width() * a.height());
}

int BestMatch(const QImage& thumbnail, const std::vector<QImage>& candidates) {
    int best = -1;
    double bestDifference = 1e9;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const double difference = Difference(thumbnail, candidates[i]);
        // A strict comparison keeps the earliest of equals: differences 12, 3, 3 give index 1. An
        // empty list leaves -1.
        if (difference < bestDifference) {
            bestDifference = difference;
            best = static_cast<int>(i);
        }
    }
    return best;
}

double Brightness(const QImage& thumbnail) {
    double sum = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        const uchar* row = thumbnail.constScanLine(y);
        for (int x = 0; x < thumbnail.width(); ++x)
            sum += row[x];
    }
    return sum / (thumbnail.width() * thumbnail.height());
}

std::filesystem::path Corpus(const char* file) { return pelcaro_test::CorpusDir() / file; }

}  // namespace print_test
