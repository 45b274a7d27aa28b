// The crop and split dialog: margins read from the page and kept across units, the preview
// following them, and the choices OK refuses with the reason.
#include <QLabel>
#include <QTest>

#include <memory>

#include "../dialogs/dialog_fixture.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "app/frame/scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/UndoManager.h"
#include "pages/CropPageDialog.h"
#include "pages/CropPreview.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

// Side numbers for MarginEdit and StepButton. They name the sides as the dialog shows them, not
// those of the unturned page.
constexpr int kTop = 0;
constexpr int kBottom = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;

// Five 612 x 792 pages; the third is turned a quarter. The fixture insets their CropBox by 36 points.
std::filesystem::path InsetPages() {
    pelcaro_test::PdfBuilder builder;
    for (int n = 0; n < 5; ++n) {
        pelcaro_test::TestPage page;
        // n counts from 0, so 2 is the third page.
        page.rotate = n == 2 ? 90 : 0;
        page.extraContent = "0 0 1 rg 0 0 100 100 re f";
        builder.AddPage(page);
    }
    return builder.WriteTo(pelcaro_test::NewTempFolder("cropdlg") / "inset.pdf");
}

class CropDialogTest : public ThemedDialogTest {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    // The base set-up runs first; then the file is loaded and its engine document handed to the
    // PdfDocument that the dialogs work on. An ASSERT that fails here makes GoogleTest skip the
    // test body, so the tests use document_ without checking it.
    void SetUp() override {
        ThemedDialogTest::SetUp();
        const auto path = InsetPages();
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        document_ = std::make_unique<PdfDocument>(services_);
        document_->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        IPDF_PageOrganizer* organizer = document_->GetPDFDocument()->CreatePageOrganizer();
        // The box is left, bottom, right, top in points: 576 is 612 - 36 and 756 is 792 - 36,
        // which leaves 540 x 720 of each page.
        for (int n = 0; n < 5; ++n)
            organizer->SetPageCropBox(n, {36, 36, 576, 756});
        organizer->Release();
    }

    // Declared before document_ so that it outlives the document built with it: members are
    // destroyed in reverse order.
    ScriptedServices services_;
    std::unique_ptr<PdfDocument> document_;
};

TEST_P(CropDialogTest, MarginsComeFromThePageAndKeepTheirSizeAcrossUnits) {
    CropPageDialog dialog(*document_, 0);
    // The 36 points cut from each side are 36 / 72 = 0.50 inch; what is left is 540 / 72 = 7.50 by
    // 720 / 72 = 10.00 inches.
    for (int side : {kTop, kBottom, kLeft, kRight})
        EXPECT_EQ(dialog.MarginEdit(side)->text(), QStringLiteral("0.50")) << side;
    EXPECT_TRUE(dialog.CroppedSizeLabel()->text().contains(QStringLiteral("7.50 x 10.00")))
        << dialog.CroppedSizeLabel()->text().toStdString();
    dialog.MarginEdit(kTop)->setText(QStringLiteral("1.00"));
    dialog.SetUnit(CropUnit::Centimeters);
    EXPECT_EQ(dialog.MarginEdit(kTop)->text(), QStringLiteral("2.54"));
    dialog.SetUnit(CropUnit::Inches);
    EXPECT_EQ(dialog.MarginEdit(kTop)->text(), QStringLiteral("1.00"));

    // One step is half an inch here: 0.25 goes up to 0.75, while a step down from 0.00 stays at
    // 0.00. The preview holds its margins in points, so 0.75 inch reads as 0.75 * 72 = 54.
    dialog.MarginEdit(kLeft)->setText(QStringLiteral("0.25"));
    QTest::mouseClick(dialog.StepButton(kLeft, true), Qt::LeftButton);
    EXPECT_EQ(dialog.MarginEdit(kLeft)->text(), QStringLiteral("0.75"));
    dialog.MarginEdit(kRight)->setText(QStringLiteral("0.00"));
    QTest::mouseClick(dialog.StepButton(kRight, false), Qt::LeftButton);
    EXPECT_EQ(dialog.MarginEdit(kRight)->text(), QStringLiteral("0.00"));
    EXPECT_DOUBLE_EQ(dialog.Preview()->Margins().left, 54.0);
}

TEST_P(CropDialogTest, ATurnedPageShowsTheMarginsOfTheSidesItShows) {
    // Replaces the fixture's even inset before the dialog is built, so that a single side is cut
    // and a mix-up of sides would show.
    IPDF_PageOrganizer* organizer = document_->GetPDFDocument()->CreatePageOrganizer();
    organizer->SetPageCropBox(2, {72, 0, 612, 792});  // the page's left side cut by an inch
    organizer->Release();
    CropPageDialog dialog(*document_, 2);
    // Turned a quarter clockwise, the page's left side shows at the top.
    EXPECT_EQ(dialog.MarginEdit(kTop)->text(), QStringLiteral("1.00"));
    // The side shown at the left is the page's bottom, where the CropBox starts at 0 and cuts
    // nothing.
    EXPECT_EQ(dialog.MarginEdit(kLeft)->text(), QStringLiteral("0.00"));
    const QRect page = dialog.Preview()->PageArea();
    EXPECT_GT(page.width(), page.height()) << "the turned page is shown wider than high";
    // Widget y grows downwards, so a cut at the top gives the crop area a larger top than the
    // page.
    EXPECT_GT(dialog.Preview()->CropArea().top(), page.top());
}

TEST_P(CropDialogTest, OkRefusesPagesOutsideTheDocumentAndMarginsLargerThanThePage) {
    CropPageDialog dialog(*document_, 0);
    dialog.SetRangeChoice(CropPageDialog::RangeChoice::Customize);
    // The document has five pages, so the 9 gets the whole list refused although 2 and 4 exist. A
    // new QDialog already has the result Rejected, so it is the problem text that shows OK was
    // refused.
    dialog.RangeEdit()->setText(QStringLiteral("2,4,9"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.ProblemText().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.RangeEdit()->setText(QStringLiteral("2,4"));
    // 5 + 5 inches is more than the page's 612 / 72 = 8.5. The message names page 2, the first of
    // the range, not page 1 on which the dialog was opened.
    dialog.MarginEdit(kLeft)->setText(QStringLiteral("5"));
    dialog.MarginEdit(kRight)->setText(QStringLiteral("5"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.ProblemText().contains(QStringLiteral("page 2"))) << dialog.ProblemText().toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.MarginEdit(kLeft)->setText(QStringLiteral("1"));
    dialog.MarginEdit(kRight)->setText(QStringLiteral("1"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Typed page numbers count from 1 and Pages() from 0, so "2,4" gives 1 and 3.
    EXPECT_EQ(dialog.Pages(), (std::vector<int>{1, 3}));
    EXPECT_DOUBLE_EQ(dialog.Margins().left, 72.0);
}

TEST_P(CropDialogTest, TheSplitTabSplitsThePageItShowsAsOneUndoStep) {
    // Opened on the page it splits: the page it showed must not stand in for the first tile.
    CropPageDialog dialog(*document_, 3);
    dialog.ShowTab(CropPageDialog::Tab::Split);
    dialog.SetSplitMode(CropPageDialog::SplitMode::Grid);
    dialog.RowsBox()->SetCurSel(1);  // 3 rows
    // Three rows by the two columns the dialog starts with make 6 tiles.
    EXPECT_TRUE(dialog.SplitCountLabel()->text().contains(QStringLiteral("6 pages")))
        << dialog.SplitCountLabel()->text().toStdString();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.SplitDone()) << dialog.ProblemText().toStdString();
    // The first tile takes the index of the page that was split, and six tiles in place of one
    // page make 5 - 1 + 6 = 10.
    EXPECT_EQ(dialog.PageToShow(), 3);
    EXPECT_EQ(document_->GetPageCount(), 10);
    // A tile is 540 / 2 = 270 wide and 720 / 3 = 240 high; dividing the MediaBox would give 306 by
    // 264.
    IPDF_Page* tile = document_->GetPDFDocument()->LoadPage(3);
    PageRect box{};
    tile->GetMediaBox(&box);
    tile->Release();
    // The tiles divide the inset CropBox, not the MediaBox around it.
    EXPECT_NEAR(box.right - box.left, 270, 0.01);
    EXPECT_NEAR(box.top - box.bottom, 240, 0.01);
    document_->GetUndoManager()->Undo();
    EXPECT_EQ(document_->GetPageCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(Modes, CropDialogTest, testing::Bool(), ModeName);

}  // namespace
