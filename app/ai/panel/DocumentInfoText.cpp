#include "ai/panel/DocumentInfoText.h"

#include <QFileInfo>

#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"

QString FormatDocumentInfo(DocumentInterface* document, const QString& path) {
    QString info = QStringLiteral("PDF");
    const QFileInfo file(path);
    if (const qint64 size = file.exists() ? file.size() : 0; size != 0) {
        const double megabytes = static_cast<double>(size) / 1048576.0;
        info += QStringLiteral(" \u00B7 ") + (megabytes >= 1.0 ? QString::asprintf("%.1f MB", megabytes)
                                                               : QString::asprintf("%.0f KB", size / 1024.0));
    }
    if (const int pages = document ? document->GetPageCount() : 0; pages > 0)
        info += QStringLiteral(" \u00B7 ") + CountText(pages, LoadLangString(strings::kSearchPageOne),
                                                       QStringLiteral("%1 ") + LoadLangString(strings::kAiPagesWord));
    return info;
}
