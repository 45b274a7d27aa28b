// JSON objects in the order their author wrote the members. The JSON reader keeps an object's
// members sorted by name but remembers where each value started in the text it read, which
// gives back the written order.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>

namespace plugins {

// The member names of object, in the order the text it was read from lists them.
std::vector<std::string> MemberNamesInWrittenOrder(const Json::Value& object);

// value as one line of JSON, UTF-8 kept, with every object's members in written order.
std::string CompactJsonInWrittenOrder(const Json::Value& value);

}  // namespace plugins
