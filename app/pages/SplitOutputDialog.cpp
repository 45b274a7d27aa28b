/*
 * Lays out the output options from top to bottom with a running y, fills the controls from a
 * private copy of the caller's options, and reads them back when OK is pressed. UpdateEnabling
 * ties the text fields to their buttons, both at the start and after clicks. OnOk checks the
 * folder before it stores anything, and the caller takes the result from Options() once the dialog
 * was accepted.
 */
#include "pages/SplitOutputDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 520;
constexpr int kIndent = 24;
constexpr int kBrowseWidth = 90;
constexpr int kEditWidth = 160;

constexpr int kSameFolderId = 1211;
constexpr int kOtherFolderId = 1181;
constexpr int kFolderEditId = 1077;
constexpr int kBrowseId = 1212;
// In the order of SplitOutputOptions::Naming, as are the texts and buttons in the constructor.
constexpr int kNamingIds[] = {1213, 1214, 1215};
constexpr int kUseLabelId = 1216;
constexpr int kUseSeparatorId = 1217;
constexpr int kKeepExistingId = 1218;
constexpr int kLabelEditId = 1012;
constexpr int kSeparatorEditId = 1013;

}  // namespace

SplitOutputDialog::SplitOutputDialog(const SplitOutputOptions& options, bool byBookmarks, const QString& sourceFolder,
                                     QWidget* parent)
    : PageDialogFrame(QStringLiteral("Output Options"), QSize(kWidth, kHeight), parent), options_(options) {
    const int inner = kWidth - 2 * kMargin;
    int y = kCaptionHeight + 16;
    AddHeading(QStringLiteral("Target Folder"), y);
    y += kRowHeight + 4;
    sameFolder_ = new RadioButton(QStringLiteral("The same folder as the document"), this);
    SetControlId(sameFolder_, kSameFolderId);
    sameFolder_->setGeometry(kMargin, y, inner, kRowHeight);
    y += kRowHeight + 4;
    otherFolder_ = new RadioButton(QStringLiteral("A folder on my computer:"), this);
    SetControlId(otherFolder_, kOtherFolderId);
    otherFolder_->setGeometry(kMargin, y, inner, kRowHeight);
    // The folder pair and the three naming buttons are joined separately, so that a choice in one
    // group leaves the other alone though they share a parent.
    JoinRadioGroup({sameFolder_, otherFolder_});
    y += kRowHeight + 4;
    folderEdit_ = new SkinnedEdit(this);
    SetControlId(folderEdit_, kFolderEditId);
    // The width leaves 8 pixels between the field and the Browse button, which is placed from the
    // right margin.
    folderEdit_->setGeometry(kMargin + kIndent, y, inner - kIndent - kBrowseWidth - 8, kRowHeight);
    folderEdit_->setText(options_.folder);
    FrameTextBox(folderEdit_, false);
    auto* browse = new PushButton(QStringLiteral("Browse..."), this);
    SetControlId(browse, kBrowseId);
    browse->setGeometry(kWidth - kMargin - kBrowseWidth, y, kBrowseWidth, kRowHeight);
    connect(browse, &QAbstractButton::clicked, this, [this] { ChooseFolder(); });

    y += kRowHeight + 16;
    AddHeading(QStringLiteral("File Labeling"), y);
    y += kRowHeight + 4;
    // The position here is the Naming value: the constructor checks a button by it and OnOk casts
    // the index back. Reordering the texts means reordering the enum and the ids as well.
    const char* namingTexts[] = {"Use top-level bookmark names for file names",
                                 "Add label and number before the original name",
                                 "Add label and number after the original name"};
    for (int k = 0; k < 3; ++k) {
        namingButtons_[k] = new RadioButton(QString::fromLatin1(namingTexts[k]), this);
        SetControlId(namingButtons_[k], kNamingIds[k]);
        namingButtons_[k]->setGeometry(kMargin, y, inner, kRowHeight);
        y += kRowHeight;
    }
    JoinRadioGroup({namingButtons_[0], namingButtons_[1], namingButtons_[2]});
    y += 8;
    useLabel_ = new CheckBox(QStringLiteral("Use label:"), this);
    SetControlId(useLabel_, kUseLabelId);
    useLabel_->setGeometry(kMargin, y, inner - kEditWidth, kRowHeight);
    labelEdit_ = new SkinnedEdit(this);
    SetControlId(labelEdit_, kLabelEditId);
    labelEdit_->setGeometry(kWidth - kMargin - kEditWidth, y, kEditWidth, kRowHeight);
    FrameTextBox(labelEdit_, false);
    y += kRowHeight + 6;
    useSeparator_ = new CheckBox(QStringLiteral("Use separator between name and label:"), this);
    SetControlId(useSeparator_, kUseSeparatorId);
    useSeparator_->setGeometry(kMargin, y, inner - kEditWidth, kRowHeight);
    separatorEdit_ = new SkinnedEdit(this);
    SetControlId(separatorEdit_, kSeparatorEditId);
    separatorEdit_->setGeometry(kWidth - kMargin - kEditWidth, y, kEditWidth, kRowHeight);
    FrameTextBox(separatorEdit_, false);
    y += kRowHeight + 6;
    keepExisting_ = new CheckBox(QStringLiteral("Do not overwrite existing files"), this);
    SetControlId(keepExisting_, kKeepExistingId);
    keepExisting_->setGeometry(kMargin, y, inner, kRowHeight);
    PlaceProblemLine(y + kRowHeight + 4);

    // A document without a file of its own has no folder to share.
    const bool sameFolderPossible = !sourceFolder.isEmpty();
    // With no source folder the button is disabled and the other one is checked below, even if the
    // options ask for the same folder.
    sameFolder_->setEnabled(sameFolderPossible);
    (options_.sameFolder && sameFolderPossible ? sameFolder_ : otherFolder_)->SetCheck(1);
    namingButtons_[0]->setEnabled(byBookmarks);
    // Naming by bookmarks goes with a split by bookmarks: it is preselected for such a split,
    // whatever was stored, and replaced by LabelBefore for the others, whose bookmark button is
    // disabled. This changes only the dialog's own copy.
    if (byBookmarks)
        options_.naming = SplitOutputOptions::Naming::Bookmarks;
    else if (options_.naming == SplitOutputOptions::Naming::Bookmarks)
        options_.naming = SplitOutputOptions::Naming::LabelBefore;
    namingButtons_[static_cast<int>(options_.naming)]->SetCheck(1);
    useLabel_->SetState(options_.useLabel);
    labelEdit_->setText(options_.label);
    useSeparator_->SetState(options_.useSeparator);
    separatorEdit_->setText(options_.separator);
    // The box asks the opposite of the option: ticked means overwrite is false. OnOk turns it
    // round again.
    keepExisting_->SetState(!options_.overwrite);
    // The naming buttons are left out because UpdateEnabling reads none of them.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{sameFolder_, otherFolder_, useLabel_, useSeparator_})
        connect(button, &QAbstractButton::clicked, this, [this] { UpdateEnabling(); });
    // Brings the fields in line with the states set above, before any click has happened.
    UpdateEnabling();
    // Runs last, when the controls exist and have their ids and texts.
    LocalizeDialog(this, kDialogId);
}

// Also clears the problem line, since a message about an earlier choice may no longer fit after a
// click.
void SplitOutputDialog::UpdateEnabling() {
    folderEdit_->setEnabled(otherFolder_->GetCheck());
    labelEdit_->setEnabled(useLabel_->GetCheck());
    separatorEdit_->setEnabled(useSeparator_->GetCheck());
    ClearProblem();
    update();
}

void SplitOutputDialog::ChooseFolder() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Select Folder"), folderEdit_->text());
    // An empty answer means the picker was cancelled; field and buttons stay as they were.
    if (chosen.isEmpty())
        return;
    folderEdit_->setText(chosen);
    // Browse can be used while the same folder is selected, so picking a folder also switches to
    // the other button. UpdateEnabling then opens the field for editing.
    otherFolder_->SetCheck(1);
    UpdateEnabling();
}

void SplitOutputDialog::OnOk() {
    const bool same = sameFolder_->GetCheck() != 0;
    const QString folder = folderEdit_->text().trimmed();
    // The folder is checked first, and a failed check returns before options_ is touched, so the
    // stored options never end up half updated. When the source's folder is chosen, the text is
    // neither checked nor stored and the earlier folder remains.
    if (!same) {
        if (folder.isEmpty()) {
            ShowProblem(LoadLangString(strings::kSplitChooseFolder));
            return;
        }
        const QFileInfo info(folder);
        // A path that does not exist fails isDir() too, so a mistyped folder is reported here
        // instead of being created.
        if (!info.isDir() || !info.isWritable()) {
            ShowProblem(LoadLangString(strings::kSplitFolderUnusable).arg(folder));
            return;
        }
        options_.folder = folder;
    }
    options_.sameFolder = same;
    for (int k = 0; k < 3; ++k) {
        if (namingButtons_[k]->GetCheck())
            options_.naming = static_cast<SplitOutputOptions::Naming>(k);
    }
    options_.useLabel = useLabel_->GetCheck() != 0;
    // The text is taken only while its box is ticked. Otherwise the earlier label stays stored and
    // shows again the next time these options are opened; the separator below is handled alike.
    if (options_.useLabel)
        options_.label = labelEdit_->text();
    options_.useSeparator = useSeparator_->GetCheck() != 0;
    if (options_.useSeparator)
        options_.separator = separatorEdit_->text();
    options_.overwrite = keepExisting_->GetCheck() == 0;
    accept();
}
