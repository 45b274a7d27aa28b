// The header and footer bands of the scanner dialog's screens.
#include <QColor>
#include <QPainter>

#include "scan-ocr/ScannerScreens.h"
#include "scan-ocr/ScannerTexts.h"

namespace {

using namespace scanner_texts;

// Gives the text id of the title. Done gives 0 because PaintScannerHeader returns on that screen
// before it asks for a title. A failed build and a failed scan share the Error screen, so
// buildFailed chooses between their two titles.
unsigned HeaderTitle(const ScannerState& state) {
    switch (state.screen) {
    case ScanScreen::Settings: return kSettingsTitle;
    case ScanScreen::Scanning: return kScanningTitle;
    case ScanScreen::ScanMore: return kScanMoreTitle;
    case ScanScreen::Creating: return kCreatingPdf;
    case ScanScreen::Done: return 0;
    case ScanScreen::Error: return state.buildFailed ? kFailedToCreate : kScanFailed;
    }
    return 0;
}

// The state tag at the right of the header: its text and the colour of its dot.
void PaintStateTag(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state) {
    const ScannerStyle& s = p.style;
    // The id decides both the words and the dot. An id not tested below, such as kStateReady,
    // keeps the success colour.
    const unsigned text = ScannerStateTag(state);
    uint32_t dot = s.success;
    if (text == kStateWorking || text == kStateDetecting)
        dot = s.accent;
    else if (text == kStateNotResponding || text == kStateNoScanner)
        dot = s.danger;
    const QString tag = ScannerText(text);
    // The tag is laid out from right to left. On the settings screen it ends 46 units from the
    // edge, since the close button begins 36 units from it; elsewhere it ends at the 18 unit
    // margin. The measured text width then fixes where the text starts, and the dot goes 10 units
    // before that.
    const int textEnd = layout.client.width() - (state.screen == ScanScreen::Settings ? p.S(46) : p.S(18));
    const int textLeft = textEnd - MeasureScanText(p, tag, 10.5f);
    const int dotSize = p.S(6);
    const int dotLeft = textLeft - p.S(10);
    FillRounded(p, QRectF(dotLeft, layout.header.center().y() - dotSize / 2.0, dotSize, dotSize), dotSize / 2.0, dot);
    DrawScanText(p, tag, QRectF(textLeft, 0, textEnd - textLeft + 1, layout.header.height()), s.textMuted, {10.5f});
}

}  // namespace

// The order of the tests is the priority: scanning hides what the probe found, and a running
// detection hides an earlier failure to respond. PaintStateTag picks the dot's colour by the ids
// returned here, so a new id needs its colour there.
unsigned ScannerStateTag(const ScannerState& state) {
    if (state.screen == ScanScreen::Scanning)
        return kStateWorking;
    if (state.Detecting())
        return kStateDetecting;
    if (state.notResponding)
        return kStateNotResponding;
    return state.ScannerListed() ? kStateReady : kStateNoScanner;
}

// Draws nothing on the Done screen, whose painter starts 26 units below the window's top and so
// uses the room of this band.
void PaintScannerHeader(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state, const QRect& hovered) {
    if (state.screen == ScanScreen::Done)
        return;
    const ScannerStyle& s = p.style;
    p.painter.fillRect(layout.header, QColor::fromRgba(s.windowBackground));
    const bool error = state.screen == ScanScreen::Error;
    const QRect badge(p.S(18), p.S(13), p.S(26), p.S(26));
    FillRounded(p, badge, p.S(7), error ? s.dangerTint : s.accentTint);
    DrawScanIcon(p.painter, error ? ScanIcon::Warning : ScanIcon::Scanner,
                 QRectF(badge.left() + p.S(5), badge.top() + p.S(5), p.S(15), p.S(15)), error ? s.danger : s.accent,
                 1.4f);
    DrawScanText(p, ScannerText(HeaderTitle(state)),
                 QRectF(p.S(54), 0, layout.client.width() - p.S(150) - p.S(54), layout.header.height()), s.textStrong,
                 {14.0f, true, Qt::AlignLeft, true});
    if (state.screen == ScanScreen::Settings || state.screen == ScanScreen::Scanning)
        PaintStateTag(p, layout, state);
    if (state.screen == ScanScreen::Settings) {
        // Hovering is found by comparing whole rectangles, so the caller must pass the button's
        // rectangle exactly as AddLayoutHits registers it.
        if (hovered == layout.closeButton)
            FillRounded(p, layout.closeButton, p.S(6), s.cardBackground);
        DrawScanIcon(p.painter, ScanIcon::Cross,
                     QRectF(layout.closeButton.left() + p.S(6), layout.closeButton.top() + p.S(6), p.S(12), p.S(12)),
                     s.textMuted, 1.5f);
    }
    DrawHorizontalRule(p, 0, layout.client.width(), layout.header.bottom(), s.textTint10b);
}

void PaintScannerFooter(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state, const QRect& hovered) {
    const ScannerStyle& s = p.style;
    DrawHorizontalRule(p, 0, layout.client.width(), layout.footer.top(), s.textTint10b);
    QString status;
    uint32_t color = s.textMuted;
    switch (state.screen) {
    case ScanScreen::Settings:
        status = ScannerText(state.Detecting()       ? kSettingsAfterDetection
                             : state.ScannerListed() ? kSettingsUsed
                                                     : kConnectScanner);
        break;
    case ScanScreen::Scanning:
        status = state.settings.device;
        color = s.textMuted;
        break;
    case ScanScreen::Creating: status = ScannerText(kOriginalsUntouched); break;
    default: break;
    }
    // The status text may run up to 30 units before the leftmost button. With no button shown it
    // has no right bound and is left out.
    const ScanFooterButton& leftmost = layout.left.Shown() ? layout.left : layout.right;
    if (!status.isEmpty() && leftmost.Shown())
        DrawScanText(
            p, status,
            QRectF(p.S(18), layout.footer.top(), leftmost.rect.left() - p.S(30) - p.S(18), layout.footer.height()),
            color, {10.5f, false, Qt::AlignLeft, true});
    for (const ScanFooterButton* button : {&layout.left, &layout.right}) {
        if (!button->Shown())
            continue;
        ScanButtonLook look;
        look.primary = button->primary;
        look.enabled = button->enabled;
        // A disabled button keeps its plain look even when the pointer's rectangle matches it.
        look.hovered = button->enabled && hovered == button->rect;
        look.icon = button->icon;
        DrawScanButton(p, button->rect, ScannerText(button->text), look);
    }
}
