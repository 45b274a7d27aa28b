// The fields of a task plugin's settings form, read from the "settings_schema" of its
// manifest, and the settings JSON made from what the user entered. Properties come in the
// order the manifest lists them; a schema that yields no field makes no form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plugins {

constexpr size_t kSettingsFieldLimit = 64;
constexpr size_t kSettingsEnumLimit = 200;
constexpr size_t kSettingsIntegerDigits = 12;

struct SettingsChoice {
    std::string value;
    std::string title;  // the value when its element gives no title
};

struct SettingsField {
    enum class Control { CheckBox, DropDown, Edit, FileEdit, FolderEdit };

    std::string key;
    std::string type;   // "string" when absent; "enum" when the property has an "enum" array
    std::string label;  // the title (else the key), " *" added when required
    Control control = Control::Edit;
    bool required = false;
    std::optional<int32_t> minimum;
    std::optional<int32_t> maximum;
    std::vector<SettingsChoice> choices;
    bool checked = false;  // check box default
    int choice = 0;        // drop-down default
    std::string text;      // edit default
};

// The fields of the schema; empty when there is no form to show (no schema, not an object,
// no "properties" object, none or more than kSettingsFieldLimit properties).
std::vector<SettingsField> ReadSettingsFields(const std::string& schema);

// What the user entered in one field: the check, the chosen row (-1 for none) or the text.
struct SettingsInput {
    bool checked = false;
    int choice = -1;
    std::string text;
};

enum class SettingsProblem { None, Required, NotAnInteger, OutOfRange, FileNotFound, FolderNotFound };

struct SettingsOutcome {
    std::string json;  // one line, keys in order
    SettingsProblem problem = SettingsProblem::None;
    std::string badKey;  // the first field that failed
};

// Checks the inputs (one per field, in order) and writes the settings object; stops at the
// first field that fails.
SettingsOutcome CollectSettings(const std::vector<SettingsField>& fields, const std::vector<SettingsInput>& inputs);

}  // namespace plugins
