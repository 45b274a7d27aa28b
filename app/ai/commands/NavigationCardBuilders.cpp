// The cards that move in the document, search it and change its text: open, search,
// advanced search, replace and edit. Each makes one card for all its items.
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/CardBuilders.h"
#include "ai/commands/CardReading.h"
#include "ai/commands/CardValues.h"

namespace ai_commands {

namespace {

using namespace ai_texts;

// Pairs a word of the payload with the number the view understands.
struct WordCode {
    const char* word;
    int code;
};

constexpr WordCode kOpenDisplayModeTable[] = {
    {"single", 0}, {"singleRoll", 1}, {"double", 2}, {"doubleRoll", 3}, {"coverPage", 4},
};
// Unknown words get a usable code instead of a refusal: here the one of "singleRoll", and for the
// zoom below the one of "fitWidth".
constexpr int kUnknownDisplayMode = 1;

// The actual size's word ends with a blank, as the service writes it.
constexpr WordCode kOpenZoomModeTable[] = {
    {"fitPage", 3}, {"originalProportion ", 2}, {"fitWidth", 4}, {"fitHeight", 5}, {"fitVisibility", 7},
};
constexpr int kUnknownZoomMode = 4;

// Compares whole words byte by byte, with case and blanks counting, so "FitPage" does not match
// "fitPage" and yields the fallback. The table's size is deduced, so rows can be added without
// touching this.
template <size_t N>
int CodeOf(const WordCode (&table)[N], const QByteArray& word, int otherwise) {
    for (const WordCode& row : table) {
        if (word == row.word)
            return row.code;
    }
    return otherwise;
}

// "sPage" and "ePage" as "%d-%d" (0 for an absent one); all pages unless both are 1 or more.
void BoundedPair(AiActionCard& card, const CardItem& item) {
    // With 2 and 5 the card holds "2-5". With only "sPage" 3 it holds "3-0", while the line shows
    // all pages.
    const int start = item.Int("sPage").value_or(0);
    const int end = item.Int("ePage").value_or(0);
    card.pageRanges = QStringLiteral("%1-%2").arg(start).arg(end);
    AddLine(card, kPageRangeLabel, start >= 1 && end >= 1 ? card.pageRanges : AiText(kAllPages));
}

// The keyword is kept in sourceText, which is where Search and AdvancedSearch read it; both refuse
// a card where it is empty.
void KeyLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<QString> key = item.Text("key")) {
        card.sourceText = *key;
        AddLine(card, kKeywordLabel, *key);
    }
}

// Fills the same field as KeyLine under another label, so a builder should use only one of the
// two.
void SourceLine(AiActionCard& card, const CardItem& item) {
    if (const std::optional<QString> source = item.Text("source")) {
        card.sourceText = *source;
        AddLine(card, kOriginalTextLabel, *source);
    }
}

}  // namespace

bool BuildOpenCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(list, row, payload, kOpenGotoPageTitle, [](AiActionCard& card, const CardItem& item, int) {
        // An absent page means page 1, so such a card leads to the first page. A page of 0 gives
        // index -1, which Open takes as no page to go to.
        const int page = item.Int("page").value_or(1);
        card.pageIndex = page - 1;
        AddLine(card, kPageLabel, QString::number(page));
        if (const std::optional<QByteArray> mode = item.Utf8("displayMode")) {
            // The card gets the code, but the line shows the word as it came, even when the
            // fallback code was used.
            card.displayMode = CodeOf(kOpenDisplayModeTable, *mode, kUnknownDisplayMode);
            AddLine(card, kDisplayModeLabel, QString::fromUtf8(*mode));
        }
        // Mode and factor are read independently and may both be set. Open then follows the mode,
        // since each code stored here is above 0.
        if (const std::optional<QByteArray> zoom = item.Utf8("zoomMode")) {
            card.zoomMode = CodeOf(kOpenZoomModeTable, *zoom, kUnknownZoomMode);
            AddLine(card, kZoomModeLabel, QString::fromUtf8(*zoom));
        }
        if (const std::optional<double> factor = item.Number("zoomFactor")) {
            card.zoomFactor = static_cast<float>(*factor);
            // Shown with three decimals, so a factor of 1.5 reads "1.500".
            AddLine(card, kZoomRatioLabel, QString::number(card.zoomFactor, 'f', 3));
        }
    });
}

bool BuildSearchCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(list, row, payload, kSearchTitle, [](AiActionCard& card, const CardItem& item, int) {
        KeyLine(card, item);
        BoundedPair(card, item);
    });
}

bool BuildAdvancedSearchCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(list, row, payload, kSearchTitle, [](AiActionCard& card, const CardItem& item, int) {
        KeyLine(card, item);
        if (const std::optional<QString> folder = item.Text("path")) {
            // AdvancedSearch looks at the first entry of paths and offers it as the folder to
            // start from.
            card.paths.push_back(*folder);
            AddLine(card, kFolderLabel, *folder);
        }
    });
}

bool BuildReplaceCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(list, row, payload, kReplaceTextTitle, [](AiActionCard& card, const CardItem& item, int) {
        SourceLine(card, item);
        if (const std::optional<QString> target = item.Text("target")) {
            card.targetText = *target;
            AddLine(card, kReplaceWithLabel, *target);
        }
        BoundedPair(card, item);
    });
}

bool BuildEditCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildOneCard(list, row, payload, kEditTextTitle, [](AiActionCard& card, const CardItem& item, int) {
        SourceLine(card, item);
        if (const std::optional<QString> target = item.Text("target")) {
            card.targetText = *target;
            AddLine(card, kModifyToLabel, *target);
        }
        if (const std::optional<QString> color = item.Text("color")) {
            // The number is in the order 0x00BBGGRR, so "RGB(255,0,0)" gives 255; ReplaceText
            // swaps it for the replacer. An unknown word becomes black, yet the line shows the
            // word itself.
            card.fontColor = ParseColorText(*color);
            AddLine(card, kFontColorLabel, *color);
        }
        if (const std::optional<QString> font = item.Text("font")) {
            card.fontName = *font;
            AddLine(card, kFontLabel, *font);
        }
        if (const std::optional<int> size = item.Int("size")) {
            card.fontSize = static_cast<float>(*size);
            AddLine(card, kFontSizeLabel, QString::number(*size));
        }
        const int bold = item.Int("bold").value_or(0);
        const int italic = item.Int("italic").value_or(0);
        // Bold and italic are stored only when the payload has them. An absent value leaves the
        // card's field alone, which keeps "not mentioned" apart from an explicit 0.
        if (item.Int("bold"))
            card.bold = bold != 0 ? 1 : 0;
        if (item.Int("italic"))
            card.italic = italic != 0 ? 1 : 0;
        // The line names one style: bold wins when both are set, although the card keeps both.
        AddLine(card, kFontStyleLabel, AiText(bold != 0 ? kBold : italic != 0 ? kItalic : kNormal));
        BoundedPair(card, item);
    });
}

}  // namespace ai_commands
