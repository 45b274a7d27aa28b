// PluginSettingsForm: the form a task plugin's settings are filled in before it runs, one
// row per field of its schema (a check box, a drop-down list, or an edit box with Browse for
// files and folders), scrolling when the fields are taller than 600 pixels. OK checks the
// entries and keeps the settings JSON; a bad entry is named and the form stays open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugins/ui/PluginPopupWindow.h"
#include "plugins/ui/PluginSettingsFields.h"

class PushButton;
class QScrollArea;

class PluginSettingsForm : public PluginPopupWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kFieldsHeightLimit = 600;

    // Tells the user why OK was refused; a message box unless replaced.
    using Warn = std::function<void(const QString& message)>;

    PluginSettingsForm(std::vector<plugins::SettingsField> fields, const QString& pluginName, QWidget* parent = nullptr,
                       Warn warn = {});

    const std::vector<plugins::SettingsField>& Fields() const { return fields_; }
    // The control of field i: a CheckBox, a ComboBox or a QLineEdit.
    QWidget* Control(size_t i) const { return controls_.at(i); }
    QScrollArea* Scroller() const { return scroller_; }
    // The settings JSON after OK.
    const std::string& ResultText() const { return resultText_; }

    void OnOkRequest() override;

private:
    std::vector<plugins::SettingsInput> Inputs() const;
    void Browse(size_t i);

    std::vector<plugins::SettingsField> fields_;
    std::vector<QWidget*> controls_;
    QScrollArea* scroller_ = nullptr;
    Warn warn_;
    std::string resultText_;
};

// The settings of a run: true with the form's JSON after OK, or "{}" when the schema makes
// no form; false when the user cancelled the form.
bool AskPluginSettings(QWidget* parent, const std::string& schema, const QString& pluginName, std::string& settings);
