/*
 * Renders the sheets of a laid-out print job into images and paints them as a centred grid.
 * ShowSheet asks SheetsOf which sheets belong to the chosen preview, fits their grid into the
 * control, lays the job out again at a small resolution and draws each sheet through PrintOutput.
 * paintEvent then only copies the finished images into their rectangles. The rectangles come from
 * the control's size at the time of the ShowSheet call, so after a resize the grid fits again only
 * once ShowSheet has run.
 */
#include "print-mail/PrintPreviewCtrl.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "print-mail/PrintJob.h"
#include "print-mail/PrintOutput.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr uint32_t kSheetOutline = 0xFFB4B4B4;

// The settings laid out at another resolution: the same paper, pages and cells.
PrintSettings ScaledSettings(const PrintSettings& settings, int dpi) {
    PrintSettings scaled = settings;
    // At 600 dpi scaled to 72 the factor is 0.12, so paper 4960 pixels wide becomes 595. The lower
    // bound of 1 avoids a division by zero when no resolution is set.
    const double factor = static_cast<double>(dpi) / std::max(1, settings.dpiX);
    scaled.dpiX = scaled.dpiY = dpi;
    scaled.paperWidth = static_cast<int>(std::lround(settings.paperWidth * factor));
    scaled.paperHeight = static_cast<int>(std::lround(settings.paperHeight * factor));
    scaled.offsetX = static_cast<int>(std::lround(settings.offsetX * factor));
    scaled.offsetY = static_cast<int>(std::lround(settings.offsetY * factor));
    return scaled;
}

}  // namespace

PrintPreviewCtrl::PrintPreviewCtrl(QWidget* parent) : QWidget(parent) {}

int PrintPreviewCtrl::PreviewCount(const PrintSettings& settings, const PrintLayoutEngine& layout) {
    if (settings.scaleMode != kHandlingPoster)
        return layout.SheetCount();
    // Skips the same entries as SheetsOf does, so that a number below this count finds its page
    // there.
    return static_cast<int>(std::count_if(settings.pages.begin(), settings.pages.end(), [](const PrintPageEntry& entry) {
        return entry.included && !entry.IsBlank();
    }));
}

std::vector<int> PrintPreviewCtrl::SheetsOf(const PrintSettings& settings, const PrintLayoutEngine& layout,
                                            int preview) {
    if (preview < 0 || preview >= PreviewCount(settings, layout))
        return {};
    if (settings.scaleMode != kHandlingPoster)
        return {preview};
    int seen = 0;
    for (const PrintPageEntry& entry : settings.pages) {
        if (!entry.included || entry.IsBlank())
            continue;
        // Counts only printed pages: for preview 1 the first one compares 0 < 1 and is passed
        // over, the second compares 1 < 1 and is taken.
        if (seen++ < preview)
            continue;
        std::vector<int> tiles;
        // Tiles are numbered through the whole job: a page of 2 by 3 tiles whose first tile is 4
        // yields 4 to 9.
        for (int tile = 0; tile < entry.tileColumns * entry.tileRows; ++tile)
            tiles.push_back(entry.firstTile + tile);
        return tiles;
    }
    return {};
}

void PrintPreviewCtrl::Clear() {
    images_.clear();
    rects_.clear();
    columns_ = rows_ = 0;
    drawScale_ = 0;
    update();
}

void PrintPreviewCtrl::ShowSheet(PrintJob& job, int preview) {
    const PrintSettings& settings = job.Settings();
    const std::vector<int> sheets = SheetsOf(settings, job.Layout(), preview);
    // Paper size and resolution are divisors further down, so zero values must end here.
    if (sheets.empty() || settings.paperWidth <= 0 || settings.paperHeight <= 0 || settings.dpiX <= 0) {
        Clear();
        return;
    }
    columns_ = 1;
    rows_ = 1;
    if (settings.scaleMode == kHandlingPoster) {
        // The first tile leads back to its page entry, which holds the tile grid. The bound of 1
        // below keeps the divisions by columns and rows valid.
        const std::vector<int> entries = job.Layout().EntriesOfSheet(sheets.front());
        if (!entries.empty()) {
            const PrintPageEntry& entry = settings.pages[static_cast<size_t>(entries.front())];
            columns_ = std::max(1, entry.tileColumns);
            rows_ = std::max(1, entry.tileRows);
        }
    }

    // The grid of sheets fitted into the control.
    const double areaW = width() - 2.0 * kMargin - (columns_ - 1) * kTileGap;
    const double areaH = height() - 2.0 * kMargin - (rows_ - 1) * kTileGap;
    // The tighter direction decides: 400 by 600 free pixels for one sheet of 4960 by 7016 give
    // 0.0806 across and 0.0855 down, so 0.0806 is used. A control smaller than its margins gives 0
    // instead of a negative scale.
    drawScale_ = std::max(0.0, std::min(areaW / columns_ / settings.paperWidth, areaH / rows_ / settings.paperHeight));
    const double ratio = devicePixelRatioF();
    // Counts physical screen pixels, so high-density screens get sharper images. 600 dpi at scale
    // 0.0806 and ratio 1 gives 48.4, rounded up to 49 before the bounds apply.
    const int dpi = std::clamp(static_cast<int>(std::ceil(settings.dpiX * drawScale_ * ratio)), kMinDpi, kMaxDpi);

    // Works on a copy, so the job's own settings keep the printer's resolution.
    PrintSettings scaled = ScaledSettings(settings, dpi);
    PrintLayoutEngine layout(scaled, job.Document().PageSizes());
    layout.ComputeScales();
    // Stays false for the whole call, so a preview is not cancelled halfway.
    const std::atomic<bool> cancel{false};
    PrintOutput output(layout, scaled, job.Document(), nullptr, cancel);
    output.SetDocumentTitle(job.Title());

    // Cutting off the fraction keeps the grid from growing past the free area.
    const int sheetW = static_cast<int>(settings.paperWidth * drawScale_);
    const int sheetH = static_cast<int>(settings.paperHeight * drawScale_);
    const int left = (width() - columns_ * sheetW - (columns_ - 1) * kTileGap) / 2;
    const int top = (height() - rows_ * sheetH - (rows_ - 1) * kTileGap) / 2;
    images_.clear();
    rects_.clear();
    for (size_t i = 0; i < sheets.size(); ++i) {
        QImage image(scaled.paperWidth, scaled.paperHeight, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the paper has to be filled before drawing.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image it draws on is moved away.
            QPainter painter(&image);
            // The image covers the whole paper, so the origin moves in by the unprintable margin.
            painter.translate(scaled.offsetX, scaled.offsetY);
            output.DrawSheet(painter, sheets[i]);
        }
        // Fills the grid row by row: with 2 columns, index 3 lands in column 1, row 1.
        const int column = static_cast<int>(i) % columns_;
        const int row = static_cast<int>(i) / columns_;
        images_.push_back(std::move(image));
        rects_.emplace_back(left + column * (sheetW + kTileGap), top + row * (sheetH + kTileGap), sheetW, sheetH);
    }
    update();
}

void PrintPreviewCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CVktEdt_ThemeManager* theme = CVktEdt_ThemeManager::GetInstance();
    painter.fillRect(rect(), QColor::fromRgba(theme->Color(theme_slot::kPanelBackground)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < images_.size(); ++i) {
        // The image has its own resolution and is stretched to the rectangle, hence the smooth
        // transform.
        painter.drawImage(rects_[i], images_[i]);
        painter.setPen(QColor::fromRgba(kSheetOutline));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // drawn one smaller to stay on the sheet.
        painter.drawRect(rects_[i].adjusted(0, 0, -1, -1));
    }
}
