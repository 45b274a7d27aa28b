// Installing a language's recognition data through the package service, here a fake one on a
// private bus that stands in for the system bus: what is asked for, and how each answer ends.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/ui/qt_app.h"
#include "base/lang/LanguageLayer.h"
#include "batch/BatchTaskDialog.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "fake_package_service.h"
#include "scan-ocr/OcrInstallMessages.h"
#include "scan-ocr/OcrDialog.h"
#include "scan-ocr/OcrLanguageInstaller.h"
#include "scan-ocr/OcrLanguages.h"
#include "support/test_env.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kGenerousMs = 30000;

// The program's question box asking to install a language's data, when it is the modal window.
// A modal window of another kind is closed unanswered, so that it never holds the test.
PromptDialog* InstallQuestion() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<PromptDialog*>(modal);
    if (auto* other = qobject_cast<QDialog*>(modal); other && !box)
        other->reject();
    return box && box->CaptionText() == LoadLangString(strings::kOcrInstallTitle) ? box : nullptr;
}

class OcrLanguageInstallerTest : public testing::Test {
protected:
    // The private bus becomes the system bus before anything in the program has asked for it.
    static void SetUpTestSuite() {
        EnsureQtApplication();
        bus_ = new PrivateBus(pelcaro_test::NewTempFolder("system-bus"));
        ASSERT_FALSE(bus_->Address().isEmpty()) << "the private bus did not start";
        setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_->Address().toUtf8().constData(), 1);
    }
    static void TearDownTestSuite() {
        delete bus_;
        bus_ = nullptr;
    }

    struct Outcome {
        int result = -1;
        QString errorText;
    };

    // Runs one installation; cancelWhenAsked presses Cancel once the install request is in.
    Outcome Install(const QString& tag, FakePackageService* service = nullptr, bool cancelWhenAsked = false) {
        OcrLanguageInstaller installer;
        QSignalSpy finished(&installer, &OcrLanguageInstaller::Finished);
        installer.Install(tag);
        if (cancelWhenAsked && service) {
            EXPECT_TRUE(QTest::qWaitFor([service] { return !service->installed.isEmpty(); }, kGenerousMs))
                << "the install request never came";
            installer.Cancel();
        }
        Outcome outcome;
        if (finished.isEmpty() && !finished.wait(kGenerousMs))
            return outcome;
        EXPECT_EQ(finished.size(), 1);
        outcome.result = finished.first().at(0).toInt();
        outcome.errorText = finished.first().at(1).toString();
        EXPECT_FALSE(installer.IsRunning());
        return outcome;
    }

    static PrivateBus* bus_;
};

PrivateBus* OcrLanguageInstallerTest::bus_ = nullptr;

TEST_F(OcrLanguageInstallerTest, ResolvesThenInstallsTheLanguagesPackage) {
    FakePackageService service(bus_->Address(), FakePackageService::Behaviour::Installs);
    ASSERT_TRUE(service.IsRegistered());
    const Outcome outcome = Install(QStringLiteral("de-DE"), &service);
    EXPECT_EQ(outcome.result, OcrLanguageInstaller::kInstalled) << outcome.errorText.toStdString();
    EXPECT_EQ(service.resolved, QStringList{QStringLiteral("tesseract-ocr-deu")});
    EXPECT_EQ(service.installed, QStringList{QStringLiteral("tesseract-ocr-deu;1:4.1.0-2;all;debian-main")});
    EXPECT_EQ(service.installFlags, 2u) << "only trusted packages";
}

// Each way an installation ends without the data, with the code and the message the dialogs show.
TEST_F(OcrLanguageInstallerTest, RefusalCancelUnknownPackageAndNoServiceEachHaveTheirCode) {
    struct Case {
        const char* what;
        bool serviceRuns;
        FakePackageService::Behaviour behaviour;
        bool cancel;
        int result;
        unsigned message;
    };
    const Case cases[] = {
        {"permission refused", true, FakePackageService::Behaviour::RefusesPermission, false,
         OcrLanguageInstaller::kStoppedByUser, strings::kOcrInstallDeclined},
        {"cancelled", true, FakePackageService::Behaviour::WaitsForCancel, true, OcrLanguageInstaller::kStoppedByUser,
         strings::kOcrInstallDeclined},
        {"no such package", true, FakePackageService::Behaviour::KnowsNoPackage, false,
         OcrLanguageInstaller::kNoPackage, strings::kOcrInstallNoPackage},
        {"no package service", false, FakePackageService::Behaviour::Installs, false, OcrLanguageInstaller::kNotStarted,
         strings::kOcrInstallNoInstaller},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FakePackageService> service;
        if (c.serviceRuns) {
            service = std::make_unique<FakePackageService>(bus_->Address(), c.behaviour);
            ASSERT_TRUE(service->IsRegistered());
        }
        const Outcome outcome = Install(QStringLiteral("de-DE"), service.get(), c.cancel);
        EXPECT_EQ(outcome.result, c.result) << outcome.errorText.toStdString();
        if (c.cancel) {
            EXPECT_TRUE(service->cancelAsked);
        }
        if (service && c.behaviour == FakePackageService::Behaviour::KnowsNoPackage) {
            EXPECT_TRUE(service->installed.isEmpty()) << "nothing to install was asked for";
        }
        const QString message = OcrInstallFailureText(outcome.result, QStringLiteral("German"),
                                                      QStringLiteral("tesseract-ocr-deu"), outcome.errorText);
        const QString expected = LoadLangString(c.message);
        EXPECT_TRUE(message.startsWith(expected.left(expected.indexOf(QLatin1Char('%'))))) << message.toStdString();
    }
}

TEST_F(OcrLanguageInstallerTest, AnInvalidTagSendsNothing) {
    FakePackageService service(bus_->Address(), FakePackageService::Behaviour::Installs);
    ASSERT_TRUE(service.IsRegistered());
    for (const char* tag : {"", "de_DE", "de-DE-aaaaaaaaaaaaaaa", "de-DE;x", "../deu", "xx-YY"}) {
        SCOPED_TRACE(tag);
        const Outcome outcome = Install(QString::fromLatin1(tag), &service);
        EXPECT_EQ(outcome.result, OcrLanguageInstaller::kNoPackage);
        EXPECT_EQ(outcome.errorText, QStringLiteral("invalid language tag"));
    }
    EXPECT_EQ(service.transactions, 0);
    EXPECT_TRUE(service.resolved.isEmpty());
    // The longest tag the lists hold passes, and its package keeps the script's name apart.
    EXPECT_EQ(OcrLanguageInstaller::PackageForTag(QStringLiteral("sr-LATN-RS")),
              QStringLiteral("tesseract-ocr-srp-latn"));
}

// In the recognition dialog: choosing a language whose data is missing asks, and OK sends
// the package request; the fake installs nothing, so the dialog says the data is not usable
// yet and keeps the language it had.
TEST_F(OcrLanguageInstallerTest, ChoosingAMissingLanguageInTheDialogAsksAndInstalls) {
    ThemeManager* theme = ThemeManager::GetInstance();
    theme->InitMetricsAndFonts();
    theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
    FakePackageService service(bus_->Address(), FakePackageService::Behaviour::Installs);
    ASSERT_TRUE(service.IsRegistered());
    {
        const std::vector<OcrLanguageChoice> languages = ListOcrLanguages();
        int german = -1;
        for (size_t i = 0; i < languages.size(); ++i) {
            if (languages[i].tag == QLatin1String("de-DE"))
                german = int(i) + 1;  // after "Auto (system)"
        }
        ASSERT_GT(german, 0);
        ASSERT_FALSE(languages[size_t(german - 1)].installed) << "this machine has the German data already";

        OcrDialog dialog(OcrDialog::Kind::Recognize, QStringLiteral("/nowhere/minutes.pdf"), {}, {});
        dialog.show();
        ASSERT_EQ(dialog.CurrentScreen(), OcrDialog::Screen::Settings);
        QString question;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (PromptDialog* box = InstallQuestion()) {
                question = box->Message();
                box->OkButton()->click();
            }
        });
        answer.start(10);
        dialog.LanguageSelector()->SetCurSel(german);
        ASSERT_TRUE(QTest::qWaitFor([&question] { return !question.isEmpty(); }, kGenerousMs)) << "never asked";
        answer.stop();
        EXPECT_TRUE(question.contains(QLatin1String("tesseract-ocr-deu"))) << question.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.installed.isEmpty(); }, kGenerousMs));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog.CurrentScreen() == OcrDialog::Screen::Settings; }, kGenerousMs));
        EXPECT_EQ(dialog.LanguageSelector()->GetCurSel(), 0);
        bool toldNotUsable = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<PromptDialog*>(widget); box && box->isVisible()) {
                toldNotUsable = toldNotUsable || box->Message() == LoadLangString(strings::kOcrInstalledNotUsable);
                box->close();
            }
        }
        EXPECT_TRUE(toldNotUsable);
    }
    ThemeManager::DestroyInstance();
}

// The multi-file task dialog's language selector in both recognition modes: Cancel keeps the
// language it had; OK installs the package (the selector and Start locked meanwhile), and the
// fake's install, which brings no data, is told and keeps the language; Cancel during an
// install keeps the dialog open, stops the install and says nothing.
TEST_F(OcrLanguageInstallerTest, TheBatchDialogOffersMissingLanguagesInBothRecognitionModes) {
    ThemeManager* theme = ThemeManager::GetInstance();
    theme->InitMetricsAndFonts();
    theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
    int german = -1;
    const std::vector<OcrLanguageChoice> languages = ListOcrLanguages();
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].tag == QLatin1String("de-DE"))
            german = int(i) + 1;  // after "Auto (system)"
    }
    ASSERT_GT(german, 0);
    ASSERT_FALSE(languages[size_t(german - 1)].installed) << "this machine has the German data already";

    for (const int mode : {3, 11}) {
        SCOPED_TRACE(mode);
        for (const auto behaviour :
             {FakePackageService::Behaviour::Installs, FakePackageService::Behaviour::WaitsForCancel}) {
            FakePackageService service(bus_->Address(), behaviour);
            ASSERT_TRUE(service.IsRegistered());
            BatchTaskDialog dialog;
            dialog.mode = mode;
            dialog.operationName = mode == 3 ? QStringLiteral("ocr") : QStringLiteral("double-layer");
            dialog.outputExtension = QStringLiteral(".pdf");
            dialog.SetUp();
            QStringList told;
            dialog.SetProblemTeller([&told](const QString& text) { told << text; });
            dialog.show();
            ComboBox* selector = dialog.LanguageSelector();
            ASSERT_NE(selector, nullptr);
            EXPECT_EQ(selector->GetCurSel(), 0) << "Auto (system) without a preferred language";
            EXPECT_TRUE(selector->GetItemText(0).startsWith(QStringLiteral("Auto")));

            int questions = 0;
            bool install = false;
            QTimer answering;
            QObject::connect(&answering, &QTimer::timeout, [&] {
                if (PromptDialog* box = InstallQuestion()) {
                    ++questions;
                    (install ? box->OkButton() : box->CancelButton())->click();
                }
            });
            answering.start(10);
            selector->SetCurSel(german);
            ASSERT_TRUE(QTest::qWaitFor([&questions] { return questions == 1; }, kGenerousMs)) << "never asked";
            ASSERT_TRUE(QTest::qWaitFor([&] { return selector->GetCurSel() == 0; }, kGenerousMs));
            EXPECT_TRUE(service.installed.isEmpty()) << "Cancel installs nothing";

            install = true;
            selector->SetCurSel(german);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !service.installed.isEmpty(); }, kGenerousMs));
            if (behaviour == FakePackageService::Behaviour::WaitsForCancel) {
                // The install waits: the selector and Start stay locked until it ends.
                EXPECT_FALSE(selector->isEnabled());
                EXPECT_FALSE(dialog.StartButton()->isEnabled());
                dialog.reject();
                EXPECT_TRUE(dialog.isVisible()) << "Cancel stops the install, not the dialog";
                ASSERT_TRUE(QTest::qWaitFor([&] { return service.cancelAsked; }, kGenerousMs));
                ASSERT_TRUE(QTest::qWaitFor([&] { return selector->isEnabled(); }, kGenerousMs));
                EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
            } else {
                ASSERT_TRUE(QTest::qWaitFor([&] { return selector->isEnabled(); }, kGenerousMs));
                EXPECT_EQ(told, QStringList{LoadLangString(strings::kOcrInstalledNotUsable)});
            }
            EXPECT_EQ(selector->GetCurSel(), 0);
            EXPECT_EQ(questions, 2);
        }
    }
    ThemeManager::DestroyInstance();
}

}  // namespace
