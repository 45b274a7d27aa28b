// The toolbar part of the web service's UI configuration: the custom tab (its name and its
// buttons, by id name) and the switches that turn the tool pane's file group, zoom box and
// tab selector into floating groups, read from "config" . "layout". The hidden-id lists of
// the same object are read by the cloud client (cloud/UiConfig.h); ToolbarConfiguration
// keeps both for the toolbars.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

#include "cloud/UiConfig.h"

namespace Json {
class Value;
}

inline constexpr int kCustomTabCommand = 34890;
// A custom tab name keeps at most this many UTF-16 units.
inline constexpr int kCustomTabNameLimit = 12;

struct CustomToolbarConfig {
    bool loaded = false;
    QString name;
    QStringList buttons;  // in configuration order; duplicates and unknown names stay
};

struct FloatingGroupSwitches {
    bool file = false;
    bool zoom = false;
    bool tab = false;
};

// True when the text parses and its root is an object.
bool ParseUiConfigJson(const std::string& text, Json::Value& out);
// Control characters (31 and below, 127) removed, white space trimmed, then cut to 12 units,
// or 11 when the 12th and 13th form a surrogate pair.
QString CleanCustomTabName(const QString& raw);
// The custom tab of "toolbar_custom"; not loaded when it is missing, mistyped, has a name
// that cleans to nothing or no usable button name.
CustomToolbarConfig LoadCustomToolbarConfig(const std::string& text);
// "file_group_float", "zoom_group_float" and "tab_group_float": only JSON booleans count.
FloatingGroupSwitches LoadFloatingGroupConfig(const std::string& text);

// What the toolbars apply of the configuration of the moment.
class ToolbarConfiguration {
public:
    // Replaces everything by what the text says (all empty for bad text).
    void Apply(const std::string& text);
    void Clear() { *this = ToolbarConfiguration{}; }

    const UiConfigState& Lists() const { return lists_; }
    const CustomToolbarConfig& Custom() const { return custom_; }
    const FloatingGroupSwitches& Floating() const { return floating_; }
    // The hidden ids when the configuration hides anything, else an empty list.
    QStringList HiddenIdsToApply() const;

private:
    UiConfigState lists_;
    CustomToolbarConfig custom_;
    FloatingGroupSwitches floating_;
};
