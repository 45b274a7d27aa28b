/*
 * Asks for a new file name and, when a file is set, renames it before the dialog closes.
 * OnTextChanged follows the typing and enables OK for a valid name that differs from name_; OnOk
 * checks again, does the rename and accepts only if it worked. The two free functions wrap this
 * for a path and for an open document.
 */
#include "dialogs/RenameDialog.h"

#include <QFileInfo>
#include <QLabel>

#include "dialogs/FileRename.h"
#include "document/PdfDocument.h"
#include "base/lang/Localize.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 200;
constexpr int kMargin = 24;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;

// The part of a name the user most likely changes: all of it up to its extension.
int StemLength(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "report.pdf" gives 6 and "archive.tar.gz" 11. A name without a dot, or with its last dot in
    // front such as ".profile", counts whole.
    return dot > 0 ? static_cast<int>(dot) : static_cast<int>(name.size());
}

}  // namespace

RenameDialog::RenameDialog(QWidget* parent) : SkinnedDialog(parent) {
    setWindowTitle(QStringLiteral("Rename"));
    setFixedSize(kWidth, kHeight);
    label_ = new QLabel(QStringLiteral("Name"), this);
    SetControlId(label_, kNameLabelId);
    edit_ = new SkinnedEdit(this);
    SetControlId(edit_, kNameEditId);
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ok_ = new PushButton(QStringLiteral("OK"), this);
    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(ok_, 1);
    SetControlId(cancel_, 2);
    ApplyDialogButtonColors(ok_, cancel_);

    const int top = kCaptionHeight + 20;
    label_->setGeometry(kMargin, top, 60, 30);
    edit_->setGeometry(kMargin + 64, top, kWidth - 2 * kMargin - 64, 30);
    error_->setGeometry(kMargin + 64, top + 34, kWidth - 2 * kMargin - 64, 36);
    ok_->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(ok_->x() - kButtonWidth - 12, ok_->y(), kButtonWidth, kButtonHeight);
    setTabOrder(edit_, ok_);
    setTabOrder(ok_, cancel_);

    connect(edit_, &QLineEdit::textChanged, this, &RenameDialog::OnTextChanged);
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        // Enter in the edit obeys the same condition as the button, so an invalid or unchanged
        // name does nothing.
        if (ok_->isEnabled())
            OnOk();
    });
    connect(ok_, &QAbstractButton::clicked, this, &RenameDialog::OnOk);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    LocalizeDialog(this, kDialogId);
    ok_->setEnabled(false);
}

void RenameDialog::SetName(const QString& name) {
    // Set before the text, because setText calls OnTextChanged at once and that compares with
    // name_.
    name_ = name;
    edit_->setText(name);
    edit_->setSelection(0, StemLength(name));
    // Needed as well, since setText sends no signal when the text is already the same.
    ok_->setEnabled(false);
}

QString RenameDialog::ErrorText() const { return error_->text(); }

void RenameDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    edit_->setFocus();
    edit_->setSelection(0, StemLength(edit_->text()));
}

void RenameDialog::OnTextChanged(const QString& text) {
    const bool valid = IsValidBaseName(text);
    ok_->setEnabled(valid && text != name_);
    // An empty field disables OK without an error message; a name such as "a/b" does both.
    error_->setText(valid || text.isEmpty() ? QString() : RenameErrorText({RenameOutcome::BadName, {}, {}}, text));
}

void RenameDialog::OnOk() {
    const QString typed = edit_->text();
    if (!IsValidBaseName(typed) || typed == name_)
        return;
    if (!file_.isEmpty()) {
        const RenameResult result = RenameFileInPlace(file_, typed);
        if (result.outcome != RenameOutcome::Renamed) {
            // The dialog stays open with the typed name, so the user can correct it and try again.
            error_->setText(RenameErrorText(result, typed));
            return;
        }
        renamedPath_ = result.newPath;
    }
    // Reached after a successful rename, or directly when no file is set and only the name is
    // wanted.
    name_ = typed;
    accept();
}

QString RenameFileWithDialog(QWidget* parent, const QString& path) {
    RenameDialog dialog(parent);
    dialog.SetName(QFileInfo(path).fileName());
    dialog.SetFile(path);
    // OnOk renames before it accepts, so an accepted dialog already has the new path; an empty
    // result means that the user cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.RenamedPath();
}

bool RenameOpenDocument(QWidget* parent, PdfDocument& document) {
    // A document that has no file yet is named when it is saved.
    if (document.PathName().isEmpty() || !QFileInfo::exists(document.PathName()))
        return false;
    const QString renamed = RenameFileWithDialog(parent, document.PathName());
    if (renamed.isEmpty())
        return false;
    // The file has already moved by now, so the document must take the new path or it would keep
    // pointing at a name that is gone.
    document.SetPathName(renamed);
    return true;
}
