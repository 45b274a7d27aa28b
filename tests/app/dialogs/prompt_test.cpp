// The program's question box: a notice has OK alone, every box opens centred on its parent's
// window, wherever that window lies, and its message reads clearly in either theme.
#include <algorithm>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/OpenPdfErrorDialog.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/SavePromptDialog.h"
#include "support/image_contrast.h"

namespace {

using PromptTest = ThemedDialogTest;

TEST_P(PromptTest, ANoticeOffersOnlyOkAndOpensCentredOnItsParent) {
    QWidget window;
    window.setGeometry(60, 40, 640, 500);  // within the test screen
    window.show();
    QWidget* inner = new QWidget(&window);
    inner->setGeometry(10, 10, 50, 50);
    bool checked = false;
    WhenModal<PromptDialog>([&](PromptDialog* notice) {
        EXPECT_TRUE(notice->OkButton()->isVisible());
        EXPECT_FALSE(notice->CancelButton()->isVisible());
        EXPECT_LE((notice->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 2)
            << "centred on the window, not on the widget that asked";
        checked = true;
        notice->OkButton()->click();
    });
    PromptDialog::ShowNotice(QString(), QStringLiteral("Done."), inner);
    EXPECT_TRUE(checked);

    checked = false;
    WhenModal<PromptDialog>([&](PromptDialog* question) {
        EXPECT_TRUE(question->CancelButton()->isVisible()) << "a question keeps its Cancel";
        EXPECT_LE((question->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 2);
        checked = true;
        question->CancelButton()->click();
    });
    EXPECT_EQ(PromptDialog(QString(), QStringLiteral("Install?"), &window).DoModal(), kAnswerCancel);
    EXPECT_TRUE(checked);
}

TEST_P(PromptTest, TheMessageHasTheContrastOfBodyText) {
    QWidget window;
    window.setGeometry(60, 40, 640, 500);
    window.show();
    double contrast = 0;
    WhenModal<PromptDialog>([&contrast](PromptDialog* question) {
        const QImage image = question->grab().toImage();
        const int buttonsTop = question->CancelButton()->geometry().top();
        contrast = pelcaro_test::StrongestContrast(image, QRect(20, buttonsTop - 70, question->width() - 40, 60));
        question->CancelButton()->click();
    });
    PromptDialog(QString(), QStringLiteral("Save changes to “a.pdf” before closing?"), &window).DoModal();
    EXPECT_GE(contrast, 7.0);
}

// The open-error box and the close question are the same box: painted caption, no window
// frame of the desktop, and a message that starts at the caption's text with no gap left for
// an icon; only their buttons differ.
TEST_P(PromptTest, TheOpenErrorAndTheCloseQuestionAreTheProgramsBox) {
    OpenPdfErrorDialog error;
    error.SetFileName(QStringLiteral("a.pdf"));
    SavePromptDialog save(QStringLiteral("a.pdf"));
    const struct {
        const char* name;
        const PromptDialog* box;
        QString caption;
        std::vector<QString> buttons;  // the visible ones, left to right
    } cases[] = {
        {"open error", &error, QStringLiteral("Open Error - a.pdf"), {QStringLiteral("OK")}},
        {"close question",
         &save,
         QStringLiteral("Pelcaro"),
         {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.box->CaptionText(), c.caption) << c.name;
        EXPECT_TRUE(c.box->windowFlags() & Qt::FramelessWindowHint) << c.name;
        EXPECT_LE(c.box->MessageArea().left(), 32) << c.name << ": the message starts where the caption's text does";
        EXPECT_LE(c.box->height(), 200) << c.name << ": no tall empty band above the message";
        std::vector<QPushButton*> shown;
        for (QPushButton* button : c.box->findChildren<QPushButton*>())
            if (!button->isHidden())
                shown.push_back(button);
        std::sort(shown.begin(), shown.end(),
                  [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
        std::vector<QString> texts;
        for (const QPushButton* button : shown)
            texts.push_back(button->text());
        EXPECT_EQ(texts, c.buttons) << c.name;
    }
    EXPECT_TRUE(save.Text().contains(QStringLiteral("a.pdf")));
}

// A prompt for a value: the entry lies under the message, holds the value selected and takes
// the typing; OK hands it back.
TEST_P(PromptTest, APromptForAValueHandsBackWhatWasTyped) {
    QWidget window;
    window.setGeometry(60, 40, 640, 500);
    window.show();
    PromptDialog ask(QStringLiteral("Go to Page"), QStringLiteral("Page number (1 to 4):"), &window);
    const int plainHeight = ask.height();
    QLineEdit* entry = ask.AddEntry(QStringLiteral("1"));
    EXPECT_GT(ask.height(), plainHeight);
    EXPECT_LT(entry->geometry().bottom(), ask.OkButton()->geometry().top());
    WhenModal<PromptDialog>([](PromptDialog* shown) {
        EXPECT_EQ(shown->focusWidget(), shown->Entry());
        QTest::keyClicks(shown->Entry(), QStringLiteral("3"));
        QTest::keyClick(shown->Entry(), Qt::Key_Return);
    });
    EXPECT_EQ(ask.DoModal(), kAnswerOk);
    EXPECT_EQ(entry->text(), QStringLiteral("3")) << "typing replaces the selected value";
}

INSTANTIATE_TEST_SUITE_P(Modes, PromptTest, testing::Bool(), ModeName);

}  // namespace
