/*
 * Words the question put before an installation and the message for one that did not succeed. Both
 * fill translated templates with the language and package names.
 */
#include "scan-ocr/OcrInstallMessages.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/DialogLook.h"
#include "scan-ocr/OcrLanguageInstaller.h"

QString OcrInstallFailureText(int result, const QString& languageName, const QString& package,
                              const QString& errorText) {
    switch (result) {
    case OcrLanguageInstaller::kStoppedByUser: return LoadLangString(strings::kOcrInstallDeclined);
    case OcrLanguageInstaller::kNoPackage: return LoadLangString(strings::kOcrInstallNoPackage).arg(languageName);
    case OcrLanguageInstaller::kNotStarted: return LoadLangString(strings::kOcrInstallNoInstaller).arg(package);
    // Takes kFailed and every result without a case, kInstalled included, so callers must sort out
    // success first. The service's own text, if there is one, follows after a blank line.
    default: {
        const QString failed = LoadLangString(strings::kOcrInstallFailed);
        return errorText.isEmpty() ? failed : failed + QStringLiteral("\n\n") + errorText;
    }
    }
}

bool AskToInstallLanguage(const QString& languageName, const QString& package, QWidget* parent) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the language name is
    // not replaced.
    PromptDialog question(LoadLangString(strings::kOcrInstallTitle),
                          LoadLangString(strings::kOcrInstallQuestion).arg(languageName, package), parent);
    return question.DoModal() == kAnswerOk;
}
