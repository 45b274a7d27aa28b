// The cards of the page operations: blank pages, deleting, extracting, moving, rotating,
// inserting and replacing pages, and the images of pages.
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/CardBuilders.h"
#include "ai/commands/CardReading.h"
#include "ai/commands/CardValues.h"

namespace ai_commands {

namespace {

using namespace ai_texts;

// Stores the number as it came. The executors that honour it pass it to SelectPages together with
// the ranges.
void OddEvenLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<int> value = item.Int("pageRange")) {
        card.oddEven = *value;
        AddLine(card, kOddEvenLabel, OddEvenWord(*value));
    }
}

// Runs once after all items of a card, so ranges gathered from several items appear in one line.
// It adds no line when nothing was gathered.
void ClosingRangeLine(AiActionCard& card) {
    if (!card.pageRanges.isEmpty())
        AddLine(card, kPageRangeLabel, card.pageRanges);
}

// "insertPage" or "locationPage" moved one page forward when placed in front of a page.
int FrontAdjusted(const CardItem& item, int number) {
    // With "front", page 5 becomes 4. Zero and negative numbers pass unchanged, because they mark
    // a place rather than a page.
    if (number > 0 && item.Utf8("location").value_or(QByteArray()) == "front")
        return number - 1;
    return number;
}

// Shared by exporting and removing images, which differ only in the title. The range pair is
// stored even when the all-pages flag is set; the flag changes only the line shown.
bool BuildImagesCard(AiActionCardList& list, int row, const Json::Value& payload, unsigned title) {
    return BuildCardPerItem(list, row, payload, title, [](AiActionCard& card, const CardItem& item, int) {
        card.pageRanges = RangePair(item);
        AddLine(card, kPageRangeLabel, AllPagesFlag(item) ? AiText(kAllPages) : card.pageRanges);
        OddEvenLine(card, item);
    });
}

}  // namespace

bool BuildAddBlankPageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kInsertBlankPageTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                if (const std::optional<QString> paper = item.Text("pageSize")) {
                                    card.paperSize = *paper;
                                    // Letter size is set first because LookupPaperSize leaves both
                                    // values untouched for a name it does not know. The line still
                                    // shows the name from the payload.
                                    card.pageWidth = 612;
                                    card.pageHeight = 792;
                                    LookupPaperSize(*paper, card.pageWidth, card.pageHeight);
                                    AddLine(card, kPaperSizeLabel, *paper);
                                } else {
                                    // Without a paper name the numbers are used as they are. If
                                    // either side ends up not above 0, AddBlankPages takes both
                                    // from the page shown.
                                    if (const std::optional<int> width = item.Int("width")) {
                                        card.pageWidth = static_cast<float>(*width);
                                        AddLine(card, kWidthLabel, QString::number(*width));
                                    }
                                    if (const std::optional<int> height = item.Int("height")) {
                                        card.pageHeight = static_cast<float>(*height);
                                        AddLine(card, kHeightLabel, QString::number(*height));
                                    }
                                }
                                if (const std::optional<int> at = item.Int("insertPage")) {
                                    // The position is zero-based: -1 gives 0, the very start; 0
                                    // gives -1, which AddBlankPages reads as the end; 3 gives 2,
                                    // in front of page 3.
                                    card.position = *at == -1 ? 0 : *at - 1;
                                    AddLine(card, kInsertPositionLabel,
                                            *at == -1  ? AiText(kFirstPage)
                                            : *at == 0 ? AiText(kEndOfDocument)
                                                       : QString::number(*at));
                                }
                                // Placing behind moves the position one further: page 3 gave 2
                                // above and now gives 3, the place after page 3.
                                if (item.Utf8("location").value_or(QByteArray()) == "behind")
                                    card.position += 1;
                            });
}

bool BuildDeletePageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    // All items share one card and their ranges are appended to each other. No separator is added
    // here, so the text from RangeItem has to bring its own.
    return BuildOneCard(
        list, row, payload, kDeletePagesTitle,
        [](AiActionCard& card, const CardItem& item, int) { card.pageRanges += RangeItem(item); }, ClosingRangeLine);
}

bool BuildExtractPageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(
        list, row, payload, kExtractPagesTitle,
        [](AiActionCard& card, const CardItem& item, int position) {
            // Every item adds its range, but the save settings, the odd/even choice and the path
            // are taken from the first item only; later items return just below.
            card.pageRanges += RangeItem(item);
            if (position != 0)
                return;
            if (const std::optional<int> separately = item.Int("pageSave")) {
                // The two values run opposite ways: "pageSave" 1 gives saveMode 0 and the line
                // "yes", "pageSave" 0 gives saveMode 1 and the line "no".
                card.saveMode = *separately == 0 ? 1 : 0;
                AddLine(card, kSaveSeparatelyLabel, AiText(*separately != 0 ? kYes : kNo));
            }
            OddEvenLine(card, item);
            if (const std::optional<QString> path = item.Text("targetPath")) {
                card.savePath = *path;
                AddLine(card, kSavePathLabel, *path);
            }
        },
        ClosingRangeLine);
}

bool BuildMovePageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kMovePagesTitle, [](AiActionCard& card, const CardItem& item, int) {
        card.pageRanges = RangePair(item);
        AddLine(card, kPageRangeLabel, card.pageRanges);
        if (const std::optional<int> location = item.Int("locationPage")) {
            // For "locationPage" 5 the number is 4 with "front" and 5 otherwise. The card stores
            // it zero-based, as 3 or 4, while the line shows the number itself.
            const int number = FrontAdjusted(item, *location);
            card.position = number - 1;
            AddLine(card, kPageRangeLabel, QString::number(number));
        }
    });
}

bool BuildRotatePageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kRotatePagesTitle, [](AiActionCard& card, const CardItem& item, int) {
        const QString range = RangeItem(item);
        card.pageRanges += range;
        AddLine(card, kPageRangeLabel, range);
        if (const std::optional<int> rotate = item.Int("rotate")) {
            // Any angle is accepted here. RotatePages refuses one that is not a multiple of 90 and
            // takes -1 as no angle given.
            card.rotation = *rotate;
            AddLine(card, kRotationAngleLabel, QString::number(*rotate));
        }
        OddEvenLine(card, item);
    });
}

bool BuildInsertPageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kInsertPagesTitle, [](AiActionCard& card, const CardItem& item, int) {
        const QString range = RangeItem(item);
        card.pageRanges += range;
        AddLine(card, kPageRangeLabel, range);
        OddEvenLine(card, item);
        if (const std::optional<QString> source = item.Text("sourcePath")) {
            card.sourcePath = *source;
            AddLine(card, kSourceFileLabel, *source);
        }
        // The path is only shown and not kept on the card, since InsertPages changes the open
        // document.
        if (const std::optional<QString> target = item.Text("targetPath"))
            AddLine(card, kSavePathLabel, *target);
        if (const std::optional<int> at = item.Int("insertPage")) {
            // Unlike for blank pages, nothing more is subtracted, because the value already counts
            // the pages that stay in front: page 5 with "front" gives 4, behind it gives 5. A
            // negative number stays negative and means the end to InsertPages.
            card.position = FrontAdjusted(item, *at);
            AddLine(card, kInsertPositionLabel, QString::number(card.position));
        }
    });
}

bool BuildReplacePageCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kReplacePagesTitle, [](AiActionCard& card, const CardItem& item, int) {
        if (const std::optional<QString> source = item.Text("sourcePath")) {
            card.sourcePath = *source;
            AddLine(card, kReplacementSourceLabel, *source);
        }
        // Builds the range in the source file piece by piece: 2 and 4 give "2-4,", a start alone
        // gives "2-,", and neither gives a lone comma.
        QString sourceRange;
        if (const std::optional<int> start = item.Int("resPage"))
            sourceRange += QStringLiteral("%1-").arg(*start);
        if (const std::optional<int> end = item.Int("redPage"))
            sourceRange += QString::number(*end);
        // The closing comma lets ranges be appended to one another without running together.
        sourceRange += u',';
        card.sourceRanges += sourceRange;
        AddLine(card, kSourceFileRangeLabel, sourceRange);
        if (const std::optional<QString> target = item.Text("targetPath")) {
            card.paths.push_back(*target);
            AddLine(card, kReplaceWithLabel, *target);
        }
        // This is the range in the open document that gets replaced; sourceRanges above belongs to
        // the other file. ReplacePages needs both, and mixing them up would exchange the wrong
        // pages.
        const QString range = RangeItem(item);
        card.pageRanges += range;
        AddLine(card, kReplacementRangeLabel, range);
    });
}

bool BuildExportImagesCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildImagesCard(list, row, payload, kExportImagesTitle);
}

bool BuildRemoveImagesCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildImagesCard(list, row, payload, kDeleteImagesTitle);
}

}  // namespace ai_commands
