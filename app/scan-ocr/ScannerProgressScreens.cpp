// The screens of a run in progress: scanning with its page list, the question whether to scan
// more, and the build of the document with its steps.
#include <QPainter>

#include <algorithm>

#include "base/values/FileSizeText.h"
#include "scan-ocr/ScannerDropdowns.h"
#include "scan-ocr/ScannerScreens.h"
#include "scan-ocr/ScannerTexts.h"

namespace {

using namespace scanner_texts;

// The share of the progress at which merging counts as finished when black-and-white pages still
// have to be compressed. The range from here to kMergedPercent then belongs to the compression.
constexpr int kMergedWithCompressionPercent = 70;
// Where merging ends if there is nothing to compress, and where compression ends if there is. The
// rest up to 100 is the preparation of the document.
constexpr int kMergedPercent = 95;

// The columns are measured from both ends of the row: number at 10 units, details at 66, and size
// and check mark in the last 84. The details' width is the row's less 150, which is 66 + 84, so
// they stop where the size begins. PaintReceivingRow uses the same numbers, and the two must
// change together to stay aligned.
void PaintPageRow(const ScanPaint& p, const QRect& row, int number, const ScannedPage& page) {
    const ScannerStyle& s = p.style;
    DrawScanText(p, ScannerText(kPageNumber).arg(number),
                 QRectF(row.left() + p.S(10), row.top(), p.S(54), row.height()), s.textSecondary,
                 {11.0f, true, Qt::AlignLeft, true});
    // Each arg() fills the lowest numbered place marker still left, so the values must come in the
    // order of the markers in the text.
    const QString details =
        ScannerText(kPageDetails).arg(page.widthPx).arg(page.heightPx).arg(page.dpi).arg(ColourName(page.colorKind));
    DrawScanText(p, details, QRectF(row.left() + p.S(66), row.top(), row.width() - p.S(150), row.height()), s.textMuted,
                 {10.5f, false, Qt::AlignLeft, true});
    DrawScanText(p, FileSizeText(page.fileSize), QRectF(row.right() + 1 - p.S(84), row.top(), p.S(60), row.height()),
                 s.textMuted, {10.5f, false, Qt::AlignRight});
    DrawScanIcon(p.painter, ScanIcon::Check, QRectF(row.right() + 1 - p.S(20), row.top() + p.S(10), p.S(13), p.S(13)),
                 s.success, 1.8f);
}

// The number is painted as given, counting from 1. A dash takes the place of the file size, and
// the tinted background sets the row apart from the finished pages.
void PaintReceivingRow(const ScanPaint& p, const QRect& row, int number) {
    const ScannerStyle& s = p.style;
    p.painter.fillRect(row, QColor::fromRgba(s.accentTint));
    DrawScanText(p, ScannerText(kPageNumber).arg(number),
                 QRectF(row.left() + p.S(10), row.top(), p.S(54), row.height()), s.accent,
                 {11.0f, true, Qt::AlignLeft, true});
    DrawScanText(p, ScannerText(kReceivingImageData),
                 QRectF(row.left() + p.S(66), row.top(), row.width() - p.S(150), row.height()), s.textMuted,
                 {10.5f, false, Qt::AlignLeft, true});
    DrawScanText(p, QStringLiteral("—"), QRectF(row.right() + 1 - p.S(84), row.top(), p.S(60), row.height()),
                 s.textMuted, {10.5f, false, Qt::AlignRight});
    DrawScanIcon(p.painter, ScanIcon::Refresh, QRectF(row.right() + 1 - p.S(20), row.top() + p.S(10), p.S(13), p.S(13)),
                 s.accent, 1.5f);
}

// Collects the rows first, then paints just the last ones that fit, so the newest pages stay in
// view without a scroll bar.
void PaintPageList(const ScanPaint& p, const QRect& box, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    FillRounded(p, box, p.S(9), s.surface);
    OutlineRounded(p, box, p.S(9), s.border);
    enum class Kind { Page, Receiving, Waiting };
    struct Row {
        Kind kind;
        int index;
    };
    std::vector<Row> rows;
    for (int i = 0; i < int(state.pages.size()); ++i)
        rows.push_back({Kind::Page, i});
    // A receivingPage of 0 or less means that no page is coming in. For a page row the index
    // counts from 0, for this row it is the page number itself.
    if (state.receivingPage > 0)
        rows.push_back({Kind::Receiving, state.receivingPage});
    // The waiting row is added in every case, so the list has at least one row even before the
    // first page.
    rows.push_back({Kind::Waiting, 0});
    const int rowHeight = p.S(34);
    // At scale 1 a box of 196 pixels has room for (196 - 2) / 34 = 5 rows. The minimum of 1 covers
    // a box lower than a row.
    const int room = std::max(1, (box.height() - p.S(2)) / rowHeight);
    // With 12 pages, one being received and the waiting row there are 14 rows, so painting starts
    // at index 9: pages 10 to 12, then the other two. The comparison comes before the subtraction
    // because the sizes are unsigned and would wrap around.
    const size_t first = rows.size() > size_t(room) ? rows.size() - size_t(room) : 0;
    const int left = box.left() + p.S(1);
    const int width = box.width() - 2 * p.S(1);
    int top = box.top() + p.S(1);
    for (size_t i = first; i < rows.size(); ++i) {
        const QRect row(left, top, width, rowHeight);
        // Stops before a row would cross the box's lower outline, as happens when the room was
        // raised to 1 for a box too low for it.
        if (row.bottom() + 1 > box.bottom() + 1 - p.S(1))
            break;
        switch (rows[i].kind) {
        case Kind::Page: PaintPageRow(p, row, rows[i].index + 1, state.pages[size_t(rows[i].index)]); break;
        case Kind::Receiving: PaintReceivingRow(p, row, rows[i].index); break;
        case Kind::Waiting:
            DrawScanText(p, ScannerText(kWaitingForNextPage),
                         QRectF(row.left() + p.S(66), row.top(), row.width() - p.S(80), row.height()), s.textMuted,
                         {10.5f, false, Qt::AlignLeft, true});
            break;
        }
        top += rowHeight;
        // The line separates two rows, so it is drawn only if another row follows and passes the
        // same test of fitting.
        if (i + 1 < rows.size() && top + rowHeight <= box.bottom() + 1 - p.S(1))
            DrawHorizontalRule(p, row.left(), row.right() + 1, row.bottom(), s.textTint10);
    }
}

}  // namespace

QString PagesSizeText(const ScannerState& state) { return FileSizeText(state.PagesBytes()); }

// Walks down the content band with y as the running top edge. Every figure is taken afresh from
// the state, so a repaint after a page arrives is enough to update the count, the size and the
// list.
void PaintScanningScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    const int x0 = p.S(18);
    const int x1 = layout.client.width() - p.S(18);
    int y = layout.content.top() + p.S(16);
    // The same receivingPage test decides on the receiving row in PaintPageList, so the headline
    // and the list agree.
    const QString status = state.receivingPage > 0 ? ScannerText(kReceivingPage).arg(state.receivingPage)
                                                   : ScannerText(kWaitingForScanner);
    DrawScanText(p, status, QRectF(x0, y, x1 - p.S(100) - x0, p.S(22)), s.textStrong,
                 {14.0f, true, Qt::AlignLeft, true});
    DrawScanText(p, ScannerCountText(qint64(state.pages.size()), kOnePageScanned, kPagesScannedCount),
                 QRectF(x1 - p.S(120), y, p.S(120), p.S(22)), s.textMuted, {11.0f, false, Qt::AlignRight});
    y += p.S(24);
    DrawScanText(p, ScannerText(kFeederNote), QRectF(x0, y, x1 - x0, p.S(18)), s.textMuted,
                 {10.5f, false, Qt::AlignLeft, true});
    y += p.S(26);
    const QRect card(x0, y, x1 - x0, p.S(40));
    FillRounded(p, card, p.S(9), s.surface);
    OutlineRounded(p, card, p.S(9), s.border);
    DrawScanIcon(p.painter, ScanIcon::Document, QRectF(x0 + p.S(11), y + p.S(13), p.S(14), p.S(14)), s.textMuted, 1.3f);
    DrawScanText(p, ScannerText(kThisScan), QRectF(x0 + p.S(32), y, p.S(80), card.height()), s.textSecondary, {11.0f});
    DrawScanText(p, ScannerCountText(qint64(state.pages.size()), kOnePageComplete, kPagesComplete),
                 QRectF(x0 + p.S(106), y, p.S(150), card.height()), s.textStrong, {11.0f, true, Qt::AlignLeft, true});
    DrawScanText(p, ScannerText(kAboutSize).arg(PagesSizeText(state)),
                 QRectF(x1 - p.S(140), y, p.S(130), card.height()), s.textMuted, {10.5f, false, Qt::AlignRight});
    const QRect list(x0, y + p.S(50), x1 - x0, p.S(196));
    PaintPageList(p, list, state);
    DrawScanText(p, ScannerText(kCancelAnyTime), QRectF(x0, list.bottom() + 1 + p.S(10), x1 - x0, p.S(34)), s.textMuted,
                 {10.0f, false, Qt::AlignLeft, false, true, true});
}

// The steps of y down to the box are repeated as a sum in KeepSettingsRow, which places the check
// row. A change of a step or of the box's height here has to be made there too.
void PaintScanMoreScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    const int x0 = p.S(18);
    const int x1 = layout.client.width() - p.S(18);
    int y = layout.content.top() + p.S(20);
    DrawScanText(p, QString::number(state.pages.size()), QRectF(x0, y, p.S(48), p.S(36)), s.textStrong,
                 {26.0f, true, Qt::AlignLeft, false, false, true});
    // The number of pages is painted by itself in large type, so this sentence receives only the
    // size, and the count merely chooses between singular and plural.
    DrawScanText(p,
                 (state.pages.size() == 1 ? ScannerText(kPageScannedAbout) : ScannerText(kPagesScannedAbout))
                     .arg(PagesSizeText(state)),
                 QRectF(x0 + p.S(50), y + p.S(12), x1 - x0 - p.S(50), p.S(24)), s.textMuted,
                 {11.5f, false, Qt::AlignLeft, true});
    y += p.S(44);
    DrawScanText(p, ScannerText(kFeederStopped), QRectF(x0, y, x1 - x0, p.S(42)), s.textSecondary,
                 {11.5f, false, Qt::AlignLeft, false, true, true});
    y += p.S(50);
    const QRect box(x0, y, x1 - x0, p.S(66));
    FillRounded(p, box, p.S(9), s.surface);
    OutlineRounded(p, box, p.S(9), s.border);
    // Each pair is a line's distance from the top of the box in design units and its text. The
    // icon sits 2 units lower than the text's rectangle.
    for (const auto& [offset, text] : {std::pair{8, kContinueKeepsPages}, std::pair{36, kAfterFinishing}}) {
        DrawScanIcon(p.painter, ScanIcon::Information,
                     QRectF(x0 + p.S(10), box.top() + p.S(offset + 2), p.S(13), p.S(13)), s.accent, 1.3f);
        DrawScanText(p, ScannerText(text),
                     QRectF(x0 + p.S(30), box.top() + p.S(offset), x1 - p.S(10) - x0 - p.S(30), p.S(26)),
                     s.textSecondary, {10.5f, false, Qt::AlignLeft, false, true});
    }
    DrawCheckRow(p, KeepSettingsRow(layout, p.S), ScannerText(kKeepCurrentSettings), state.keepSettings, true);
}

// Shows the progress twice: as a bar with one line naming the current phase, and as a list of
// steps. The phase line follows buildStep alone, while the list also looks at the percentage.
void PaintCreatingScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    const int x0 = p.S(18);
    const int x1 = layout.client.width() - p.S(18);
    int y = layout.content.top() + p.S(16);
    DrawProgressBar(p, QRect(x0, y, x1 - x0, p.S(8)), state.buildPercent, s.outline, s.accent);
    y += p.S(18);
    // The code below reads step 0 as merging, 1 as compressing and anything higher as preparing.
    const int step = int(state.buildStep);
    const QString merging = ScannerCountText(qint64(state.pages.size()), kMergingOnePage, kMergingPages);
    const QString phase = step == 0 ? merging : ScannerText(step == 1 ? kCompressingBilevel : kPreparingDocument);
    DrawScanText(p, phase, QRectF(x0, y, x1 - p.S(60) - x0, p.S(18)), s.textSecondary,
                 {11.0f, false, Qt::AlignLeft, true});
    DrawScanText(p, QStringLiteral("%1%").arg(state.buildPercent), QRectF(x1 - p.S(60), y, p.S(60), p.S(18)), s.accent,
                 {11.0f, true, Qt::AlignRight});
    y += p.S(24);
    const int percent = state.buildPercent;
    // Either the step or the percentage can finish the merge. At step 0 and 80 percent it is done
    // if there are pages to compress, since 80 passes 70, but still running if there are none,
    // since it is below 95.
    const bool mergeDone =
        step >= 1 || percent >= (state.hasBilevelPages ? kMergedWithCompressionPercent : kMergedPercent);
    DrawStepRow(p, x0, y, x1, merging, mergeDone, !mergeDone);
    if (state.hasBilevelPages) {
        // Done from 95 percent or from step 2 on. Between the end of merging by percentage and the
        // change to step 1, this row is neither done nor running.
        const bool compressDone = step > 1 || percent > kMergedPercent - 1;
        DrawStepRow(p, x0, y, x1, ScannerText(kCompressingBilevel), compressDone, step == 1 && !compressDone);
    }
    // The last step is ticked off at 100 percent only. It counts as running from 95 percent or
    // from step 2 on, so without a compression row it takes over just as merging is done.
    const bool prepared = percent > 99;
    DrawStepRow(p, x0, y, x1, ScannerText(kPreparingDocument), prepared,
                !prepared && (step > 1 || percent > kMergedPercent - 1));
}
