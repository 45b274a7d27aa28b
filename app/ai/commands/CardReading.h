// What every card builder shares: reading one item of a step's "params" (a parameter of
// another JSON type than the one read counts as absent, so no answer can end the program),
// the range texts made of "sPage" and "ePage", the card's lines, and the two builder frames
// (one card per item, one card for all items).
#pragma once

#include <json/value.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "ai/commands/AiActionCard.h"

namespace ai_commands {

class CardItem {
public:
    // An item that is not an object reads as an empty one.
    explicit CardItem(const Json::Value& item);

    // Present: the item has the member and it is not null.
    bool Has(const char* key) const;
    // Integral numbers, reals truncated toward zero, true and false; nothing for other types
    // and for numbers outside 32 bits.
    std::optional<int> Int(const char* key) const;
    std::optional<double> Number(const char* key) const;
    // JSON strings only.
    std::optional<QString> Text(const char* key) const;
    std::optional<QByteArray> Utf8(const char* key) const;
    // "subCode" as an integer; 0 when absent.
    int SubCode() const { return Int("subCode").value_or(0); }

private:
    const Json::Value* Member(const char* key) const;
    const Json::Value& item_;
};

// "%d-" of "sPage" when present, then "%d" of "ePage" when present.
QString RangePair(const CardItem& item);
// The range pair and its comma.
QString RangeItem(const CardItem& item);
// Whether the later present bound is -1.
bool AllPagesFlag(const CardItem& item);

// Appends the title line to the card's text.
void StartCard(AiActionCard& card, const char* operation, unsigned title);
// Appends a line: the label's text directly followed by the value.
void AddLine(AiActionCard& card, unsigned label, const QString& value = {});
// "Odd Pages", "Even Pages" or "Full Range".
QString OddEvenWord(int value);

using ItemRules = std::function<void(AiActionCard& card, const CardItem& item, int position)>;

// One card per item whose "subCode" is not 1; false when "params" is not an array.
bool BuildCardPerItem(AiActionCardList& list, int row, const Json::Value& payload, unsigned title,
                      const ItemRules& rules);
// One card for all items, with closing lines after the last item.
bool BuildOneCard(AiActionCardList& list, int row, const Json::Value& payload, unsigned title, const ItemRules& rules,
                  const std::function<void(AiActionCard& card)>& closing = {});

// The row name of the card table (AiActionCardTable.cpp).
const char* CardRowName(int row);

}  // namespace ai_commands
