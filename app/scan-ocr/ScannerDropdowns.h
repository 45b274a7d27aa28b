// The choices of the scanner dialog's dropdown fields: the text each value shows, and the
// rows, values and marked row of the list a field opens.
#pragma once

#include <QString>

#include "scan-ocr/ScanHitList.h"
#include "scan-ocr/ScannerState.h"

QString SourceName(int source);
QString ColourName(int color);
QString DpiText(int dpi);
QString PaperName(int paper);
QString QualityName(int quality);

// The paper sizes the scanner's glass holds, A4, Letter, Legal and A5 in that order; all of
// them while the glass is not known.
QList<int> OfferedPapers(const ScannerDeviceInfo& info);

// The list of the field, anchored at the field's rectangle; no rows when there is nothing to
// choose.
ScanDropdownList BuildDropdown(ScanDropdown field, const ScannerState& state, const QRect& anchor);
