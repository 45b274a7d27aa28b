/*
 * Collects what a signature needs, signs through SignDocumentWith() and remembers the choices. The
 * constructor builds the rows the mode calls for and fills them from the saved settings; changes
 * to them lead to UpdatePreview(). The combo's index is also the index into ids_, and ReloadIds()
 * renews both together. Sign() opens the ID, settles the output, completes request_ and signs;
 * each step that fails returns with the dialog still open, so the user can correct the entry and
 * try again. Only a finished signing saves the settings and accepts.
 */
#include "security/signatures/DigitalSignatureDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "security/PasswordField.h"
#include "security/signatures/DigitalIdsDialog.h"
#include "security/signatures/NewDigitalIdDialog.h"
#include "security/signatures/SignatureStyleDialog.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/PassphraseInput.h"
#include "security/signatures/IdValidity.h"
#include "security/signatures/SignatureAppearance.h"
#include "security/signatures/SignaturePreview.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/SigningOutcomeText.h"
#include "security/signatures/SigningReasons.h"
#include "security/signatures/SigningOutput.h"
#include "security/signatures/UserDigitalIds.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 560;
constexpr int kHeight = 440;
constexpr int kPreviewHeight = 96;
constexpr int kLabelWidth = 190;
constexpr int kSideButtonWidth = 70;
// The index plus one becomes certifyPermission in Sign(), so the order matters: the second entry,
// index 1, gives 2.
constexpr unsigned kPermissions[] = {kNoChanges, kFormFillAndSign, kAnnotateFormFillAndSign};
constexpr unsigned kLooks[] = {kLookStandard, kLookSeal, kLookSimple};
// Signing with the lock box checked forbids later changes as certifying with "No changes" does.
constexpr int kLockPermission = 1;

}  // namespace

// lock_, permission_, look_ and preview_ stay null in the modes that don't have them: lock_ exists
// only for Sign, permission_ only for the certifying modes, look_ and preview_ for all but
// CertifyHidden. Other methods test these pointers instead of the mode. The window grows by 96 + 8
// = 104 when there is a preview, from 440 to 544.
DigitalSignatureDialog::DigitalSignatureDialog(Mode mode, SignatureRequest request, QWidget* parent)
    : RedactionUiDialog(SignatureText(mode == Mode::Sign ? kSignTitle : kCertifyTitle),
                        QSize(kWidth, kHeight + (mode == Mode::CertifyHidden ? 0 : kPreviewHeight + kDialogRowGap)),
                        parent),
      mode_(mode), request_(std::move(request)) {
    const SignatureSettings last = SignatureSettings::Load();
    style_ = last.lastStyle;
    int top = BodyTop();
    idCombo_ = new ComboBox(this);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kSignAs), idCombo_);
    // Frees 2 * (70 + 8) = 156 at the right end of the row for the two side buttons.
    idCombo_->resize(idCombo_->width() - 2 * (kSideButtonWidth + 8), idCombo_->height());
    auto sideButton = [&](unsigned text, int index) {
        auto* button = new PushButton(SignatureText(text), this);
        button->SetLook(PushButton::Look::kSecondary);
        // Counted from the right edge of the body: button 0 starts 2 * 70 + 8 = 148 before it and
        // button 1 starts 70 before it, which leaves 8 between them and 8 after the combo.
        button->setGeometry(BodyLeft() + BodyWidth() - (2 - index) * kSideButtonWidth - (1 - index) * 8, idCombo_->y(),
                            kSideButtonWidth, kDialogRowHeight);
        return button;
    };
    auto* info = sideButton(kInfo, 0);
    auto* newId = sideButton(kNewId, 1);
    issuer_ = new QLabel(this);
    // Moved up by 4, half the row gap, so that the issuer line sits closer to the ID it belongs
    // to.
    issuer_->setGeometry(BodyLeft() + kLabelWidth, top - 4, BodyWidth() - kLabelWidth, kDialogRowHeight);
    top += kDialogRowHeight;
    location_ = new SkinnedEdit(this);
    ThemeEditBox(*location_);
    location_->setText(last.lastLocation);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kLocation), location_);
    reason_ = new ComboBox(this);
    for (unsigned reason : kSigningReasons)
        reason_->AddString(SignatureText(reason));
    // A remembered reason beyond the end of the list falls back to the first one.
    reason_->SetCurSel(last.lastReason < kSigningReasonCount ? last.lastReason : 0);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kReason), reason_);
    if (mode_ == Mode::Sign) {
        lock_ = new CheckBox(SignatureText(kLockAfterSigning), this);
        lock_->setGeometry(BodyLeft() + kLabelWidth, top, BodyWidth() - kLabelWidth, kDialogRowHeight);
        top += kDialogRowHeight + kDialogRowGap;
    } else {
        permission_ = new ComboBox(this);
        for (unsigned permission : kPermissions)
            permission_->AddString(SignatureText(permission));
        permission_->SetCurSel(0);
        top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kPermittedAfterCertifying), permission_);
    }
    if (mode_ != Mode::CertifyHidden) {
        look_ = new ComboBox(this);
        for (unsigned look : kLooks)
            look_->AddString(SignatureText(look));
        look_->SetCurSel(style_.look);
        top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kAppearance), look_);
        look_->resize(look_->width() - kSideButtonWidth - 8, look_->height());
        auto* edit = new PushButton(SignatureText(kEditStyle), this);
        edit->SetLook(PushButton::Look::kSecondary);
        edit->setGeometry(BodyLeft() + BodyWidth() - kSideButtonWidth, look_->y(), kSideButtonWidth, kDialogRowHeight);
        preview_ = new SignaturePreview(this);
        preview_->setGeometry(BodyLeft() + kLabelWidth, top, BodyWidth() - kLabelWidth, kPreviewHeight);
        top += kPreviewHeight + kDialogRowGap;
        connect(edit, &QAbstractButton::clicked, this, &DigitalSignatureDialog::EditStyle);
        connect(look_, &ComboBox::SelectionChanged, this, [this] {
            // Without a selection the index may be negative; the style then takes look 0.
            style_.look = std::max(look_->GetCurSel(), 0);
            UpdatePreview();
        });
    }
    passphrase_ = new PasswordField(this);
    passphrase_->setToolTip(SignatureText(kPassphraseHint));
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kPassphrase), passphrase_);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setGeometry(BodyLeft(), top, BodyWidth(), 2 * kDialogRowHeight);

    sign_ = new PushButton(SignatureText(kSign), this);
    auto* cancel = new PushButton(SignatureText(kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    sign_->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    cancel->setGeometry(sign_->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(sign_, &QAbstractButton::clicked, this, &DigitalSignatureDialog::Sign);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(newId, &QAbstractButton::clicked, this, &DigitalSignatureDialog::CreateId);
    connect(info, &QAbstractButton::clicked, this, &DigitalSignatureDialog::ShowIds);
    connect(idCombo_, &ComboBox::SelectionChanged, this, &DigitalSignatureDialog::UpdatePreview);
    connect(reason_, &ComboBox::SelectionChanged, this, &DigitalSignatureDialog::UpdatePreview);
    connect(location_, &QLineEdit::textChanged, this, &DigitalSignatureDialog::UpdatePreview);
    // Runs after the controls and connections are made, because it sets problem_ and sign_ and
    // ends in UpdatePreview(), which reads the reason and the location.
    ReloadIds(last.lastIdThumbprint);
}

std::string DigitalSignatureDialog::SelectedThumbprint() const {
    const int index = idCombo_->GetCurSel();
    return index >= 0 && index < static_cast<int>(ids_.size()) ? ids_[static_cast<size_t>(index)].details.thumbprint
                                                               : std::string();
}

// Reads the store again and rebuilds the combo in the same order as ids_. A thumbprint that is not
// found, such as that of an ID no longer in the store, selects the first ID. With no ID at all,
// the combo and the problem line say so and signing is disabled.
void DigitalSignatureDialog::ReloadIds(const std::string& selectThumbprint) {
    ids_ = UserDigitalIdStore().List();
    idCombo_->ResetContent();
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
    sign_->setEnabled(!ids_.empty());
    // Called directly, so issuer and preview are right whether or not filling the combo signals a
    // change.
    UpdatePreview();
}

// Takes the texts from the controls and the time from the clock at each call. Sign() calls it
// again for the final appearance, so the date drawn there is that of the signing and not the one
// last seen in the preview. The name is empty when no ID is selected.
SignatureAppearanceText DigitalSignatureDialog::AppearanceText() const {
    const int index = idCombo_->GetCurSel();
    const QString name = index >= 0 && index < static_cast<int>(ids_.size())
                             ? QString::fromStdString(ids_[static_cast<size_t>(index)].details.commonName)
                             : QString();
    return {name, reason_->GetItemText(reason_->GetCurSel()), location_->text(),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
}

// Refreshes the issuer line in every mode, and the preview where there is one. Both are kept in
// step here, so a change of ID needs no other call.
void DigitalSignatureDialog::UpdatePreview() {
    const int index = idCombo_->GetCurSel();
    const bool hasId = index >= 0 && index < static_cast<int>(ids_.size());
    if (hasId) {
        const platform::crypto::CertificateDetails& details = ids_[static_cast<size_t>(index)].details;
        issuer_->setText(SignatureText(kIssuedBy).arg(QString::fromStdString(details.issuer),
                                                      QString::fromStdString(details.notAfter),
                                                      ExpiredMark(details) + UsageMark(details)));
    } else {
        issuer_->clear();
    }
    if (preview_)
        preview_->SetData(hasId, AppearanceText(), style_);
}

void DigitalSignatureDialog::EditStyle() {
    const int index = idCombo_->GetCurSel();
    // The dialog works on its own style, and style_ changes only when it is accepted.
    SignatureStyleDialog dialog(style_, index >= 0 && index < static_cast<int>(ids_.size()), AppearanceText(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    style_ = dialog.Style();
    // The look combo has to follow the edited style, or it would go on showing the former look.
    if (look_)
        look_->SetCurSel(style_.look);
    UpdatePreview();
}

// The list may change in the IDs dialog (New…, Import PFX…): the combo is rebuilt from the
// store and keeps the ID selected there, else the one selected here.
void DigitalSignatureDialog::ShowIds() {
    DigitalIdsDialog dialog(this, SelectedThumbprint());
    dialog.exec();
    const std::string chosen = dialog.SelectedThumbprint();
    // The result of exec() is not used: IDs created or imported in there are in the store however
    // the dialog was closed. SelectedThumbprint() still answers from the old ids_ here, as the
    // argument is worked out before the reload.
    ReloadIds(chosen.empty() ? SelectedThumbprint() : chosen);
}

void DigitalSignatureDialog::CreateId() {
    NewDigitalIdDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ReloadIds(dialog.CreatedThumbprint());
}

// Answers an empty path when the user cancels, which Sign() takes as a silent return to the
// dialog.
QString DigitalSignatureDialog::ChooseOutput() {
    QFileDialog dialog(this, SignatureText(kSaveSignedAs), SuggestedSignedPath(request_.sourcePath),
                       SignatureText(kPdfFiles));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void DigitalSignatureDialog::Sign() {
    const int index = idCombo_->GetCurSel();
    if (index < 0 || index >= static_cast<int>(ids_.size())) {
        QMessageBox::warning(this, windowTitle(), SignatureText(kNoDigitalId));
        return;
    }
    // An empty passphrase gets the message for a wrong one without the store being asked.
    if (passphrase_->Text().isEmpty()) {
        problem_->setText(SignatureText(kWrongPassphrase));
        return;
    }
    // The passphrase is checked before anything else is asked: a wrong one is told at once,
    // not after choosing where the signed file goes.
    platform::crypto::DigitalId id;
    const platform::crypto::IdStoreError opened = UserDigitalIdStore().Open(
        ids_[static_cast<size_t>(index)].details.thumbprint, TakePassphrase(*passphrase_), &id);
    if (opened != platform::crypto::IdStoreError::None) {
        problem_->setText(SigningOutcomeText(SigningOutcomeOf(opened)));
        return;
    }
    problem_->clear();
    // Loaded anew, so a "SaveCopy" changed since the dialog opened counts, and the later Save()
    // doesn't put back older values.
    const SignatureSettings settings = SignatureSettings::Load();
    // Without "SaveCopy" the source itself is replaced (through a new file renamed over it)
    // and its tab read again; with it the copy never goes over the source, whose tab still
    // reads from it.
    const QString output = settings.saveCopy ? ChooseOutput() : request_.sourcePath;
    if (output.isEmpty())
        return;
    // Canonical paths resolve links and "..", so the source is recognised under another spelling
    // too. A file that doesn't exist yet has an empty canonical path and so differs from an
    // existing source.
    if (settings.saveCopy &&
        QFileInfo(output).canonicalFilePath() == QFileInfo(request_.sourcePath).canonicalFilePath()) {
        problem_->setText(SignatureText(kOutputIsSource));
        return;
    }
    request_.outputPath = output;
    // From here on request_ is filled from the controls. outputPath stays set even if signing
    // fails, so OutputPath() means something only after the dialog was accepted.
    request_.idThumbprint = ids_[static_cast<size_t>(index)].details.thumbprint;
    request_.name = QString::fromStdString(ids_[static_cast<size_t>(index)].details.commonName);
    request_.location = location_->text();
    request_.reason = reason_->GetItemText(reason_->GetCurSel());
    // For a certifying signature, index 0 to 2 becomes permission 1 to 3. An ordinary signature
    // gets kLockPermission when the lock box is checked and 0 when it is not.
    if (permission_)
        request_.certifyPermission = std::max(permission_->GetCurSel(), 0) + 1;
    else
        request_.certifyPermission = lock_ && lock_->GetCheck() ? kLockPermission : 0;
    // The appearance is drawn for the size of the field's rectangle. CertifyHidden has no look_,
    // and its request goes on without one being drawn here.
    if (look_)
        request_.appearance = RenderSignatureAppearance(
            AppearanceSizeFor(request_.rect.width(), request_.rect.height()), AppearanceText(), style_);
    const SigningOutcome outcome = SignDocumentWith(request_, id);
    if (outcome != SigningOutcome::Signed) {
        problem_->setText(SigningOutcomeText(outcome));
        return;
    }
    // Starts from the loaded settings, so those not set below, such as saveCopy, are written back
    // as they were.
    SignatureSettings remembered = settings;
    remembered.lastIdThumbprint = request_.idThumbprint;
    // A hidden certification offers no style, so the one remembered from a visible signature is
    // kept.
    if (look_)
        remembered.lastStyle = style_;
    remembered.lastReason = std::max(reason_->GetCurSel(), 0);
    remembered.lastLocation = request_.location;
    remembered.Save();
    accept();
}
