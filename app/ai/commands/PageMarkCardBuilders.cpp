// The cards of the page marks: backgrounds, watermarks, headers and footers, Bates numbers.
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/CardBuilders.h"
#include "ai/commands/CardReading.h"
#include "ai/commands/CardValues.h"

namespace ai_commands {

namespace {

using namespace ai_texts;

// Copies the target path into the card twice: into paths as data and into a visible line as text.
// When the item gives no path, both stay as they were, so a card without a file has no file line.
void FileLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<QString> path = item.Text("targetPath")) {
        card.paths.push_back(*path);
        AddLine(card, kFileLabel, *path);
    }
}

// The range is stored even when the line shows the words for all pages, because the executor works
// from pageRanges and not from the displayed line. The text is appended, so calling this twice on
// one card would join two ranges with nothing between them.
void PageLine(AiActionCard& card, const QString& range, bool allPages) {
    card.pageRanges += range;
    AddLine(card, kPageRangeLabel, allPages ? AiText(kAllPages) : range);
}

// The number goes into the card as it came, and only the line gets the worded form. StampMark
// later tests it for 1 and 2 and treats other values as no restriction.
void OddEvenLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<int> value = item.Int("pageRange")) {
        card.oddEven = *value;
        AddLine(card, kOddEvenLabel, OddEvenWord(*value));
    }
}

// "always": the line names all opened documents whatever the value; otherwise only for a
// value other than 0.
void OpenDocumentsLine(AiActionCard& card, const CardItem& item, bool always) {
    // With "always" false and a value of 0, the field becomes 0 and the line gets an empty text.
    // With "always" true, the same 0 still gives the words for all opened documents.
    if (const std::optional<int> value = item.Int("open")) {
        card.allOpenDocuments = *value;
        AddLine(card, kFileLabel, always || *value != 0 ? AiText(kAllOpenedDocuments) : QString());
    }
}

// The caller passes the field to fill, so one reader serves both the background colour and the
// font colour. The line shows the colour as the item spelled it, while the field holds the parsed
// number.
void ColorLine(AiActionCard& card, const CardItem& item, int& field, unsigned label) {
    if (const std::optional<QString> color = item.Text("color")) {
        field = ParseColorText(*color);
        AddLine(card, label, *color);
    }
}

void FontLines(AiActionCard& card, const CardItem& item) {
    if (const std::optional<QString> font = item.Text("font")) {
        card.fontName = *font;
        AddLine(card, kFontLabel, *font);
    }
    // The size is read as a whole number and widened to float for the card. The line prints the
    // integer, so 12 shows as "12".
    if (const std::optional<int> size = item.Int("fontSize")) {
        card.fontSize = static_cast<float>(*size);
        AddLine(card, kFontSizeLabel, QString::number(*size));
    }
}

// Bold and italic are read independently, and a non-zero value is stored as 1. The words build up
// in one string, so both styles share one line.
void StyleLine(AiActionCard& card, const CardItem& item) {
    QString words;
    if (const std::optional<int> bold = item.Int("bold")) {
        card.bold = *bold != 0 ? 1 : 0;
        if (card.bold)
            words += AiText(kBold);
    }
    if (const std::optional<int> italic = item.Int("italic")) {
        card.italic = *italic != 0 ? 1 : 0;
        if (card.italic)
            words += AiText(kItalic);
    }
    // Added whether or not a style was found, unlike the lines that depend on a value. With
    // neither style on, the text is empty.
    AddLine(card, kFontStyleLabel, words);
}

void OpacityLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<double> opacity = item.Number("transparency")) {
        card.opacity = static_cast<float>(*opacity);
        // The card keeps the fraction and the line shows a whole percentage, cut off rather than
        // rounded: 0.5 gives 50 and 0.255 gives 25.
        AddLine(card, kOpacityLabel, QString::number(static_cast<int>(card.opacity * 100.0f)));
    }
}

void BackgroundRules(AiActionCard& card, const CardItem& item) {
    FileLine(card, item);
    PageLine(card, RangeItem(item), false);
    // Must be read before the branch below, which tests the card's field and not the item. Without
    // a type in the item, the value already in the card decides.
    if (const std::optional<int> type = item.Int("type"))
        card.markType = *type;
    // Type 1 is a plain colour and other types take a file. The branches exclude each other, so a
    // file named alongside type 1 is not read.
    if (card.markType == 1) {
        ColorLine(card, item, card.backgroundColor, kBackgroundColorLabel);
    } else if (const std::optional<QString> file = item.Text("backgroundFile")) {
        card.backgroundFile += *file;
        AddLine(card, kBackgroundSourceLabel, *file);
    }
    OpacityLine(card, item);
}

// Shared by the add and modify cards. The flag only moves the file line, which comes first when
// adding and last when modifying; the lines between keep one order.
void WatermarkRules(AiActionCard& card, const CardItem& item, bool modify) {
    if (!modify)
        FileLine(card, item);
    PageLine(card, RangeItem(item), AllPagesFlag(item));
    // The watermark operations mark odd or even pages as the header and footer do.
    OddEvenLine(card, item);
    if (const std::optional<int> type = item.Int("type"))
        card.markType = *type;
    // As with backgrounds, type 1 selects the variant without a file. Text, colour and font are
    // read only here, so an image or PDF watermark leaves those fields untouched.
    if (card.markType == 1) {
        if (const std::optional<QString> text = item.Text("text")) {
            card.markText = *text;
            AddLine(card, kWatermarkTextLabel, *text);
        }
        ColorLine(card, item, card.fontColor, kFontColorLabel);
        FontLines(card, item);
    } else if (const std::optional<QString> file = item.Text("watermarkFile")) {
        card.markFile += *file;
        AddLine(card, kWatermarkSourceLabel, *file);
    }
    OpacityLine(card, item);
    if (const std::optional<int> rotate = item.Int("rotate")) {
        card.rotation = *rotate;
        AddLine(card, kRotationAngleLabel, QString::number(*rotate));
    }
    if (const std::optional<QString> location = item.Text("location")) {
        card.markLayout = *location;
        AddLine(card, kLayoutLabel, *location);
    }
    if (const std::optional<QString> zOrder = item.Text("zOrder")) {
        // Stored as 1 for "front" and 2 for other words. The label asks whether the mark lies
        // behind the page, so the answer is reversed: "front" shows No, anything else shows Yes.
        card.zOrder = *zOrder == QLatin1String("front") ? 1 : 2;
        AddLine(card, kPlaceBehindLabel, AiText(card.zOrder == 1 ? kNo : kYes));
    }
    if (modify)
        FileLine(card, item);
}

// The text goes to the left, centre or right field by its location word; none otherwise.
void PlacedText(const CardItem& item, const char* textKey, const char* locationKey, QString& location, QString& left,
                QString& center, QString& right, AiActionCard& card, unsigned label) {
    const std::optional<QString> text = item.Text(textKey);
    if (!text)
        return;
    // Written only once a text is known to exist. A missing location becomes an empty string,
    // matches none of the words below and leaves the three fields alone, yet the text still gets
    // its line.
    location = item.Text(locationKey).value_or(QString());
    if (location == QLatin1String("left"))
        left = *text;
    else if (location == QLatin1String("center"))
        center = *text;
    else if (location == QLatin1String("right"))
        right = *text;
    AddLine(card, label, *text);
}

}  // namespace

bool BuildAddBackgroundCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kAddBackgroundTitle,
                            [](AiActionCard& card, const CardItem& item, int) { BackgroundRules(card, item); });
}

bool BuildModifyBackgroundCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kModifyBackgroundTitle,
                            [](AiActionCard& card, const CardItem& item, int) { BackgroundRules(card, item); });
}

bool BuildRemoveBackgroundCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kRemoveBackgroundTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                // The removal cards take their pages from RangePair, while the
                                // cards that add or change a mark use RangeItem.
                                PageLine(card, RangePair(item), AllPagesFlag(item));
                                OpenDocumentsLine(card, item, false);
                            });
}

bool BuildAddWatermarkCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kAddWatermarkTitle,
                            [](AiActionCard& card, const CardItem& item, int) { WatermarkRules(card, item, false); });
}

bool BuildModifyWatermarkCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kEditWatermarkTitle,
                            [](AiActionCard& card, const CardItem& item, int) { WatermarkRules(card, item, true); });
}

bool BuildRemoveWatermarkCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kDeleteWatermarkTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                PageLine(card, RangePair(item), AllPagesFlag(item));
                                OddEvenLine(card, item);
                                OpenDocumentsLine(card, item, true);
                            });
}

bool BuildHeaderFooterCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kAddHeaderFooterTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                PageLine(card, RangeItem(item), AllPagesFlag(item));
                                OddEvenLine(card, item);
                                OpenDocumentsLine(card, item, true);
                                // Header and footer go through the same routine with their own
                                // keys and fields, so one item can carry both, each at its own
                                // location.
                                PlacedText(item, "headerText", "headerLocation", card.headerLocation, card.headerLeft,
                                           card.headerCenter, card.headerRight, card, kHeaderTextLabel);
                                PlacedText(item, "footerText", "footerLocation", card.footerLocation, card.footerLeft,
                                           card.footerCenter, card.footerRight, card, kFooterTextLabel);
                                ColorLine(card, item, card.fontColor, kFontColorLabel);
                                FontLines(card, item);
                                StyleLine(card, item);
                            });
}

bool BuildRemoveHeaderFooterCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kRemoveHeaderFooterTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                PageLine(card, RangePair(item), AllPagesFlag(item));
                                OddEvenLine(card, item);
                                OpenDocumentsLine(card, item, true);
                            });
}

bool BuildAddBatesNumberCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kAddBatesTitle, [](AiActionCard& card, const CardItem& item, int) {
        // Each row ties an item key to the card field it fills and the label of its line. The
        // pointers lead into this card, so the table must not outlive the call. Row order is the
        // order of the lines.
        const struct {
            const char* key;
            QString* field;
            unsigned label;
        } texts[] = {{"prefix", &card.batesPrefix, kPrefixLabel},
                     {"suffix", &card.batesSuffix, kSuffixLabel},
                     {"startNumber", &card.batesStart, kStartingNumberLabel}};
        // The start number stays text because its length matters later: StampMark takes the digit
        // count from it, so "000123" asks for six digits where "123" would not.
        for (const auto& text : texts) {
            if (const std::optional<QString> value = item.Text(text.key)) {
                *text.field = *value;
                AddLine(card, text.label, *value);
            }
        }
        FileLine(card, item);
        OpenDocumentsLine(card, item, true);
        ColorLine(card, item, card.fontColor, kFontColorLabel);
        FontLines(card, item);
        StyleLine(card, item);
    });
}

bool BuildRemoveBatesNumberCard(AiActionCardList& list, int row, const Json::Value& payload) {
    // Indexing by key is meant for objects, so another kind of payload is replaced by the shared
    // null value. That value is static, which keeps the reference valid after this statement.
    const Json::Value& params = payload.isObject() ? payload["params"] : Json::Value::nullSingleton();
    // Missing parameters are accepted, since this card needs none of their values. An array,
    // string or number in their place is refused.
    if (!params.isObject() && !params.isNull())
        return false;
    if (CardItem(params).SubCode() == 1)
        return false;
    // Built here directly instead of once per item, so the list gains exactly one card. Both
    // refusals come earlier, so a false result leaves the list unchanged.
    auto card = std::make_unique<AiActionCard>();
    StartCard(*card, CardRowName(row), kRemoveBatesTitle);
    list.cards.push_back(std::move(card));
    return true;
}

}  // namespace ai_commands
