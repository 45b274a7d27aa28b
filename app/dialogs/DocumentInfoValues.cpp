/*
 * ReadDocumentInfo collects display texts from two sources: the engine document gives the Info
 * texts, dates and page sizes, and the file itself gives the version through ReadPdfVersion.
 * Engine texts pass through EngineText, and the dates then through FormatDocumentDate, so missing
 * or odd input ends as an empty or unchanged string and not as an error. SummarizePermissions
 * stands apart and works on the permission bits alone.
 */
#include "dialogs/DocumentInfoValues.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <vector>

#include "IPDF_Document.h"
#include "pdsdk_document_queries.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

namespace {

constexpr float kPointsPerInch = 72.0f;
constexpr qsizetype kVersionLength = 7;
constexpr qint64 kFirstLineLimit = 1024;

}  // namespace

QString EngineText(const char* utf8) {
    if (!utf8)
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(QByteArrayView(utf8));
}

QString ReadPdfVersion(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray head = file.read(kFirstLineLimit);
    // The search for "%" must stay within the first line, so the bytes are cut at the first CR or
    // LF; a file whose first line has no "%" gives an empty version.
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head[i] == '\r' || head[i] == '\n') {
            head.truncate(i);
            break;
        }
    }
    const qsizetype percent = head.indexOf('%');
    if (percent < 0)
        return {};
    return QString::fromLatin1(head.mid(percent + 1, kVersionLength));
}

QString FormatPageSize(float widthPoints, float heightPoints) {
    // Plain %1 and %2 markers write a decimal point whatever the user's locale.
    return QStringLiteral("%1 × %2 %3")
        .arg(widthPoints / kPointsPerInch, 0, 'f', 2)
        .arg(heightPoints / kPointsPerInch, 0, 'f', 2)
        .arg(LoadLangString(strings::kInches));
}

QString FormatDocumentDate(const QString& text) {
    // Year, then month, day, hours, minutes and seconds as far as they go, then the zone.
    static const QRegularExpression kDate(
        QStringLiteral(R"(^\s*(?:D:)?(\d{4})(?:-?(\d{2})(?:-?(\d{2})(?:T?(\d{2})(?::?(\d{2})(?::?(\d{2}))?)?)?)?)?)"
                       R"((Z[\d']*|[+-]\d{2}(?:'?:?(\d{2}))?)?'?\s*$)"));
    const QRegularExpressionMatch match = kDate.match(text);
    if (!match.hasMatch())
        return text;
    // A part that is absent takes its default: "D:2016" becomes 1 January 2016, 00:00.
    const auto field = [&match](int index, int absent) {
        return match.capturedLength(index) ? match.captured(index).toInt() : absent;
    };
    const QDate date(field(1, 0), field(2, 1), field(3, 1));
    const QTime time(field(4, 0), field(5, 0), field(6, 0));
    // The pattern checks digits only, so month 13 or hour 25 gets this far and is rejected here.
    if (!date.isValid() || !time.isValid())
        return text;
    const QString zone = match.captured(7);
    QDateTime moment(date, time);  // without a zone: the time as it stands, taken as local
    if (!zone.isEmpty()) {
        int offset = 0;
        if (!zone.startsWith(u'Z')) {
            const int minutes = field(8, 0);
            // The sign applies to hours and minutes together: -08'30' gives -(28800 + 1800) =
            // -30600 seconds. A zone beginning with Z keeps offset 0.
            offset = (zone.mid(1, 2).toInt() * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
        }
        moment = QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
    }
    return QLocale().toString(moment, QLocale::ShortFormat);
}

DocumentInfoValues ReadDocumentInfo(IPDF_Document* document, const QString& path, int currentPage) {
    DocumentInfoValues values;
    values.file = path;
    if (!document)
        return values;
    values.title = EngineText(document->GetTitle());
    values.author = EngineText(document->GetAuthor());
    values.subject = EngineText(document->GetSubject());
    // The first call has no buffer and asks for the length; the second fills a zeroed buffer one
    // byte longer, which leaves room for the terminator that EngineText relies on.
    const int keywordsLength = PDSDK_GetDocumentKeywords(document, nullptr, 0);
    if (keywordsLength > 0) {
        QByteArray keywords(keywordsLength + 1, '\0');
        PDSDK_GetDocumentKeywords(document, keywords.data(), static_cast<int>(keywords.size()));
        values.keywords = EngineText(keywords.constData());
    }
    values.created = FormatDocumentDate(EngineText(document->GetCreationDate()));
    values.modified = FormatDocumentDate(EngineText(document->GetModDate()));
    values.producer = EngineText(document->GetProducer());
    values.pdfVersion = ReadPdfVersion(path);
    const int count = document->GetPageCount();
    values.pageCount = QString::number(count);
    // Without pages the size stays empty, and no element of an empty vector is read.
    if (count > 0) {
        std::vector<float> widths(static_cast<size_t>(count));
        std::vector<float> heights(static_cast<size_t>(count));
        document->GetPageSizes(count, widths.data(), heights.data());
        const size_t page = currentPage >= 0 && currentPage < count ? static_cast<size_t>(currentPage) : 0;
        values.pageSize = FormatPageSize(widths[page], heights[page]);
    }
    return values;
}

// A mask of several bits compared with != 0 is met by any one of them, while == 0x28 needs both
// 0x20 and 0x8. So p = 0x20 sets commenting and filling but not extraction, and signing too when
// the document is not encrypted; p = 0x10 sets copying and accessibility.
PermissionSummary SummarizePermissions(uint32_t p, bool encrypted) {
    PermissionSummary summary;
    summary.printing = (p & 0x4) != 0;
    summary.changing = (p & 0x8) != 0;
    summary.assembly = (p & 0x400) != 0;
    summary.accessibility = (p & 0x210) != 0;
    summary.copying = (p & 0x10) != 0;
    summary.extraction = (p & 0x28) == 0x28;
    summary.commenting = (p & 0x20) != 0;
    summary.filling = (p & 0x128) != 0;
    summary.signing = summary.filling && !encrypted;
    return summary;
}
