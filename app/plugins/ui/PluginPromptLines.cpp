/*
 * Turns plugin entries into the text lines of an install prompt, keeping the list short. One
 * downloaded plugin gets a single sentence; other cases get title lines, explanations in the
 * offer, and closing lines when they apply.
 */
#include "plugins/ui/PluginPromptLines.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

QString EntryLine(const MyPluginEntry& entry) {
    const QString title = QString::fromStdString(entry.title);
    // Both values go into one arg call, so a "%1" inside a title is not taken for a placeholder.
    return entry.version.empty() ? title : QStringLiteral("%1  v%2").arg(title, QString::fromStdString(entry.version));
}

QString ExplainLine(const std::string& explain) {
    QString text = QString::fromStdString(explain);
    // A text of 75 characters is cut to 60 plus the ellipsis.
    if (text.size() > kPromptExplainLimit)
        text = text.left(kPromptExplainLimit) + QChar(0x2026);
    return QStringLiteral("    ") + text;
}

}  // namespace

QStringList BuildPromptLines(PromptMode mode, const std::vector<MyPluginEntry>& entries) {
    QStringList lines;
    if (mode == PromptMode::Ready && entries.size() == 1) {
        lines << LoadLangString(strings::kPromptOneDownloaded)
                     .arg(QString::fromStdString(entries.front().title),
                          QString::fromStdString(entries.front().version));
        return lines;
    }
    // Counts plugins, not lines, since an explanation takes a line too: five explained offers fill
    // eight lines with four plugins, and the count line then says 1.
    size_t listed = 0;
    for (const MyPluginEntry& entry : entries) {
        if (lines.size() >= kPromptLineLimit)
            break;
        lines << EntryLine(entry);
        ++listed;
        if (mode == PromptMode::Offer && !entry.explain.empty() && lines.size() < kPromptLineLimit)
            lines << ExplainLine(entry.explain);
    }
    // The count line is added past the limit, so leaving plugins out is always said.
    if (listed < entries.size())
        lines << LoadLangString(strings::kPromptMoreEntries).arg(entries.size() - listed);
    // Eight ready plugins already fill the limit, so this closing line is left out; three give
    // four lines.
    if (mode == PromptMode::Ready && entries.size() > 1 && lines.size() < kPromptLineLimit)
        lines << LoadLangString(strings::kPromptManyDownloaded).arg(entries.size());
    return lines;
}
