// The two written forms of a compare: the merged PDF (old and new pages alternating, a blank
// page where one file has no page, a translucent square over every change the kind filter
// shows) and the UTF-8 text report. Both are written beside the target and renamed over it
// only when complete, so a failure leaves what was there.
#pragma once

#include <QString>

#include <vector>

#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareTypes.h"

// Whether both files let their content be copied out, as an export does: a file opened
// without its owner password may forbid it. A file that cannot be opened forbids nothing
// here; the export then reports its failure.
bool CompareFilesAllowExport(const CompareSource& oldFile, const CompareSource& newFile);

// False when a source cannot be opened any more, forbids copying its content, has no page,
// or the file cannot be written.
bool WriteMergedComparePdf(const CompareSource& oldFile, const CompareSource& newFile,
                           const std::vector<ComparePageResult>& pages, int kindFilter, const QString& target);

// The report text, lines ended by CR LF; the AI analysis when ai is given, else the local
// changes that the kind filter shows.
QString BuildCompareReport(const QString& oldPath, const QString& newPath, const std::vector<ComparePageResult>& pages,
                           int kindFilter, const AiCompareResult* ai);

// Writes the byte-order mark and the text as UTF-8; false when the file cannot be written.
bool WriteCompareReport(const QString& target, const QString& text);
