/*
 * Turns the JSON items of a step into action cards. A builder hands its rules to BuildCardPerItem
 * or BuildOneCard, which check the payload, start the card with its name and title, wrap each
 * usable item in a CardItem and let the rules fill fields and add lines. CardItem reads members by
 * type and answers with nothing where the type does not fit. Finished cards are appended to the
 * caller's list, which owns them.
 */
#include "ai/commands/CardReading.h"

#include <cmath>
#include <limits>

#include "ai/commands/AiCommandTexts.h"

namespace ai_commands {

namespace {

const Json::Value& EmptyObject() {
    // Static, because a CardItem keeps a reference to this value and would dangle on a temporary.
    static const Json::Value kEmpty(Json::objectValue);
    return kEmpty;
}

}  // namespace

// Only a reference is kept, so the JSON value must outlive the CardItem. The object test matters
// because JsonCpp's find raises an error on values such as strings or arrays.
CardItem::CardItem(const Json::Value& item) : item_(item.isObject() ? item : EmptyObject()) {}

const Json::Value* CardItem::Member(const char* key) const {
    const Json::Value* member = item_.find(key, key + std::char_traits<char>::length(key));
    return member && !member->isNull() ? member : nullptr;
}

bool CardItem::Has(const char* key) const { return Member(key) != nullptr; }

std::optional<int> CardItem::Int(const char* key) const {
    const Json::Value* member = Member(key);
    if (!member)
        return std::nullopt;
    // JsonCpp does not count a boolean as numeric, so it has to be handled before the next test.
    if (member->isBool())
        return member->asBool() ? 1 : 0;
    if (!member->isNumeric())
        return std::nullopt;
    // Truncating comes before the range test: 2147483647.9 becomes 2147483647 and is accepted,
    // while 3000000000 gives nothing. Converting an out-of-range double to int would be undefined.
    const double value = std::trunc(member->asDouble());
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> CardItem::Number(const char* key) const {
    const Json::Value* member = Member(key);
    if (!member)
        return std::nullopt;
    if (member->isBool())
        return member->asBool() ? 1.0 : 0.0;
    if (!member->isNumeric() || !std::isfinite(member->asDouble()))
        return std::nullopt;
    return member->asDouble();
}

std::optional<QByteArray> CardItem::Utf8(const char* key) const {
    const Json::Value* member = Member(key);
    if (!member || !member->isString())
        return std::nullopt;
    const char* begin = nullptr;
    const char* end = nullptr;
    member->getString(&begin, &end);
    // Taking the length from both pointers keeps a string with embedded zero bytes whole.
    return QByteArray(begin, static_cast<int>(end - begin));
}

std::optional<QString> CardItem::Text(const char* key) const {
    const std::optional<QByteArray> utf8 = Utf8(key);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

// Bounds 3 and 7 give "3-7", a start alone "3-", an end alone "7", and neither an empty text.
QString RangePair(const CardItem& item) {
    QString text;
    if (const std::optional<int> start = item.Int("sPage"))
        text += QStringLiteral("%1-").arg(*start);
    if (const std::optional<int> end = item.Int("ePage"))
        text += QString::number(*end);
    return text;
}

QString RangeItem(const CardItem& item) { return RangePair(item) + u','; }

bool AllPagesFlag(const CardItem& item) {
    bool all = false;
    if (const std::optional<int> start = item.Int("sPage"))
        all = *start == -1;
    // A present end overrides the start: -1 and 5 give false, 1 and -1 give true.
    if (const std::optional<int> end = item.Int("ePage"))
        all = *end == -1;
    return all;
}

void StartCard(AiActionCard& card, const char* operation, unsigned title) {
    card.operation = operation;
    // Assigns the text, so StartCard must run before the first AddLine or it would discard the
    // lines added so far.
    card.text = ai_texts::AiText(title) + QStringLiteral("\r\n");
}

void AddLine(AiActionCard& card, unsigned label, const QString& value) {
    card.text += ai_texts::AiText(label) + value + QStringLiteral("\r\n");
}

QString OddEvenWord(int value) {
    using namespace ai_texts;
    return AiText(value == 1 ? kOddPages : value == 2 ? kEvenPages : kFullRange);
}

// True means only that "params" was an array; an empty one adds no card.
bool BuildCardPerItem(AiActionCardList& list, int row, const Json::Value& payload, unsigned title,
                      const ItemRules& rules) {
    const Json::Value& items = payload.isObject() ? payload["params"] : Json::Value::nullSingleton();
    if (!items.isArray())
        return false;
    for (Json::ArrayIndex index = 0; index < items.size(); ++index) {
        // An item of another kind than an object (or null) is passed over.
        if (!items[index].isObject() && !items[index].isNull())
            continue;
        // A null item gets this far and reads as an empty object, so it still produces a card.
        const CardItem item(items[index]);
        if (item.SubCode() == 1)
            continue;
        auto card = std::make_unique<AiActionCard>();
        StartCard(*card, CardRowName(row), title);
        // The position is the index in the array, skipped items included: if item 0 has subCode 1,
        // the first card gets position 1.
        rules(*card, item, static_cast<int>(index));
        list.cards.push_back(std::move(card));
    }
    return true;
}

// Unlike BuildCardPerItem, this adds its card even when the array is empty or all its items are
// skipped.
bool BuildOneCard(AiActionCardList& list, int row, const Json::Value& payload, unsigned title, const ItemRules& rules,
                  const std::function<void(AiActionCard& card)>& closing) {
    const Json::Value& items = payload.isObject() ? payload["params"] : Json::Value::nullSingleton();
    if (!items.isArray())
        return false;
    auto card = std::make_unique<AiActionCard>();
    StartCard(*card, CardRowName(row), title);
    for (Json::ArrayIndex index = 0; index < items.size(); ++index) {
        if (!items[index].isObject() && !items[index].isNull())
            continue;
        const CardItem item(items[index]);
        if (item.SubCode() != 1)
            rules(*card, item, static_cast<int>(index));
    }
    // The default closing is an empty std::function, and calling that would throw.
    if (closing)
        closing(*card);
    list.cards.push_back(std::move(card));
    return true;
}

}  // namespace ai_commands
