/*
 * Lists the digital IDs in the user's store and lets the user add one. Rebuild is the one place
 * that fills the list: the constructor calls it last, once list_ exists, and CreateId calls it
 * after a new ID was made, passing the thumbprint so that the new row becomes the current one.
 */
#include "security/signatures/CDigitalIdsDlg.h"

#include <QListWidget>

#include "security/signatures/CNewDigitalIdDlg.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 520;
constexpr int kHeight = 300;

}  // namespace

CDigitalIdsDlg::CDigitalIdsDlg(QWidget* parent)
    : CRedactUiDlg(SignatureText(kIdsTitle), QSize(kWidth, kHeight), parent) {
    list_ = new QListWidget(this);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    // The list gets the height left between the top of the body and the buttons, less a gap of 12
    // pixels.
    list_->setGeometry(BodyLeft(), BodyTop(), BodyWidth(), buttonsTop - BodyTop() - 12);
    auto* newId = new CVktEdt_PushButton(SignatureText(kNewId), this);
    newId->SetLook(CVktEdt_PushButton::Look::kSecondary);
    auto* close = new CVktEdt_PushButton(SignatureText(kClose), this);
    close->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    newId->setGeometry(BodyLeft(), buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(newId, &QAbstractButton::clicked, this, &CDigitalIdsDlg::CreateId);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    Rebuild({});
}

int CDigitalIdsDlg::RowCount() const { return list_->count(); }

// Reads the store again instead of adding a single row, so row n of the list shows ids_[n]
// afterwards.
void CDigitalIdsDlg::Rebuild(const std::string& selectThumbprint) {
    ids_ = UserDigitalIdStore().List();
    list_->clear();
    for (const platform::crypto::StoredId& id : ids_) {
        const auto& details = id.details;
        // The line break makes each entry two lines high: the name, then issuer and expiry.
        list_->addItem(QString::fromStdString(details.commonName) + QLatin1Char('\n') +
                       SignatureText(kIssuedBy).arg(QString::fromStdString(details.issuer),
                                                    QString::fromStdString(details.notAfter), QString()));
        if (details.thumbprint == selectThumbprint)
            list_->setCurrentRow(list_->count() - 1);
    }
}

void CDigitalIdsDlg::CreateId() {
    CNewDigitalIdDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        Rebuild(dialog.CreatedThumbprint());
}
