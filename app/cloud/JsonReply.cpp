/*
 * Turns reply text into a Json::Value and reads members from it without failing on a missing
 * member or a wrong type: the readers fall back to an empty text, 0 or false. In the other
 * direction it writes a value as compact text. The functions share no state, so each can be used
 * alone.
 */
#include "cloud/JsonReply.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace cloud {

bool ParseJsonText(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Cleared before parsing and again on failure, so a caller never sees an old value or a
    // half-built one.
    out = Json::Value();
    if (!reader->parse(text.data(), text.data() + text.size(), &out, &errors)) {
        out = Json::Value();
        return false;
    }
    return true;
}

std::string JsonString(const Json::Value& value, const char* name) {
    // jsoncpp's const lookup by name accepts only an object or null, so other types must be turned
    // away first. A missing member then reads as null and gives an empty text.
    if (!value.isObject())
        return {};
    const Json::Value& member = value[name];
    return member.isString() ? member.asString() : std::string();
}

QString JsonWide(const Json::Value& value, const char* name) { return QString::fromStdString(JsonString(value, name)); }

int JsonInt(const Json::Value& value, const char* name) {
    if (!value.isObject())
        return 0;
    const Json::Value& member = value[name];
    if (member.isInt())
        return member.asInt();
    if (member.isUInt())
        return static_cast<int>(member.asUInt());
    // The open bounds admit exactly the reals whose truncation fits an int: 2147483647.9 becomes
    // 2147483647, while 2147483648.0 gives 0. NaN fails both comparisons and gives 0 too.
    if (member.isDouble() && member.asDouble() > -2147483649.0 && member.asDouble() < 2147483648.0)
        return static_cast<int>(member.asDouble());
    return 0;
}

bool IsSuccessfulReply(const Json::Value& reply) {
    if (!reply.isObject())
        return false;
    const Json::Value& flag = reply["successful"];
    if (flag.isBool())
        return flag.asBool();
    if (flag.isNumeric())
        return flag.asDouble() != 0;
    return false;
}

std::string CompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = false;  // \u escapes above U+007F
    // jsoncpp writes object members in ascending byte order of their names.
    return Json::writeString(builder, value) + "\n";
}

// For example, "  -12ab" skips two blanks, notes the sign, reads 12, stops at the a and returns
// -12.
int64_t ParseDecimalPrefix(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past this check value * 10 + 9 still fits, so the next line cannot overflow. A longer
        // run of digits ends here with the number read so far.
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace cloud
