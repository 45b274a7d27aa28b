/*
 * Maps a conversion's number to the service's tool name, a window title and a result ending
 * through one constant table, and builds result paths from those endings. The lookups share one
 * linear search, and a number without a row gives an empty string. The two path functions work on
 * text alone and do not look at the disk, so trying numbers until a path is free is left to the
 * caller.
 */
#include "cloud/convert/ConversionKinds.h"

#include <QDir>
#include <QFileInfo>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace convert {

namespace {

struct KindRow {
    int kind;
    const char16_t* toolName;
    unsigned title;
    const char16_t* ending;  // empty: the searchable copy's own
};

constexpr KindRow kKinds[] = {
    {kSearchableCopy, u"pdf-to-ocr", strings::kRecognizeTextTitle, u""},
    {kPdfToWord, u"pdf-to-word", strings::kPdfToWordTitle, u".docx"},
    {kWordToPdf, u"word-to-pdf", strings::kWordToPdfTitle, u".pdf"},
    {kPdfToExcel, u"pdf-to-excel", strings::kPdfToExcelTitle, u".xlsx"},
    {kExcelToPdf, u"excel-to-pdf", strings::kExcelToPdfTitle, u".pdf"},
    {kPdfToPowerPoint, u"pdf-to-ppt", strings::kPdfToPowerPointTitle, u".pptx"},
    {kPowerPointToPdf, u"ppt-to-pdf", strings::kPowerPointToPdfTitle, u".pdf"},
    {kPdfToHtml, u"pdf-to-html", strings::kPdfToHtmlTitle, u".html.zip"},
    {kHtmlToPdf, u"html-to-pdf", strings::kHtmlToPdfTitle, u".pdf"},
    {kPdfToText, u"pdf-to-text", strings::kPdfToTextTitle, u".txt"},
    {kTextToPdf, u"text-to-pdf", strings::kTextToPdfTitle, u".pdf"},
};

const KindRow* RowOf(int kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

}  // namespace

QString ConversionToolName(int kind) {
    const KindRow* row = RowOf(kind);
    return row ? QString::fromUtf16(row->toolName) : QString();
}

QString ConversionTitle(int kind) {
    const KindRow* row = RowOf(kind);
    return row ? LoadLangString(row->title) : QString();
}

QString ConversionEnding(int kind) {
    const KindRow* row = RowOf(kind);
    if (!row)
        return {};
    // The suffix is a translated string, so this ending is put together at run time: a suffix of
    // OCR turns report.pdf into report_OCR.pdf, which keeps the copy from taking the source's own
    // name.
    if (kind == kSearchableCopy)
        return QStringLiteral("_%1.pdf").arg(LoadLangString(strings::kOcrSuffix));
    return QString::fromUtf16(row->ending);
}

QString ConversionOutputPath(const QString& sourcePath, const QString& ending) {
    const QFileInfo source(sourcePath);
    // QFileInfo gives "." as the folder of a bare file name, which would place the result in the
    // working directory.
    if (ending.isEmpty() || source.fileName().isEmpty() || source.suffix().isEmpty() || !sourcePath.contains(u'/'))
        return {};
    // Only the last extension is cut: a.b.pdf with .docx gives a.b.docx.
    return QDir(source.path()).filePath(source.completeBaseName() + ending);
}

QString NumberedPath(const QString& path, const QString& ending, int number) {
    if (number <= 1 || !path.endsWith(ending))
        return path;
    // Removing the whole ending keeps a double one together: page.html.zip with number 2 becomes
    // page (2).html.zip.
    return path.left(path.size() - ending.size()) + QStringLiteral(" (%1)").arg(number) + ending;
}

}  // namespace convert
