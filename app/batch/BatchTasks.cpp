/*
 * Turns task names and file extensions into the values the batch code works with. A single
 * constant table ties each task name to a code, a further option value and an output extension,
 * and the lookups scan it from the top. The extension helpers share one rule for what a file's
 * extension is, so list checks and the image test agree.
 */
#include "batch/BatchTasks.h"

#include <QFileInfo>

#include <iterator>

#include "batch/BatchTexts.h"

namespace batch {

namespace {

using namespace batch_texts;

// Order matters: names repeat where a task has several options, and a search by name stops at the
// first. Row and code part ways after the first "split" row: "compress" is found at row 29 but has
// code 27.
constexpr TaskRow kTasks[] = {
    {"pdf-to-word", 0, kWordFormat, ".docx"},
    {"pdf-to-ppt", 1, kPowerPointFormat, ".pptx"},
    {"pdf-to-excel", 2, kExcelFormat, ".xlsx"},
    {"pdf-to-text", 3, kTextFormat, ".txt"},
    {"pdf-to-png", 4, kPngFormat, ".png"},
    {"pdf-to-jpg", 5, kJpgFormat, ".jpg"},
    {"word-to-pdf", 6, 0, ""},
    {"ppt-to-pdf", 7, 0, ""},
    {"excel-to-pdf", 8, 0, ""},
    {"images-to-pdf", 9, 0, ""},
    {"text-to-pdf", 10, 0, ""},
    {"pdf-to-ocr", 11, kOcrEditableText, ""},
    {"pdf-to-ocr", 12, kOcrSearchableImage, ""},
    {"add-bg", 13, kAddBackground, ""},
    {"update-bg", 14, kUpdateBackground, ""},
    {"remove-bg", 15, kRemoveBackground, ""},
    {"add-wm", 16, kAddWatermark, ""},
    {"update-wm", 17, kUpdateWatermark, ""},
    {"remove-wm", 18, kRemoveWatermark, ""},
    {"add-hf", 19, kAddHeaderFooter, ""},
    {"update-hf", 20, kUpdateHeaderFooter, ""},
    {"remove-hf", 21, kRemoveHeaderFooter, ""},
    {"add-bates", 22, kAddBates, ""},
    {"update-bates", 23, kUpdateBates, ""},
    {"remove-bates", 24, kRemoveBates, ""},
    {"combin", 25, kCombinePdf, ""},
    {"split", 26, kSplitByPages, ""},
    {"split", 26, kSplitByBookmarks, ""},
    {"split", 26, kSplitBySize, ""},
    {"compress", 27, kLevelMaximum, ""},
    {"compress", 27, kLevelHigh, ""},
    {"compress", 27, kLevelMedium, ""},
    {"compress", 27, kLevelLow, ""},
};

const QStringList kImageExtensions = {"jpg", "jpeg", "png", "bmp", "tif", "tiff", "gif"};

}  // namespace

std::span<const TaskRow> TaskTable() { return kTasks; }

// The match is exact and case-sensitive. "pdf-to-ocr" gives row 11, so row 12 can't be reached by
// name.
int TaskRowOf(const QString& name) {
    for (size_t row = 0; row < std::size(kTasks); ++row) {
        if (name == QLatin1String(kTasks[row].name))
            return static_cast<int>(row);
    }
    return -1;
}

int TaskCodeOf(const QString& name) {
    const int row = TaskRowOf(name);
    // The check comes first because -1 must not index the table.
    return row < 0 ? -1 : kTasks[row].code;
}

QString MapExtensionToOperation(const QString& extension) {
    const QString type = extension.toLower();
    if (type == "doc" || type == "docx")
        return QStringLiteral("word-to-pdf");
    if (type == "xls" || type == "xlsx")
        return QStringLiteral("excel-to-pdf");
    if (type == "ppt" || type == "pptx")
        return QStringLiteral("ppt-to-pdf");
    if (type == "txt")
        return QStringLiteral("text-to-pdf");
    if (type == "jpg" || type == "jpeg" || type == "png" || type == "bmp" || type == "dib" || type == "gif" ||
        type == "tif" || type == "tiff")
        return QStringLiteral("images-to-pdf");
    // An empty string means no conversion to PDF is known, which includes "pdf" itself.
    return {};
}

QString ExtensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot doesn't count, so ".txt" has no extension, while "a.tar.gz" gives "gz".
    return dot > 0 ? name.mid(dot + 1) : QString();
}

bool HasExtensionIn(const QString& path, const QStringList& extensions) {
    const QString extension = ExtensionOf(path);
    // The empty check keeps a file without an extension from matching an empty list entry.
    return !extension.isEmpty() && extensions.contains(extension, Qt::CaseInsensitive);
}

QStringList ExtensionList(const QString& commaSeparated) {
    QStringList list;
    for (const QString& entry : commaSeparated.split(QLatin1Char(','))) {
        const QString extension = entry.trimmed();
        // " .docx, pdf,," gives "docx" and "pdf"; only one leading dot is dropped.
        if (!extension.isEmpty())
            list << (extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension);
    }
    return list;
}

QStringList AcceptedExtensions(Mode mode) {
    switch (mode) {
    case Mode::Create:
        return {"pdf", "doc", "docx", "ppt", "pptx", "xls", "xlsx", "txt",
                "png", "jpg", "jpeg", "bmp", "gif",  "tif", "tiff", "ofd"};
    // Unlike Create, this leaves out gif.
    case Mode::DoubleLayer: return {"pdf", "jpg", "jpeg", "png", "bmp", "tif", "tiff"};
    default: return {"pdf"};
    }
}

bool IsImageFile(const QString& path) { return HasExtensionIn(path, kImageExtensions); }

}  // namespace batch
