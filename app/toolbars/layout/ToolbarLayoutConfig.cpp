/*
 * Reads the toolbar settings out of the UI configuration's JSON text. Each loader parses the text
 * for itself and answers a default value when a step of the path is missing or has the wrong type,
 * so a caller gets either a usable result or an empty one. ToolbarConfiguration::Apply runs them
 * all on the same text and keeps the results together.
 */
#include "toolbars/layout/ToolbarLayoutConfig.h"

#include <json/value.h>

#include "cloud/JsonReply.h"

namespace {

// config.layout, or null when a step is missing or not an object.
const Json::Value* LayoutOf(const Json::Value& root) {
    const Json::Value* config = root.find("config", "config" + 6);
    if (!config || !config->isObject())
        return nullptr;
    const Json::Value* layout = config->find("layout", "layout" + 6);
    return layout && layout->isObject() ? layout : nullptr;
}

bool LayoutFlag(const Json::Value& root, const char* key) {
    const Json::Value* layout = LayoutOf(root);
    if (!layout)
        return false;
    const Json::Value* flag = layout->find(key, key + std::char_traits<char>::length(key));
    // The type is tested before asBool, which would also convert numbers: a 1 in the text leaves
    // the switch off.
    return flag && flag->isBool() && flag->asBool();
}

QString Utf8(const Json::Value& value) {
    const char* begin = nullptr;
    const char* end = nullptr;
    // The value must be a string, which the callers test first. Taking both ends keeps a zero
    // character inside the text from cutting it short.
    value.getString(&begin, &end);
    return QString::fromUtf8(begin, static_cast<qsizetype>(end - begin));
}

}  // namespace

bool ParseUiConfigJson(const std::string& text, Json::Value& out) {
    if (text.empty())
        return false;
    return cloud::ParseJsonText(text, out) && out.isObject();
}

QString CleanCustomTabName(const QString& raw) {
    QString name;
    name.reserve(raw.size());
    for (const QChar unit : raw) {
        if (unit.unicode() > 31 && unit.unicode() != 127)
            name.append(unit);
    }
    name = name.trimmed();
    if (name.size() > kCustomTabNameLimit) {
        // Index 12 exists here because the name is longer than the limit. Cutting between the two
        // halves of a pair would leave an invalid lone surrogate at the end.
        const bool pairAtCut = QChar::isHighSurrogate(name.at(kCustomTabNameLimit - 1).unicode()) &&
                               QChar::isLowSurrogate(name.at(kCustomTabNameLimit).unicode());
        name.truncate(pairAtCut ? kCustomTabNameLimit - 1 : kCustomTabNameLimit);
    }
    return name;
}

CustomToolbarConfig LoadCustomToolbarConfig(const std::string& text) {
    Json::Value root;
    if (!ParseUiConfigJson(text, root))
        return {};
    const Json::Value* layout = LayoutOf(root);
    const Json::Value* custom = layout ? layout->find("toolbar_custom", "toolbar_custom" + 14) : nullptr;
    if (!custom || !custom->isObject())
        return {};
    const Json::Value* name = custom->find("name", "name" + 4);
    const Json::Value* buttons = custom->find("buttons", "buttons" + 7);
    if (!name || !name->isString() || !buttons || !buttons->isArray())
        return {};
    CustomToolbarConfig config;
    config.name = CleanCustomTabName(Utf8(*name));
    if (config.name.isEmpty())
        return {};
    for (const Json::Value& entry : *buttons) {
        // An entry of another type is skipped and the remaining entries still count.
        if (!entry.isString())
            continue;
        const QString button = Utf8(entry).trimmed();
        if (!button.isEmpty())
            config.buttons.append(button);
    }
    if (config.buttons.isEmpty())
        return {};
    // Set last, so every early return above hands out a configuration that counts as not loaded.
    config.loaded = true;
    return config;
}

FloatingGroupSwitches LoadFloatingGroupConfig(const std::string& text) {
    Json::Value root;
    if (!ParseUiConfigJson(text, root))
        return {};
    return {LayoutFlag(root, "file_group_float"), LayoutFlag(root, "zoom_group_float"),
            LayoutFlag(root, "tab_group_float")};
}

void ToolbarConfiguration::Apply(const std::string& text) {
    UiLayoutConfig layout;
    // Cleared before parsing, so text that fails to parse leaves no lists from the previous
    // configuration.
    lists_.Clear();
    if (ParseUiLayoutConfig(text, layout))
        lists_.Apply(layout);
    custom_ = LoadCustomToolbarConfig(text);
    floating_ = LoadFloatingGroupConfig(text);
}

QStringList ToolbarConfiguration::HiddenIdsToApply() const {
    return lists_.HasHiddenItems() ? lists_.GetHiddenIds() : QStringList();
}
