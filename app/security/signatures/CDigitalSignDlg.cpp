/*
 * Collects what is needed to sign or certify a document and writes the signed result to a new
 * file. The mode decides which controls the constructor creates, and Sign later tests those
 * pointers to see which settings apply. ReloadIds fills ids_ and the combo box together, so the
 * combo's index also selects the entry of ids_ for ShowIssuer and Sign. Sign checks the input,
 * asks for the output path, completes request_ and passes it to SignDocument; the dialog accepts
 * only when that reports success.
 */
#include "security/signatures/CDigitalSignDlg.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "security/PasswordField.h"
#include "security/signatures/CNewDigitalIdDlg.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/PassphraseInput.h"
#include "security/signatures/SignatureAppearance.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "ui/kit/CVktEdt_CheckBox.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_Edit.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 520;
constexpr int kHeight = 440;
constexpr int kLabelWidth = 190;
constexpr int kNewButtonWidth = 80;
// The chosen reason is stored in the request as its displayed text, so it is in the language of
// the interface.
constexpr unsigned kReasons[] = {kReasonAuthor, kReasonReviewed, kReasonApproved,
                                 kReasonAccurate, kReasonTerms,    kReasonPart};
// The order carries meaning: Sign stores the row index plus one as the permission, so "No changes"
// is 1 and the last row 3. Moving a row changes what is certified.
constexpr unsigned kPermissions[] = {kNoChanges, kFormFillAndSign, kAnnotateFormFillAndSign};
// The row index is passed on as the style's look, so this order has to match the numbers the
// appearance renderer expects.
constexpr unsigned kLooks[] = {kLookStandard, kLookSeal, kLookSimple};
// Signing with the lock box checked forbids later changes as certifying with "No changes" does.
constexpr int kLockPermission = 1;

// The source's name with "_signed.pdf" in place of its extension.
QString SuggestedOutput(const QString& source) {
    if (source.isEmpty())
        return QStringLiteral("signed.pdf");
    const QFileInfo info(source);
    // completeBaseName removes only the last extension, so "plan.v2.pdf" becomes
    // "plan.v2_signed.pdf", in the folder of the source.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_signed.pdf"));
}

// A wrong passphrase has a message of its own, since the user can correct it at once. The other
// failures share one text, filled with a fixed English word for the step that failed.
QString OutcomeText(SigningOutcome outcome) {
    switch (outcome) {
    case SigningOutcome::WrongPassphrase: return SignatureText(kWrongPassphrase);
    case SigningOutcome::IdUnavailable: return SignatureText(kSignFailed).arg(QStringLiteral("digital ID"));
    case SigningOutcome::CannotOpenDocument: return SignatureText(kSignFailed).arg(QStringLiteral("document"));
    case SigningOutcome::NoSuchPage: return SignatureText(kSignFailed).arg(QStringLiteral("page"));
    case SigningOutcome::CannotWrite: return SignatureText(kSignFailed).arg(QStringLiteral("write"));
    default: return SignatureText(kSignFailed).arg(QStringLiteral("signature"));
    }
}

}  // namespace

CDigitalSignDlg::CDigitalSignDlg(Mode mode, SignatureRequest request, QWidget* parent)
    : CRedactUiDlg(SignatureText(mode == Mode::Sign ? kSignTitle : kCertifyTitle), QSize(kWidth, kHeight), parent),
      mode_(mode),
      request_(std::move(request)) {
    int top = BodyTop();
    idCombo_ = new CVktEdt_ComboBox(this);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kSignAs), idCombo_);
    // Gives up 88 pixels, the button's 80 and a gap of 8, so that the New button fits at the right
    // end of the same row.
    idCombo_->resize(idCombo_->width() - kNewButtonWidth - 8, idCombo_->height());
    auto* newId = new CVktEdt_PushButton(SignatureText(kNewId), this);
    newId->SetLook(CVktEdt_PushButton::Look::kSecondary);
    newId->setGeometry(BodyLeft() + BodyWidth() - kNewButtonWidth, idCombo_->y(), kNewButtonWidth, kDialogRowHeight);
    issuer_ = new QLabel(this);
    issuer_->setGeometry(BodyLeft() + kLabelWidth, top - 4, BodyWidth() - kLabelWidth, kDialogRowHeight);
    top += kDialogRowHeight;
    location_ = new CVktEdt_Edit(this);
    ThemeEditBox(*location_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kLocation), location_);
    reason_ = new CVktEdt_ComboBox(this);
    for (unsigned reason : kReasons)
        reason_->AddString(SignatureText(reason));
    reason_->SetCurSel(0);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kReason), reason_);
    // Either lock_ or permission_ is created, never both. Sign relies on the other one being null.
    if (mode_ == Mode::Sign) {
        lock_ = new CVktEdt_CheckBox(SignatureText(kLockAfterSigning), this);
        lock_->setGeometry(BodyLeft() + kLabelWidth, top, BodyWidth() - kLabelWidth, kDialogRowHeight);
        top += kDialogRowHeight + kDialogRowGap;
    } else {
        permission_ = new CVktEdt_ComboBox(this);
        for (unsigned permission : kPermissions)
            permission_->AddString(SignatureText(permission));
        permission_->SetCurSel(0);
        top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kPermittedAfterCertifying), permission_);
    }
    // A hidden certification shows nothing on the page, so it gets no look to choose and look_ has
    // to stay null.
    if (mode_ != Mode::CertifyHidden) {
        look_ = new CVktEdt_ComboBox(this);
        for (unsigned look : kLooks)
            look_->AddString(SignatureText(look));
        look_->SetCurSel(0);
        top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kAppearance), look_);
    }
    passphrase_ = new PasswordField(this);
    passphrase_->setToolTip(SignatureText(kPassphraseHint));
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kPassphrase), passphrase_);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setGeometry(BodyLeft(), top, BodyWidth(), 2 * kDialogRowHeight);

    sign_ = new CVktEdt_PushButton(SignatureText(kSign), this);
    auto* cancel = new CVktEdt_PushButton(SignatureText(kCancel), this);
    cancel->SetLook(CVktEdt_PushButton::Look::kSecondary);
    // The buttons are placed from the bottom edge, so they stay put in each mode although the
    // number of rows above differs.
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    sign_->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    cancel->setGeometry(sign_->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(sign_, &QAbstractButton::clicked, this, &CDigitalSignDlg::Sign);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(newId, &QAbstractButton::clicked, this, &CDigitalSignDlg::CreateId);
    connect(idCombo_, &CVktEdt_ComboBox::SelectionChanged, this, &CDigitalSignDlg::ShowIssuer);
    // Comes last because it uses the combo box, the issuer line, the problem line and the sign
    // button, which must all exist by then.
    ReloadIds({});
}

void CDigitalSignDlg::ReloadIds(const std::string& selectThumbprint) {
    ids_ = UserDigitalIdStore().List();
    idCombo_->ResetContent();
    // When no thumbprint matches, the first ID is selected.
    int selected = 0;
    for (size_t i = 0; i < ids_.size(); ++i) {
        idCombo_->AddString(QString::fromStdString(ids_[i].details.commonName));
        if (ids_[i].details.thumbprint == selectThumbprint)
            selected = static_cast<int>(i);
    }
    if (ids_.empty()) {
        idCombo_->SetDisplayText(SignatureText(kNoDigitalId));
        problem_->setText(SignatureText(kNoDigitalId));
    } else {
        idCombo_->SetCurSel(selected);
        problem_->clear();
    }
    // Without an ID there is nothing to sign with. Creating one leads back here through CreateId
    // and enables the button again.
    sign_->setEnabled(!ids_.empty());
    // Called directly so that the issuer line is also brought up to date when ids_ is empty and no
    // row gets selected.
    ShowIssuer();
}

void CDigitalSignDlg::ShowIssuer() {
    const int index = idCombo_->GetCurSel();
    // The index is outside the list when nothing is selected or there are no IDs; the line is then
    // emptied so that it does not keep the previous issuer.
    if (index < 0 || index >= static_cast<int>(ids_.size())) {
        issuer_->clear();
        return;
    }
    const platform::crypto::CertificateDetails& details = ids_[static_cast<size_t>(index)].details;
    issuer_->setText(SignatureText(kIssuedBy)
                         .arg(QString::fromStdString(details.issuer), QString::fromStdString(details.notAfter),
                              QString()));
}

void CDigitalSignDlg::CreateId() {
    CNewDigitalIdDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ReloadIds(dialog.CreatedThumbprint());
}

// An empty answer means that the user cancelled, and Sign then stops without a message.
QString CDigitalSignDlg::ChooseOutput() {
    QFileDialog dialog(this, SignatureText(kSaveSignedAs), SuggestedOutput(request_.sourcePath),
                       SignatureText(kPdfFiles));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "plan" becomes "plan.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void CDigitalSignDlg::Sign() {
    const int index = idCombo_->GetCurSel();
    if (index < 0 || index >= static_cast<int>(ids_.size())) {
        QMessageBox::warning(this, windowTitle(), SignatureText(kNoDigitalId));
        return;
    }
    // Checked before the file dialog opens, so the user does not choose a file for an attempt that
    // cannot succeed.
    if (passphrase_->Text().isEmpty()) {
        problem_->setText(SignatureText(kWrongPassphrase));
        return;
    }
    const QString output = ChooseOutput();
    if (output.isEmpty())
        return;
    // The signed document is a copy: writing over the open source would pull the file from
    // under its tab.
    if (QFileInfo(output).canonicalFilePath() == QFileInfo(request_.sourcePath).canonicalFilePath()) {
        problem_->setText(SignatureText(kOutputIsSource));
        return;
    }
    request_.outputPath = output;
    request_.idThumbprint = ids_[static_cast<size_t>(index)].details.thumbprint;
    request_.name = QString::fromStdString(ids_[static_cast<size_t>(index)].details.commonName);
    request_.location = location_->text();
    request_.reason = reason_->GetItemText(reason_->GetCurSel());
    // No selection (-1) is raised to 0 and so becomes 1, the "No changes" row; the third row,
    // index 2, becomes 3.
    if (permission_)
        request_.certifyPermission = std::max(permission_->GetCurSel(), 0) + 1;
    else
        request_.certifyPermission = lock_ && lock_->GetCheck() ? kLockPermission : 0;
    // Without a look control, request_.appearance stays as the caller passed it.
    if (look_) {
        SignatureStyle style;
        style.look = std::max(look_->GetCurSel(), 0);
        const SignatureAppearanceText text{request_.name, request_.reason, request_.location,
                                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
        // The size is derived from the signature's rectangle, so request_.rect must be set before
        // the dialog signs. The image is rendered anew on each attempt, with the name, reason,
        // place and local time of that attempt.
        request_.appearance =
            RenderSignatureAppearance(AppearanceSizeFor(request_.rect.width(), request_.rect.height()), text, style);
    }
    const SigningOutcome outcome = SignDocument(request_, UserDigitalIdStore(), TakePassphrase(*passphrase_));
    if (outcome != SigningOutcome::Signed) {
        // The dialog stays open after a failure, so the user can correct the input and press Sign
        // again; the output path is then asked for anew.
        problem_->setText(OutcomeText(outcome));
        return;
    }
    accept();
}
