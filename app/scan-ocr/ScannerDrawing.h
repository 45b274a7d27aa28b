// The small painters the scanner dialog's screens are made of: text, buttons, dropdown fields
// and the open list, check rows, option cards, notice boxes, cards and their headings, row
// labels, step rows, the progress bar and the toast. Each draws into the painter of the frame
// with the style's colours; lengths are 96-DPI pixels scaled by S, text sizes are 96-DPI
// pixels drawn as points so that they follow the screen's DPI.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

#include "scan-ocr/ScanHitList.h"
#include "scan-ocr/ScanIcons.h"
#include "scan-ocr/ScannerStyle.h"

class QPainter;
struct ScanDropdownList;

struct ScanPaint {
    QPainter& painter;
    const ScannerStyle& style;
    ScanScale S;
};

struct ScanTextLook {
    float pixels = 11.5f;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool ellipsis = false;  // one line, cut with an ellipsis
    bool wrap = false;      // wrapped over the box's lines
    bool top = false;       // at the top of the box, not vertically centred
};

void DrawScanText(const ScanPaint& p, const QString& text, const QRectF& box, uint32_t color, const ScanTextLook& look);
int MeasureScanText(const ScanPaint& p, const QString& text, float pixels, bool bold = false);
int MeasureScanText(const QString& face, const QString& text, float pixels, bool bold = false);
void FillRounded(const ScanPaint& p, const QRectF& rect, double radius, uint32_t fill);
void OutlineRounded(const ScanPaint& p, const QRectF& rect, double radius, uint32_t color);
void DrawHorizontalRule(const ScanPaint& p, int x1, int x2, int y, uint32_t color);

// A button; icon: -1 for none.
struct ScanButtonLook {
    bool primary = false;
    bool small = false;
    bool enabled = true;
    bool hovered = false;
    int icon = -1;
};
void DrawScanButton(const ScanPaint& p, const QRect& rect, const QString& text, const ScanButtonLook& look);
void DrawDropdownField(const ScanPaint& p, const QRect& rect, const QString& text, bool enabled, bool hovered);
void DrawCheckRow(const ScanPaint& p, const QRect& rect, const QString& text, bool checked, bool enabled);
void DrawOptionCard(const ScanPaint& p, const QRect& rect, bool selected, bool enabled, const QString& title,
                    const QString& description);
void DrawNoticeBox(const ScanPaint& p, const QRect& rect, const QString& text, bool warning, ScanIcon icon);
void DrawCard(const ScanPaint& p, const QRect& rect);
void DrawCardHeading(const ScanPaint& p, const QRect& heading, ScanIcon icon, const QString& title,
                     const QString& rightText);
void DrawRowLabel(const ScanPaint& p, const QRect& row, const QString& text);
// A row of the creating screen's steps from (x, y) to right; y moves below it.
void DrawStepRow(const ScanPaint& p, int x, int& y, int right, const QString& text, bool done, bool active);
void DrawProgressBar(const ScanPaint& p, const QRect& rect, int percent, uint32_t track, uint32_t bar);
// The open list over the screen, with a catcher over the whole client and one item per row;
// the row under the cursor is lit.
void DrawDropdownList(const ScanPaint& p, const ScanDropdownList& list, const QRect& client, const QPoint& cursor,
                      ScanHitList& hits);
void DrawToast(const ScanPaint& p, const QString& text, const QRect& client);
