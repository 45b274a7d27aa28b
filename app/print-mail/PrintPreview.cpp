/*
 * Shows one sheet of a print job, or for a poster all tiles of one page, by laying the job out
 * again at screen resolution and drawing it with PrintOutput. ShowSheet does that work and leaves
 * finished images_ with matching rects_ for paintEvent. The mouse handlers only move the hover and
 * selection frames, except that a double click switches the zoom and calls ShowSheet again. That
 * call goes through the kept job pointer, so the job must stay alive as long as the widget can be
 * clicked.
 */
#include "print-mail/PrintPreview.h"

#include <QMouseEvent>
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
    // A job at 600 dpi shown at 60 gives 0.1, so paper 4960 wide becomes 496. The max avoids a
    // division by zero.
    const double factor = static_cast<double>(dpi) / std::max(1, settings.dpiX);
    scaled.dpiX = scaled.dpiY = dpi;
    scaled.paperWidth = static_cast<int>(std::lround(settings.paperWidth * factor));
    scaled.paperHeight = static_cast<int>(std::lround(settings.paperHeight * factor));
    scaled.offsetX = static_cast<int>(std::lround(settings.offsetX * factor));
    scaled.offsetY = static_cast<int>(std::lround(settings.offsetY * factor));
    return scaled;
}

}  // namespace

// Without tracking, move events come only while a button is held, and hovering would not show.
PrintPreview::PrintPreview(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

int PrintPreview::PreviewCount(const PrintSettings& settings, const PrintLayoutEngine& layout) {
    if (settings.scaleMode != kHandlingPoster)
        return layout.SheetCount();
    // A poster has one preview per page that prints, however many sheets its tiles take.
    return static_cast<int>(
        std::count_if(settings.pages.begin(), settings.pages.end(),
                      [](const PrintPageEntry& entry) { return entry.included && !entry.IsBlank(); }));
}

// For a poster whose first page has 4 tiles and second 6, with the second starting at sheet 4,
// preview 1 gives sheets 4 to 9. A number out of range gives an empty list.
std::vector<int> PrintPreview::SheetsOf(const PrintSettings& settings, const PrintLayoutEngine& layout, int preview) {
    if (preview < 0 || preview >= PreviewCount(settings, layout))
        return {};
    if (settings.scaleMode != kHandlingPoster)
        return {preview};
    int seen = 0;
    for (const PrintPageEntry& entry : settings.pages) {
        if (!entry.included || entry.IsBlank())
            continue;
        if (seen++ < preview)
            continue;
        std::vector<int> tiles;
        for (int tile = 0; tile < entry.tileColumns * entry.tileRows; ++tile)
            tiles.push_back(entry.firstTile + tile);
        return tiles;
    }
    return {};
}

// The job and preview number are kept; only what is shown and chosen is dropped.
void PrintPreview::Clear() {
    images_.clear();
    rects_.clear();
    columns_ = rows_ = 0;
    hoverTile_ = selectedTile_ = -1;
    zoomed_ = false;
    drawScale_ = 0;
    update();
}

void PrintPreview::ShowSheet(PrintJob& job, int preview) {
    const PrintSettings& settings = job.Settings();
    std::vector<int> sheets = SheetsOf(settings, job.Layout(), preview);
    job_ = &job;
    preview_ = preview;
    if (sheets.empty() || settings.paperWidth <= 0 || settings.paperHeight <= 0 || settings.dpiX <= 0) {
        Clear();
        return;
    }
    columns_ = 1;
    rows_ = 1;
    if (settings.scaleMode == kHandlingPoster) {
        const std::vector<int> entries = job.Layout().EntriesOfSheet(sheets.front());
        if (!entries.empty()) {
            const PrintPageEntry& entry = settings.pages[static_cast<size_t>(entries.front())];
            columns_ = std::max(1, entry.tileColumns);
            rows_ = std::max(1, entry.tileRows);
        }
    }

    // A chosen tile stays chosen in a new grid: the same number, or the last tile.
    const int tiles = static_cast<int>(sheets.size());
    if (!ShowsTiles() || tiles <= 1) {
        hoverTile_ = selectedTile_ = -1;
        zoomed_ = false;
    } else {
        // With 4 tiles, a selection of 7 becomes 3, while -1 (none) stays -1.
        hoverTile_ = std::min(hoverTile_, tiles - 1);
        selectedTile_ = std::min(selectedTile_, tiles - 1);
        zoomed_ = zoomed_ && selectedTile_ >= 0;
    }
    // The grid of sheets fitted into the control; a zoomed tile alone.
    if (zoomed_)
        sheets = {sheets[static_cast<size_t>(selectedTile_)]};
    const int shownColumns = zoomed_ ? 1 : columns_;
    const int shownRows = zoomed_ ? 1 : rows_;
    const double areaW = width() - 2.0 * kMargin - (shownColumns - 1) * kTileGap;
    const double areaH = height() - 2.0 * kMargin - (shownRows - 1) * kTileGap;
    // Widget pixels per printer pixel, taken from the tighter direction so the whole grid fits. A
    // control smaller than its margins would give a negative value, hence the floor of 0.
    drawScale_ =
        std::max(0.0, std::min(areaW / shownColumns / settings.paperWidth, areaH / shownRows / settings.paperHeight));
    const double ratio = devicePixelRatioF();
    // Enough resolution for the screen's real pixels: 600 dpi at scale 0.1 on a display with ratio
    // 2 is drawn at 120 dpi. Where the limits change it, painting scales the image to its
    // rectangle.
    const int dpi = std::clamp(static_cast<int>(std::ceil(settings.dpiX * drawScale_ * ratio)), kMinDpi, kMaxDpi);

    PrintSettings scaled = ScaledSettings(settings, dpi);
    PrintLayoutEngine layout(scaled, job.Document().PageSizes());
    // The scales have to be computed for the new resolution before any sheet is drawn.
    layout.ComputeScales();
    const std::atomic<bool> cancel{false};
    // The output keeps references to layout, scaled and cancel, so these locals must last until
    // the final DrawSheet. Nothing sets this cancel flag.
    PrintOutput output(layout, scaled, job.Document(), nullptr, cancel);
    output.SetDocumentTitle(job.Title());

    const int sheetW = static_cast<int>(settings.paperWidth * drawScale_);
    const int sheetH = static_cast<int>(settings.paperHeight * drawScale_);
    // Centres the grid; whatever the margins and rounding leave over is split between both sides.
    const int left = (width() - shownColumns * sheetW - (shownColumns - 1) * kTileGap) / 2;
    const int top = (height() - shownRows * sheetH - (shownRows - 1) * kTileGap) / 2;
    images_.clear();
    rects_.clear();
    for (size_t i = 0; i < sheets.size(); ++i) {
        QImage image(scaled.paperWidth, scaled.paperHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is moved into the list.
            QPainter painter(&image);
            // DrawSheet counts from the printable corner, so the origin moves in by the paper's
            // margins.
            painter.translate(scaled.offsetX, scaled.offsetY);
            output.DrawSheet(painter, sheets[i]);
        }
        // Tiles fill row by row: in 3 columns, tile 4 lands in column 1, row 1.
        const int column = static_cast<int>(i) % shownColumns;
        const int row = static_cast<int>(i) / shownColumns;
        images_.push_back(std::move(image));
        rects_.emplace_back(left + column * (sheetW + kTileGap), top + row * (sheetH + kTileGap), sheetW, sheetH);
    }
    update();
}

void PrintPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ThemeManager* theme = ThemeManager::GetInstance();
    painter.fillRect(rect(), QColor::fromRgba(theme->Color(theme_slot::kPanelBackground)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < images_.size(); ++i) {
        painter.drawImage(rects_[i], images_[i]);
        painter.setPen(QColor::fromRgba(kSheetOutline));
        painter.setBrush(Qt::NoBrush);
        // A one pixel pen draws the right and bottom lines just outside the rectangle, so these
        // edges are pulled in.
        painter.drawRect(rects_[i].adjusted(0, 0, -1, -1));
    }
    if (zoomed_)
        return;
    const QColor accent = QColor::fromRgba(ThemeManager::GetAccentColor());
    // The selection comes second, so its thicker frame covers the hover frame when both are on one
    // tile.
    for (const auto& [tile, width] : {std::pair{hoverTile_, 1}, std::pair{selectedTile_, 2}}) {
        if (tile < 0 || tile >= static_cast<int>(rects_.size()))
            continue;
        painter.setPen(QPen(accent, width));
        painter.drawRect(rects_[static_cast<size_t>(tile)].adjusted(-2, -2, 1, 1));
    }
}

// An index into rects_ is a tile number only while the full grid is shown. Zoomed, the single
// rectangle would always read as tile 0, so the answer is -1.
int PrintPreview::TileAt(QPoint point) const {
    if (!ShowsTiles() || zoomed_)
        return -1;
    for (size_t i = 0; i < rects_.size(); ++i) {
        if (rects_[i].contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void PrintPreview::mouseMoveEvent(QMouseEvent* event) {
    const int tile = TileAt(event->position().toPoint());
    if (tile != hoverTile_ && !zoomed_) {
        hoverTile_ = tile;
        update();
    }
}

void PrintPreview::leaveEvent(QEvent*) {
    hoverTile_ = -1;
    update();
}

void PrintPreview::mousePressEvent(QMouseEvent* event) {
    const int tile = TileAt(event->position().toPoint());
    // A press beside the tiles leaves the selection as it is. Only the frame changes, so a repaint
    // is enough.
    if (event->button() == Qt::LeftButton && tile >= 0 && tile != selectedTile_) {
        selectedTile_ = tile;
        update();
    }
}

void PrintPreview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !job_)
        return;
    if (zoomed_) {
        zoomed_ = false;
    } else {
        const int tile = TileAt(event->position().toPoint());
        if (tile < 0)
            return;
        // Set before ShowSheet, which picks the sheet to enlarge by this number. Leaving the zoom
        // keeps it, so the tile is still marked in the grid.
        selectedTile_ = tile;
        zoomed_ = true;
    }
    hoverTile_ = -1;
    // Drawn anew rather than stretched, because one tile alone gets a larger scale and so its own
    // resolution.
    ShowSheet(*job_, preview_);
}
