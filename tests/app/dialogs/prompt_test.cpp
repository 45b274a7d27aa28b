// The program's question box: a notice has OK alone, every box opens centred on its parent's
// window, wherever that window lies, and its message reads clearly in either theme.
#include <QPushButton>

#include "dialog_fixture.h"
#include "dialogs/CVktEdt_PromptDlg.h"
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
    WhenModal<CVktEdt_PromptDlg>([&](CVktEdt_PromptDlg* notice) {
        EXPECT_TRUE(notice->OkButton()->isVisible());
        EXPECT_FALSE(notice->CancelButton()->isVisible());
        EXPECT_LE((notice->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 2)
            << "centred on the window, not on the widget that asked";
        checked = true;
        notice->OkButton()->click();
    });
    CVktEdt_PromptDlg::ShowNotice(QString(), QStringLiteral("Done."), inner);
    EXPECT_TRUE(checked);

    checked = false;
    WhenModal<CVktEdt_PromptDlg>([&](CVktEdt_PromptDlg* question) {
        EXPECT_TRUE(question->CancelButton()->isVisible()) << "a question keeps its Cancel";
        EXPECT_LE((question->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 2);
        checked = true;
        question->CancelButton()->click();
    });
    EXPECT_EQ(CVktEdt_PromptDlg(QString(), QStringLiteral("Install?"), &window).DoModal(), kAnswerCancel);
    EXPECT_TRUE(checked);
}

TEST_P(PromptTest, TheMessageHasTheContrastOfBodyText) {
    QWidget window;
    window.setGeometry(60, 40, 640, 500);
    window.show();
    double contrast = 0;
    WhenModal<CVktEdt_PromptDlg>([&contrast](CVktEdt_PromptDlg* question) {
        const QImage image = question->grab().toImage();
        const int buttonsTop = question->CancelButton()->geometry().top();
        contrast = pelcaro_test::StrongestContrast(image, QRect(20, buttonsTop - 70, question->width() - 40, 60));
        question->CancelButton()->click();
    });
    CVktEdt_PromptDlg(QString(), QStringLiteral("This file 'a.pdf' is changed, do you want to save it before closing?"),
                      &window)
        .DoModal();
    EXPECT_GE(contrast, 7.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PromptTest, testing::Bool(), ModeName);

}  // namespace
