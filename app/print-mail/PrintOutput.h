// PrintOutput: sends a laid-out job to a printer: the copies, the sheets of each copy, and
// on each sheet its pages (or one poster tile) with the annotations that print, page borders,
// cut marks and tile labels. The pages go as their own PDF content when asked to (see
// PrintedPageContent), else rendered by the engine as raster bands of at most kBandRows rows.
// Runs on the thread that prints; the layout must be prepared for the printer's metrics first.
#pragma once

#include <QString>

#include <atomic>
#include <optional>
#include <set>
#include <vector>

#include "print-mail/PrintLayoutEngine.h"
#include "print-mail/PrintedPageContent.h"

class IPDF_Page;
class PrintDocument;
class PrintProgressSink;
class QPainter;
class QPrinter;

enum class PrintOutcome { Printed, Cancelled, Failed };

class PrintOutput {
public:
    static constexpr int kBandRows = 1024;

    // All must outlive the output; the document is the printing thread's own.
    PrintOutput(const PrintLayoutEngine& layout, const PrintSettings& settings, PrintDocument& document,
                PrintProgressSink* sink, const std::atomic<bool>& cancel);

    // Printed only when every sheet of every copy went out; a cancelled or failed run
    // aborts the printer's job.
    PrintOutcome Print(QPrinter& printer);

    // The file name poster tile labels carry.
    void SetDocumentTitle(const QString& title) { title_ = title; }
    // Print prints the pages as the content of this file (the document's own file) in place
    // of pictures of them; for a printer that writes a PDF file.
    void PrintPagesAsContent(PrintedContentSource source) { contentSource_ = std::move(source); }

    static int BandCount(int rows) { return rows <= 0 ? 0 : (rows + kBandRows - 1) / kBandRows; }

    // Draws one sheet (or poster tile) with the painter's origin at the printable area's
    // top-left corner; the preview draws its sheets this way. False when a page could not
    // be drawn or the run was cancelled.
    bool DrawSheet(QPainter& painter, int sheet);

    // The order sheets go out in: every copy of the sheets in turn when collated, else each
    // sheet as many times as there are copies, then the next.
    static std::vector<int> SheetOrder(int sheets, int copies, bool collate);
    // The sheets a pass prints, in the order they go out (SheetSide).
    static std::vector<int> SheetsOfSide(int sheets, int side);

private:
    bool RenderPage(QPainter& painter, int pageIndex, IPDF_Page* page, const PrintRect& pageRect, const PrintRect& clip,
                    int quarterTurns);
    // Notes where the page goes on the sheet being printed, for PrintedPageContent.
    void PlacePage(int pageIndex, IPDF_Page* page, const PrintRect& pageRect, const PrintRect& visible,
                   int quarterTurns);
    bool RenderBand(QPainter& painter, IPDF_Page* page, const PrintRect& pageRect, const PrintRect& band,
                    int quarterTurns);
    void DrawPageBorder(QPainter& painter, const PrintRect& rect) const;
    void DrawCutMarks(QPainter& painter) const;
    void DrawTileLabel(QPainter& painter, int column, int row, int position) const;
    void ReleaseIfUnused(int pageIndex, int position);
    PrintRect Printable() const;

    const PrintLayoutEngine& layout_;
    const PrintSettings& settings_;
    PrintDocument& document_;
    PrintProgressSink* sink_;
    const std::atomic<bool>& cancel_;
    QString title_;
    std::optional<PrintedContentSource> contentSource_;
    // While Print puts the pages in as content: where they go, and the sheet of the file
    // being drawn.
    std::vector<PlacedPage>* placements_ = nullptr;
    std::set<int> picturePages_;  // printed as pictures all the same
    int outputSheet_ = 0;
};
