// The program's one door to the text recogniser (Tesseract, in a library of its own opened
// when the first recogniser is made): plain types in, lines and words with pixel boxes out.
// Failures come back as false and an English error text.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ocr/OcrTypes.h"

namespace platform {
class OcrRecognizer;
}

class OcrEngineWrapper {
public:
    OcrEngineWrapper();
    ~OcrEngineWrapper();
    OcrEngineWrapper(const OcrEngineWrapper&) = delete;
    OcrEngineWrapper& operator=(const OcrEngineWrapper&) = delete;

    static OcrAvailability QueryAvailability();

    // Makes the recogniser for the tag; an empty tag takes the first desktop language whose
    // data is installed, else English.
    bool Create(const QString& tag, QString& errorText);
    // The tag of the language the recogniser was made for ("en-US"); empty before Create.
    QString GetLanguageTag() const { return languageTag_; }

    // Recognises a bitmap of 32-bit blue-green-red-alpha pixels. The recogniser asks
    // isCancelled (when given) between its steps, on this thread; a yes stops it and the call
    // fails with "canceled".
    bool Recognize(const uint8_t* pixels, int width, int height, int stride, std::vector<OcrTextLine>& lines,
                   QString& errorText, const std::function<bool()>& isCancelled = {});
    // Recognises 8-bit grey pixels scanned or drawn at dpi dots per inch, as Recognize does.
    bool RecognizeGrey(const uint8_t* grey, int width, int height, int stride, int dpi, std::vector<OcrTextLine>& lines,
                       QString& errorText, const std::function<bool()>& isCancelled = {});

    static bool CanCreateForLanguage(const QString& tag);
    // The folder of the trained data: TESSDATA_PREFIX when set, else the system's one.
    static QString DataFolder();
    // The recogniser code an empty tag stands for: the first desktop language installed, else "eng".
    static QString DesktopLanguageCode(const QStringList& installedCodes);

private:
    std::unique_ptr<platform::OcrRecognizer> engine_;
    QString languageTag_;
};
