// Where everything of the scanner dialog lies: the window size of each screen, the header,
// content and footer bands, the footer buttons, and on the settings screen the three cards
// with their rows, fields, notices and option cards, scrolled by the state's offset. The
// layout also lists the clickable areas of what is enabled.
#pragma once

#include <QRect>
#include <QSize>

#include "scan-ocr/ScanHitList.h"
#include "scan-ocr/ScannerState.h"

// A footer button: its place, text, look and what a click does (none: disabled).
struct ScanFooterButton {
    QRect rect;
    unsigned text = 0;
    bool primary = false;
    int icon = -1;
    bool enabled = false;
    ScanHit kind = ScanHit::Scan;
    bool Shown() const { return !rect.isEmpty(); }
};

struct ScanSettingsLayout {
    int contentHeight = 0;
    int maxScroll = 0;
    QRect scannerCard, inputCard, outputCard;
    QRect deviceRow, deviceField, detectAgain, statusLine, driverRow;
    QRect probeNotice, helpBox, networkNotice;
    QRect sourceRow, sourceField, duplexRow, duplexCheck, colorRow, colorField, resolutionRow, resolutionField;
    QRect paperRow, paperField, customRow, widthEdit, heightEdit, qualityRow, qualityField, continuousRow,
        continuousCheck;
    QRect newDocumentCard, appendCard, appendNotice;
};

struct ScanLayout {
    QRect client, header, content, footer, closeButton, dragArea;
    ScanFooterButton right, left;
    ScanSettingsLayout settings;  // on the settings screen only
};

// The window's size for the state's screen; the work area's height bounds the settings screen.
QSize ScannerWindowSize(const ScannerState& state, ScanScale S, int workAreaHeight);
// The layout of the client size; the state's scroll offset is clamped into its range. A button
// whose words in the face are wider than its designed width grows to hold them.
ScanLayout LayOutScanner(ScannerState& state, QSize client, ScanScale S, const QString& fontFace);
// The clickable areas of the layout's enabled parts, in painting order.
void AddLayoutHits(const ScanLayout& layout, const ScannerState& state, ScanScale S, ScanHitList& hits);
// The check row of the scan-more screen.
QRect KeepSettingsRow(const ScanLayout& layout, ScanScale S);
