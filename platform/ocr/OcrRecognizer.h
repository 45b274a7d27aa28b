// What the text recognition library (libPelcaroOcr.so, over Tesseract) offers the program:
// recognisers made for one language's trained data. The library is opened the first time a
// recogniser is asked for.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ocr/OcrTypes.h"

namespace platform {

class OcrRecognizer {
public:
    virtual ~OcrRecognizer() = default;
    // Readies the recogniser for the trained data of code ("eng") in folder.
    virtual bool Start(const QString& dataFolder, const QString& code, QString& errorText) = 0;
    // Recognises 8-bit grey pixels, rows without gaps; see OcrEngineWrapper::Recognize.
    virtual bool Recognize(const std::vector<uint8_t>& grey, int width, int height, int dpi,
                           std::vector<OcrTextLine>& lines, QString& errorText,
                           const std::function<bool()>& isCancelled) = 0;
};

class OcrLibrary {
public:
    virtual ~OcrLibrary() = default;
    virtual std::unique_ptr<OcrRecognizer> NewRecognizer() const = 0;
};

constexpr char kOcrLibraryFile[] = "libPelcaroOcr.so";
constexpr char kOcrLibraryEntry[] = "pelcaro_ocr_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const OcrLibrary* LoadOcrLibrary(QString* error = nullptr);

}  // namespace platform
