// The settings screen of the scanner dialog: the Scanner, Input and Output cards, clipped to
// the content band and scrolled by the state's offset.
#include <QPainter>

#include "scan-ocr/ScannerDropdowns.h"
#include "scan-ocr/ScannerScreens.h"
#include "scan-ocr/ScannerTexts.h"
#include "ui/ThemeColor.h"

namespace {

using namespace scanner_texts;

// A card with its heading along its top, inside the card's inner margins.
void DrawTitledCard(const ScanPaint& p, const QRect& card, ScanIcon icon, const QString& title,
                    const QString& rightText) {
    // The card goes down first because the heading is painted over it. The heading band is inset
    // 13 units on both sides, so a card 400 wide at scale 1 gives a band 374 wide, 28 high and 11
    // below the card's top.
    DrawCard(p, card);
    DrawCardHeading(p, QRect(card.left() + p.S(13), card.top() + p.S(11), card.width() - 2 * p.S(13), p.S(28)), icon,
                    title, rightText);
}

// Draws from the top down: device row, status line, driver row, then the notice and the help box
// where the layout gives them room. It changes nothing in the state; what is greyed or coloured is
// worked out afresh at each paint.
void PaintScannerCard(const ScanPaint& p, const ScanSettingsLayout& l, const ScannerState& state,
                      const QRect& hovered) {
    const ScannerStyle& s = p.style;
    // The Scanner card names the scanning layer in place of a text of its own.
    DrawTitledCard(p, l.scannerCard, ScanIcon::Scanner, ScannerText(kScannerCard), QStringLiteral("SANE"));
    const int L = l.deviceRow.left();
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge
    // itself: left 10 and width 100 give right() 109 and R 110.
    const int R = l.deviceRow.right() + 1;
    DrawRowLabel(p, l.deviceRow, ScannerText(kDeviceLabel));
    const bool listed = !state.deviceInfo.sourceNames.isEmpty();
    // Probing hides the stored device name, since the list is being made anew. While the chosen
    // scanner's settings are being read the name shows again, but the field stays disabled because
    // Detecting() still holds.
    const QString device = state.probing ? ScannerText(kDetectingScanners)
                           : listed      ? state.settings.device
                                         : ScannerText(kNoScannerDetected);
    const bool deviceEnabled = !state.Detecting() && listed;
    // Hover is found by comparing whole rectangles, so hovered has to be exactly the field's
    // rectangle from this layout. It is joined with the enabled flag so that a disabled field does
    // not light up.
    DrawDropdownField(p, l.deviceField, device, deviceEnabled, deviceEnabled && hovered == l.deviceField);
    ScanButtonLook detect;
    detect.small = true;
    // Both tests are needed: after a scanner stops responding, Detecting() is false while the old
    // probe may still be stuck. The button stays disabled until that probe has answered, so a
    // second one is not started from here beside it.
    detect.enabled = !state.Detecting() && !state.probeRunning;
    detect.hovered = detect.enabled && hovered == l.detectAgain;
    detect.icon = int(ScanIcon::Refresh);
    DrawScanButton(p, l.detectAgain, ScannerText(kDetectAgain), detect);
    DrawHorizontalRule(p, L, R, l.deviceRow.bottom(), s.textTint10);

    // Probing is left out because an empty list means nothing until the search ends. With kReady
    // and at least one source name the line counts as good, even if the settings never came.
    const bool failed = !state.probing && !state.ScannerListed();
    const uint32_t iconColor = failed ? s.danger : s.textMuted;
    const uint32_t textColor = state.Detecting() ? s.textMuted
                               : failed          ? theme_color::Blend(s.danger, s.text, 0.55f)
                                                 : s.textMuted;
    DrawScanIcon(p.painter, ScanIcon::Information,
                 QRectF(l.statusLine.left(), l.statusLine.top() + p.S(3), p.S(12), p.S(12)), iconColor, 1.2f);
    DrawScanText(p, ScannerStatusLine(state),
                 QRectF(l.statusLine.left() + p.S(18), l.statusLine.top(), l.statusLine.width() - p.S(18),
                        l.statusLine.height()),
                 textColor, {10.5f, false, Qt::AlignLeft, true});

    // SANE drives every scanner from here: there is no window of the scanner's own to hand over to.
    DrawCheckRow(p, l.driverRow, ScannerText(kUseDriverWindow), false, false);
    DrawScanText(p, ScannerText(kNoDriverWindow),
                 QRectF(l.driverRow.left() + p.S(22), l.driverRow.bottom() + 1, l.driverRow.width() - p.S(22), p.S(15)),
                 s.textMuted, {10.0f, false, Qt::AlignLeft, true});

    // An empty rectangle is the layout's way of saying that a part is not shown. The painter
    // follows it and does not decide again from the state, so the space reserved and the things
    // drawn agree.
    if (!l.probeNotice.isEmpty()) {
        const bool warning = ProbeNoticeText(state) == kNotRespondingNotice;
        DrawNoticeBox(p, l.probeNotice, ScannerText(ProbeNoticeText(state)), warning,
                      warning ? ScanIcon::Warning : ScanIcon::Information);
    }
    if (!l.helpBox.isEmpty()) {
        const QRect& box = l.helpBox;
        // The badge is centred by halving the width left over: in a box 400 wide at scale 1 it
        // starts 181 from the left. It covers 4 to 42 from the top, the title 46 to 64, and the
        // body runs from 66 to 2 short of the bottom; moving one means moving the others.
        const QRect badge(box.left() + (box.width() - p.S(38)) / 2, box.top() + p.S(4), p.S(38), p.S(38));
        FillRounded(p, badge, p.S(10), s.textTint12);
        DrawScanIcon(p.painter, ScanIcon::Scanner,
                     QRectF(badge.left() + p.S(9), badge.top() + p.S(9), p.S(20), p.S(20)), s.textMuted, 1.3f);
        // The texts for no scanner are the default, so a status without a branch below still gets
        // a title and body that belong together.
        unsigned title = kHelpNoScannerTitle, body = kHelpNoScannerBody;
        if (state.deviceInfo.status == ScannerDeviceInfo::kNoLibrary) {
            title = kHelpNoLibraryTitle;
            body = kHelpNoLibraryBody;
        } else if (state.deviceInfo.status == ScannerDeviceInfo::kCannotOpen) {
            title = kHelpCannotOpenTitle;
            body = kHelpCannotOpenBody;
        }
        DrawScanText(p, ScannerText(title), QRectF(box.left(), box.top() + p.S(46), box.width(), p.S(18)),
                     s.textSecondary, {12.0f, false, Qt::AlignHCenter, true});
        DrawScanText(p, ScannerText(body),
                     QRectF(box.left() + p.S(20), box.top() + p.S(66), box.width() - p.S(40), box.height() - p.S(68)),
                     s.textMuted, {10.5f, false, Qt::AlignHCenter, false, true, true});
        // Drawn only along with the help box; its rectangle is not tested by itself.
        DrawNoticeBox(p, l.networkNotice, ScannerText(kNetworkScannerNotice), true, ScanIcon::Warning);
    }
}

void PaintInputCard(const ScanPaint& p, const ScanSettingsLayout& l, const ScannerState& state, const QRect& hovered) {
    const ScannerStyle& s = p.style;
    const ScanSettings& settings = state.settings;
    DrawTitledCard(p, l.inputCard, ScanIcon::InputTray, ScannerText(kInputCard), ScannerText(kCustomSettings));
    const int L = l.sourceRow.left();
    const int R = l.sourceRow.right() + 1;
    const bool choosable = state.DropdownsEnabled();
    // Draws one labelled dropdown row. Going through one helper keeps the rule that only an
    // enabled field shows hover the same for source, colour, resolution, paper and quality.
    const auto field = [&](const QRect& row, unsigned label, const QRect& rect, const QString& text, bool enabled) {
        DrawRowLabel(p, row, ScannerText(label));
        DrawDropdownField(p, rect, text, enabled, enabled && hovered == rect);
    };
    field(l.sourceRow, kSourceLabel, l.sourceField, SourceName(settings.source), choosable);
    DrawRowLabel(p, l.duplexRow, ScannerText(kDuplex));
    const bool duplexPossible = state.DuplexPossible();
    // The tick shows what will take effect, not only what is stored: with duplex chosen and the
    // source then set to the flatbed, the box is unticked and disabled while settings.duplex keeps
    // its value and shows again once a feeder source is chosen.
    DrawCheckRow(p, l.duplexCheck, ScannerText(kScanBothSides), settings.duplex && duplexPossible, duplexPossible);
    const int noteLeft = l.duplexCheck.left() + p.S(142);
    DrawScanText(p, ScannerText(DuplexNoteText(state)),
                 QRectF(noteLeft, l.duplexCheck.top(), l.duplexCheck.right() + 1 - noteLeft, l.duplexCheck.height()),
                 s.textMuted, {10.0f, false, Qt::AlignLeft, true});
    field(l.colorRow, kColorModeLabel, l.colorField, ColourName(settings.color), choosable);
    field(l.resolutionRow, kResolutionLabel, l.resolutionField, DpiText(settings.dpi), choosable);
    field(l.paperRow, kPaperSize, l.paperField, PaperName(settings.paper), choosable);
    if (!l.customRow.isEmpty()) {
        DrawRowLabel(p, l.customRow, ScannerText(kCustomSize));
        // While the size cannot be changed the edits are away: their values show greyed.
        if (!state.CustomSizeShown()) {
            for (const auto& [rect, value] :
                 {std::pair{l.widthEdit, settings.customWidthMm}, std::pair{l.heightEdit, settings.customHeightMm}}) {
                FillRounded(p, rect, p.S(4), s.textTint5);
                OutlineRounded(p, rect, p.S(4), s.divider);
                DrawScanText(p, QString::number(value), QRectF(rect).adjusted(p.S(6), 0, -p.S(6), 0), s.textTint38,
                             {11.5f});
            }
        }
        DrawScanText(p, QStringLiteral("×"),
                     QRectF(l.widthEdit.right() + 1 + p.S(4), l.widthEdit.top(), p.S(18), l.widthEdit.height()),
                     s.textMuted, {10.5f, false, Qt::AlignHCenter});
        DrawScanText(p, ScannerText(kMillimetres),
                     QRectF(l.heightEdit.right() + 1 + p.S(7), l.heightEdit.top(), p.S(30), l.heightEdit.height()),
                     s.textMuted, {10.5f});
        // Tested apart from the greyed values above, so the note can also appear while the size
        // cannot be edited. The glass is rounded to whole millimetres for the text only: 215.9 by
        // 297 reads as 216 and 297.
        if (state.CustomSizeCut()) {
            const PaperSizeMm& glass = state.deviceInfo.scanArea;
            // Repeats the 7 and 30 units of the "mm" text above and adds a gap of 10, so the note
            // starts 47 units right of the height field at scale 1. A change to the place or width
            // of "mm" has to be made here too.
            const int cutLeft = l.heightEdit.right() + 1 + p.S(7) + p.S(30) + p.S(10);
            DrawScanText(p, ScannerText(kCutToScanArea).arg(qRound(glass.width)).arg(qRound(glass.height)),
                         QRectF(cutLeft, l.customRow.top(), R - cutLeft, l.customRow.height()),
                         theme_color::Blend(s.danger, s.text, 0.55f), {10.0f, false, Qt::AlignLeft, true});
        }
    }
    // Quality, like the prompt after each batch, asks only that no detection is under way; unlike
    // the four dropdowns above it can be changed with no scanner listed.
    field(l.qualityRow, kImageQuality, l.qualityField, QualityName(settings.quality), !state.Detecting());
    DrawScanText(p, ScannerText(kBilevelAlwaysG4),
                 QRectF(l.qualityField.right() + 1 + p.S(10), l.qualityRow.top(),
                        R - (l.qualityField.right() + 1 + p.S(10)), l.qualityRow.height()),
                 s.textMuted, {10.0f, false, Qt::AlignLeft, true});
    DrawRowLabel(p, l.continuousRow, ScannerText(kContinuousLabel));
    DrawCheckRow(p, l.continuousCheck, ScannerText(kAskAfterEachBatch), settings.promptMore, !state.Detecting());
    // The continuous row is left out because it closes the card and needs no rule beneath it. The
    // custom row is empty when it is not shown, and the test below then skips its rule.
    for (const QRect* row :
         {&l.sourceRow, &l.duplexRow, &l.colorRow, &l.resolutionRow, &l.paperRow, &l.customRow, &l.qualityRow}) {
        if (!row->isEmpty())
            DrawHorizontalRule(p, L, R, row->bottom(), s.textTint10);
    }
}

void PaintOutputCard(const ScanPaint& p, const ScanSettingsLayout& l, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    DrawTitledCard(p, l.outputCard, ScanIcon::DocumentPlus, ScannerText(kOutputCard), ScannerText(kSaveAsPdf));
    const bool append = state.output == ScanOutput::AppendToCurrent;
    // A new document can be chosen at any time, while appending needs an available document;
    // without one the second card is disabled and its text gives the reason.
    DrawOptionCard(p, l.newDocumentCard, !append, true, ScannerText(kNewDocumentTitle), ScannerText(kNewDocumentText));
    DrawOptionCard(p, l.appendCard, append, state.documentAvailable, ScannerText(kAppendTitle),
                   ScannerText(state.documentAvailable ? kAppendText : kNoEditableDocument));
    // The notice is the last part of the card, so leaving here skips nothing else. Anything added
    // after this line would be drawn only when the notice is.
    if (l.appendNotice.isEmpty())
        return;
    const QRect& box = l.appendNotice;
    FillRounded(p, box, p.S(8), s.textTint6);
    OutlineRounded(p, box, p.S(8), s.textTint10);
    DrawScanIcon(p.painter, ScanIcon::Document, QRectF(box.left() + p.S(9), box.top() + p.S(7), p.S(14), p.S(14)),
                 s.textMuted, 1.3f);
    // x runs along the line as the three pieces are set one after another. The first and last stop
    // 100 units short of the right edge, which leaves a gap of 10 before the page count, whose box
    // starts 90 units from that edge.
    int x = box.left() + p.S(30);
    const QString lead = ScannerText(kInsertAtEndOf);
    DrawScanText(p, lead, QRectF(x, box.top(), box.right() + 1 - p.S(100) - x, box.height()), s.textSecondary, {10.5f});
    x += MeasureScanText(p, lead, 10.5f);
    // Measured at the size and weight it is drawn with, so that the next text starts where the
    // title ends. At scale 1 a title measuring 300 gets 220 and one measuring 90 gets 90, so a
    // long title cannot push the rest away.
    const int titleWidth = std::min(MeasureScanText(p, state.documentTitle, 10.5f, true), p.S(220));
    DrawScanText(p, state.documentTitle, QRectF(x, box.top(), titleWidth, box.height()), s.textStrong,
                 {10.5f, true, Qt::AlignLeft, true});
    x += titleWidth;
    DrawScanText(p, ScannerText(kAfterDocumentTitle),
                 QRectF(x, box.top(), box.right() + 1 - p.S(100) - x, box.height()), s.textSecondary,
                 {10.5f, false, Qt::AlignLeft, true});
    DrawScanText(p, ScannerText(kCurrentPages).arg(state.documentPageCount),
                 QRectF(box.right() + 1 - p.S(90), box.top(), p.S(80), box.height()), s.textMuted,
                 {10.5f, false, Qt::AlignRight});
}

}  // namespace

// The first condition that holds decides the line, so the order matters. Work in progress comes
// before any result, and a scanner that did not respond comes before its features, which would
// otherwise be told from settings that never arrived.
QString ScannerStatusLine(const ScannerState& state) {
    if (state.probing)
        return ScannerText(kLookingForScanners);
    if (state.readingSettings)
        return ScannerText(kReadingSettings);
    if (state.notResponding)
        return ScannerText(kSettingsNotAvailable);
    // Has to come before the ScannerListed() test, which is false for these statuses as well and
    // would turn both reasons into the general "no scanner" text.
    switch (state.deviceInfo.status) {
    case ScannerDeviceInfo::kNoLibrary: return ScannerText(kStatusNoLibrary);
    case ScannerDeviceInfo::kCannotOpen: return ScannerText(kStatusCannotOpen);
    default: break;
    }
    if (!state.ScannerListed())
        return ScannerText(kStatusNoScanner);
    QString text = ScannerText(state.deviceInfo.hasFeeder ? kFlatbedAndFeeder : kFlatbedOnly);
    if (state.deviceInfo.hasDuplex)
        text += QStringLiteral(" · ") + ScannerText(kDuplexSupported);
    return text;
}

// Not responding wins over a slow search, as both flags may be set. The id is returned rather than
// the text so that the painter can compare it to choose the warning look.
unsigned ProbeNoticeText(const ScannerState& state) {
    if (state.notResponding)
        return kNotRespondingNotice;
    return state.slowProbe ? kSlowProbeNotice : kProbeNotice;
}

unsigned DuplexNoteText(const ScannerState& state) {
    // Said only of a scanner that told what it has: one that has not may still have a duplex feeder.
    return state.ScannerKnown() && !state.deviceInfo.hasDuplex ? kNoDuplexOnScanner : kFeederOnly;
}

void PaintSettingsScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state,
                         const QRect& hovered) {
    // The clip would otherwise stay on the painter and cut off whatever is drawn after this screen
    // outside the content band. No scroll offset is added here: the layout's rectangles are used
    // as they stand.
    p.painter.save();
    p.painter.setClipRect(layout.content);
    PaintScannerCard(p, layout.settings, state, hovered);
    PaintInputCard(p, layout.settings, state, hovered);
    PaintOutputCard(p, layout.settings, state);
    p.painter.restore();
}
