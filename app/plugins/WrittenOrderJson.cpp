/*
 * Writes a JSON value as compact text with object members in the order they had in the parsed
 * source, which Json::Value itself does not keep. The order is recovered from the source offsets
 * the parser records in each value.
 */
#include "plugins/WrittenOrderJson.h"

#include <algorithm>

#include <json/writer.h>

namespace plugins {

namespace {

void AppendCompact(const Json::Value& value, const Json::StreamWriterBuilder& writer, std::string& out) {
    if (value.isObject()) {
        out += '{';
        bool first = true;
        // The order is worked out anew for each nested object, while arrays simply keep their
        // index order.
        for (const std::string& name : MemberNamesInWrittenOrder(value)) {
            if (!first)
                out += ',';
            first = false;
            // Names go through the writer too, so quotes and control characters in them are
            // escaped.
            out += Json::writeString(writer, Json::Value(name));
            out += ':';
            AppendCompact(value[name], writer, out);
        }
        out += '}';
    } else if (value.isArray()) {
        out += '[';
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendCompact(value[i], writer, out);
        }
        out += ']';
    } else {
        out += Json::writeString(writer, value);
    }
}

}  // namespace

std::vector<std::string> MemberNamesInWrittenOrder(const Json::Value& object) {
    std::vector<std::string> names = object.getMemberNames();
    // Values built in code have no source offset and compare equal; the stable sort then leaves
    // them in getMemberNames order.
    std::stable_sort(names.begin(), names.end(), [&object](const std::string& a, const std::string& b) {
        return object[a].getOffsetStart() < object[b].getOffsetStart();
    });
    return names;
}

std::string CompactJsonInWrittenOrder(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer leave out line breaks and padding.
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    std::string out;
    AppendCompact(value, writer, out);
    return out;
}

}  // namespace plugins
