/*
 * Adds printing, changes, copying and accessibility choices to the password page and converts them
 * to and from a P value through the permission model. The lists carry the model's codes as item
 * data, so their rows never need interpreting. The controls follow the password field: they are
 * enabled while it holds text, and keep their selections when disabled.
 */
#include "security/PermissionsPasswordDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include <initializer_list>
#include <iterator>

#include "security/PasswordField.h"
#include "security/PermissionModel.h"
#include "security/SecurityTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

using namespace security_texts;
namespace pm = permission_model;

constexpr int kListHeight = 30;

// Names and data are parallel arrays of at least count entries; row i shows names[i] and stands
// for data[i].
ComboBox* ChoiceList(int id, const unsigned* names, const int* data, int count, QWidget* parent) {
    auto* list = new ComboBox(parent);
    list->SetControlId(id);
    list->setFixedHeight(kListHeight);
    for (int i = 0; i < count; ++i)
        list->AddString(SecurityText(names[i]))->SetData(data[i]);
    return list;
}

// Searches by moving the selection itself, so a match is already selected on return. Data that no
// row has ends on row 0, which in both lists permits nothing.
void SelectData(ComboBox* list, int data) {
    for (int i = 0; i < list->Count(); ++i) {
        list->SetCurSel(i);
        if (list->GetSelectedItem()->GetData() == data)
            return;
    }
    list->SetCurSel(0);
}

// The fallback 0 equals both kPrintNone and kChangeNone, so a missing selection grants no right.
int SelectedData(const ComboBox* list) {
    const DropDownItem* item = list->GetSelectedItem();
    return item ? item->GetData() : 0;
}

}  // namespace

PermissionsPasswordDialog::PermissionsPasswordDialog(QWidget* parent)
    : PasswordPage(QStringLiteral("Permissions Password"), QStringLiteral("Confirm Permissions Password"), parent) {
    // The unqualified names are text identifiers from security_texts; the codes with the pm prefix
    // are the item data. Both must stay in the same order.
    const unsigned printNames[] = {kPrintNone, kPrintLow, kPrintHigh};
    const unsigned changeNames[] = {kChangesNone, kChangesAssemble, kChangesFillSign, kChangesCommentFillSign,
                                    kChangesAnyButExtract};
    printing_ = ChoiceList(kPrintListId, printNames, pm::kPrintChoices, int(std::size(pm::kPrintChoices)), this);
    changes_ = ChoiceList(kChangesListId, changeNames, pm::kChangeChoices, int(std::size(pm::kChangeChoices)), this);
    copy_ = new CheckBox(QStringLiteral("Enable copying of text, images, and other content"), this);
    accessibility_ =
        new CheckBox(QStringLiteral("Enable text access for screen reader devices for the visually impaired"), this);
    printingLabel_ = PageLabel(QStringLiteral("Print Allowed"), this);
    changesLabel_ = PageLabel(QStringLiteral("Changes Allowed"), this);
    // The base constructor has already placed this layout above the algorithm, so these rows
    // appear there and expand and collapse with the rest.
    QVBoxLayout* options = OptionsLayout();
    options->addWidget(printingLabel_);
    options->addWidget(printing_);
    options->addWidget(changesLabel_);
    options->addWidget(changes_);
    options->addWidget(copy_);
    options->addWidget(accessibility_);
    // With each bit set, this starts on high quality printing, any changes but extracting, and
    // both boxes ticked.
    ShowPermissions(0xFFFFFFFFu);
    // textChanged also fires when the text is set by code, so filling in a known password enables
    // the controls too. The confirmation plays no part.
    connect(PasswordEdit()->Edit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { EnableRestrictions(!text.isEmpty()); });
    // The connection reacts only to changes, so the state for the initially empty field is set by
    // hand.
    EnableRestrictions(false);
}

bool PermissionsPasswordDialog::HasPermissionPassword() const { return !Password().isEmpty(); }

void PermissionsPasswordDialog::EnableRestrictions(bool enabled) {
    for (ComboBox* list : {printing_, changes_}) {
        list->SetActive(enabled);
        list->setEnabled(enabled);
    }
    // The element type is spelled out because pointers to different widget classes give no common
    // type to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{copy_, accessibility_, printingLabel_, changesLabel_})
        control->setEnabled(enabled);
}

void PermissionsPasswordDialog::ShowPermissions(uint32_t permissions) {
    const pm::PermissionChoices choices = pm::ChoicesOf(permissions);
    SelectData(printing_, choices.printing);
    SelectData(changes_, choices.changes);
    copy_->SetCheck(choices.copying ? 1 : 0);
    accessibility_->SetCheck(choices.accessibility ? 1 : 0);
}

// Reads the controls even while they are disabled, so the caller must first ask
// HasPermissionPassword, as the dialog does when applying.
uint32_t PermissionsPasswordDialog::ComputePermissions() const {
    pm::PermissionChoices choices;
    choices.printing = SelectedData(printing_);
    choices.changes = SelectedData(changes_);
    choices.copying = copy_->GetCheck() != 0;
    choices.accessibility = accessibility_->GetCheck() != 0;
    return pm::ComputePermissions(choices);
}
