// The painters of the scanner dialog's screens, each reading the state and the layout: the
// header and footer bands every screen shares, and the content of the six screens. hovered is
// the rectangle of the clickable area under the mouse (empty for none).
#pragma once

#include <QRect>

#include "scan-ocr/ScannerDrawing.h"
#include "scan-ocr/ScannerLayout.h"
#include "scan-ocr/ScannerState.h"

void PaintScannerHeader(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state, const QRect& hovered);
void PaintScannerFooter(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state, const QRect& hovered);
void PaintSettingsScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state, const QRect& hovered);
void PaintScanningScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state);
void PaintScanMoreScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state);
void PaintCreatingScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state);
void PaintDoneScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state);
void PaintErrorScreen(const ScanPaint& p, const ScanLayout& layout, const ScannerState& state);

// What the settings screen and its header say of the state: the scanner's status line, the
// state tag's text, the probe's notice and the note beside "Scan both sides" (string ids).
QString ScannerStatusLine(const ScannerState& state);
unsigned ScannerStateTag(const ScannerState& state);
unsigned ProbeNoticeText(const ScannerState& state);
unsigned DuplexNoteText(const ScannerState& state);

// The size of the pages held, as the scanning and scan-more screens show it.
QString PagesSizeText(const ScannerState& state);
