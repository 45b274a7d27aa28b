#include "platform/ocr/OcrEngineWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include "platform/ocr/OcrLanguageCodes.h"

namespace {

constexpr char kDataFolderVariable[] = "TESSDATA_PREFIX";
constexpr char kSystemDataFolder[] = "/usr/share/tesseract-ocr/5/tessdata";
constexpr char kDataSuffix[] = ".traineddata";
constexpr char kFallbackCode[] = "eng";
constexpr int kRenderDpi = 300;
constexpr float kNoBoxMin = 1e9f;
constexpr float kNoBoxMax = -1e9f;

bool HasData(const QString& folder, const QString& code) {
    return !code.isEmpty() && QFileInfo(QDir(folder).filePath(code + QLatin1String(kDataSuffix))).isFile();
}

QStringList InstalledCodes(const QString& folder) {
    QStringList codes;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*") + QLatin1String(kDataSuffix)}, QDir::Files);
    for (const QString& file : files) {
        const QString code = file.chopped(int(sizeof(kDataSuffix)) - 1);
        if (!OcrTagForCode(code).isEmpty())
            codes << code;
    }
    return codes;
}

// Grey bytes of the blue-green-red-alpha pixels, with the weights of luma.
std::vector<uint8_t> ToGrey(const uint8_t* pixels, int width, int height, int stride) {
    std::vector<uint8_t> grey(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        uint8_t* out = grey.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            out[x] = static_cast<uint8_t>((p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8);
        }
    }
    return grey;
}

bool CancelRequested(void* query, int) {
    const auto* isCancelled = static_cast<const std::function<bool()>*>(query);
    return *isCancelled && (*isCancelled)();
}

QString TakeText(char* text) {
    const QString result = QString::fromUtf8(text ? text : "").trimmed();
    delete[] text;
    return result;
}

// The baseline's height at x, from the two points the recogniser gives for it.
float BaselineAt(tesseract::ResultIterator& it, float x, float fallback) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!it.Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2))
        return fallback;
    if (x2 == x1)
        return float(y1);
    return float(y1) + float(y2 - y1) * (x - float(x1)) / float(x2 - x1);
}

OcrTextLine ReadLine(tesseract::ResultIterator& it) {
    OcrTextLine line;
    line.text = TakeText(it.GetUTF8Text(tesseract::RIL_TEXTLINE));
    float minX = kNoBoxMin, minY = kNoBoxMin, maxX = kNoBoxMax, maxY = kNoBoxMax;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it.BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
            continue;
        OcrTextWord word{TakeText(it.GetUTF8Text(tesseract::RIL_WORD)), float(left), float(top),
                         float(right - left), float(bottom - top)};
        minX = std::min(minX, word.x);
        minY = std::min(minY, word.y);
        maxX = std::max(maxX, word.x + word.width);
        maxY = std::max(maxY, word.y + word.height);
        line.words.push_back(std::move(word));
    } while (!it.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && it.Next(tesseract::RIL_WORD));
    if (maxX >= minX) {
        line.x = minX;
        line.y = minY;
        line.width = maxX - minX;
        line.height = maxY - minY;
        // Still on the line's last word, the iterator answers for the line.
        line.baseline = BaselineAt(it, line.x, line.y + line.height);
    }
    return line;
}

}  // namespace

OcrEngineWrapper::OcrEngineWrapper() = default;

OcrEngineWrapper::~OcrEngineWrapper() {
    if (engine_)
        engine_->End();
}

QString OcrEngineWrapper::DataFolder() {
    const QString configured = qEnvironmentVariable(kDataFolderVariable);
    return configured.isEmpty() ? QString::fromLatin1(kSystemDataFolder) : configured;
}

OcrAvailability OcrEngineWrapper::QueryAvailability() {
    OcrAvailability availability;
    availability.codes = InstalledCodes(DataFolder());
    availability.available = !availability.codes.isEmpty();
    return availability;
}

QString OcrEngineWrapper::DesktopLanguageCode(const QStringList& installedCodes) {
    for (const QString& language : QLocale::system().uiLanguages()) {
        const QString code = OcrCodeForTag(language);
        if (installedCodes.contains(code))
            return code;
    }
    return QString::fromLatin1(kFallbackCode);
}

bool OcrEngineWrapper::CanCreateForLanguage(const QString& tag) {
    return !tag.isEmpty() && HasData(DataFolder(), OcrCodeForTag(tag));
}

bool OcrEngineWrapper::Create(const QString& tag, QString& errorText) {
    const QString folder = DataFolder();
    const QString code = tag.isEmpty() ? DesktopLanguageCode(InstalledCodes(folder)) : OcrCodeForTag(tag);
    if (!HasData(folder, code)) {
        errorText = QStringLiteral("no OCR engine for '%1'").arg(tag.isEmpty() ? QStringLiteral("(user profile)") : tag);
        return false;
    }
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(folder.toUtf8().constData(), code.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        errorText = QStringLiteral("OCR engine init failed");
        return false;
    }
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    if (engine_)
        engine_->End();
    engine_ = std::move(engine);
    languageTag_ = OcrTagForCode(code);
    return true;
}

bool OcrEngineWrapper::Recognize(const uint8_t* pixels, int width, int height, int stride,
                                 std::vector<OcrTextLine>& lines, QString& errorText,
                                 const std::function<bool()>& isCancelled) {
    lines.clear();
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) {
        errorText = QStringLiteral("invalid bitmap");
        return false;
    }
    if (!engine_) {
        errorText = QStringLiteral("engine not created");
        return false;
    }
    // The recogniser's parallel loops spin while they wait; on a busy desktop they slow each
    // other down many times over, so this thread runs them alone. Its loops name their own
    // thread count, which only a limit on active parallel levels overrides.
    omp_set_max_active_levels(0);
    const std::vector<uint8_t> grey = ToGrey(pixels, width, height, stride);
    engine_->SetImage(grey.data(), width, height, 1, width);
    engine_->SetSourceResolution(kRenderDpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &CancelRequested;
    monitor.cancel_this = const_cast<std::function<bool()>*>(&isCancelled);
    const int failed = engine_->Recognize(&monitor);
    if (isCancelled && isCancelled()) {
        engine_->Clear();
        errorText = QStringLiteral("canceled");
        return false;
    }
    if (failed != 0) {
        engine_->Clear();
        errorText = QStringLiteral("OCR failed");
        return false;
    }
    std::unique_ptr<tesseract::ResultIterator> it(engine_->GetIterator());
    if (it && !it->Empty(tesseract::RIL_TEXTLINE)) {
        do {
            lines.push_back(ReadLine(*it));
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    engine_->Clear();
    return true;
}
