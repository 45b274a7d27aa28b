// The text recognition library: Tesseract behind the program's recogniser interface.
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>

#include "platform/ocr/OcrRecognizer.h"

namespace {

// The bounds start inside out, so the first word box replaces all four.
constexpr float kNoBoxMin = 1e9f;
constexpr float kNoBoxMax = -1e9f;

// Tesseract calls this during recognition with the pointer stored in cancel_this. An empty
// function means nobody can cancel and must not be called, as that would throw.
bool CancelRequested(void* query, int) {
    const auto* isCancelled = static_cast<const std::function<bool()>*>(query);
    return *isCancelled && (*isCancelled)();
}

// Takes over a text Tesseract allocated with new[], which its receiver must delete. Null becomes
// an empty string, and trimming drops the line break at the end.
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
    // Two points at the same x have no slope, and the division below would be by zero.
    if (x2 == x1)
        return float(y1);
    // A straight line through both points: from (100, 50) to (300, 54), x = 150 gives 50 + 4 * 50
    // / 200 = 51.
    return float(y1) + float(y2 - y1) * (x - float(x1)) / float(x2 - x1);
}

// Expects the iterator at the start of a line and leaves it on that line's last word, from where
// the caller steps to the next line.
OcrTextLine ReadLine(tesseract::ResultIterator& it) {
    OcrTextLine line;
    line.text = TakeText(it.GetUTF8Text(tesseract::RIL_TEXTLINE));
    float minX = kNoBoxMin, minY = kNoBoxMin, maxX = kNoBoxMax, maxY = kNoBoxMax;
    // The final-word test comes before Next, which would otherwise walk into the following line. A
    // word without a box is skipped: continue jumps to the loop's condition, so the iterator still
    // moves on.
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it.BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
            continue;
        OcrTextWord word{TakeText(it.GetUTF8Text(tesseract::RIL_WORD)), float(left), float(top), float(right - left),
                         float(bottom - top)};
        minX = std::min(minX, word.x);
        minY = std::min(minY, word.y);
        maxX = std::max(maxX, word.x + word.width);
        maxY = std::max(maxY, word.y + word.height);
        line.words.push_back(std::move(word));
    } while (!it.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && it.Next(tesseract::RIL_WORD));
    // False when no word had a box; the line then keeps its text with an all-zero box and
    // baseline.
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

struct EngineEnder {
    void operator()(tesseract::TessBaseAPI* engine) const {
        engine->End();
        delete engine;
    }
};

class TesseractRecognizer final : public platform::OcrRecognizer {
public:
    bool Start(const QString& dataFolder, const QString& code, QString& errorText) override {
        // The engine stays local until Init succeeds, so a failed Start frees it and leaves an
        // earlier one in place.
        std::unique_ptr<tesseract::TessBaseAPI, EngineEnder> engine(new tesseract::TessBaseAPI);
        if (engine->Init(dataFolder.toUtf8().constData(), code.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
            errorText = QStringLiteral("OCR engine init failed");
            return false;
        }
        engine->SetPageSegMode(tesseract::PSM_AUTO);
        engine_ = std::move(engine);
        return true;
    }

    bool Recognize(const std::vector<uint8_t>& grey, int width, int height, int dpi, std::vector<OcrTextLine>& lines,
                   QString& errorText, const std::function<bool()>& isCancelled) override {
        if (!engine_) {
            errorText = QStringLiteral("engine not created");
            return false;
        }
        // The recogniser's parallel loops spin while they wait; on a busy desktop they slow each
        // other down many times over, so this thread runs them alone. Its loops name their own
        // thread count, which only a limit on active parallel levels overrides.
        omp_set_max_active_levels(0);
        // One byte per pixel and width bytes per row, which is why the rows must have no gaps.
        engine_->SetImage(grey.data(), width, height, 1, width);
        // Must follow SetImage, since the resolution belongs to the image just set.
        engine_->SetSourceResolution(dpi);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = &CancelRequested;
        // The const_cast only fits the pointer into a void*; CancelRequested reads it as const
        // again. The function outlives the monitor, which is used only within this call.
        monitor.cancel_this = const_cast<std::function<bool()>*>(&isCancelled);
        const int failed = engine_->Recognize(&monitor);
        // Asked before the result is looked at, so a cancelled run reports "canceled" whatever
        // Recognize returned.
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
        // The caller owns the iterator. A page without text passes as success and adds no lines.
        std::unique_ptr<tesseract::ResultIterator> it(engine_->GetIterator());
        if (it && !it->Empty(tesseract::RIL_TEXTLINE)) {
            do {
                lines.push_back(ReadLine(*it));
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
        engine_->Clear();
        return true;
    }

private:
    std::unique_ptr<tesseract::TessBaseAPI, EngineEnder> engine_;
};

class TesseractLibrary final : public platform::OcrLibrary {
public:
    std::unique_ptr<platform::OcrRecognizer> NewRecognizer() const override {
        return std::make_unique<TesseractRecognizer>();
    }
};

}  // namespace

// The name must equal kOcrLibraryEntry, and C linkage with default visibility lets dlsym find it.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_ocr_library_v1() {
    static const TesseractLibrary library;
    // Converted to the base class before it becomes a void pointer, because FeatureInterface casts
    // it straight back to OcrLibrary. The static object stays owned by this library.
    return static_cast<const platform::OcrLibrary*>(&library);
}
