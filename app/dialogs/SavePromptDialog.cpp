#include "dialogs/SavePromptDialog.h"

#include <QPushButton>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"

namespace {

// The file name in place of the first "%s"; the text is never used as a format.
QString FillIn(QString text, const QString& fileName) {
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, fileName);
    return text;
}

}  // namespace

SavePromptDialog::SavePromptDialog(const QString& fileName, QWidget* parent)
    : PromptDialog(QString(), FillIn(LoadLangString(strings::kSaveBeforeClosing), fileName), parent) {
    // Save, Don't Save and Cancel from left to right along the bottom, where OK and Cancel stand.
    OkButton()->setText(QStringLiteral("Save"));
    no_ = AddMiddleButton(QStringLiteral("Don't Save"), kAnswerNo);
    LocalizeDialog(this, kDialogId);
}

int SavePromptDialog::DoModal() {
    const int answer = exec();
    return answer == kAnswerOk || answer == kAnswerNo ? answer : kAnswerCancel;
}
