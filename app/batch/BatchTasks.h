// What the multi-file task dialog can do: its modes, the table of tasks (a name, a code, the
// text of its choice and the extension of its outputs), and the file types each task takes.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace batch {

enum class Mode : int {
    Convert = 1,
    Create = 2,
    Recognize = 3,
    Background = 4,
    Watermark = 5,
    HeaderFooter = 6,
    Bates = 7,
    Combine = 8,
    Split = 9,
    Compress = 10,
    DoubleLayer = 11,
};

// Task codes: what the worker of a run does.
enum TaskCode : int {
    kTaskPdfToWord = 0,
    kTaskPdfToPng = 4,
    kTaskPdfToJpg = 5,
    kTaskWordToPdf = 6,
    kTaskTextToPdf = 10,
    kTaskOcrEditable = 11,
    kTaskOcrSearchable = 12,
    kTaskFirstPageMark = 13,
    kTaskLastPageMark = 24,
    kTaskCombine = 25,
    kTaskSplit = 26,
    kTaskCompress = 27,
};

struct TaskRow {
    const char* name;
    int code;
    unsigned text;          // the choice's text; 0 for the create tasks
    const char* extension;  // conversions of PDF files only
};

std::span<const TaskRow> TaskTable();
// The first row of that name (letter case counts), or -1.
int TaskRowOf(const QString& name);
// The code of the first row of that name, or -1.
int TaskCodeOf(const QString& name);

// The create task for a file type: "word-to-pdf", "excel-to-pdf", "ppt-to-pdf", "text-to-pdf",
// "images-to-pdf"; empty for a type nothing makes a PDF of. Any letter case.
QString MapExtensionToOperation(const QString& extension);

// The text after the last dot of the file name (not of a folder); empty for a name without one
// or a name whose only dot leads it.
QString ExtensionOf(const QString& path);
// Whether the file's extension is one of the list, compared whole and in any letter case
// (so "df" is no "pdf").
bool HasExtensionIn(const QString& path, const QStringList& extensions);
// Comma-separated extensions as a list; blanks and empty entries dropped.
QStringList ExtensionList(const QString& commaSeparated);
// The extensions files of the mode are taken with.
QStringList AcceptedExtensions(Mode mode);
// jpg, jpeg, png, bmp, tif, tiff, gif in any letter case.
bool IsImageFile(const QString& path);

}  // namespace batch
