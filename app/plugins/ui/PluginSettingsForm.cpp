/*
 * Builds a modal form from the fields of a plugin's schema and turns what was entered into
 * settings JSON. AskPluginSettings reads the fields, runs the form when there are any and hands
 * back its text. The constructor makes one control per field, and the shared index of fields_ and
 * controls_ ties each entry to its field. OK passes all entries to CollectSettings: a problem is
 * told and the loop goes on, otherwise the JSON is kept and the loop ends.
 */
#include "plugins/ui/PluginSettingsForm.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "plugins/ui/PluginMessageBox.h"
#include "plugins/ui/PluginRunTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PushButton.h"

namespace {

namespace texts = plugin_run_texts;
using Control = plugins::SettingsField::Control;

constexpr int kMargin = 16;
constexpr int kCheckRow = 30;
constexpr int kFieldRow = 52;
constexpr int kLabelHeight = 18;
constexpr int kControlHeight = 24;
constexpr int kBrowseWidth = 86;
constexpr int kButtonRow = 56;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
// QLineEdit counts this in characters, and it also cuts a longer default taken from the schema.
constexpr int kTextLimit = 4096;

// Must match the steps by which the constructor moves y down, or the rows outgrow the content
// widget. Two check boxes and three edits give 60 + 156, plus 24 of margin: 240.
int RowHeight(const plugins::SettingsField& field) {
    return field.control == Control::CheckBox ? kCheckRow : kFieldRow;
}

// There is no default case, so a compiler that checks enum switches points here when a problem is
// added; None gives an empty text.
QString ProblemText(plugins::SettingsProblem problem) {
    switch (problem) {
    case plugins::SettingsProblem::Required: return texts::Text(texts::kRequired);
    case plugins::SettingsProblem::NotAnInteger: return texts::Text(texts::kNotAnInteger);
    case plugins::SettingsProblem::OutOfRange: return texts::Text(texts::kOutOfRange);
    case plugins::SettingsProblem::FileNotFound: return texts::Text(texts::kFileNotFound);
    case plugins::SettingsProblem::FolderNotFound: return texts::Text(texts::kFolderNotFound);
    case plugins::SettingsProblem::None: break;
    }
    return {};
}

}  // namespace

PluginSettingsForm::PluginSettingsForm(std::vector<plugins::SettingsField> fields, const QString& pluginName,
                                       QWidget* parent, Warn warn)
    : PluginPopupWindow(parent), fields_(std::move(fields)), warn_(std::move(warn)) {
    int contentHeight = 2 * 12;
    for (const plugins::SettingsField& field : fields_)
        contentHeight += RowHeight(field);
    // Eleven edit rows need 24 + 572 = 596 pixels and fit; a twelfth makes 648, so the window
    // stops at 600 and the fields scroll.
    const int visibleHeight = std::min(contentHeight, kFieldsHeightLimit);
    const QString title = texts::Text(texts::kSettingsTitle);
    Create(pluginName.isEmpty() ? title : title + QStringLiteral(" - ") + pluginName, kWidth,
           kCaptionHeight + visibleHeight + kButtonRow + kFrameWidth);
    if (!warn_)
        warn_ = [this](const QString& message) { TellPluginMessage(this, message); };

    const QRect client = ClientArea();
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setGeometry(client.left(), client.top(), client.width(), visibleHeight);
    scroller_->verticalScrollBar()->setSingleStep(kControlHeight);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    // A vertical scroll bar takes its width from the viewport. The content is narrowed by as much,
    // because the horizontal bar is off and whatever lay under the right edge could not be
    // reached.
    const int width =
        client.width() - (contentHeight > visibleHeight ? scroller_->verticalScrollBar()->sizeHint().width() : 0);
    content->resize(width, contentHeight);
    int y = 12;
    QWidget* firstFocus = nullptr;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const plugins::SettingsField& field = fields_[i];
        const QString label = QString::fromStdString(field.label);
        if (field.control == Control::CheckBox) {
            auto* check = new CheckBox(label, content);
            check->setGeometry(kMargin, y, width - 2 * kMargin, kControlHeight);
            check->SetCheck(field.checked ? 1 : 0);
            // Both branches push exactly one control per field; Inputs and Browse rely on
            // controls_[i] belonging to fields_[i].
            controls_.push_back(check);
            y += kCheckRow;
            continue;
        }
        auto* caption = new QLabel(label, content);
        caption->setGeometry(kMargin, y, width - 2 * kMargin, kLabelHeight);
        const bool browses = field.control == Control::FileEdit || field.control == Control::FolderEdit;
        // The edit gives up the button's 86 pixels and a gap of 8: it ends at width - 110, and
        // Browse starts at width - 102.
        const int controlWidth = width - 2 * kMargin - (browses ? kBrowseWidth + 8 : 0);
        QWidget* control = nullptr;
        if (field.control == Control::DropDown) {
            auto* list = new ComboBox(content);
            for (const plugins::SettingsChoice& choice : field.choices)
                list->AddString(QString::fromStdString(choice.title));
            list->SetCurSel(field.choices.empty() ? -1 : field.choice);
            control = list;
        } else {
            auto* edit = new QLineEdit(QString::fromStdString(field.text), content);
            edit->setMaxLength(kTextLimit);
            control = edit;
        }
        control->setGeometry(kMargin, y + 20, controlWidth, kControlHeight);
        caption->setBuddy(control);
        controls_.push_back(control);
        if (!firstFocus)
            firstFocus = control;
        if (browses) {
            auto* browse = new PushButton(texts::Text(texts::kBrowse), content);
            ApplyDialogButtonColors(nullptr, browse);
            browse->setGeometry(width - kMargin - kBrowseWidth, y + 20, kBrowseWidth, kControlHeight);
            // i is captured by value, since the loop has moved on by the time the button is
            // clicked.
            connect(browse, &QAbstractButton::clicked, this, [this, i] { Browse(i); });
        }
        y += kFieldRow;
    }
    // The scroll area takes ownership of content here, and with it of the controls that controls_
    // only points to.
    scroller_->setWidget(content);

    auto* ok = new PushButton(texts::Text(texts::kOk), this);
    auto* cancel = new PushButton(texts::Text(texts::kCancel), this);
    ApplyDialogButtonColors(ok, cancel);
    const int buttonTop = client.bottom() - kMargin - kButtonHeight + 4;
    cancel->setGeometry(client.right() - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    ok->setGeometry(cancel->x() - 8 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    connect(ok, &QAbstractButton::clicked, this, &PluginSettingsForm::OnOkRequest);
    connect(cancel, &QAbstractButton::clicked, this, &PluginSettingsForm::OnCloseRequest);
    if (firstFocus)
        firstFocus->setFocus();
}

// Gives one input per control, in field order, as CollectSettings expects. The cast that succeeds
// tells the kind of control, and the members meant for other kinds keep their defaults, such as
// choice -1 for an edit.
std::vector<plugins::SettingsInput> PluginSettingsForm::Inputs() const {
    std::vector<plugins::SettingsInput> inputs;
    for (QWidget* control : controls_) {
        plugins::SettingsInput input;
        if (auto* check = qobject_cast<CheckBox*>(control))
            input.checked = check->GetCheck() != 0;
        else if (auto* list = qobject_cast<ComboBox*>(control))
            input.choice = list->GetCurSel();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            input.text = edit->text().toStdString();
        inputs.push_back(input);
    }
    return inputs;
}

void PluginSettingsForm::OnOkRequest() {
    const plugins::SettingsOutcome outcome = plugins::CollectSettings(fields_, Inputs());
    if (outcome.problem != plugins::SettingsProblem::None) {
        // Both values go into one arg call, so a "%2" inside the key is not taken for a place to
        // fill.
        warn_(texts::Text(texts::kNotValid).arg(QString::fromStdString(outcome.badKey), ProblemText(outcome.problem)));
        return;
    }
    // Stored before the loop ends, because AskPluginSettings reads it as soon as RunModalLoop
    // returns.
    resultText_ = outcome.json;
    EndLoop(kConfirmed);
}

void PluginSettingsForm::Browse(size_t i) {
    auto* edit = qobject_cast<QLineEdit*>(controls_.at(i));
    if (!edit)
        return;
    const QString chosen = fields_[i].control == Control::FolderEdit
                               ? QFileDialog::getExistingDirectory(this, QString::fromStdString(fields_[i].key))
                               : QFileDialog::getOpenFileName(this, QString::fromStdString(fields_[i].key), QString(),
                                                              texts::Text(texts::kInputFilter));
    // An empty path means the dialog was cancelled, and the text already entered stays.
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

bool AskPluginSettings(QWidget* parent, const std::string& schema, const QString& pluginName, std::string& settings) {
    // Set before anything else, so settings is "{}" after a cancel as well; only the return value
    // tells a cancelled form from a schema without fields.
    settings = "{}";
    std::vector<plugins::SettingsField> fields = plugins::ReadSettingsFields(schema);
    if (fields.empty())
        return true;
    PluginSettingsForm form(std::move(fields), pluginName, parent);
    if (form.RunModalLoop() != PluginPopupWindow::kConfirmed)
        return false;
    settings = form.ResultText();
    return true;
}
