// What the document properties dialog shows, read from the engine document once: the Info
// texts, the file's PDF version, the size of the current page and the permission summary.
#pragma once

#include <QString>

#include <cstdint>

class IPDF_Document;

struct DocumentInfoValues {
    QString file;
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString created;
    QString modified;
    QString producer;
    QString pdfVersion;
    QString pageSize;
    QString pageCount;
};

// Reads the values; the page size is that of page currentPage (the first page when the
// index is out of range). A null document gives only the file.
DocumentInfoValues ReadDocumentInfo(IPDF_Document* document, const QString& path, int currentPage);

// An engine text (UTF-8) as the dialog shows it; bytes that are not UTF-8 become U+FFFD.
QString EngineText(const char* utf8);

// The text after the first "%" of the file's first line, at most 7 characters ("PDF-1.7");
// empty when the file cannot be read.
QString ReadPdfVersion(const QString& path);

// A page size given in PDF points, shown in inches: "8.50 × 11.00 in".
QString FormatPageSize(float widthPoints, float heightPoints);

// A date of the document ("D:20161231184323+01'00'", or the ISO form its XMP uses) as the
// user's locale writes a date and time, in the user's time zone; a text that is no date is
// shown as it stands.
QString FormatDocumentDate(const QString& text);

// The nine lines of the permission summary, from the document's permission bits.
struct PermissionSummary {
    bool printing = false;
    bool changing = false;
    bool assembly = false;
    bool accessibility = false;
    bool copying = false;
    bool extraction = false;
    bool commenting = false;
    bool filling = false;
    bool signing = false;
};
PermissionSummary SummarizePermissions(uint32_t permissions, bool encrypted);
