// The program's question box: a notice has OK alone, and every box opens centred on its
// parent's window, wherever that window lies.
#include <QPushButton>

#include "dialog_fixture.h"
#include "dialogs/CVktEdt_PromptDlg.h"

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

INSTANTIATE_TEST_SUITE_P(Modes, PromptTest, testing::Bool(), ModeName);

}  // namespace
