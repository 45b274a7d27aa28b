/*
 * Asks how to split a document and gathers the numbers and output options for the caller. SetMode
 * keeps the stored mode, the radio buttons and the number fields in step, for the constructor and
 * for clicks alike. The output options live in output_, which a second dialog edits as a copy.
 * OnOk checks what the chosen mode needs, and only then do the getters for pages and megabytes
 * carry the entered values.
 */
#include "pages/SplitPdfDialog.h"

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 330;
constexpr int kModeWidth = 230;
constexpr int kValueLabelWidth = 80;
constexpr int kOptionsWidth = 150;

// One id per Mode value, in the enum's order.
constexpr int kModeIds[] = {1180, 1181, 1182};
constexpr int kPagesEditId = 1166;
constexpr int kMegabytesEditId = 1167;
constexpr int kOutputOptionsId = 1213;

}  // namespace

SplitPdfDialog::SplitPdfDialog(bool hasBookmarks, const QString& sourceFolder, QWidget* parent)
    : PageDialogFrame(QStringLiteral("Split PDF"), QSize(kWidth, kHeight), parent), sourceFolder_(sourceFolder) {
    int y = kCaptionHeight + 16;
    AddHeading(QStringLiteral("Split Document by:"), y);
    y += kRowHeight + 6;
    const char* modeTexts[] = {"Number of pages", "File size", "Top-level bookmarks"};
    // k doubles as the Mode value, so texts, ids and buttons must follow the enum.
    for (int k = 0; k < 3; ++k) {
        modeButtons_[k] = new RadioButton(QString::fromLatin1(modeTexts[k]), this);
        SetControlId(modeButtons_[k], kModeIds[k]);
        modeButtons_[k]->setGeometry(kMargin, y, kModeWidth, kRowHeight);
        // k is captured by value because the loop is long over when a click arrives.
        connect(modeButtons_[k], &QAbstractButton::clicked, this, [this, k] { SetMode(static_cast<Mode>(k)); });
        // Only the first two modes have a number to enter; the bookmark row stays without a field.
        if (k < 2) {
            AddLabel(k == 0 ? QStringLiteral("Max pages:") : QStringLiteral("Max MB:"),
                     QRect(kMargin + kModeWidth, y, kValueLabelWidth, kRowHeight));
            auto* edit = new SpinEdit(true, this);
            edit->SetControlId(k == 0 ? kPagesEditId : kMegabytesEditId);
            SetControlId(edit, k == 0 ? kPagesEditId : kMegabytesEditId);
            edit->SetDigitsOnly(true);
            edit->SetRange(1, k == 0 ? kMostPages : kMostMegabytes);
            edit->SetIntValue(1);
            edit->setGeometry(kMargin + kModeWidth + kValueLabelWidth, y,
                              kWidth - 2 * kMargin - kModeWidth - kValueLabelWidth, kRowHeight);
            (k == 0 ? pagesEdit_ : megabytesEdit_) = edit;
        }
        y += kRowHeight + 8;
    }
    JoinRadioGroup({modeButtons_[0], modeButtons_[1], modeButtons_[2]});
    if (!hasBookmarks) {
        modeButtons_[2]->setEnabled(false);
        modeButtons_[2]->setToolTip(LoadLangString(strings::kSplitNoBookmarks));
    }
    auto* options = new PushButton(QStringLiteral("Output Options..."), this);
    SetControlId(options, kOutputOptionsId);
    options->setGeometry(kMargin, y + 4, kOptionsWidth, kRowHeight);
    connect(options, &QAbstractButton::clicked, this, [this] { OpenOutputOptions(); });
    PlaceProblemLine(y + kRowHeight + 10);
    // Without a source folder the dialog starts with no usable target, and OnOk refuses until the
    // output options supply one.
    output_.sameFolder = !sourceFolder_.isEmpty();
    // Must come after the loop, since SetMode uses the buttons and both number fields.
    SetMode(Mode::PageCount);
    LocalizeDialog(this, kDialogId);
}

void SplitPdfDialog::SetMode(Mode mode) {
    mode_ = mode;
    ModeButton(mode)->SetCheck(1);
    pagesEdit_->SetActive(mode == Mode::PageCount);
    megabytesEdit_->SetActive(mode == Mode::FileSize);
    ClearProblem();
}

void SplitPdfDialog::OpenOutputOptions() {
    // The current mode decides whether bookmark names are offered. Cancelling leaves output_
    // unchanged.
    SplitOutputDialog dialog(output_, mode_ == Mode::Bookmarks, sourceFolder_, this);
    if (dialog.exec() == QDialog::Accepted)
        output_ = dialog.Options();
}

void SplitPdfDialog::OnOk() {
    bool pagesOk = false;
    bool megabytesOk = false;
    // Both fields are read whatever the mode, but only the one in use can stop the dialog. Empty
    // or non-numeric text clears the flag.
    const int pages = pagesEdit_->GetText().toInt(&pagesOk);
    const int megabytes = megabytesEdit_->GetText().toInt(&megabytesOk);
    if (mode_ == Mode::PageCount && (!pagesOk || pages < 1 || pages > kMostPages)) {
        ShowProblem(LoadLangString(strings::kSplitPagesRange).arg(kMostPages));
        return;
    }
    if (mode_ == Mode::FileSize && (!megabytesOk || megabytes < 1 || megabytes > kMostMegabytes)) {
        ShowProblem(LoadLangString(strings::kSplitSizeRange).arg(kMostMegabytes));
        return;
    }
    // Applies to each mode, as the parts need a folder however the document is cut.
    if (!output_.sameFolder && output_.folder.isEmpty()) {
        ShowProblem(LoadLangString(strings::kSplitChooseFolder));
        return;
    }
    // The unused field may hold unreadable text, for which toInt gives 0; storing 1 instead keeps
    // the getter at a workable count.
    pages_ = pagesOk ? pages : 1;
    megabytes_ = megabytesOk ? megabytes : 1;
    accept();
}
