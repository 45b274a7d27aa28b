/*
 * Shows the IDs of the user's store in a list, with the details of the current one below. Rows of
 * list_ and entries of ids_ share their index, and Rebuild() is the one place that fills both.
 * Creating or importing an ID changes the store first and then calls Rebuild() with the new
 * thumbprint, which reads the store again and selects that ID. ShowDetails() follows each change
 * of row and also switches the certificate button.
 */
#include "security/signatures/DigitalIdsDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

#include "security/signatures/CertificateDialog.h"
#include "security/signatures/NewDigitalIdDialog.h"
#include "security/signatures/PassphraseDialog.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/IdValidity.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 560;
constexpr int kHeight = 420;
constexpr int kListHeight = 120;
constexpr int kActionWidth = 140;

}  // namespace

DigitalIdsDialog::DigitalIdsDialog(QWidget* parent, const std::string& selectThumbprint)
    : RedactionUiDialog(SignatureText(kIdsTitle), QSize(kWidth, kHeight), parent) {
    list_ = new QListWidget(this);
    list_->setGeometry(BodyLeft(), BodyTop(), BodyWidth(), kListHeight);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    // Laid out from the bottom up: the close button, the row of actions above it, and the details
    // label takes what is left, with 10 free above and below it.
    const int actionsTop = buttonsTop - kDialogButtonHeight - 12;
    details_ = new QLabel(this);
    details_->setWordWrap(true);
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setGeometry(BodyLeft(), BodyTop() + kListHeight + 10, BodyWidth(),
                          actionsTop - BodyTop() - kListHeight - 20);
    int left = BodyLeft();
    // Makes one action button and moves left on for the next, so the order of the calls is the
    // order on screen: offsets 0, 150 and 300.
    auto action = [&](unsigned text, void (DigitalIdsDialog::*slot)()) {
        auto* button = new PushButton(SignatureText(text), this);
        button->SetLook(PushButton::Look::kSecondary);
        button->setGeometry(left, actionsTop, kActionWidth, kDialogButtonHeight);
        left += kActionWidth + 10;
        connect(button, &QAbstractButton::clicked, this, slot);
        return button;
    };
    viewCertificate_ = action(kViewCertificate, &DigitalIdsDialog::ViewCertificate);
    action(kNewId, &DigitalIdsDialog::CreateId);
    action(kImportPfx, &DigitalIdsDialog::ChooseImport);
    auto* close = new PushButton(SignatureText(kClose), this);
    close->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::currentRowChanged, this, &DigitalIdsDialog::ShowDetails);
    // Comes after all controls exist, because it ends in ShowDetails(), which uses the list, the
    // label and the certificate button.
    Rebuild(selectThumbprint);
}

int DigitalIdsDialog::RowCount() const { return list_->count(); }

std::string DigitalIdsDialog::SelectedThumbprint() const {
    // currentRow() is -1 when nothing is selected, so the row is checked before it is used as an
    // index.
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(ids_.size()) ? ids_[static_cast<size_t>(row)].details.thumbprint
                                                           : std::string();
}

QString DigitalIdsDialog::DetailsShown() const { return details_->text(); }

void DigitalIdsDialog::Rebuild(const std::string& selectThumbprint) {
    ids_ = UserDigitalIdStore().List();
    // Clearing and filling the list would emit currentRowChanged while its rows don't yet match
    // the new ids_. The signals are held back and ShowDetails() is called once at the end instead.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // The first ID stays selected when the thumbprint is empty or not in the store; an empty store
    // selects no row.
    int selected = ids_.empty() ? -1 : 0;
    for (size_t i = 0; i < ids_.size(); ++i) {
        const auto& details = ids_[i].details;
        list_->addItem(QString::fromStdString(details.commonName) + QLatin1Char('\n') +
                       SignatureText(kIssuedBy).arg(QString::fromStdString(details.issuer),
                                                    QString::fromStdString(details.notAfter),
                                                    ExpiredMark(details) + UsageMark(details)));
        if (details.thumbprint == selectThumbprint)
            selected = static_cast<int>(i);
    }
    list_->setCurrentRow(selected);
    ShowDetails();
}

void DigitalIdsDialog::ShowDetails() {
    const int row = list_->currentRow();
    const bool chosen = row >= 0 && row < static_cast<int>(ids_.size());
    // Without a chosen ID there is no certificate to show; the greyed button says why.
    viewCertificate_->setEnabled(chosen);
    viewCertificate_->setToolTip(chosen ? QString() : SignatureText(kNoDigitalId));
    if (!chosen) {
        details_->setText(SignatureText(kNoDigitalId));
        return;
    }
    const auto& details = ids_[static_cast<size_t>(row)].details;
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    details_->setText(SignatureText(kIdDetails)
                          .arg(text(details.subject), text(details.issuer), text(details.notBefore),
                               text(details.notAfter), ExpiredMark(details), text(details.thumbprint)));
}

void DigitalIdsDialog::CreateId() {
    NewDigitalIdDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        Rebuild(dialog.CreatedThumbprint());
}

// Each store error ends in the same false, before the list is touched. On success the list is
// rebuilt before the warning opens, so the imported ID is already selected behind it.
bool DigitalIdsDialog::ImportFile(const QString& path, const platform::crypto::SecretText& passphrase) {
    platform::crypto::StoredId imported;
    platform::crypto::DigitalIdStore store = UserDigitalIdStore();
    if (store.Import(path.toStdString(), passphrase, &imported) != platform::crypto::IdStoreError::None)
        return false;
    Rebuild(imported.details.thumbprint);
    // The ID is kept (the user may need it), but what it signs will not be trusted.
    if (!imported.details.signsDocuments)
        QMessageBox::warning(
            this, SignatureText(kImportTitle),
            SignatureText(kServerCertificateImported).arg(QString::fromStdString(imported.details.commonName)));
    return true;
}

void DigitalIdsDialog::ChooseImport() {
    const QString path =
        QFileDialog::getOpenFileName(this, SignatureText(kImportTitle), QString(), SignatureText(kIdFiles), nullptr,
                                     QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    PassphraseDialog prompt(SignatureText(kImportTitle), QFileInfo(path).fileName(), SignatureText(kOk), this);
    // The same prompt is opened again after a failure, now showing the problem, until an import
    // succeeds or the user cancels. The chosen file stays the same, so only the passphrase is
    // asked again.
    while (prompt.exec() == QDialog::Accepted) {
        if (ImportFile(path, prompt.TakePassphrase()))
            return;
        prompt.ShowProblem(SignatureText(kImportFailed));
    }
}

void DigitalIdsDialog::ViewCertificate() {
    const int row = list_->currentRow();
    // Repeats the check behind the button's enabled state, so that a call without a selected row
    // does nothing.
    if (row < 0 || row >= static_cast<int>(ids_.size()))
        return;
    CertificateDialog(ids_[static_cast<size_t>(row)].details, this).exec();
}
