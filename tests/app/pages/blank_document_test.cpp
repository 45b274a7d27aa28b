/*
 * Checks how paper sizes are read from text and what the blank-page dialog answers on OK. The
 * parser test calls ParsePaperSizes directly and opens no dialog. The dialog tests drive the
 * widgets as a user would: choose a paper and an orientation, type into the boxes, click OK, then
 * read back the size, page count and title, or the error text. The paper is chosen before a size
 * is typed, because choosing one rewrites the size boxes.
 */
#include <QLabel>

#include <optional>

#include "app/dialogs/dialog_fixture.h"
#include "pages/BlankDocumentSettings.h"
#include "pages/BlankPageSettingsDialog.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

using blank_document::PaperSizeEntry;

TEST(BlankDocumentSettingsTest, PaperListKeepsOnlyCompletePapersWithWholeSizes) {
    // The text holds three lines per paper: name, width, height. Odd is dropped because its width
    // is no number, and Cut because the text ends before its height; Custom stays, as 0 is a whole
    // number. Sizes are in hundredths of a point, so 59544 stands for 595.44.
    const std::vector<PaperSizeEntry> papers =
        blank_document::ParsePaperSizes(QStringLiteral("Custom\n0\n0\nA4\n59544\n84168\nOdd\nwide\n100\nCut\n500"));
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[1].name, QStringLiteral("A4"));
    EXPECT_EQ(papers[1].width, 59544);
    EXPECT_EQ(papers[1].height, 84168);
}

class BlankPageSettingTest : public ThemedDialogTest {};

// What the user sets, and what OK answers: the document's values, or a message and no end.
struct Setting {
    const char* name;
    int paper = BlankPageSettingsDialog::kFirstPaper;
    int orientation = BlankPageSettingsDialog::kPortrait;
    const char* width = nullptr;  // typed into the custom boxes
    const char* height = nullptr;
    const char* pages = nullptr;
    std::optional<QSizeF> size;  // nullopt: OK is refused with a message
    int pageCount = 1;
};

// Positions in the paper selector, whose first entry is the custom size.
constexpr int kCustom = 0;
constexpr int kA4 = 5;

TEST_P(BlankPageSettingTest, OkAnswersTheSizeAndCountOrSaysWhatIsWrong) {
    // Landscape swaps the sides, typed ones too: 300 by 400 comes back as 400 by 300. A side of
    // 14400 points and a count of 1000 pages still pass, while 14401 and 1001 are refused.
    const Setting settings[] = {
        {"unchanged", BlankPageSettingsDialog::kFirstPaper, BlankPageSettingsDialog::kPortrait, nullptr, nullptr,
         nullptr, QSizeF(612, 792)},
        {"A4 landscape, 5 pages", kA4, BlankPageSettingsDialog::kLandscape, nullptr, nullptr, "5",
         QSizeF(841.68, 595.44), 5},
        {"custom landscape", kCustom, BlankPageSettingsDialog::kLandscape, "300", "400", nullptr, QSizeF(400, 300)},
        {"custom at the bounds", kCustom, BlankPageSettingsDialog::kPortrait, "3", "14400", "1000", QSizeF(3, 14400),
         1000},
        {"custom size left at 0", kCustom, BlankPageSettingsDialog::kPortrait, nullptr, nullptr, nullptr, std::nullopt},
        {"custom side too large", kCustom, BlankPageSettingsDialog::kPortrait, "300", "14401", nullptr, std::nullopt},
        {"custom side not a number", kCustom, BlankPageSettingsDialog::kPortrait, "wide", "400", nullptr, std::nullopt},
        {"more pages than the cap", kA4, BlankPageSettingsDialog::kPortrait, nullptr, nullptr, "1001", std::nullopt},
        {"no pages", kA4, BlankPageSettingsDialog::kPortrait, nullptr, nullptr, "0", std::nullopt},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        BlankPageSettingsDialog dialog;
        dialog.PaperSelector()->SetCurSel(setting.paper);
        dialog.OrientationSelector()->SetCurSel(setting.orientation);
        EXPECT_EQ(dialog.WidthEdit()->isEnabled(), setting.paper == kCustom);
        // A row that gives a width must give a height too, since only the width is tested here.
        if (setting.width) {
            dialog.WidthEdit()->setText(QString::fromUtf8(setting.width));
            dialog.HeightEdit()->setText(QString::fromUtf8(setting.height));
        }
        if (setting.pages)
            dialog.PageCountEdit()->SetText(QString::fromUtf8(setting.pages));
        dialog.OkButton()->click();
        // A refused row ends here, as its size holds nothing to compare with.
        if (!setting.size) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.ErrorText().isEmpty());
            continue;
        }
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.ErrorText().toStdString();
        EXPECT_NEAR(dialog.Width(), setting.size->width(), 0.001);
        EXPECT_NEAR(dialog.Height(), setting.size->height(), 0.001);
        EXPECT_EQ(dialog.PageCount(), setting.pageCount);
    }
}

TEST_P(BlankPageSettingTest, APaperShowsItsSizeAndTheTypedTitleIsHandedBack) {
    BlankPageSettingsDialog dialog;
    EXPECT_EQ(dialog.TitleEdit()->text(), QStringLiteral("Untitled"));
    dialog.PaperSelector()->SetCurSel(kA4);
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("595.44"));
    EXPECT_EQ(dialog.HeightEdit()->text(), QStringLiteral("841.68"));
    // Going back to custom drops the A4 figures: the width starts at 0 again.
    dialog.PaperSelector()->SetCurSel(kCustom);
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("0"));
    dialog.TitleEdit()->setText(QStringLiteral("../Quarterly Report"));
    dialog.PaperSelector()->SetCurSel(kA4);
    dialog.OkButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Title(), QStringLiteral("../Quarterly Report"));
}

// Bool() runs each TEST_P above twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(Modes, BlankPageSettingTest, testing::Bool(), ModeName);

}  // namespace
