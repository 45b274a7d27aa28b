#include "app/view/view_test_support.h"

#include "app/ui/qt_app.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "ui/ThemeManager.h"

namespace view_test {

void StartQtEngineAndTheme() {
    if (QCoreApplication::instance())
        return;
    EnsureQtApplication();
    PDF_LoadSDK();
    CVktEdt_ThemeManager::GetInstance()->InitMetricsAndFonts();
}

std::unique_ptr<CNorvantaDoc> OpenDocument(const QString& path, DocumentServices& services) {
    const LoadedDocument loaded = LoadDocumentFile(path, services);
    if (loaded.outcome != LoadedDocument::Outcome::Loaded)
        return nullptr;
    auto document = std::make_unique<CNorvantaDoc>(services);
    document->SetEngineDocument(loaded.document, path);
    return document;
}

QString CorpusPath(const char* file) { return QString::fromStdString((pelcaro_test::CorpusDir() / file).string()); }

QImage MutoolFirstPage(const QString& path, int width) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("mutool") / "page.png";
    const std::string command = "mutool draw -q -w " + std::to_string(width) + " -o '" + out.string() + "' '" +
                                path.toStdString() + "' 1";
    if (pelcaro_test::RunCommand(command) != 0)
        return {};
    return QImage(QString::fromStdString(out.string())).convertToFormat(QImage::Format_RGB32);
}

namespace {

constexpr int kClearColourDifference = 64;

int ColourDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

Comparison Compare(const QImage& shown, const QImage& reference) {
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
