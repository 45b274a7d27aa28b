#include "scan-ocr/SearchablePdfJob.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Progress.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "pdsdk_unicode_fonts.h"
#include "base/engine/EngineHandle.h"
#include "platform/fonts/ScriptFace.h"
#include "platform/ocr/OcrEngineWrapper.h"
#include "scan-ocr/OcrBackgroundSample.h"
#include "scan-ocr/OcrFontChoice.h"
#include "scan-ocr/OcrLineSplit.h"
#include "scan-ocr/OcrPageRange.h"
#include "scan-ocr/ScanPageImage.h"

namespace {

constexpr float kPixelsPerPoint = 300.0f / 72.0f;
constexpr double kPointsPerInch = 72.0;
constexpr int kDefaultLargestSide = 10000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr double kSmallestDeterminant = 1e-9;
constexpr float kFontSizeOfBox = 0.72f;
constexpr float kSmallestFontSize = 0.5f;
// How far the fitted height may stretch the first guess: a line of dots or dashes has a
// flat box, whose height says little about the size of its letters.
constexpr double kLeastHeightFit = 0.5;
constexpr double kMostHeightFit = 3.0;
constexpr double kSmallestAngle = 0.01;
constexpr int kBlack = 0x000000;
constexpr int kNoColour = -1;
constexpr int kRgbMask = 0xFFFFFF;
constexpr char kDebugVariable[] = "OCR_DEBUG";

const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// The affine map a, b, c, d, e, f: x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    double MapX(double x, double y) const { return a * x + c * y + e; }
    double MapY(double x, double y) const { return b * x + d * y + f; }
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

PixelSize BitmapSize(float pageWidth, float pageHeight, int largestSide) {
    PixelSize size{static_cast<int>(pageWidth * kPixelsPerPoint + 0.5f),
                   static_cast<int>(pageHeight * kPixelsPerPoint + 0.5f)};
    if (size.width > largestSide || size.height > largestSide) {
        const double scale = std::min(double(largestSide) / size.height, double(largestSide) / size.width);
        size.width = std::max(1, static_cast<int>(size.width * scale));
        size.height = std::max(1, static_cast<int>(size.height * scale));
    }
    return size;
}

bool SamePath(const QString& first, const QString& second) {
    const QFileInfo a(first), b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

bool DebugOn() { return qEnvironmentVariableIsSet(kDebugVariable); }

int NonWhiteSamples(const IPDF_DIBitmap& bitmap) {
    constexpr int kSampleStep = 4;
    constexpr uint8_t kWhiteEnough = 250;
    const uint8_t* pixels = bitmap.GetBuffer();
    int count = 0;
    for (int y = 0; pixels && y < bitmap.GetHeight(); y += kSampleStep) {
        for (int x = 0; x < bitmap.GetWidth(); x += kSampleStep) {
            const uint8_t* p = pixels + static_cast<size_t>(y) * bitmap.GetPitch() + 4 * x;
            if (p[0] < kWhiteEnough || p[1] < kWhiteEnough || p[2] < kWhiteEnough)
                ++count;
        }
    }
    return count;
}

// Answers the progress object's cancel query, which may be absent.
bool Cancelled(IPDF_Progress* progress) { return progress && progress->IsCancelled() != 0; }

class PageTextWriter {
public:
    // With the rendered page given the text is visible, over the colour sampled around each line;
    // without it the text is an invisible layer.
    PageTextWriter(IPDF_Page& page, IPDF_Font& font, const IPDF_DIBitmap* rendered, const Affine& toPage,
                   double pixelsPerPoint)
        : page_(page), font_(font), rendered_(rendered), toPage_(toPage), pixelsPerPoint_(pixelsPerPoint),
          angle_(std::atan2(toPage.b, toPage.a)) {}

    // Visible text stands over what the scan showed there, which must not stay in the file
    // under it: what lies under the boxes the lines will cover is cut away from the page (the
    // scan's pixels, and any text or drawing), so that changing or deleting the text later
    // leaves nothing readable. False when the page could not be changed.
    bool CutAwayUnder(const std::vector<OcrTextLine>& lines) {
        std::vector<PageRect> boxes;
        for (const OcrTextLine& line : lines) {
            if (IsWritten(line))
                boxes.push_back(BoxOnPage(line));
        }
        return boxes.empty() || page_.EraseObjectsInRects(boxes.data(), static_cast<int>(boxes.size())) >= 0;
    }

    void Write(const OcrTextLine& line) {
        if (!IsWritten(line))
            return;
        const float size = FontSize(line);
        // The text stands on the line's baseline, so that letters with descenders do not
        // push it below the words it covers.
        const float originX = static_cast<float>(toPage_.MapX(line.x, line.baseline));
        const float originY = static_cast<float>(toPage_.MapY(line.x, line.baseline));
        IPDF_PageObject* text = nullptr;
        if (rendered_) {
            AddBackground(line, *rendered_);
            text = page_.AddTextObject(Wide(line.text), originX, originY, &font_, size, kBlack);
        } else {
            text = page_.AddTextObjectSimple(Wide(line.text), originX, originY, &font_, size);
        }
        if (text)
            FitAndTurn(*text, line, originX, originY);
        writtenText_ += line.text;
    }

    // Every text written so far, for the font to keep the glyphs it shows.
    const QString& WrittenText() const { return writtenText_; }

private:
    float FontSize(const OcrTextLine& line) const {
        return static_cast<float>(line.height / pixelsPerPoint_ * kFontSizeOfBox);
    }

    bool IsWritten(const OcrTextLine& line) const {
        return !line.text.isEmpty() && line.width > 0 && line.height > 0 && FontSize(line) > kSmallestFontSize;
    }

    // The line's box in page space, left, bottom, right, top.
    PageRect BoxOnPage(const OcrTextLine& line) const {
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        const double xs[] = {line.x, line.x + line.width, line.x + line.width, line.x};
        const double ys[] = {line.y, line.y, line.y + line.height, line.y + line.height};
        for (int i = 0; i < 4; ++i) {
            const double x = toPage_.MapX(xs[i], ys[i]), y = toPage_.MapY(xs[i], ys[i]);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        return {float(minX), float(minY), float(maxX), float(maxY)};
    }

    void AddBackground(const OcrTextLine& line, const IPDF_DIBitmap& bitmap) {
        const PageRect box = BoxOnPage(line);
        const int64_t sampled = SampleBackgroundColor(bitmap.GetBuffer(), bitmap.GetWidth(), bitmap.GetHeight(),
                                                      bitmap.GetPitch(), {line.x, line.y, line.width, line.height});
        // Opaque white is all ones, which the engine would read as "no fill": the colour goes
        // without its alpha byte.
        const int fill = sampled < 0 ? kNoColour : static_cast<int>(sampled & kRgbMask);
        const FloatPoint corners[] = {
            {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
        const int kinds[] = {kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineTo | kPathCloseFlag};
        page_.AddPathObject(0, kNoColour, fill, corners, kinds, 4);
    }

    // Fits the text to the scanned line, so that the letters drawn stand over the scanned
    // ones and a selection covers its words: its letters as high above the baseline as the
    // scanned letters (or, without a baseline, its inked height the line's), its width the
    // line's. Then turns it with the page's text direction.
    void FitAndTurn(IPDF_PageObject& text, const OcrTextLine& line, float ox, float oy) {
        PageRect bounds{};
        if (text.GetBounds(&bounds) && bounds.right - bounds.left > 0 && bounds.top - bounds.bottom > 0) {
            const double above = (line.baseline - line.y) / pixelsPerPoint_;
            const bool byBaseline = above > 0 && bounds.top - oy > 0 && line.baseline < line.y + line.height;
            const double rise = std::clamp(
                byBaseline ? above / (bounds.top - oy) : line.height / pixelsPerPoint_ / (bounds.top - bounds.bottom),
                kLeastHeightFit, kMostHeightFit);
            const double stretch = line.width / pixelsPerPoint_ / (bounds.right - bounds.left);
            EngineHandle<IPDF_Matrix> scale(
                PDSDK_NewMatrix(float(stretch), 0, 0, float(rise), float(ox - stretch * ox), float(oy - rise * oy)));
            if (scale)
                text.Transform(scale.get());
        }
        if (std::fabs(angle_) < kSmallestAngle)
            return;
        const double cosine = std::cos(angle_), sine = std::sin(angle_);
        EngineHandle<IPDF_Matrix> turn(PDSDK_NewMatrix(float(cosine), float(sine), float(-sine), float(cosine),
                                                       float(ox - cosine * ox + sine * oy),
                                                       float(oy - sine * ox - cosine * oy)));
        if (turn)
            text.Transform(turn.get());
    }

    IPDF_Page& page_;
    IPDF_Font& font_;
    const IPDF_DIBitmap* rendered_;
    Affine toPage_;
    double pixelsPerPoint_;
    double angle_;
    QString writtenText_;
};

// What the recogniser reads of one page, with the display matrix that maps the page onto it:
// the scan's own grey pixels, or else the page rendered at 300 dpi (which a visible text layer
// samples its background colours from).
struct PagePixels {
    Affine device;
    QImage scan;
    EngineHandle<IPDF_DIBitmap> bitmap;
};

class Job {
public:
    Job(const SearchablePdfOptions& options, IPDF_Progress* progress, QString& errorText)
        : options_(options), progress_(progress), errorText_(errorText) {}

    bool Run(const QString& sourcePath, const QString& outputPath);

private:
    bool Fail(const QString& text) {
        errorText_ = text;
        return false;
    }
    // Renders, recognises and writes one page; Processed when it took text, Skipped when it
    // has no size, Failed (with the error text set) when the job must stop.
    enum class PageResult { Processed, Skipped, Failed };
    PageResult ProcessPage(IPDF_Document& document, int index);
    // The page's pixels for the recogniser; false when there is no memory for them.
    bool TakePixels(IPDF_Page& page, PagePixels& pixels);
    bool Recognize(const PagePixels& pixels, std::vector<OcrTextLine>& lines, QString& error);
    IPDF_Font* Font(IPDF_Document& document);

    const SearchablePdfOptions& options_;
    IPDF_Progress* progress_;
    QString& errorText_;
    OcrEngineWrapper engine_;
    int largestSide_ = kDefaultLargestSide;
    IPDF_Font* font_ = nullptr;
    // Every text written with the font, whose glyphs the saved font keeps.
    QString writtenText_;
};

IPDF_Font* Job::Font(IPDF_Document& document) {
    if (font_)
        return font_;
    const OcrFontRequest request = ChooseOcrFont(engine_.GetLanguageTag());
    const platform::FaceFile face = platform::FindFaceForLanguage(request.family, request.language);
    if (face.path.isEmpty())
        return nullptr;
    font_ = PDSDK_AddUnicodeFont(&document, face.path.toUtf8().constData(), face.index, options_.editable ? 1 : 0);
    return font_;
}

bool Job::TakePixels(IPDF_Page& page, PagePixels& pixels) {
    // An invisible text layer over a scan reads the scan's own pixels; a visible one samples
    // the colours around each line from the rendered page.
    if (!options_.editable)
        pixels.scan = UprightScanOf(page);
    // A scan larger than the recogniser takes is rendered smaller.
    if (std::max(pixels.scan.width(), pixels.scan.height()) > largestSide_)
        pixels.scan = QImage();
    const PixelSize size = pixels.scan.isNull() ? BitmapSize(page.GetWidth(), page.GetHeight(), largestSide_)
                                                : PixelSize{pixels.scan.width(), pixels.scan.height()};
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    if (!matrix)
        return false;
    // The page is shown as it is displayed: its rotation is part of the display matrix.
    page.GetDisplayMatrix(matrix.get(), 0, 0, size.width, size.height, 0);
    pixels.device = {matrix->GetA(), matrix->GetB(), matrix->GetC(), matrix->GetD(), matrix->GetE(), matrix->GetF()};
    if (!pixels.scan.isNull())
        return true;
    pixels.bitmap.reset(PDSDK_NewDIBitmap(kBitmapArgb, size.width, size.height));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!pixels.bitmap || !context)
        return false;
    pixels.bitmap->Clear(kWhite);
    context->AddPageLayer(&page, matrix.get());
    const RenderOptionRecord renderOptions{kRenderColorNormal, kWhite, 0xFF000000, 0};
    context->RenderToBitmap(pixels.bitmap.get(), matrix.get(), renderOptions);
    return true;
}

bool Job::Recognize(const PagePixels& pixels, std::vector<OcrTextLine>& lines, QString& error) {
    const auto cancelled = [this] { return Cancelled(progress_); };
    if (pixels.bitmap) {
        return engine_.Recognize(pixels.bitmap->GetBuffer(), pixels.bitmap->GetWidth(), pixels.bitmap->GetHeight(),
                                 pixels.bitmap->GetPitch(), lines, error, cancelled);
    }
    const int dpi = static_cast<int>(std::lround(std::hypot(pixels.device.a, pixels.device.b) * kPointsPerInch));
    return engine_.RecognizeGrey(pixels.scan.constBits(), pixels.scan.width(), pixels.scan.height(),
                                 static_cast<int>(pixels.scan.bytesPerLine()), dpi, lines, error, cancelled);
}

Job::PageResult Job::ProcessPage(IPDF_Document& document, int index) {
    EngineHandle<IPDF_Page> page(document.LoadPage(index));
    if (!page)
        return PageResult::Skipped;
    if (!page->IsParsed())
        page->ParseContent();
    if (page->GetWidth() <= 0 || page->GetHeight() <= 0)
        return PageResult::Skipped;
    PagePixels pixels;
    if (!TakePixels(*page, pixels)) {
        Fail(QStringLiteral("out of memory"));
        return PageResult::Failed;
    }
    const Affine& device = pixels.device;

    std::vector<OcrTextLine> lines;
    QString recogniseError;
    if (!Recognize(pixels, lines, recogniseError)) {
        Fail(recogniseError);
        return PageResult::Failed;
    }
    if (DebugOn()) {
        std::printf("[ocr] page %d: %d lines, %s, matrix %.3f %.3f %.3f %.3f %.3f %.3f\n", index, int(lines.size()),
                    pixels.bitmap ? qPrintable(QStringLiteral("nonWhite=%1").arg(NonWhiteSamples(*pixels.bitmap)))
                                  : "scan read as it is",
                    device.a, device.b, device.c, device.d, device.e, device.f);
        if (!lines.empty())
            std::printf("[ocr] line0=[%s] words=%d\n", lines.front().text.toUtf8().constData(),
                        int(lines.front().words.size()));
    }
    const double det = device.a * device.d - device.b * device.c;
    if (std::fabs(det) < kSmallestDeterminant) {
        Fail(QStringLiteral("bad display matrix"));
        return PageResult::Failed;
    }
    const Affine toPage{device.d / det,
                        -device.b / det,
                        -device.c / det,
                        device.a / det,
                        (device.c * device.f - device.d * device.e) / det,
                        (device.b * device.e - device.a * device.f) / det};
    const double pixelsPerPoint = std::hypot(device.a, device.b);
    if (pixelsPerPoint <= 0) {
        Fail(QStringLiteral("bad render scale"));
        return PageResult::Failed;
    }
    IPDF_Font* font = Font(document);
    if (!font) {
        Fail(QStringLiteral("cannot create font"));
        return PageResult::Failed;
    }
    std::vector<OcrTextLine> pieces;
    for (const OcrTextLine& line : lines) {
        for (OcrTextLine& piece : SplitAtWideGaps(line))
            pieces.push_back(std::move(piece));
    }
    PageTextWriter writer(*page, *font, options_.editable ? pixels.bitmap.get() : nullptr, toPage, pixelsPerPoint);
    if (options_.editable && !writer.CutAwayUnder(pieces)) {
        Fail(QStringLiteral("cannot remove the scanned text under the recognised lines"));
        return PageResult::Failed;
    }
    for (const OcrTextLine& piece : pieces)
        writer.Write(piece);
    writtenText_ += writer.WrittenText();
    if (DebugOn())
        std::printf("[ocr] page %d objects=%d\n", index, page->CountObjects());
    page->GenerateContent();
    return PageResult::Processed;
}

bool Job::Run(const QString& sourcePath, const QString& outputPath) {
    if (SamePath(sourcePath, outputPath))
        return Fail(QStringLiteral("the output is the source file"));
    const OcrAvailability availability = OcrEngineWrapper::QueryAvailability();
    if (!availability.available)
        return Fail(QStringLiteral("no OCR engine on this system"));
    if (availability.maxImageDimension > 0)
        largestSide_ = static_cast<int>(availability.maxImageDimension);
    QString createError;
    if (!engine_.Create(options_.language, createError))
        return Fail(createError);
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return Fail(QStringLiteral("cannot create document"));
    if (!options_.password.isEmpty())
        document->SetPassword(options_.password.toUtf8().constData());
    const int loaded = document->LoadFromFileW(Wide(sourcePath), 0);
    if (loaded != 0)
        return Fail(QStringLiteral("cannot open source (code %1)").arg(loaded));
    const int pageCount = document->GetPageCount();
    if (pageCount < 1)
        return Fail(QStringLiteral("no pages"));
    const std::vector<bool> selected = ParseOcrPageRange(options_.pageRange, pageCount);
    if (selected.empty())
        return Fail(QStringLiteral("invalid page range"));
    const auto selectedCount = std::count(selected.begin(), selected.end(), true);
    if (progress_)
        progress_->SetRange(0, float(selectedCount));

    int processed = 0;
    for (int index = 0; index < pageCount; ++index) {
        if (Cancelled(progress_))
            return Fail(QStringLiteral("canceled"));
        if (!selected[static_cast<size_t>(index)])
            continue;
        const PageResult result = ProcessPage(*document, index);
        if (result == PageResult::Failed)
            return false;
        if (result == PageResult::Skipped)
            continue;
        ++processed;
        if (progress_)
            progress_->SetPos(float(processed));
    }
    if (processed == 0)
        return Fail(QStringLiteral("no page was processed"));
    // Visible text carries its font: only the glyphs it shows, not the whole face. A font
    // that cannot be cut stays whole.
    if (options_.editable && font_)
        PDSDK_SubsetUnicodeFont(document.get(), font_, Wide(writtenText_));
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator)
        return Fail(QStringLiteral("cannot create writer"));
    if (!creator->Attach(document.get(), kCreatorObjectStreams) ||
        creator->SaveToFileW(Wide(outputPath), nullptr, nullptr) != kSaveDone)
        return Fail(QStringLiteral("cannot write output"));
    return true;
}

}  // namespace

namespace SearchablePdfJob {

bool Run(const QString& sourcePath, const QString& outputPath, const SearchablePdfOptions& options,
         IPDF_Progress* progress, QString& errorText) {
    errorText.clear();
    Job job(options, progress, errorText);
    return job.Run(sourcePath, outputPath);
}

}  // namespace SearchablePdfJob
