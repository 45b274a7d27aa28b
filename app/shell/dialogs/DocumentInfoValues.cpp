/*
 * Collects what the document properties show: texts and page size from the engine, the version
 * from the first line of the file, and permission answers from a bit mask. ReadDocumentInfo fills
 * its values through the helpers above it, while the two permission functions work on plain
 * numbers and need no document. Without an engine document just the path is filled in.
 */
#include "shell/dialogs/DocumentInfoValues.h"

#include <QFile>
#include <QStringDecoder>

#include <vector>

#include "IPDF_Document.h"
#include "resources/StringTable.h"
#include "shell/lang/LanguageLayer.h"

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

// A first line of %PDF-1.7 gives PDF-1.7, the seven characters after the percent sign. Bytes ahead
// of the sign are skipped, and a first line without one gives an empty text.
QString ReadPdfVersion(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray head = file.read(kFirstLineLimit);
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

// 612 by 792 points gives "8.50 * 11.00" and the word for inches.
QString FormatPageSize(float widthPoints, float heightPoints) {
    return QStringLiteral("%1 * %2 %3")
        .arg(widthPoints / kPointsPerInch, 0, 'f', 2)
        .arg(heightPoints / kPointsPerInch, 0, 'f', 2)
        .arg(LoadLangString(strings::kInches));
}

DocumentInfoValues ReadDocumentInfo(IPDF_Document* document, const QString& path, int currentPage) {
    DocumentInfoValues values;
    values.file = path;
    if (!document)
        return values;
    values.title = EngineText(document->GetTitle());
    values.author = EngineText(document->GetAuthor());
    values.subject = EngineText(document->GetSubject());
    values.created = EngineText(document->GetCreationDate());
    values.modified = EngineText(document->GetModDate());
    values.producer = EngineText(document->GetProducer());
    values.pdfVersion = ReadPdfVersion(path);
    const int count = document->GetPageCount();
    values.pageCount = QString::number(count);
    if (count > 0) {
        std::vector<float> widths(static_cast<size_t>(count));
        std::vector<float> heights(static_cast<size_t>(count));
        document->GetPageSizes(count, widths.data(), heights.data());
        // An index outside the document falls back to the first page: with 5 pages, index 7 shows
        // the size of page 0.
        const size_t page = currentPage >= 0 && currentPage < count ? static_cast<size_t>(currentPage) : 0;
        values.pageSize = FormatPageSize(widths[page], heights[page]);
    }
    return values;
}

// Any one bit of a mask is enough, except for extraction, which needs both bits of 0x28. With p =
// 0x20, commenting and filling are true and extraction is false.
PermissionSummary SummarizePermissions(uint32_t p, bool encrypted) {
    PermissionSummary summary;
    summary.printing = (p & 0x4) != 0;
    summary.changing = (p & 0x8) != 0;
    summary.assembly = (p & 0x408) != 0;
    summary.accessibility = (p & 0x210) != 0;
    summary.copying = (p & 0x10) != 0;
    summary.extraction = (p & 0x28) == 0x28;
    summary.commenting = (p & 0x20) != 0;
    summary.filling = (p & 0x128) != 0;
    summary.signing = summary.filling && !encrypted;
    return summary;
}

SecurityMethodState SecurityMethodFor(uint32_t p, bool encrypted, bool owner) {
    SecurityMethodState state;
    // The two lowest bits are ignored and all others must be set, so 0xFFFFFFF8 fails. For an
    // encrypted document the owner flag replaces this answer.
    state.changeEnabled = (p & 0xFFFFFFFCu) == 0xFFFFFFFCu;
    if (encrypted) {
        state.passwordProtected = true;
        state.changeEnabled = owner;
    }
    return state;
}
