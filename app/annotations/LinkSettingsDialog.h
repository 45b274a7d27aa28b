// LinkSettingsDialog: the link settings dialog: a web address or a file to open (or, for a
// new link, a page view of the document, chosen afterwards), and the width of the link's
// border. It shows the link's current values; OK stays disabled while the address is empty,
// and a target the link rules refuse is named and not accepted.
#pragma once

#include <optional>

#include "ui/kit/SkinnedDialog.h"
#include "annotations/LinkSettings.h"

class QLineEdit;
class PushButton;
class QRadioButton;
class QSpinBox;

class LinkSettingsDialog final : public SkinnedDialog {
public:
    // documentFolder: where relative files are looked for and stored from (empty while the
    // document has no file); offerPageView adds the choice of a page view of the document.
    LinkSettingsDialog(const LinkSettings& settings, QWidget* parent = nullptr, QString documentFolder = {},
                       bool offerPageView = false);

    // The accepted settings as the link holds them; before OK, the values shown.
    LinkSettings Settings() const;
    // Why the target shown would be refused; empty when it is accepted.
    QString RefusalOfShownTarget() const;
    QRadioButton* PageViewChoice() const { return pageView_; }

    void accept() override;
    QLineEdit* AddressEdit() const { return address_; }
    PushButton* OkButton() const { return ok_; }

private:
    void UpdateOk();
    LinkSettings ShownSettings() const;

    QString documentFolder_;
    std::optional<LinkSettings> accepted_;
    QRadioButton* pageView_ = nullptr;
    QRadioButton* web_ = nullptr;
    QRadioButton* file_ = nullptr;
    QLineEdit* address_ = nullptr;
    QSpinBox* border_ = nullptr;
    PushButton* ok_ = nullptr;
};
