/*
 * Starts Qt and the PDF engine for the view tests, opens documents, and gathers what a view shows
 * together with independent answers to hold it against. The start-up has to come before any widget
 * or document is made. A view is grabbed until its rendering has settled, while the command-line
 * tools pdftotext and mutool supply word counts and a reference picture. Pictures are judged by
 * pixel measures that allow for small shifts, once the bars floating over the page have been
 * painted out of both.
 */
#include "app/view/view_test_support.h"

#include "app/ui/qt_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "toolbars/strip/TabToolStrip.h"
#include "view/findbar/FindBarDialog.h"
#include "view/navbar/PageNavBar.h"
#include "view/navbar/PageNumberBadge.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"

namespace view_test {

void StartQtEngineAndTheme() {
    // The application object doubles as the mark that set-up is done, so every suite may call this
    // and only the first call does the work.
    if (QCoreApplication::instance())
        return;
    EnsureQtApplication();
    PDF_LoadSDK();
    ThemeManager::GetInstance()->InitMetricsAndFonts();
}

std::unique_ptr<PdfDocument> OpenDocument(const QString& path, DocumentServices& services) {
    const LoadedDocument loaded = LoadDocumentFile(path, services);
    if (loaded.outcome != LoadedDocument::Outcome::Loaded)
        return nullptr;
    auto document = std::make_unique<PdfDocument>(services);
    document->SetEngineDocument(loaded.document, path);
    return document;
}

// The part is given in image pixels of the whole view, and both images show just that part. With
// ratio 2 and a part starting at (50, 0), a bar at (100, 10) sized 200 by 40 grows to (88, -2),
// 224 by 64, and ends up painted from (126, 0).
void PaintOutFloatingBars(const QWidget& view, const QRect& part, QImage& shown, QImage& reference, int ratio) {
    constexpr int kShadowMargin = 12;  // the widest shadow a floating bar casts, in view pixels
    for (const QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool floatingBar = dynamic_cast<const TabToolStrip*>(child) ||
                                 dynamic_cast<const FindBarDialog*>(child) ||
                                 dynamic_cast<const PageNumberBadge*>(child) || dynamic_cast<const PageNavBar*>(child);
        // Visibility is asked relative to the view, since a view that is only grabbed is never on
        // the screen and its children would all count as hidden.
        if (!floatingBar || !child->isVisibleTo(&view))
            continue;
        const QRect bar = child->geometry().adjusted(-kShadowMargin, -kShadowMargin, kShadowMargin, kShadowMargin);
        const QRect covered =
            QRect(bar.topLeft() * ratio, bar.size() * ratio).intersected(part).translated(-part.topLeft());
        for (QImage* image : {&shown, &reference}) {
            QPainter painter(image);
            painter.fillRect(covered, Qt::white);
        }
    }
}

// A grab paints the view, and painting can start rendering whose result only a later grab shows.
// So it grabs, waits and grabs again until a paint leaves nothing running. Both limits keep a
// stuck render from hanging the test; the last picture is returned then.
QImage RenderToTheEnd(PdfView& view) {
    constexpr int kMostPaints = 10;
    constexpr int kPassTimeoutMs = 60000;
    QImage shown;
    for (int paint = 0; paint < kMostPaints; ++paint) {
        shown = view.grab().toImage();
        if (!view.IsRendering())
            break;
        const QDeadlineTimer deadline(kPassTimeoutMs);
        while (view.IsRendering() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return shown;
}

QString CorpusPath(const char* file) { return QString::fromStdString((pelcaro_test::CorpusDir() / file).string()); }

std::map<int, int> PdftotextHits(const std::filesystem::path& file, const std::string& word,
                                 const std::string& password) {
    std::vector<std::string> command = {"pdftotext", "-enc", "UTF-8"};
    if (!password.empty())
        command.insert(command.end(), {"-upw", password});
    command.insert(command.end(), {file.string(), "-"});
    std::string text;
    EXPECT_EQ(pelcaro_test::RunTool(command, &text), 0);
    std::map<int, int> hits;
    // pdftotext ends each page with a form feed, so the index in the split list is the zero-based
    // page number. The empty piece after the last one has no hits and gets no entry.
    const QStringList pages = QString::fromStdString(text).split(QChar('\f'));
    for (int page = 0; page < pages.size(); ++page) {
        if (const auto count = pages[page].count(QString::fromStdString(word), Qt::CaseInsensitive))
            hits[page] = static_cast<int>(count);
    }
    return hits;
}

// Returns a null image when the tool fails, so callers can tell that from a picture.
QImage MutoolFirstPage(const QString& path, int width) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("mutool") / "page.png";
    if (pelcaro_test::RunTool(
            {"mutool", "draw", "-q", "-w", std::to_string(width), "-o", out.string(), path.toStdString(), "1"}) != 0)
        return {};
    return QImage(QString::fromStdString(out.string())).convertToFormat(QImage::Format_RGB32);
}

namespace {

constexpr int kClearColourDifference = 64;

// The largest channel difference catches hues that grey hides: pure red has grey 87, yet differs
// from a grey of 87 by 168.
int ColourDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

// Gives the share of dark 2 by 2 blocks whose pixels are not all equal. A picture drawn at half
// size and doubled on the same grid scores 0, real detail scores higher; no ink also gives 0.
double MixedInkBlocks(const QImage& image) {
    int ink = 0;
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            if (qGray(a) > 160)
                continue;
            ++ink;
            mixed += a != image.pixel(x + 1, y) || a != image.pixel(x, y + 1) || a != image.pixel(x + 1, y + 1);
        }
    }
    return ink ? static_cast<double>(mixed) / ink : 0;
}

Comparison Compare(const QImage& shown, const QImage& reference) {
    // Two pixels are left out at each edge, which also keeps the row above and below inside the
    // reference. At 100 pixels wide, x runs from 2 to 97, the 96 columns the mean divides by.
    const int width = std::min(shown.width(), reference.width()) - 2;
    const int height = std::min(shown.height(), reference.height()) - 2;
    Comparison result;
    if (width <= 2 || height <= 2)
        return result;
    double total = 0;
    for (int y = 2; y < height; ++y) {
        for (int x = 2; x < width; ++x) {
            const QRgb pixel = shown.pixel(x, y);
            const int grey = qGray(pixel);
            int nearestGrey = 255;
            int nearestColour = 255;
            // Taking the best match of three rows forgives a vertical shift of one pixel. Grey and
            // colour may find theirs in different rows.
            for (const int dy : {-1, 0, 1}) {
                const QRgb other = reference.pixel(x, y + dy);
                nearestGrey = std::min(nearestGrey, std::abs(grey - qGray(other)));
                nearestColour = std::min(nearestColour, ColourDifference(pixel, other));
            }
            total += nearestGrey;
            result.inkPixels += grey < 128;
            result.differingPixels += nearestColour > kClearColourDifference;
        }
    }
    result.meanDifference = total / ((width - 2.0) * (height - 2.0));
    return result;
}

}  // namespace view_test
