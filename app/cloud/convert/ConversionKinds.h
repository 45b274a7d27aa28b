// The conversions the progress dialog runs: each kind's name for the service, its window
// title and the ending of its result file, and where a result is written.
#pragma once

#include <QString>

namespace convert {

enum ConversionKind : int {
    kSearchableCopy = 0,
    kPdfToWord = 1,
    kWordToPdf = 2,
    kPdfToExcel = 3,
    kExcelToPdf = 4,
    kPdfToPowerPoint = 5,
    kPowerPointToPdf = 6,
    kPdfToHtml = 7,
    kHtmlToPdf = 8,
    kPdfToText = 9,
    kTextToPdf = 10,
};

// "pdf-to-word" and the like; empty for a kind that is not in the table.
QString ConversionToolName(int kind);
QString ConversionTitle(int kind);
// ".docx", "_OCR.pdf"...; empty for a kind that is not in the table.
QString ConversionEnding(int kind);

// The source's folder, its name without the extension, and the ending: /docs/report.pdf gives
// /docs/report.docx. Empty when the source has no folder or no extension, or the ending is
// empty.
QString ConversionOutputPath(const QString& sourcePath, const QString& ending);

// path itself when nothing is there, else the first free "name (2).docx", "name (3).docx"...
// in the same folder, the number placed before the ending.
QString NumberedPath(const QString& path, const QString& ending, int number);

}  // namespace convert
