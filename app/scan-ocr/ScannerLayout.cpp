/*
 * Turns the dialog's state and a scale into pixel rectangles, which the painters draw into and the
 * hit list makes clickable. ScannerWindowSize picks the window first; LayOutScanner then cuts the
 * client area into bands, fills in the settings cards if that screen shows, and hangs the footer
 * buttons from the right edge. Card heights are worked out apart from the rows inside them, so a
 * change to a row must be made in both places. Laying out also writes to the state: it clamps or
 * resets the scroll offset.
 */
#include "scan-ocr/ScannerLayout.h"

#include <algorithm>

#include "scan-ocr/ScanIcons.h"
#include "scan-ocr/ScannerDrawing.h"
#include "scan-ocr/ScannerTexts.h"

namespace {

// The shortest settings window: its header, its footer and a few rows of settings between them.
constexpr int kSmallestSettingsHeight = 240;

using namespace scanner_texts;

// The width a button needs for its words (and icon) with a margin at both sides, at least its
// designed width.
int ButtonWidth(ScanScale S, int designed, const QString& text, float pixels, bool icon, const QString& face) {
    // An icon adds 16 units and a gap of 7, and the margins add 12 on each side. At scale 1, words
    // of 60 pixels with an icon need 60 + 23 + 24 = 107, which beats a designed width of 96;
    // without the icon they need 84 and the button stays at 96.
    const int words = MeasureScanText(face, text, pixels);
    return std::max(S(designed), words + (icon ? S(16) + S(7) : 0) + 2 * S(12));
}

// A rectangle from its left, top, right and bottom edges (right and bottom outside).
QRect Span(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// The probe's notice shows while the probe runs within its time or after its settings failed to come.
bool ProbeNoticeShown(const ScannerState& state) { return state.Detecting() || state.notResponding; }

// The heights must match the rows LayOutSettings places. At scale 1 the part below the driver row
// starts 39 + 34 + 18 + 44 = 135 below the card's top. The probe notice ends 50 further down, at
// 185, and the network notice 158 further down, at 293; the rest up to 195 or 307 is the bottom
// margin. The notice is tested first here and there, so it wins over the help box.
int ScannerCardHeight(const ScannerState& state, ScanScale S) {
    if (ProbeNoticeShown(state))
        return S(195);
    return state.ScannerListed() ? S(145) : S(307);
}

// Adds the three cards, the two gaps between them and 16 units, of which 14 lie above the first
// card. The custom paper row adds its 34 units to the input card, and the append notice adds 38,
// its gap of 8 and its height of 30. With a listed scanner, a standard paper size and a new
// document the sum at scale 1 is 145 + 287 + 105 + 20 + 16 = 573.
int SettingsContentHeight(const ScannerState& state, ScanScale S) {
    const int input = state.settings.paper == ScanSettings::kPaperCustom ? S(321) : S(287);
    const int output = state.output == ScanOutput::AppendToCurrent ? S(143) : S(105);
    return ScannerCardHeight(state, S) + input + output + 2 * S(10) + S(16);
}

// Needs layout.client and layout.content to be set already. Rectangles of parts that the state
// does not show are left at their empty default.
void LayOutSettings(ScanLayout& layout, ScannerState& state, ScanScale S, const QString& face) {
    ScanSettingsLayout& l = layout.settings;
    l.contentHeight = SettingsContentHeight(state, S);
    // Content of 573 pixels in a band of 410 can scroll by 163; content that fits gives 0.
    // Clamping the stored offset here keeps it valid when the window grows or a card gets shorter.
    l.maxScroll = std::max(0, l.contentHeight - layout.content.height());
    state.scrollOffset = std::clamp(state.scrollOffset, 0, l.maxScroll);
    const int cardLeft = S(16);
    const int cardRight = layout.client.width() - S(16);
    const int L = cardLeft + S(13);
    const int R = cardRight - S(13);
    const int X = L + S(88);
    const int firstRow = S(11) + S(28);

    // The scroll offset enters only here. The other cards hang from the bottom of the one above,
    // so they all move with it.
    const int scannerTop = layout.content.top() + S(14) - state.scrollOffset;
    l.scannerCard = Span(cardLeft, scannerTop, cardRight, scannerTop + ScannerCardHeight(state, S));
    const int y0 = scannerTop + firstRow;
    l.deviceRow = Span(L, y0, R, y0 + S(34));
    // The button's width is needed first because the device field gets what remains of the row,
    // less a gap of 7 units.
    const int detectWidth = ButtonWidth(S, 92, ScannerText(kDetectAgain), 11.0f, true, face);
    l.deviceField = Span(X, y0 + S(3), R - detectWidth - S(7), y0 + S(31));
    l.detectAgain = Span(R - detectWidth, y0 + S(3), R, y0 + S(31));
    // QRect::bottom() is the last row inside the rectangle, so the next free row is bottom() + 1.
    // The same correction appears wherever one part is stacked under another.
    l.statusLine = Span(X, l.deviceRow.bottom() + 1, R, l.deviceRow.bottom() + 1 + S(18));
    const int statusBottom = l.statusLine.bottom() + 1;
    l.driverRow = Span(L, statusBottom + S(6), R, statusBottom + S(28));
    const int y1 = statusBottom + S(44);
    if (ProbeNoticeShown(state)) {
        l.probeNotice = Span(L, y1 + S(8), R, y1 + S(50));
    } else if (!state.ScannerListed()) {
        l.helpBox = Span(L, y1 + S(4), R, y1 + S(104));
        l.networkNotice = Span(L, y1 + S(112), R, y1 + S(158));
    }

    const int inputTop = l.scannerCard.bottom() + 1 + S(10);
    const bool custom = state.settings.paper == ScanSettings::kPaperCustom;
    l.inputCard = Span(cardLeft, inputTop, cardRight, inputTop + (custom ? S(321) : S(287)));
    int row = inputTop + firstRow;
    // Each call hands out the next row and moves down by one, so the order of the calls below is
    // the order on screen. Leaving out the custom row closes the gap without further work.
    const auto nextRow = [&row, &S, L, R] {
        const QRect rect = Span(L, row, R, row + S(34));
        row += S(34);
        return rect;
    };
    const auto field = [&S, X](const QRect& r, int width) {
        return Span(X, r.top() + S(3), X + S(width), r.top() + S(31));
    };
    const auto check = [&S, X, R](const QRect& r) { return Span(X, r.top() + S(4), R, r.top() + S(30)); };
    l.sourceRow = nextRow();
    l.sourceField = field(l.sourceRow, 240);
    l.duplexRow = nextRow();
    l.duplexCheck = check(l.duplexRow);
    l.colorRow = nextRow();
    l.colorField = field(l.colorRow, 240);
    l.resolutionRow = nextRow();
    l.resolutionField = field(l.resolutionRow, 240);
    l.paperRow = nextRow();
    l.paperField = field(l.paperRow, 240);
    if (custom) {
        l.customRow = nextRow();
        l.widthEdit = Span(X, l.customRow.top() + S(3), X + S(58), l.customRow.top() + S(31));
        l.heightEdit = Span(X + S(80), l.customRow.top() + S(3), X + S(138), l.customRow.top() + S(31));
    }
    l.qualityRow = nextRow();
    l.qualityField = field(l.qualityRow, 210);
    l.continuousRow = nextRow();
    l.continuousCheck = check(l.continuousRow);

    const int outputTop = l.inputCard.bottom() + 1 + S(10);
    const bool append = state.output == ScanOutput::AppendToCurrent;
    l.outputCard = Span(cardLeft, outputTop, cardRight, outputTop + (append ? S(143) : S(105)));
    const int y = outputTop + firstRow;
    // At scale 1 a client width of 572 gives L = 29 and R = 543, so each card is (514 - 8) / 2 =
    // 253 wide. The second card runs to R and takes the odd pixel if there is one.
    const int half = (R - L - S(8)) / 2;
    l.newDocumentCard = Span(L, y, L + half, y + S(56));
    l.appendCard = Span(L + half + S(8), y, R, y + S(56));
    if (append)
        l.appendNotice = Span(L, y + S(56) + S(8), R, y + S(56) + S(38));
}

// What a screen asks of a footer button before it is placed: a text id of 0 means no button, an
// icon of -1 means none, and the width is in design units.
struct FooterPlan {
    unsigned text;
    int width;
    bool primary;
    int icon;
    bool enabled;
    ScanHit kind;
};

// Both plans start out as no button, so a screen with a single action sets just the right one.
void PlaceFooter(ScanLayout& layout, const ScannerState& state, ScanScale S, const QString& face) {
    FooterPlan right{0, 0, false, -1, false, ScanHit::Scan};
    FooterPlan left = right;
    constexpr int kScannerIcon = int(ScanIcon::Scanner);
    constexpr int kSaveIcon = int(ScanIcon::Save);
    switch (state.screen) {
    case ScanScreen::Settings:
        right = {kScan, 96, true, kScannerIcon, state.CanStartScan(), ScanHit::Scan};
        left = {kCancel, 78, false, -1, true, ScanHit::SettingsCancel};
        break;
    case ScanScreen::Scanning: right = {kCancelScan, 96, false, -1, state.scanRunning, ScanHit::CancelScan}; break;
    case ScanScreen::ScanMore:
        right = {kScanMore, 112, true, -1, true, ScanHit::ScanMore};
        left = {kFinishAndCreate, 118, false, -1, true, ScanHit::FinishAndCreate};
        break;
    case ScanScreen::Creating:
        // Once the cancel has been requested the button stays in view but disabled, so it cannot
        // be clicked twice.
        right = {kCancel, 78, false, -1, !state.buildCancelRequested, ScanHit::CancelBuild};
        break;
    case ScanScreen::Done:
        if (state.output == ScanOutput::AppendToCurrent) {
            right = {kDone, 80, true, -1, true, ScanHit::DoneOrSaveLater};
        } else {
            right = {kSave, 92, true, kSaveIcon, true, ScanHit::Save};
            left = {kSaveLater, 90, false, -1, true, ScanHit::DoneOrSaveLater};
        }
        break;
    case ScanScreen::Error:
        right = {kRetry, 78, true, -1, true, ScanHit::Retry};
        left = {kClose, 78, false, -1, true, ScanHit::CloseAfterError};
        break;
    }
    const int height = S(33);
    const int top = layout.footer.top() + (layout.footer.height() - height) / 2;
    const int rightEdge = layout.client.width() - S(18);
    const auto place = [&](const FooterPlan& plan, int edge) {
        ScanFooterButton button;
        // The default button has an empty rectangle, which makes Shown() false for the painter and
        // the hit list.
        if (plan.text == 0)
            return button;
        const int width = ButtonWidth(S, plan.width, ScannerText(plan.text), 12.5f, plan.icon >= 0, face);
        button.rect = Span(edge - width, top, edge, top + height);
        button.text = plan.text;
        button.primary = plan.primary;
        button.icon = plan.icon;
        button.enabled = plan.enabled;
        button.kind = plan.kind;
        return button;
    };
    // The right button goes first because its words may widen it, and the left one ends 8 units
    // before its actual edge.
    layout.right = place(right, rightEdge);
    if (layout.right.Shown())
        layout.left = place(left, layout.right.rect.left() - S(8));
}

}  // namespace

QSize ScannerWindowSize(const ScannerState& state, ScanScale S, int workAreaHeight) {
    switch (state.screen) {
    case ScanScreen::Settings: {
        // The 110 units are the header's 52 and the footer's 58, so content of 573 makes a window
        // of 683 at scale 1. Shorter content still gets 600.
        int height = std::max(SettingsContentHeight(state, S) + S(110), S(600));
        // On a short screen the window keeps to it, with a margin while there is room for one,
        // and the settings between its header and footer scroll.
        const int room = workAreaHeight > S(520) + S(48) ? workAreaHeight - S(48) : workAreaHeight;
        // At scale 1 a work area of 700 leaves 652, so a window of 683 shrinks to 652. An area of
        // 500 is used whole, and one of 200 is raised to the smallest height, 240. A work area of
        // zero or less sets no limit.
        if (room > 0 && room < height)
            height = std::max(room, S(kSmallestSettingsHeight));
        return {S(572), height};
    }
    case ScanScreen::Scanning: return {S(540), S(480)};
    case ScanScreen::ScanMore: return {S(460), S(310)};
    case ScanScreen::Creating: return {S(460), S(280)};
    case ScanScreen::Done: return {S(460), S(420)};
    case ScanScreen::Error: return {S(460), S(340)};
    }
    return {S(460), S(340)};
}

ScanLayout LayOutScanner(ScannerState& state, QSize client, ScanScale S, const QString& fontFace) {
    ScanLayout layout;
    const int w = client.width();
    const int h = client.height();
    layout.client = QRect(0, 0, w, h);
    layout.header = QRect(0, 0, w, S(52));
    layout.footer = Span(0, h - S(58), w, h);
    layout.content = Span(0, layout.header.bottom() + 1, w, layout.footer.top());
    layout.closeButton = Span(w - S(36), S(12), w - S(12), S(36));
    // On the settings screen the drag area stops 48 units from the right edge, clear of the close
    // button, which starts at 36.
    layout.dragArea = state.screen == ScanScreen::Settings ? Span(0, 0, w - S(48), S(52)) : layout.header;
    if (state.screen == ScanScreen::Settings)
        LayOutSettings(layout, state, S, fontFace);
    else
        state.scrollOffset = 0;
    PlaceFooter(layout, state, S, fontFace);
    return layout;
}

// The sum repeats the vertical steps of PaintScanMoreScreen: 20 to its first line, 44 and 50 to
// the box, then the box's 66 and a gap of 12. Change them together. The painter and the hit list
// both call this function, so the check row and its click area coincide.
QRect KeepSettingsRow(const ScanLayout& layout, ScanScale S) {
    const int top = layout.content.top() + S(20) + S(44) + S(50) + S(78);
    return Span(S(18) + S(4), top, layout.client.width() - S(18), top + S(24));
}

void AddLayoutHits(const ScanLayout& layout, const ScannerState& state, ScanScale S, ScanHitList& hits) {
    if (state.screen == ScanScreen::Settings) {
        const ScanSettingsLayout& l = layout.settings;
        // Only what lies in the content band can be clicked; the rest is scrolled away.
        const auto add = [&hits, &layout](const QRect& rect, ScanHit kind, int data = 0) {
            const QRect visible = rect.intersected(layout.content);
            if (!visible.isEmpty())
                hits.Add(visible, kind, data);
        };
        // Both flags are tested, so a probe that still runs blocks a new one even when Detecting()
        // is already false.
        if (!state.Detecting() && !state.probeRunning)
            add(l.detectAgain, ScanHit::DetectAgain);
        if (!state.Detecting() && !state.deviceInfo.sourceNames.isEmpty())
            add(l.deviceField, ScanHit::DropdownField, int(ScanDropdown::Device));
        if (state.DropdownsEnabled()) {
            add(l.sourceField, ScanHit::DropdownField, int(ScanDropdown::Source));
            if (state.DuplexPossible())
                add(l.duplexCheck, ScanHit::Duplex);
            add(l.colorField, ScanHit::DropdownField, int(ScanDropdown::Color));
            add(l.resolutionField, ScanHit::DropdownField, int(ScanDropdown::Resolution));
            add(l.paperField, ScanHit::DropdownField, int(ScanDropdown::Paper));
        }
        if (!state.Detecting()) {
            add(l.qualityField, ScanHit::DropdownField, int(ScanDropdown::Quality));
            add(l.continuousCheck, ScanHit::AskAfterBatch);
        }
        add(l.newDocumentCard, ScanHit::NewDocumentCard);
        if (state.documentAvailable)
            add(l.appendCard, ScanHit::AppendCard);
        // The close button lies in the header, outside the content band, so it has to bypass the
        // clipping helper.
        hits.Add(layout.closeButton, ScanHit::CloseButton);
    }
    if (state.screen == ScanScreen::ScanMore)
        hits.Add(KeepSettingsRow(layout, S), ScanHit::KeepSettings);
    for (const ScanFooterButton* button : {&layout.left, &layout.right}) {
        if (button->Shown() && button->enabled)
            hits.Add(button->rect, button->kind);
    }
}
