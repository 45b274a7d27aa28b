// What the home page tests share: a QApplication with the program's theme, the engine, a
// private settings file emptied before each test, a folder of real PDF files, and an action
// set that records what a list asked of the program instead of running dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <filesystem>
#include <string>

#include "../ui/qt_app.h"
#include "home/HomeFileActions.h"
#include "pdsdk.h"
#include "platform/settings/SettingsFile.h"
#include "support/test_env.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"

namespace home_test {

// What the lists asked for.
struct Recorder {
    QStringList opened;
    QStringList shownInFolder;
    QStringList told;
    QStringList questions;
    bool agree = true;
    QString typedName;        // the rename dialog's answer
    int menuChoice = 0;       // the item menu's answer
    QList<int> menuCommands;  // the commands the last menu offered
};

inline HomeFileActions ActionsFor(Recorder& r) {
    HomeFileActions actions;
    actions.openDocument = [&r](const QString& path) { r.opened << path; };
    actions.showInFolder = [&r](const QString& path) { r.shownInFolder << path; };
    actions.confirm = [&r](const QString& question) {
        r.questions << question;
        return r.agree;
    };
    actions.tell = [&r](const QString& message) { r.told << message; };
    actions.askName = [&r](const QString&) { return r.typedName; };
    actions.trackMenu = [&r](PopupMenu& menu, QPoint) {
        r.menuCommands.clear();
        for (int i = 0; i < menu.Count(); ++i)
            if (menu.MenuItem(i)->commandId != 0)
                r.menuCommands << menu.MenuItem(i)->commandId;
        return r.menuChoice;
    };
    return actions;
}

class HomeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureQtApplication();
        static bool started = false;
        if (!started) {
            PDF_LoadSDK();
            if (ThemeManager* theme = ThemeManager::GetInstance())
                theme->InitMetricsAndFonts();
            started = true;
        }
    }
    void SetUp() override {
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
        folder_ = pelcaro_test::NewTempFolder("home");
    }
    // A copy of a corpus file in the test's folder, under a name of the test's choosing.
    QString CorpusCopy(const std::string& corpusFile, const std::string& name) const {
        const auto target = folder_ / name;
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / corpusFile, target);
        return QString::fromStdString(target.string());
    }
    QString WriteFile(const std::string& name, const std::string& bytes) const {
        pelcaro_test::WriteFile(folder_ / name, bytes);
        return QString::fromStdString((folder_ / name).string());
    }

    std::filesystem::path folder_;
    Recorder recorder_;
};

inline constexpr char kTrivial[] = "001-trivial/minimal-document.pdf";
inline constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
inline constexpr char kImage[] = "003-pdflatex-image/pdflatex-image.pdf";
inline constexpr char kPassword[] = "005-libreoffice-writer-password/libreoffice-writer-password.pdf";
// A PDF whose page tree holds no page.
inline constexpr char kNoPages[] =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

}  // namespace home_test
