/*
 * Keeps a one-field dialog open until PageDesignPresetStore accepts the typed name: the
 * constructor builds the edit box and the problem line, OnOk checks the text, and Name reads the
 * box directly.
 */
#include "page-design/SaveArtSettingsDialog.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "page-design/PageDesignPresetStore.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 220;
constexpr int kLabelWidth = 70;

}  // namespace

SaveArtSettingsDialog::SaveArtSettingsDialog(QWidget* parent)
    : PageDialogFrame(LoadLangString(strings::kSavePresetTitle), QSize(kWidth, kHeight), parent) {
    const int top = kCaptionHeight + 24;
    AddLabel(LoadLangString(strings::kPresetNameLabel), QRect(kMargin, top, kLabelWidth, kRowHeight));
    edit_ = new SkinnedEdit(this);
    // Shares the store's own limit, so a name cannot be typed longer than the store allows.
    edit_->setMaxLength(PageDesignPresetStore::kMaximumNameLength);
    edit_->setGeometry(kMargin + kLabelWidth, top, kWidth - 2 * kMargin - kLabelWidth, kRowHeight);
    FrameTextBox(edit_, false);
    PlaceProblemLine(top + kRowHeight + 8);
    // The refusal goes away at the next keystroke, so it is not left standing beside a name that
    // OnOk has not checked yet.
    connect(edit_, &QLineEdit::textEdited, this, [this] { ClearProblem(); });
    setFocusProxy(edit_);
}

QString SaveArtSettingsDialog::Name() const { return edit_->text(); }

void SaveArtSettingsDialog::OnOk() {
    if (!PageDesignPresetStore::IsValidName(Name())) {
        ShowProblem(LoadLangString(strings::kPresetNameRefused));
        return;
    }
    accept();
}
