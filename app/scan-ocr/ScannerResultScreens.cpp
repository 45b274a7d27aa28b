// The screens at the end of a run: the done screen with the document's figures, and the
// error screen with what went wrong and what to check.
#include <QPainter>

#include "base/values/FileSizeText.h"
#include "scan-ocr/ScannerScreens.h"
#include "scan-ocr/ScannerTexts.h"

namespace {

using namespace scanner_texts;

// Chooses the heading by the error code. Two codes are easily confused: kScanNoScanner gives the
// heading about the library, and kScanNoSource the one about the scanner. kBuildError comes from
// ScannerState and stands beside the scan codes, so one switch serves both kinds of failure. An
// unlisted code is shown as a scanner that does not respond.
unsigned ErrorHeading(int errorCode) {
    switch (errorCode) {
    case kScanNoScanner: return kNoLibraryHeading;
    case kScanNoSource: return kNoScannerHeading;
    case kScanCannotOpen: return kCannotOpenHeading;
    case kScanJammed: return kJamHeading;
    case kScanNoDocuments: return kNoPaperHeading;
    case kScanIoError: return kOfflineHeading;
    case kScanBusy: return kBusyHeading;
    case kScanCoverOpen: return kCoverOpenHeading;
    case ScannerState::kBuildError: return kFailedToCreate;
    default: return kNotRespondingHeading;
    }
}

}  // namespace

void PaintDoneScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    const int w = layout.client.width();
    const int x0 = p.S(22);
    const bool appended = state.output == ScanOutput::AppendToCurrent;
    // Counts from the top of the window rather than from layout.content, because
    // PaintScannerHeader draws nothing on this screen.
    int y = p.S(26);
    // Half of the 54 units goes to each side of the middle: at scale 1 a 460 pixel window puts the
    // circle from 203 to 257.
    const QRect circle(w / 2 - p.S(27), y, p.S(54), p.S(54));
    FillRounded(p, circle, circle.width() / 2.0, s.accentTint);
    DrawScanIcon(p.painter, ScanIcon::CheckCircle,
                 QRectF(circle.left() + p.S(14), circle.top() + p.S(14), p.S(26), p.S(26)), s.accent, 2.0f);
    y += p.S(66);
    DrawScanText(p, ScannerText(appended ? kAddedToDocument : kPdfCreated), QRectF(x0, y, w - p.S(44), p.S(24)),
                 s.textStrong, {16.0f, true, Qt::AlignHCenter, true});
    y += p.S(30);
    const QString lead = appended ? ScannerCountText(state.resultPageCount, kOnePageInserted, kPagesInserted)
                                  : ScannerText(kNewDocumentNotSaved);
    DrawScanText(p, lead, QRectF(p.S(30), y, w - p.S(60), p.S(40)), s.textMuted,
                 {11.5f, false, Qt::AlignHCenter, false, true, true});
    y += p.S(48);
    const int right = w - p.S(22);
    // The two lines frame the figures; values and labels below are placed from the same y, which
    // moves on only after the loop.
    DrawHorizontalRule(p, x0, right, y, s.textTint10);
    DrawHorizontalRule(p, x0, right, y + p.S(62), s.textTint10);
    // At scale 1 a width of 460 leaves 438 - 22 = 416 pixels, so each column gets 138 and the 2
    // left over stay free at the right.
    const int column = (right - x0) / 3;
    // A negative time is raised to 0 before the cast, since -1 would turn into 4294967295 as an
    // unsigned number. The values and the labels are matched by index, so both arrays need the
    // same order.
    const QString values[] = {QString::number(state.resultPageCount), FileSizeText(state.resultBytes),
                              FormatDuration(uint32_t(std::max<int64_t>(state.resultElapsedMs, 0)))};
    const unsigned labels[] = {kPagesLabel, kSizeLabel, kTimeLabel};
    for (int i = 0; i < 3; ++i) {
        const int left = x0 + i * column;
        DrawScanText(p, values[i], QRectF(left, y + p.S(10), column, p.S(26)), s.textStrong,
                     {19.0f, true, Qt::AlignHCenter});
        DrawScanText(p, ScannerText(labels[i]), QRectF(left, y + p.S(38), column, p.S(16)), s.textMuted,
                     {10.0f, false, Qt::AlignHCenter});
    }
    y += p.S(72);
    const QRect card(x0, y, right - x0, p.S(34));
    FillRounded(p, card, p.S(8), s.surface);
    OutlineRounded(p, card, p.S(8), s.border);
    DrawScanIcon(p.painter, ScanIcon::Document, QRectF(card.left() + p.S(9), card.top() + p.S(10), p.S(14), p.S(14)),
                 s.textMuted, 1.3f);
    // For an appended scan the text receives the page count without the new pages and then with
    // them: 12 and 15 when 3 pages join a document of 12. So documentPageCount must still hold the
    // count from before the insertion when this is painted.
    const QString file = appended ? ScannerText(kDocumentGrew)
                                        .arg(state.documentTitle)
                                        .arg(state.documentPageCount)
                                        .arg(state.documentPageCount + state.resultPageCount)
                                  : ScannerText(kScannedNotSaved);
    DrawScanText(p, file, QRectF(card.left() + p.S(30), card.top(), card.width() - p.S(120), card.height()),
                 s.textSecondary, {10.5f, false, Qt::AlignLeft, true});
    DrawScanText(p,
                 appended ? ScannerCountText(state.resultPageCount, kOnePageAdded, kPagesAdded)
                          : ScannerCountText(state.resultPageCount, kOnePage, kPagesCount),
                 QRectF(card.right() + 1 - p.S(96), card.top(), p.S(88), card.height()), s.textMuted,
                 {10.5f, false, Qt::AlignRight});
    y += p.S(44);
    DrawScanText(p, ScannerText(appended ? kUndoHint : kSaveHint), QRectF(p.S(26), y, w - p.S(52), p.S(34)),
                 s.textMuted, {10.0f, false, Qt::AlignHCenter, false, true, true});
}

// Puts the heading and the detail beside the warning tile, then a box with the same three checks
// whatever the error was.
void PaintErrorScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    const int x0 = p.S(18);
    const int x1 = layout.client.width() - p.S(18);
    const int y = layout.content.top() + p.S(18);
    const QRect tile(x0, y, p.S(36), p.S(36));
    FillRounded(p, tile, p.S(9), s.dangerTint);
    DrawScanIcon(p.painter, ScanIcon::Warning, QRectF(tile.left() + p.S(8), tile.top() + p.S(8), p.S(19), p.S(19)),
                 s.danger, 1.4f);
    const int textLeft = x0 + p.S(46);
    // This heading depends on errorCode, while the title in the header band depends on
    // buildFailed. Both have to be set for the two texts to agree after a failed build.
    DrawScanText(p, ScannerText(ErrorHeading(state.errorCode)), QRectF(textLeft, y + p.S(1), x1 - textLeft, p.S(20)),
                 s.textStrong, {13.0f, true, Qt::AlignLeft, true});
    const int pages = int(state.pages.size());
    // The empty case is tested first, so a run without pages reports that none was received even
    // if buildFailed is set. With pages, the flag chooses between the two texts that tell how many
    // are still available.
    const QString detail = pages == 0          ? ScannerText(kNoPageReceived)
                           : state.buildFailed ? ScannerText(kPagesStillAvailable).arg(pages)
                                               : ScannerText(kPagesReceivedAvailable).arg(pages);
    DrawScanText(p, detail, QRectF(textLeft, y + p.S(22), x1 - textLeft, p.S(44)), s.textSecondary,
                 {11.5f, false, Qt::AlignLeft, false, true, true});
    const QRect box(x0, y + p.S(76), x1 - x0, p.S(106));
    FillRounded(p, box, p.S(8), s.surface);
    OutlineRounded(p, box, p.S(8), s.border);
    DrawScanText(p, ScannerText(kCheckTheFollowing),
                 QRectF(box.left() + p.S(12), box.top() + p.S(8), box.width() - p.S(24), p.S(16)), s.textStrong,
                 {10.5f, true});
    // Kept in design units and scaled at each use, so rounding does not add up from line to line.
    // The lines start at 28, 50 and 72, and the last ends at 94, inside the box's 106. A fourth
    // line would need a higher box.
    int offset = 28;
    for (unsigned line : {kCheckPower, kCheckPaper, kCheckOtherProgram}) {
        DrawScanText(p, ScannerText(line),
                     QRectF(box.left() + p.S(12), box.top() + p.S(offset), box.width() - p.S(24), p.S(22)),
                     s.textSecondary, {10.5f, false, Qt::AlignLeft, false, true});
        offset += 22;
    }
}
