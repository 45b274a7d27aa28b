/*
 * Turns the paper list and the typed page size and count into checked numbers, giving back nothing
 * usable for input that fails.
 */
#include "pages/BlankDocumentSettings.h"

#include <QStringList>

namespace blank_document {

std::vector<PaperSizeEntry> ParsePaperSizes(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<PaperSizeEntry> papers;
    // Steps by whole groups of three: seven lines give papers at 0 and 3, and the seventh is
    // dropped.
    for (qsizetype at = 0; at + 2 < lines.size(); at += 3) {
        bool widthOk = false;
        bool heightOk = false;
        PaperSizeEntry paper{lines[at].trimmed(), lines[at + 1].trimmed().toInt(&widthOk),
                             lines[at + 2].trimmed().toInt(&heightOk)};
        // Zero has to pass, because the custom entry is 0 x 0.
        if (widthOk && heightOk && paper.width >= 0 && paper.height >= 0)
            papers.push_back(paper);
    }
    return papers;
}

std::optional<float> ParsePageSide(const QString& text) {
    bool ok = false;
    const double side = text.trimmed().toDouble(&ok);
    if (!ok || side < kMinPageSide || side > kMaxPageSide)
        return std::nullopt;
    return static_cast<float>(side);
}

std::optional<int> ParsePageCount(const QString& text) {
    bool ok = false;
    // toInt also fails on "2.5" and on numbers too large for an int.
    const int count = text.trimmed().toInt(&ok);
    if (!ok || count < 1 || count > kMaxPageCount)
        return std::nullopt;
    return count;
}

}  // namespace blank_document
