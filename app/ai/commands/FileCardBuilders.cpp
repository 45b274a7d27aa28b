// The cards that convert, save, split, combine and translate files.
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/CardBuilders.h"
#include "ai/commands/CardReading.h"

namespace ai_commands {

namespace {

using namespace ai_texts;

// A text cut at its commas: empty and comma-less texts (and texts that begin with a comma)
// stay whole; a comma at the end adds nothing.
QStringList CommaList(const QString& text) {
    // The test <= 0 catches both a missing comma (-1) and a leading one (0), so ",a,b" comes back
    // as one piece. An empty text gives a list with one empty string, not an empty list, and
    // callers that append the result gain an entry.
    if (text.isEmpty() || text.indexOf(u',') <= 0)
        return {text};
    QStringList segments = text.split(u',');
    // One empty piece at most is dropped: "a,b," gives a and b, but "a,,b" keeps its empty middle
    // and "a,b,," keeps one empty piece at the end.
    if (segments.last().isEmpty())
        segments.removeLast();
    return segments;
}

// Stores the path and shows it in one step, so the card never shows a save path other than the one
// it holds. Without "targetPath" the card keeps the savePath it had.
void SavePathLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<QString> path = item.Text("targetPath")) {
        card.savePath = *path;
        AddLine(card, kSavePathLabel, *path);
    }
}

}  // namespace

bool BuildConvertCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(list, row, payload, kFileConversionTitle, [](AiActionCard& card, const CardItem& item, int) {
        // An absent path and an empty one are treated alike: neither enters the list. Convert
        // depends on this, because it falls back to the open document only when the list is empty.
        const QString source = item.Text("path").value_or(QString());
        if (!source.isEmpty()) {
            card.paths.push_back(source);
            AddLine(card, kSourceFileLabel, source);
        }
        // Here "target" is the format word. It is stored unchecked; Convert looks it up in its
        // table and refuses a word it does not find.
        const QString format = item.Text("target").value_or(QString());
        if (!format.isEmpty()) {
            card.targetFormat = format;
            AddLine(card, kFormatLabel, format);
        }
        const QString target = item.Text("targetPath").value_or(QString());
        if (!target.isEmpty()) {
            card.savePath = target;
            AddLine(card, kSavePathLabel, target);
        }
    });
}

bool BuildSaveFileCard(AiActionCardList& list, int row, const Json::Value&) {
    auto card = std::make_unique<AiActionCard>();
    // The payload is ignored and the card carries no values, because Save works on the open
    // document alone.
    StartCard(*card, CardRowName(row), kSaveFileTitle);
    list.cards.push_back(std::move(card));
    return true;
}

bool BuildExportFileCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kSaveAsTitle,
                            [](AiActionCard& card, const CardItem& item, int) { SavePathLine(card, item); });
}

bool BuildSplitPdfCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kSplitPdfTitle, [](AiActionCard& card, const CardItem& item, int) {
        // The type decides which other value is read: 1 reads "volume", 2 needs none, 3 reads
        // "page". SplitDocument refuses a mode outside 1 to 3.
        if (const std::optional<int> type = item.Int("type"))
            card.splitMode = *type;
        QString mode;
        if (card.splitMode == 1) {
            if (const std::optional<double> volume = item.Number("volume")) {
                card.splitSize = static_cast<float>(*volume);
                // The format prints six decimals, so a volume of 2.5 is shown as "2.500000MB".
                mode = AiText(kMaxFileSize) + QString::asprintf("%fMB", static_cast<double>(card.splitSize));
            }
        } else if (card.splitMode == 2) {
            mode = AiText(kTopLevelBookmarks);
        } else if (card.splitMode == 3) {
            if (const std::optional<int> pages = item.Int("page")) {
                card.pageCount = *pages;
                mode = AiText(kPagesWord) + QString::number(card.pageCount);
            }
        }
        AddLine(card, kSplitModeLabel, mode);
        // The path goes into paths and not into savePath, since SplitDocument takes its folder
        // suggestion from the first entry of paths. That is why SavePathLine is not used here.
        if (const std::optional<QString> path = item.Text("targetPath")) {
            card.paths.push_back(*path);
            AddLine(card, kSavePathLabel, *path);
        }
    });
}

bool BuildMergePdfCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kCombinePdfTitle, [](AiActionCard& card, const CardItem& item, int) {
        if (const std::optional<QString> type = item.Text("fileType")) {
            card.sourceFileType = *type;
            AddLine(card, kSourceFileTypeLabel, *type);
        }
        SavePathLine(card, item);
        if (const std::optional<QString> files = item.Text("path")) {
            // The list gets the separate files, while the line below shows the text uncut.
            // MergeFiles hands the list on as the preset files of the batch dialog.
            card.paths += CommaList(*files);
            AddLine(card, kSourceFilesLabel, *files);
        }
    });
}

bool BuildTranslatePdfCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kTranslatePdfTitle, [](AiActionCard& card, const CardItem& item, int) {
        if (const std::optional<QString> languages = item.Text("languages")) {
            card.languages += CommaList(*languages);
            AddLine(card, kTargetLanguageLabel, *languages);
        }
    });
}

}  // namespace ai_commands
