#include "annotations/LinkSettingsDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/PromptDialog.h"
#include "annotations/AnnotTexts.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/kit/DialogButtonRow.h"

namespace {

// A border width is a whole number of points from 0 to 30.
constexpr int kMaxBorderWidth = 30;

// Controls of the link dialog.
constexpr int kPageViewRadioId = 1440;
constexpr int kWebRadioId = 1439;
constexpr int kFileRadioId = 1443;
constexpr int kThicknessLabelId = 1442;
constexpr int kAddressLabelId = 1449;
constexpr int kOkButtonId = 1;
constexpr int kCancelButtonId = 2;
// Wide enough for an address to be read as it is typed.
constexpr int kMinimumWidth = 420;

QString Text(int controlId, const char* english) {
    return annot_texts::DialogText(annot_texts::kLinkDialogId, controlId, english);
}

}  // namespace

LinkSettingsDialog::LinkSettingsDialog(const LinkSettings& settings, QWidget* parent, QString documentFolder,
                                       bool offerPageView)
    : SkinnedDialog(parent), documentFolder_(std::move(documentFolder)) {
    setWindowTitle(Text(0, "Link"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ClientMargins());
    if (offerPageView) {
        pageView_ = new QRadioButton(Text(kPageViewRadioId, "Go to a page view"), this);
        layout->addWidget(pageView_);
        connect(pageView_, &QRadioButton::toggled, this, [this] { UpdateOk(); });
    }
    web_ = new QRadioButton(Text(kWebRadioId, "Open a web page"), this);
    file_ = new QRadioButton(Text(kFileRadioId, "Open a file"), this);
    QRadioButton* chosen = settings.target == LinkSettings::Target::File ? file_ : web_;
    if (pageView_ && settings.target == LinkSettings::Target::PageView)
        chosen = pageView_;
    chosen->setChecked(true);
    layout->addWidget(web_);
    layout->addWidget(file_);
    auto* form = new QFormLayout;
    address_ = new QLineEdit(settings.address, this);
    form->addRow(Text(kAddressLabelId, "Address:"), address_);
    border_ = new QSpinBox(this);
    border_->setRange(0, kMaxBorderWidth);
    border_->setValue(settings.borderWidth);
    form->addRow(Text(kThicknessLabelId, "Thickness:"), border_);
    layout->addLayout(form);
    ok_ = new PushButton(Text(kOkButtonId, "OK"), this);
    auto* cancel = new PushButton(Text(kCancelButtonId, "Cancel"), this);
    layout->addStretch();
    layout->addLayout(DialogButtonRow(ok_, cancel));
    connect(ok_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(address_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // Enter in the address takes the link as OK does.
    connect(address_, &QLineEdit::returnPressed, this, [this] {
        if (ok_->isEnabled())
            ok_->click();
    });
    FrameEdit(address_);
    setMinimumWidth(kMinimumWidth);
    UpdateOk();
}

void LinkSettingsDialog::UpdateOk() {
    const bool pageView = pageView_ && pageView_->isChecked();
    address_->setEnabled(!pageView);
    ok_->setEnabled(pageView || !address_->text().trimmed().isEmpty());
}

LinkSettings LinkSettingsDialog::ShownSettings() const {
    LinkSettings settings;
    settings.target = file_->isChecked() ? LinkSettings::Target::File : LinkSettings::Target::WebAddress;
    if (pageView_ && pageView_->isChecked())
        settings.target = LinkSettings::Target::PageView;
    settings.address = address_->text().trimmed();
    settings.borderWidth = border_->value();
    return settings;
}

LinkSettings LinkSettingsDialog::Settings() const { return accepted_.value_or(ShownSettings()); }

QString LinkSettingsDialog::RefusalOfShownTarget() const {
    const LinkSettings shown = ShownSettings();
    if (CheckedLinkTarget(shown, documentFolder_))
        return QString();
    return LoadLangString(shown.target == LinkSettings::Target::File ? strings::kLinkFileRefused
                                                                     : strings::kLinkWebAddressRefused);
}

void LinkSettingsDialog::accept() {
    const std::optional<LinkSettings> checked = CheckedLinkTarget(ShownSettings(), documentFolder_);
    if (!checked) {
        PromptDialog::ShowNotice(windowTitle(), RefusalOfShownTarget(), this);
        return;
    }
    accepted_ = checked;
    QDialog::accept();
}
