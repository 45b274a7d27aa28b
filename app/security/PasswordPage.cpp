/*
 * Builds a page of two password fields and an initially hidden options area, and turns its widgets
 * into plain values for the dialog that owns it. Typed text stays in the fields: validity and the
 * password are read from them on demand, so nothing has to be kept in sync. The cipher travels as
 * item data of the algorithm list, not as a row number. Expanding or collapsing changes the
 * widgets first and then signals the new height. A derived page adds its own controls through the
 * nested options layout once this constructor has finished.
 */
#include "security/PasswordPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "security/PasswordField.h"
#include "security/PermissionModel.h"
#include "security/SecurityTexts.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"

namespace {

using namespace security_texts;

constexpr int kListHeight = 30;
constexpr char kMoreStyle[] = "QPushButton { color: %1; border: none; text-align: left; }";

}  // namespace

QColor PasswordPage::GreyText() {
    return QColor::fromRgba(ThemeManager::GetInstance()->Color(theme_slot::kSecondaryText));
}

QLabel* PasswordPage::PageLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // QColor::name() yields "#rrggbb", so any alpha in the theme colour is dropped here.
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(GreyText().name()));
    return label;
}

// The options area must be created before the algorithm list and the metadata box, which take it
// as parent. Members are initialised in the order the class declares them, so keep that order.
PasswordPage::PasswordPage(const QString& passwordLabel, const QString& confirmLabel, QWidget* parent)
    : QWidget(parent), password_(new PasswordField(this)), confirm_(new PasswordField(this)),
      confirmLabel_(PageLabel(confirmLabel, this)), more_(new QPushButton(this)), optionsArea_(new QWidget(this)),
      options_(new QVBoxLayout), algorithms_(new ComboBox(optionsArea_)),
      metadata_(new CheckBox(QStringLiteral("Don't encrypt metadata"), optionsArea_)) {
    more_->setFlat(true);
    more_->setStyleSheet(
        QString::fromLatin1(kMoreStyle)
            .arg(QColor::fromRgba(ThemeManager::GetInstance()->Color(theme_slot::kAccentText)).name()));
    more_->setCursor(Qt::PointingHandCursor);
    connect(more_, &QPushButton::clicked, this, [this] { SetExpanded(!IsExpanded()); });

    algorithms_->SetControlId(kAlgorithmListId);
    algorithms_->setFixedHeight(kListHeight);
    // Names and kCiphers are parallel: row 2 shows the kAes256 text and carries kCiphers[2], which
    // is 3. A new cipher needs an entry in both, and the count of 3 here and in SetCipher must
    // follow.
    const unsigned names[] = {kRc4, kAes128, kAes256};
    for (int i = 0; i < 3; ++i)
        algorithms_->AddString(SecurityText(names[i]))->SetData(permission_model::kCiphers[i]);
    algorithms_->SetCurSel(0);

    auto* area = new QVBoxLayout(optionsArea_);
    area->setContentsMargins(0, 0, 0, 0);
    // Still empty here, but it reserves the place above the algorithm for what a derived page adds
    // later.
    area->addLayout(options_);
    area->addWidget(PageLabel(QStringLiteral("Encryption Algorithm"), optionsArea_));
    area->addWidget(algorithms_);
    area->addWidget(metadata_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageLabel(passwordLabel, this));
    layout->addWidget(password_);
    layout->addWidget(confirmLabel_);
    layout->addWidget(confirm_);
    layout->addWidget(more_);
    layout->addWidget(optionsArea_);
    layout->addStretch(1);
    // Runs last because it needs the area and the button; it also gives the button its first text.
    SetExpanded(false);
}

void PasswordPage::SetPassword(const QString& password) {
    password_->SetText(password);
    confirm_->SetText(password);
}

QString PasswordPage::Password() const { return password_->Text(); }

QString PasswordPage::Confirmation() const { return confirm_->Text(); }

// Two blank fields are equal but not valid, which is how the dialog recognises a page left
// unfilled.
bool PasswordPage::IsValid() const { return !Password().isEmpty() && Password() == Confirmation(); }

QString PasswordPage::ConfirmLabel() const { return confirmLabel_->text(); }

int PasswordPage::Cipher() const {
    const DropDownItem* item = algorithms_->GetSelectedItem();
    return item ? item->GetData() : permission_model::kCiphers[0];
}

// Code 3 selects row 2; code 0, no encryption, matches nothing and leaves row 0.
void PasswordPage::SetCipher(int cipher) {
    int row = 0;
    for (int i = 0; i < 3; ++i) {
        if (permission_model::kCiphers[i] == cipher)
            row = i;
    }
    algorithms_->SetCurSel(row);
}

bool PasswordPage::DontEncryptMetadata() const { return metadata_->GetCheck() != 0; }

void PasswordPage::SetDontEncryptMetadata(bool on) { metadata_->SetCheck(on ? 1 : 0); }

// isHidden() reports the area's own state. isVisible() would also be false while the page itself
// is hidden, for example on the tab not in view.
bool PasswordPage::IsExpanded() const { return !optionsArea_->isHidden(); }

void PasswordPage::SetExpanded(bool expanded) {
    // Visibility changes before the signal, so that a listener measuring the page gets the new
    // height. The signal is sent even when the state stays the same.
    optionsArea_->setVisible(expanded);
    more_->setText(SecurityText(kMoreOptions) + (expanded ? QStringLiteral("  \u25B4") : QStringLiteral("  \u25BE")));
    emit HeightChanged();
}

OpenPasswordDialog::OpenPasswordDialog(QWidget* parent)
    : PasswordPage(QStringLiteral("Document Open Password"), QStringLiteral("Confirm Document Open Password"), parent) {
}
