/*
 * Print picks the sheets and the order of the copies, then sends each through DrawSheet, which
 * takes page positions from the layout engine and adds borders, labels and cut marks. RenderPage
 * is where the two kinds of output part: a page is either noted in placements_ or drawn by the
 * engine in bands. Noted pages are put in only after the painter has finished the file. Print sets
 * up that state, so DrawSheet called on its own draws pictures. The cancel flag is looked at
 * between sheets, pages, bands and rendering steps.
 */
#include "print-mail/PrintOutput.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <chrono>

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_Progress.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "print-mail/PrintAnnotations.h"
#include "print-mail/PrintDocument.h"
#include "print-mail/PrintProgressSink.h"
#include "base/engine/EngineHandle.h"

namespace {

// Rendering steps end after this long, so a cancel is seen quickly.
constexpr std::chrono::milliseconds kStepBudget{70};
// The engine's limited image cache and print rendering.
constexpr uint32_t kPrintRenderFlags = 0x80000008;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// The band of cut marks and tile labels, inches.
constexpr double kMarkBand = 0.2;

// Tells the engine when to hand control back: on a cancel or once the step's time is spent. The
// clock starts in the constructor, so one object serves one step.
class StepPause : public IPDF_PauseHandler {
public:
    explicit StepPause(const std::atomic<bool>& cancel) : cancel_(cancel), start_(std::chrono::steady_clock::now()) {}
    int ShouldPause() override {
        return cancel_.load() || std::chrono::steady_clock::now() - start_ >= kStepBudget ? 1 : 0;
    }

private:
    const std::atomic<bool>& cancel_;
    std::chrono::steady_clock::time_point start_;
};

// Where Qt's PDF output puts the printer's pixels: from the printable area's corner, unless
// the printer draws on the whole paper.
SheetPixels PixelsOf(const QPrinter& printer) {
    const int resolution = printer.resolution();
    // Points per printer pixel: 72 / 600 = 0.12 at 600 dpi.
    SheetPixels pixels{72.0 / resolution, 0, 0};
    if (printer.pageLayout().mode() != QPageLayout::FullPageMode) {
        const QRect paint = printer.pageLayout().paintRectPixels(resolution);
        pixels.left = paint.left();
        pixels.top = paint.top();
    }
    return pixels;
}

// Rectangles that don't meet come out inverted: 0..100 and 150..200 give left 150, right 100.
// Callers have to test the result before using it.
PrintRect Intersect(const PrintRect& a, const PrintRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

PrintOutput::PrintOutput(const PrintLayoutEngine& layout, const PrintSettings& settings, PrintDocument& document,
                         PrintProgressSink* sink, const std::atomic<bool>& cancel)
    : layout_(layout), settings_(settings), document_(document), sink_(sink), cancel_(cancel) {}

// Coordinates start at the printable corner, not the paper's, hence 0,0. The margin is taken off
// both sides: paper 4960 wide with an offset of 100 leaves 4760.
PrintRect PrintOutput::Printable() const {
    return {0, 0, settings_.paperWidth - 2 * settings_.offsetX, settings_.paperHeight - 2 * settings_.offsetY};
}

PrintOutcome PrintOutput::Print(QPrinter& printer) {
    const int sheets = layout_.SheetCount();
    PrintOutcome outcome = PrintOutcome::Failed;
    std::vector<PlacedPage> placements;
    // Points at a local vector, so it has to be cleared again before Print returns.
    placements_ = contentSource_ ? &placements : nullptr;
    picturePages_ = contentSource_ ? PagesNeedingPictures(*contentSource_) : std::set<int>();
    outputSheet_ = 0;
    QPainter painter;
    if (sheets > 0 && painter.begin(&printer)) {
        outcome = PrintOutcome::Printed;
        bool first = true;
        // Copies nobody chose to leave uncollated come out collated.
        const bool collate = settings_.collate != 0 || settings_.collateGiven == 0;
        const std::vector<int> side = SheetsOfSide(sheets, settings_.sheetSide);
        // The order holds places in side, not sheet numbers. With back sides of 5 sheets, side is
        // 3, 1 and turn 0 means sheet 3.
        for (int turn : SheetOrder(static_cast<int>(side.size()), settings_.copies, collate)) {
            const int sheet = side[static_cast<size_t>(turn)];
            if (cancel_.load()) {
                outcome = PrintOutcome::Cancelled;
                break;
            }
            // Beginning the painter already opened the first page; a new page is needed only
            // between sheets, or the job would start with an empty one.
            if (!first && !printer.newPage()) {
                outcome = PrintOutcome::Failed;
                break;
            }
            first = false;
            if (!DrawSheet(painter, sheet)) {
                // DrawSheet returns false for a cancel and for an error alike; the flag tells them
                // apart.
                outcome = cancel_.load() ? PrintOutcome::Cancelled : PrintOutcome::Failed;
                break;
            }
            // Counts the sheets sent, not the layout's numbers. In the second collated copy of 3
            // sheets, sheet 0 is output sheet 3, so its pages are noted for the right page of the
            // file.
            ++outputSheet_;
            if (sink_)
                sink_->OnSheet(sheet, sheets);
        }
        // The abort has to come before end(), which would otherwise complete the job.
        if (outcome != PrintOutcome::Printed)
            printer.abort();
        painter.end();
    }
    // Runs after end(), since the file must be fully written before page content can be put into
    // it. A failure here makes the whole run count as failed.
    if (outcome == PrintOutcome::Printed && contentSource_ &&
        !PlacePageContent(printer.outputFileName(), *contentSource_, placements, PixelsOf(printer)))
        outcome = PrintOutcome::Failed;
    placements_ = nullptr;
    if (sink_)
        sink_->OnDone();
    return outcome;
}

// Sheets count from 0, so even numbers are fronts. Of 5 sheets the fronts are 0, 2, 4 and the
// backs 3, 1, last one first.
std::vector<int> PrintOutput::SheetsOfSide(int sheets, int side) {
    std::vector<int> chosen;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        if (side == kAllSheets || sheet % 2 == (side == kFrontSides ? 0 : 1))
            chosen.push_back(sheet);
    }
    if (side == kBackSides)
        std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

// For 3 sheets and 2 copies, collated gives 0 1 2 0 1 2, otherwise 0 0 1 1 2 2. A copy count below
// 1 is taken as 1.
std::vector<int> PrintOutput::SheetOrder(int sheets, int copies, bool collate) {
    std::vector<int> order;
    const int times = std::max(1, copies);
    for (int outer = 0; outer < (collate ? times : sheets); ++outer) {
        for (int inner = 0; inner < (collate ? sheets : times); ++inner)
            order.push_back(collate ? inner : outer);
    }
    return order;
}

bool PrintOutput::DrawSheet(QPainter& painter, int sheet) {
    const std::vector<int> positions = layout_.EntriesOfSheet(sheet);
    for (int position : positions) {
        const PrintPageEntry& entry = settings_.pages[static_cast<size_t>(position)];
        // A blank entry keeps its place in the layout but has no page to load.
        if (entry.IsBlank())
            continue;
        IPDF_Page* page = document_.GetPage(entry.pageIndex);
        if (!page)
            return false;
        if (settings_.scaleMode == kHandlingPoster) {
            // clip is the part of this sheet the tile may cover; whole is the entire enlarged page
            // in this sheet's coordinates, mostly reaching past the paper.
            const PrintRect clip = layout_.PageRect(position, sheet);
            const PrintRect whole = layout_.TileRect(position, sheet);
            if (!RenderPage(painter, entry.pageIndex, page, whole, clip, entry.quarterTurns))
                return false;
            painter.save();
            // The border is drawn around the whole page, so the clip keeps it to the tile's own
            // area.
            painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
            DrawPageBorder(painter, whole);
            painter.restore();
            // Tiles run row by row from the entry's first sheet. With firstTile 4 and 3 columns,
            // sheet 7 is tile 3: column 0, row 1.
            const int tile = sheet - entry.firstTile;
            DrawTileLabel(painter, tile % std::max(1, entry.tileColumns), tile / std::max(1, entry.tileColumns),
                          position);
            DrawCutMarks(painter);
            // The other tiles still need the page, so it may go only after the last one.
            if (tile == entry.tileColumns * entry.tileRows - 1)
                ReleaseIfUnused(entry.pageIndex, position);
        } else {
            const PrintRect rect = layout_.PageRect(position, 0);
            if (!RenderPage(painter, entry.pageIndex, page, rect, Printable(), entry.quarterTurns))
                return false;
            DrawPageBorder(painter, rect);
            ReleaseIfUnused(entry.pageIndex, position);
        }
        if (cancel_.load())
            return false;
    }
    return true;
}

bool PrintOutput::RenderPage(QPainter& painter, int pageIndex, IPDF_Page* page, const PrintRect& pageRect,
                             const PrintRect& clip, int quarterTurns) {
    const PrintRect visible = Intersect(Intersect(pageRect, clip), Printable());
    // Nothing of the page falls on this sheet; that counts as success, not as an error.
    if (visible.IsEmpty())
        return true;
    if (placements_ && !picturePages_.contains(pageIndex)) {
        PlacePage(pageIndex, page, pageRect, visible, quarterTurns);
        return true;
    }
    // The loop ends through done rather than a return, so that Unlock is reached on failure and
    // cancel too.
    page->Lock();
    // 2500 visible rows make three bands of 1024, 1024 and 452 rows, which bounds the size of each
    // bitmap.
    const int bands = BandCount(visible.Height());
    bool done = true;
    for (int band = 1; band <= bands && done; ++band) {
        const int top = visible.top + (band - 1) * kBandRows;
        const PrintRect area{visible.left, top, visible.right, std::min(visible.bottom, top + kBandRows)};
        done = RenderBand(painter, page, pageRect, area, quarterTurns) && !cancel_.load();
        if (done && sink_)
            sink_->OnBand(band, bands);
    }
    page->Unlock();
    return done;
}

void PrintOutput::PlacePage(int pageIndex, IPDF_Page* page, const PrintRect& pageRect, const PrintRect& visible,
                            int quarterTurns) {
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    if (!matrix)
        return;
    // The matrix is built from the full page rectangle, so scale and position hold even when only
    // part of the page shows; the visible part is noted separately.
    page->GetDisplayMatrix(matrix.get(), pageRect.left, pageRect.top, pageRect.Width(), pageRect.Height(),
                           quarterTurns);
    placements_->push_back(
        {outputSheet_,
         pageIndex,
         {matrix->GetA(), matrix->GetB(), matrix->GetC(), matrix->GetD(), matrix->GetE(), matrix->GetF()},
         visible});
}

bool PrintOutput::RenderBand(QPainter& painter, IPDF_Page* page, const PrintRect& pageRect, const PrintRect& band,
                             int quarterTurns) {
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb32, band.Width(), band.Height()));
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    EngineHandle<IPDF_ProgressiveRenderer> renderer(PDSDK_NewProgressiveRenderer());
    if (!bitmap || !matrix || !device || !context || !renderer)
        return false;
    // Whatever the page leaves unpainted, or all of it when its content is skipped, comes out as
    // white paper.
    bitmap->Clear(kOpaqueWhite);
    device->AttachBitmap(bitmap.get());
    // Shifts the page so that the band's corner lands at 0,0 of the bitmap: a page at top 0 gets
    // -1024 for the second band. Width and height stay those of the whole page, or the bands would
    // not join.
    page->GetDisplayMatrix(matrix.get(), pageRect.left - band.left, pageRect.top - band.top, pageRect.Width(),
                           pageRect.Height(), quarterTurns);
    const RenderOptionRecord options{settings_.grayscale ? uint32_t{kRenderColorGray} : uint32_t{kRenderColorNormal},
                                     kWhite, 0, kPrintRenderFlags};
    // Form fields only: the page's own content stays off the paper.
    if (settings_.printWhat != 3)
        context->AddPageLayer(page, matrix.get());
    StepPause first(cancel_);
    renderer->StartOnBitmap(context.get(), device.get(), options, &first, 0);
    while (renderer->GetStatus() == kRenderToBeContinued && !cancel_.load()) {
        // A fresh pause for each step; one already used up would stop the engine again at once.
        StepPause step(cancel_);
        renderer->Continue(&step);
    }
    // Must follow the loop, because a cancel leaves it with the page half rendered and the status
    // still at "to be continued".
    if (cancel_.load())
        return false;
    if (renderer->GetStatus() == kRenderFailed)
        return false;
    if (IPDF_AnnotList* annotations = page->GetAnnotList()) {
        // Two passes over the list, so that whatever the widget pass draws lies on top of the
        // other annotations.
        for (bool widgets : {false, true}) {
            for (int i = 0; i < annotations->GetCount(); ++i) {
                IPDF_Annot* annot = annotations->GetAnnot(i);
                if (annot && PrintsAnnotation(settings_.printWhat, annot->GetType(), annot->GetFlags(), widgets))
                    annot->DrawToDevice(page, device.get(), matrix.get(), 0, &options);
            }
        }
    }
    // QImage only wraps the engine's buffer. copy() gives the painter pixels of its own, which may
    // be kept after the local bitmap is gone.
    const QImage pixels(bitmap->GetBuffer(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPitch(),
                        QImage::Format_RGB32);
    painter.drawImage(QPoint(band.left, band.top), pixels.copy());
    return true;
}

// An edge on or beyond the printable area is pulled one pixel inside, or its line would be lost:
// with a printable width of 4760, a right edge at 4760 is drawn at 4759.
void PrintOutput::DrawPageBorder(QPainter& painter, const PrintRect& rect) const {
    if (!settings_.pageBorder || rect.IsEmpty())
        return;
    const PrintRect printable = Printable();
    const int left = rect.left <= 0 ? 1 : rect.left;
    const int top = rect.top <= 0 ? 1 : rect.top;
    const int right = rect.right >= printable.right ? printable.right - 1 : rect.right;
    const int bottom = rect.bottom >= printable.bottom ? printable.bottom - 1 : rect.bottom;
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)}));
    painter.restore();
}

void PrintOutput::DrawCutMarks(QPainter& painter) const {
    if (!settings_.cutMarks)
        return;
    // At 600 dpi the band is 120 pixels and the marks sit at 119. Each corner gets two strokes
    // that meet there and run out to the edges of the printable area.
    const int mx = static_cast<int>(settings_.dpiX * kMarkBand) - 1;
    const int my = static_cast<int>(settings_.dpiY * kMarkBand) - 1;
    const int w = settings_.paperWidth - 2 * settings_.offsetX;
    const int h = settings_.paperHeight - 2 * settings_.offsetY;
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolyline(QPolygon({QPoint(0, my), QPoint(mx, my), QPoint(mx, 0)}));
    painter.drawPolyline(QPolygon({QPoint(w, my), QPoint(w - mx, my), QPoint(w - mx, 0)}));
    painter.drawPolyline(QPolygon({QPoint(w, h - my), QPoint(w - mx, h - my), QPoint(w - mx, h)}));
    painter.drawPolyline(QPolygon({QPoint(0, h - my), QPoint(mx, h - my), QPoint(mx, h)}));
    painter.restore();
}

void PrintOutput::DrawTileLabel(QPainter& painter, int column, int row, int position) const {
    if (!settings_.tileLabels)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Column, row and position count from 0 but are shown from 1. Title and time are filled in by
    // a single call, so a title that contains "%5" is not mistaken for a placeholder.
    const QString text = QStringLiteral("(%1,%2) -%3- %4 %5")
                             .arg(column + 1)
                             .arg(row + 1)
                             .arg(position + 1)
                             .arg(title_, now.toString(QStringLiteral("yyyy-M-d H:m:s")));
    painter.save();
    QFont font = painter.font();
    // 72 pixels at 600 dpi; the floor of 8 keeps labels from vanishing at low resolutions such as
    // the preview's.
    font.setPixelSize(std::max(8, static_cast<int>(settings_.dpiY * kMarkBand * 0.6)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double overlapPixels = settings_.dpiX * settings_.overlap;
    // Starts to the right of the corner's cut mark and the overlap. The y value is the baseline,
    // four fifths down the band.
    painter.drawText(QPointF(settings_.dpiX * kMarkBand + overlapPixels, settings_.dpiY * kMarkBand * 0.8), text);
    painter.restore();
}

// Only later entries are searched. In the order 3, 5, 3 page 3 stays loaded after its first use
// and goes after the second. Another copy asks the document for it again.
void PrintOutput::ReleaseIfUnused(int pageIndex, int position) {
    for (size_t i = static_cast<size_t>(position) + 1; i < settings_.pages.size(); ++i) {
        if (settings_.pages[i].pageIndex == pageIndex)
            return;
    }
    document_.ReleasePage(pageIndex);
}
