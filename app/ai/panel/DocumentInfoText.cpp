#include "ai/panel/DocumentInfoText.h"

#include <QFileInfo>

#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"
#include "base/values/FileSizeText.h"

namespace {

// A part of the line never breaks inside itself ("24 KB", "4 pages"): a narrow card wraps the
// line only between its parts.
QString Unbroken(QString part) { return part.replace(u' ', QChar(0x00A0)); }

}  // namespace

QString FormatDocumentInfo(DocumentInterface* document, const QString& path) {
    QString info = QStringLiteral("PDF");
    const QFileInfo file(path);
    if (const qint64 size = file.exists() ? file.size() : 0; size != 0)
        info += QStringLiteral(" \u00B7 ") + Unbroken(FileSizeText(size));
    if (const int pages = document ? document->GetPageCount() : 0; pages > 0)
        info += QStringLiteral(" \u00B7 ") +
                Unbroken(CountText(pages, LoadLangString(strings::kSearchPageOne),
                                   QStringLiteral("%1 ") + LoadLangString(strings::kAiPagesWord)));
    return info;
}
