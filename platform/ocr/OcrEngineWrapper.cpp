/*
 * Turns bitmaps into recognised lines by way of a recogniser from the separately loaded OCR
 * library. Create settles on a language code, checks that its data file exists and only then loads
 * the library and starts a recogniser; both recognising calls fail until that has succeeded. They
 * check the bitmap, pack it into grey rows without gaps and hand it on. The static queries look
 * only at the data folder and the desktop's languages, so they never load the library.
 */
#include "platform/ocr/OcrEngineWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

#include "platform/modules/FeatureLibrary.h"
#include "platform/ocr/OcrLanguageCodes.h"
#include "platform/ocr/OcrRecognizer.h"

namespace {

constexpr char kDataFolderVariable[] = "TESSDATA_PREFIX";
constexpr char kSystemDataFolder[] = "/usr/share/tesseract-ocr/5/tessdata";
constexpr char kDataSuffix[] = ".traineddata";
constexpr char kFallbackCode[] = "eng";
// The resolution passed on for Recognize, whose callers give none.
constexpr int kRenderDpi = 300;

// An empty code, as an unknown tag yields, counts as not installed instead of matching a file
// named just ".traineddata".
bool HasData(const QString& folder, const QString& code) {
    return !code.isEmpty() && QFileInfo(QDir(folder).filePath(code + QLatin1String(kDataSuffix))).isFile();
}

QStringList InstalledCodes(const QString& folder) {
    QStringList codes;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*") + QLatin1String(kDataSuffix)}, QDir::Files);
    for (const QString& file : files) {
        // sizeof counts the closing zero, hence the minus one: 12 characters go and
        // "eng.traineddata" leaves "eng".
        const QString code = file.chopped(int(sizeof(kDataSuffix)) - 1);
        // Data files whose code has no tag in the language table are left out.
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
            // The weights add up to 256, so the shift by 8 brings the sum back to a byte: white
            // stays 255 and pure red gives 255 * 77 >> 8 = 76. Alpha is not looked at.
            out[x] = static_cast<uint8_t>((p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8);
        }
    }
    return grey;
}

}  // namespace

namespace platform {

const OcrLibrary* LoadOcrLibrary(QString* error) {
    // The static runs the load once, even with several threads asking. A failure is kept too, so
    // later calls get the same error without another try.
    static const LoadedFeatureLibrary loaded = LoadFeatureLibrary(kOcrLibraryFile, kOcrLibraryEntry);
    return FeatureInterface<OcrLibrary>(loaded, error);
}

}  // namespace platform

// Constructor and destructor stand here because the header only declares OcrRecognizer, and the
// owning pointer needs the full type to delete it.
OcrEngineWrapper::OcrEngineWrapper() = default;

OcrEngineWrapper::~OcrEngineWrapper() = default;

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

// The fallback is returned even when its data is not installed, so Create still checks the file.
QString OcrEngineWrapper::DesktopLanguageCode(const QStringList& installedCodes) {
    for (const QString& language : QLocale::system().uiLanguages()) {
        const QString code = OcrCodeForTag(language);
        if (installedCodes.contains(code))
            return code;
    }
    return QString::fromLatin1(kFallbackCode);
}

// An empty tag is refused here, although Create accepts it as the desktop's language.
bool OcrEngineWrapper::CanCreateForLanguage(const QString& tag) {
    return !tag.isEmpty() && HasData(DataFolder(), OcrCodeForTag(tag));
}

bool OcrEngineWrapper::Create(const QString& tag, QString& errorText) {
    const QString folder = DataFolder();
    const QString code = tag.isEmpty() ? DesktopLanguageCode(InstalledCodes(folder)) : OcrCodeForTag(tag);
    if (!HasData(folder, code)) {
        errorText =
            QStringLiteral("no OCR engine for '%1'").arg(tag.isEmpty() ? QStringLiteral("(user profile)") : tag);
        return false;
    }
    QString libraryError;
    const platform::OcrLibrary* library = platform::LoadOcrLibrary(&libraryError);
    if (!library) {
        errorText = QStringLiteral("Text recognition cannot start. %1").arg(libraryError);
        return false;
    }
    // The new recogniser replaces the old one only after it has started; a failed Create leaves
    // the former engine and tag in use.
    std::unique_ptr<platform::OcrRecognizer> engine = library->NewRecognizer();
    if (!engine->Start(folder, code, errorText))
        return false;
    engine_ = std::move(engine);
    // The tag is derived from the code, not copied from the request: "en-GB" gives "eng", which
    // reads back as "en-US".
    languageTag_ = OcrTagForCode(code);
    return true;
}

bool OcrEngineWrapper::Recognize(const uint8_t* pixels, int width, int height, int stride,
                                 std::vector<OcrTextLine>& lines, QString& errorText,
                                 const std::function<bool()>& isCancelled) {
    lines.clear();
    // The stride is in bytes and may exceed four per pixel; ToGrey skips the padding.
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) {
        errorText = QStringLiteral("invalid bitmap");
        return false;
    }
    if (!engine_) {
        errorText = QStringLiteral("engine not created");
        return false;
    }
    return engine_->Recognize(ToGrey(pixels, width, height, stride), width, height, kRenderDpi, lines, errorText,
                              isCancelled);
}

bool OcrEngineWrapper::RecognizeGrey(const uint8_t* grey, int width, int height, int stride, int dpi,
                                     std::vector<OcrTextLine>& lines, QString& errorText,
                                     const std::function<bool()>& isCancelled) {
    lines.clear();
    if (!grey || width <= 0 || height <= 0 || stride < width || dpi <= 0) {
        errorText = QStringLiteral("invalid bitmap");
        return false;
    }
    if (!engine_) {
        errorText = QStringLiteral("engine not created");
        return false;
    }
    // The recogniser takes rows without gaps.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Just width bytes are read from each row, so the last one needs no padding behind it.
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    grey + static_cast<size_t>(y) * static_cast<size_t>(stride), static_cast<size_t>(width));
    return engine_->Recognize(rows, width, height, dpi, lines, errorText, isCancelled);
}
