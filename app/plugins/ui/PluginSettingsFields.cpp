/*
 * Turns a plugin's JSON settings schema into a list of form fields, and what the user entered back
 * into a JSON object. ReadSettingsFields parses the schema and builds one field for each usable
 * property, with its control, label, limits and preset. CollectSettings then walks those fields
 * beside the inputs, which are matched by position, and checks each by its control. It stops at
 * the first problem, so the result holds either the finished JSON or one problem with the key it
 * belongs to.
 */
#include "plugins/ui/PluginSettingsFields.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include "plugins/WrittenOrderJson.h"

namespace plugins {

namespace {

// JsonCpp counts a real number without a fraction as integral, so 5.0 passes; 5.5, 3000000000 and
// the string "5" do not.
bool IsInt32(const Json::Value& value) { return value.isIntegral() && value.isInt(); }

SettingsField::Control ControlOf(const std::string& type) {
    if (type == "boolean" || type == "bool")
        return SettingsField::Control::CheckBox;
    if (type == "enum")
        return SettingsField::Control::DropDown;
    if (type == "file")
        return SettingsField::Control::FileEdit;
    if (type == "dir")
        return SettingsField::Control::FolderEdit;
    // Integers, strings and unknown types all get a plain edit line; ReadText later tells integers
    // apart by the type.
    return SettingsField::Control::Edit;
}

// "number" is treated as a whole number too, so an entry of 1.5 is refused.
bool IsIntegerType(const std::string& type) { return type == "integer" || type == "number" || type == "int"; }

// Each element that gives a value gives its own title: a title is never taken from another
// position of the array.
std::vector<SettingsChoice> ReadChoices(const Json::Value& list) {
    std::vector<SettingsChoice> choices;
    // The limit counts array elements, including those skipped below. For example, ["a", 5,
    // {"value": "b", "title": "Bee"}] gives two choices, a shown as a and b shown as Bee.
    for (Json::ArrayIndex i = 0; i < list.size() && i < kSettingsEnumLimit; ++i) {
        const Json::Value& element = list[i];
        if (element.isString()) {
            choices.push_back({element.asString(), element.asString()});
        } else if (element.isObject() && element["value"].isString()) {
            const std::string value = element["value"].asString();
            choices.push_back({value, element["title"].isString() ? element["title"].asString() : value});
        }
    }
    return choices;
}

// The property must be a JSON object, which the caller checks, because looking up a member by name
// is an error on other kinds of value such as strings.
SettingsField ReadField(const std::string& key, const Json::Value& property) {
    SettingsField field;
    field.key = key;
    field.type = property["type"].isString() ? property["type"].asString() : "string";
    const bool hasEnum = property["enum"].isArray();
    // An enum array wins over the written type, so an "integer" property with an enum becomes a
    // drop-down. This must come before the control is chosen.
    if (hasEnum)
        field.type = "enum";
    field.control = ControlOf(field.type);
    field.required = property["required"].isBool() && property["required"].asBool();
    // A limit that is not a 32-bit whole number is ignored, leaving that side open.
    if (IsInt32(property["minimum"]))
        field.minimum = property["minimum"].asInt();
    if (IsInt32(property["maximum"]))
        field.maximum = property["maximum"].asInt();
    field.label = property["title"].isString() ? property["title"].asString() : key;
    // The mark goes on the label only; the key stays as written, since it names the value in the
    // resulting JSON.
    if (field.required)
        field.label += " *";
    const Json::Value& preset = property["default"];
    switch (field.control) {
    case SettingsField::Control::CheckBox: field.checked = preset.isBool() && preset.asBool(); break;
    case SettingsField::Control::DropDown:
        if (hasEnum)
            field.choices = ReadChoices(property["enum"]);
        // A preset that matches no choice leaves the field's initial choice in place.
        if (preset.isString())
            for (size_t i = 0; i < field.choices.size(); ++i)
                if (field.choices[i].value == preset.asString())
                    field.choice = static_cast<int>(i);
        break;
    default:
        if (preset.isString())
            field.text = preset.asString();
        else if (IsInt32(preset))
            field.text = std::to_string(preset.asInt());
        break;
    }
    return field;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone becomes empty, which CollectSettings treats as nothing entered.
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// An optional "-" and digits only, at most kSettingsIntegerDigits characters; the value
// saturates at the 32-bit limits.
std::optional<int32_t> ReadInteger(const std::string& text) {
    // The length check counts the minus sign as well.
    if (text.empty() || text.size() > kSettingsIntegerDigits)
        return std::nullopt;
    const bool negative = text.front() == '-';
    if (negative && text.size() == 1)
        return std::nullopt;
    int64_t value = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // Capping at 2^40 on each step keeps the next multiplication by ten far from the 64-bit
        // limit, while staying above the 32-bit range so that the clamp below still sees a value
        // that is too large.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    value = negative ? -value : value;
    // 3000000000 becomes 2147483647, and ReadText compares this clamped value with the field's
    // limits.
    value = std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                              std::min<int64_t>(std::numeric_limits<int32_t>::max(), value));
    return static_cast<int32_t>(value);
}

// The problem with a non-empty text of the field, or None with the value set.
SettingsProblem ReadText(const SettingsField& field, const std::string& text, Json::Value& value) {
    // With an error code the file checks do not throw; a path that cannot be examined counts as
    // not found.
    std::error_code error;
    if (IsIntegerType(field.type)) {
        const std::optional<int32_t> number = ReadInteger(text);
        if (!number)
            return SettingsProblem::NotAnInteger;
        if ((field.minimum && *number < *field.minimum) || (field.maximum && *number > *field.maximum))
            return SettingsProblem::OutOfRange;
        // Stored as a JSON number, not as the text that was typed.
        value = *number;
        return SettingsProblem::None;
    }
    if (field.control == SettingsField::Control::FileEdit && !std::filesystem::exists(text, error))
        return SettingsProblem::FileNotFound;
    if (field.control == SettingsField::Control::FolderEdit && !std::filesystem::is_directory(text, error))
        return SettingsProblem::FolderNotFound;
    value = text;
    return SettingsProblem::None;
}

}  // namespace

std::vector<SettingsField> ReadSettingsFields(const std::string& schema) {
    if (schema.empty())
        return {};
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The order of the tests matters: the root must be known to be an object before its
    // "properties" member is looked up.
    if (!reader->parse(schema.data(), schema.data() + schema.size(), &root, &errors) || !root.isObject() ||
        !root["properties"].isObject())
        return {};
    const Json::Value& properties = root["properties"];
    // JsonCpp lists members sorted by name, so the order for the form has to come from elsewhere.
    const std::vector<std::string> keys = MemberNamesInWrittenOrder(properties);
    // A schema with too many properties gives no fields at all rather than a shortened form.
    if (keys.empty() || keys.size() > kSettingsFieldLimit)
        return {};
    std::vector<SettingsField> fields;
    // Properties that are not objects are skipped, so inputs must follow the returned fields, not
    // the schema's keys.
    for (const std::string& key : keys)
        if (properties[key].isObject())
            fields.push_back(ReadField(key, properties[key]));
    return fields;
}

SettingsOutcome CollectSettings(const std::vector<SettingsField>& fields, const std::vector<SettingsInput>& inputs) {
    SettingsOutcome outcome;
    Json::Value settings(Json::objectValue);
    for (size_t i = 0; i < fields.size(); ++i) {
        const SettingsField& field = fields[i];
        // A field beyond the end of the inputs is handled as a default SettingsInput.
        const SettingsInput input = i < inputs.size() ? inputs[i] : SettingsInput{};
        SettingsProblem problem = SettingsProblem::None;
        if (field.control == SettingsField::Control::CheckBox) {
            // A check box is written whether ticked or not, and being required has no effect on
            // it.
            settings[field.key] = input.checked;
        } else if (field.control == SettingsField::Control::DropDown) {
            // An index outside the choices means nothing is selected; an optional field is then
            // left out of the JSON.
            if (input.choice >= 0 && static_cast<size_t>(input.choice) < field.choices.size())
                settings[field.key] = field.choices[input.choice].value;
            else if (field.required)
                problem = SettingsProblem::Required;
        } else {
            const std::string text = Trimmed(input.text);
            Json::Value value;
            // An optional field left blank has no problem and no entry, so the plugin's settings
            // simply lack that key.
            if (text.empty())
                problem = field.required ? SettingsProblem::Required : SettingsProblem::None;
            else if ((problem = ReadText(field, text, value)) == SettingsProblem::None)
                settings[field.key] = value;
        }
        if (problem != SettingsProblem::None) {
            outcome.problem = problem;
            outcome.badKey = field.key;
            return outcome;
        }
    }
    Json::StreamWriterBuilder writer;
    // Empty indentation makes the writer put the whole object on one line; with no fields the
    // result is {}.
    writer["indentation"] = "";
    outcome.json = Json::writeString(writer, settings);
    return outcome;
}

}  // namespace plugins
