// The page-mark dialogs offscreen over a real document, in light and dark mode: Cancel puts
// the designer back and the preview never changes the document; Apply refuses what would
// stamp nothing; the controls show the designer's values as they are and hand on what they
// show; presets go through the store without passwords.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "../dialogs/dialog_fixture.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "base/engine/EngineHandle.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "page-design/BatesToken.h"
#include "page-design/BackgroundDialog.h"
#include "page-design/BatesDialog.h"
#include "page-design/HeaderFooterDialog.h"
#include "page-design/WatermarkSettingsDialog.h"
#include "page-design/DesignerSnapshot.h"
#include "page-design/FileSourceRows.h"
#include "page-design/MarkTextBox.h"
#include "page-design/PageDesignDialogs.h"
#include "page-design/PageDesignPreview.h"
#include "page-design/RotationScaleRows.h"
#include "page-design/SourceThumbnail.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PageStepper.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/SpinEdit.h"

namespace {

// Drives the page-mark dialogs against a real page designer made from a temporary copy of a
// four-page PDF. A test first puts values into the designer, then opens a dialog on that same
// designer, works its controls, and reads the outcome back through the designer's getters, so the
// designer is the state both sides share. Most dialogs are built directly and their buttons
// clicked; the Cancel and Escape tests go through RunPageMarkDialog and need their callback
// registered before that call. Presets are files that outlive a dialog, so tests that save one
// remove it before and after.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr int kWatermark = IPDF_PageDesigner::kWatermark;
constexpr int kBackground = IPDF_PageDesigner::kBackground;
constexpr int kBates = IPDF_PageDesigner::kBates;
constexpr int kHeaderFooter = IPDF_PageDesigner::kHeaderFooter;

using pelcaro_test::WhenDialogShows;

// Lets a unique_ptr own a designer that is released through its own Destroy() rather than by
// delete. A unique_ptr skips its deleter when it holds null, so a SetUp that stops before the
// designer exists needs no special care here.
struct DesignerDestroy {
    void operator()(IPDF_PageDesigner* designer) const { designer->Destroy(); }
};

// Gives each test its own document and designer. Members are destroyed in reverse order of
// declaration, so designer_ must stay declared after document_: that way the designer goes first,
// while the document it was created from still exists.
class PageDesignDialogTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        // A function-local static is initialised once per process, so the SDK is loaded a single
        // time although SetUp runs before each test.
        static const bool loaded = PDF_LoadSDK() != 0;
        (void)loaded;
        PELCARO_REQUIRE_CORPUS();
        const std::filesystem::path copy = pelcaro_test::NewTempFolder("marks") / "doc.pdf";
        // The tests open this writable copy, which leaves the corpus file itself out of reach of
        // anything they do to the document.
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kFourPages, copy);
        path_ = copy;
        document_.reset(PDSDK_NewDocument());
        // A failed ASSERT returns from SetUp, so no designer is asked of a document that did not
        // load, and GoogleTest then leaves the test body out.
        ASSERT_EQ(document_->LoadFromFileW(copy.u16string().c_str(), 0), kLoadSuccess);
        designer_.reset(document_->CreatePageDesigner());
        ASSERT_TRUE(designer_);
    }

    // Whether page 0 of the document carries a mark of the type.
    bool PageHasMark(int type) {
        // A nonzero answer from the load means the mark is on the page. Everything other than a
        // watermark or a background goes to the Bates load, kHeaderFooter included, so a new kind
        // of mark needs a case of its own if it loads differently.
        switch (type) {
        case kWatermark: return designer_->LoadWatermarkFromPage(0, 0) != 0;
        case kBackground: return designer_->LoadBackgroundFromPage(0, 0) != 0;
        default: return designer_->LoadBatesFromPage(0, 0) != 0;
        }
    }

    std::filesystem::path path_;
    EngineDocument document_;
    std::unique_ptr<IPDF_PageDesigner, DesignerDestroy> designer_;
};

// Cancel after trying a watermark out leaves the designer as it was and the document without
// the watermark the preview showed.
TEST_P(PageDesignDialogTest, CancelPutsTheDesignerBackAndThePreviewLeavesTheDocument) {
    // The starting values differ from those the callback tries (rotation 0 against 45, opacity 0.8
    // against 20 %, another text), so a setting that was not put back shows up in the checks at
    // the end.
    designer_->SetScaleRotationOpacity(kWatermark, -1.0f, 0.0f, 0.8f);
    designer_->SetSource(kWatermark, IPDF_PageDesigner::kSourceText, u"BEFORE", nullptr, nullptr, 0);
    bool edited = false;
    // The callback has to be registered before RunPageMarkDialog, which returns after the dialog
    // has been closed from in here. It records its finding in edited, which starts false, so the
    // test also fails if the dialog did not show.
    WhenDialogShows<WatermarkSettingsDialog>([&](WatermarkSettingsDialog* dialog) {
        dialog->TextBox()->SetMarkText(QStringLiteral("TRIED OUT"));
        dialog->Appearance()->RotationField()->SetIntValue(45);
        dialog->OpacitySlider()->setValue(20);
        dialog->OpacityField()->SetIntValue(20);
        dialog->Preview()->Refresh();
        // This has to be read while the dialog is open: once reject() has run, the designer holds
        // BEFORE again and the change could no longer be seen from outside.
        edited = QString::fromUtf16(designer_->GetWatermarkText()) == QStringLiteral("TRIED OUT") &&
                 !dialog->Preview()->Picture().isNull();
        dialog->reject();
    });
    const PageMarkDialogAnswer answer = RunPageMarkDialog({designer_.get(), kWatermark, false, 0, nullptr}, nullptr);
    EXPECT_TRUE(edited) << "the dialog handed its changes to the designer while open";
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(QString::fromUtf16(designer_->GetWatermarkText()), QStringLiteral("BEFORE"));
    // Rotation starts at 1 and opacity at 0, neither being the expected value, so a getter that
    // wrote nothing would fail the two comparisons below.
    float scale = 0, rotation = 1, opacity = 0;
    designer_->GetScaleRotationOpacity(kWatermark, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(rotation, 0.0f);
    EXPECT_FLOAT_EQ(opacity, 0.8f);
    EXPECT_FALSE(PageHasMark(kWatermark));
}

// Apply with an image or PDF source and no file chosen stays open and says a file is needed;
// an empty text is refused the same way.
TEST_P(PageDesignDialogTest, ApplyWithoutAFileStaysOpen) {
    // This dialog is never shown or run; its buttons are clicked directly. A QDialog's result is
    // Rejected from the start, so that check alone shows just that Apply did not accept. The
    // problem text is what proves the click was handled and refused.
    WatermarkSettingsDialog dialog(*designer_, nullptr, 0, false, nullptr);
    for (const auto source : {WatermarkSettingsDialog::Source::Image, WatermarkSettingsDialog::Source::Pdf}) {
        dialog.ChooseSource(source);
        dialog.ApplyButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.ProblemText(), LoadLangString(strings::kSourceFileNeeded));
    }
    dialog.ChooseSource(WatermarkSettingsDialog::Source::Text);
    // Three blanks count as no text. The same dialog then accepts DRAFT, which shows that a
    // refusal does not stick once the cause is gone.
    dialog.TextBox()->SetMarkText(QStringLiteral("   "));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.TextBox()->SetMarkText(QStringLiteral("DRAFT"));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    BackgroundDialog background(*designer_, 0, false, nullptr);
    background.ChooseSource(BackgroundDialog::Source::Image);
    background.ApplyButton()->click();
    EXPECT_EQ(background.result(), QDialog::Rejected);
    EXPECT_EQ(background.ProblemText(), LoadLangString(strings::kSourceFileNeeded));
}

// A file read from a mark in the document is a name only: the dialog shows it, hands it to
// no one, and asks for the file again.
TEST_P(PageDesignDialogTest, ASourcePathFromTheDocumentIsOnlyShown) {
    const std::filesystem::path elsewhere = pelcaro_test::NewTempFolder("elsewhere") / "stamp.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kFourPages, elsewhere);
    // The path names a file that exists, so the refusal that follows cannot come from a missing
    // file. It comes from how the dialog treats a path it found in the designer when its fourth
    // argument is true, as it is here and in no other test.
    designer_->SetSource(kWatermark, IPDF_PageDesigner::kSourcePdf, nullptr, elsewhere.u16string().c_str(), nullptr, 0);
    WatermarkSettingsDialog dialog(*designer_, nullptr, 0, true, nullptr);
    EXPECT_EQ(dialog.ChosenSource(), WatermarkSettingsDialog::Source::Pdf);
    EXPECT_TRUE(dialog.SourceFileLabel()->text().startsWith(QStringLiteral("stamp.pdf")));
    // Opening the dialog has already cleared the path from the designer, although the label still
    // shows its name. That is why the first Apply is refused.
    EXPECT_EQ(designer_->GetSourceFile(kWatermark), nullptr);
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The very same path is accepted once it arrives through TakeSourceFile, the route of a file
    // that was chosen: the designer then holds the full path and Apply goes through.
    ASSERT_TRUE(dialog.TakeSourceFile(QString::fromStdString(elsewhere.string())));
    EXPECT_EQ(QString::fromUtf16(designer_->GetSourceFile(kWatermark)), QString::fromStdString(elsewhere.string()));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Opacity and scale show rounded (0.29 is 29 %, not 28 %), and Apply hands on the scale the
// controls show rather than a fixed one.
TEST_P(PageDesignDialogTest, ValuesShowRoundedAndApplyHandsWhatIsShown) {
    // As a float, 0.29 is held as slightly less than 0.29, so cutting off its hundredfold instead
    // of rounding can give 28. The scale carries the same number with a minus sign, and the
    // control shows it without the sign, as 29.
    designer_->SetScaleRotationOpacity(kBackground, -0.29f, 0.0f, 0.29f);
    BackgroundDialog dialog(*designer_, 0, false, nullptr);
    EXPECT_EQ(dialog.OpacityField()->GetIntValue(), 29);
    EXPECT_EQ(dialog.OpacitySlider()->value(), 29);
    EXPECT_EQ(dialog.Appearance()->ScalePercent(), 29);
    // Only the scale is changed. 250 % has to reach the designer as -2.5, keeping the negative
    // form the scale came in, while the untouched opacity has to come back as 0.29 after its trip
    // through the whole number 29.
    dialog.Appearance()->ScaleField()->SetIntValue(250);
    dialog.ApplyButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    float scale = 0, rotation = 0, opacity = 0;
    designer_->GetScaleRotationOpacity(kBackground, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(scale, -2.5f);
    EXPECT_FLOAT_EQ(opacity, 0.29f);
}

// A typed opacity moves the slider and reaches the designer; a typed number past 100 % is
// held to 100 %.
TEST_P(PageDesignDialogTest, TypedOpacityReachesTheDesigner) {
    BatesDialog dialog(*designer_, nullptr, 0, false, nullptr);
    dialog.show();
    SpinEdit* field = dialog.OpacityField();
    // Real mouse and key events are used instead of SetIntValue, so the path from typing to the
    // designer is tested. The click goes into the middle of the text part of the field, clear of
    // the rest of the control.
    QTest::mouseClick(field, Qt::LeftButton, {}, field->TextRect().center());
    QTest::keyClick(field, Qt::Key_End);
    // With the caret at the end, five backspaces empty the field as long as it holds no more than
    // five characters. A leftover digit would join the 40 typed next.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("40"));
    QTest::keyClick(field, Qt::Key_Return);
    float scale = 0, rotation = 0, opacity = 0;
    designer_->GetScaleRotationOpacity(kBates, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(opacity, 0.4f);
    EXPECT_EQ(dialog.OpacitySlider()->value(), 40);
    // The caret still stands behind the 40, so this 0 makes 400, which is held to 100 and arrives
    // as 1.0. No Return follows, so the designer must be given the value while it is being typed.
    QTest::keyClicks(field, QStringLiteral("0"));
    designer_->GetScaleRotationOpacity(kBates, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(opacity, 1.0f);
}

// The Bates dialog opens with the designer's margins, refuses a "#" or ">>" in the prefix or
// suffix without handing it on, and writes the suffix field even when it is empty.
TEST_P(PageDesignDialogTest, BatesMarginsAndTokenFields) {
    // Margins go in as left, right, top, bottom in points, and the fields show inches at 72 points
    // each: 72 is 1.00, 36 is 0.50, 18 is 0.25 and 144 is 2.00. Four different numbers make a
    // swapped pair visible.
    designer_->SetMargins(kBates, 72.0f, 36.0f, 18.0f, 144.0f);
    BatesDialog dialog(*designer_, nullptr, 0, false, nullptr);
    EXPECT_EQ(dialog.MarginField(PageDesignDialog::kMarginLeftId)->GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(dialog.MarginField(PageDesignDialog::kMarginRightId)->GetText(), QStringLiteral("0.50"));
    EXPECT_EQ(dialog.MarginField(PageDesignDialog::kMarginTopId)->GetText(), QStringLiteral("0.25"));
    EXPECT_EQ(dialog.MarginField(PageDesignDialog::kMarginBottomId)->GetText(), QStringLiteral("2.00"));

    dialog.PrefixEdit()->setText(QStringLiteral("X-"));
    // The start field sets two things at once: its length gives the number of digits and its value
    // the first number, so 000123 reads as 6 digits starting at 123.
    dialog.StartEdit()->setText(QStringLiteral("000123"));
    BatesNumber number;
    ASSERT_TRUE(ParseBatesToken(QString::fromUtf16(designer_->GetHeaderLeft(kBates)), number));
    EXPECT_EQ(number.prefix, QStringLiteral("X-"));
    EXPECT_EQ(number.digits, 6);
    EXPECT_EQ(number.start, 123);
    EXPECT_EQ(QString::fromUtf16(designer_->GetBatesPrefix()), QStringLiteral("X-"));

    // The last good token is kept for comparison, because a refused suffix must leave the
    // designer's text exactly as it was and not blank or half updated.
    const QString before = QString::fromUtf16(designer_->GetHeaderLeft(kBates));
    // Inside the token "#" separates the fields, so a suffix of "#1" would add a field and the
    // token could not be read back as it was meant. While the refused text stands in the box,
    // Apply is refused as well.
    dialog.SuffixEdit()->setText(QStringLiteral("#1"));
    EXPECT_EQ(QString::fromUtf16(designer_->GetHeaderLeft(kBates)), before);
    EXPECT_EQ(dialog.ProblemText(), LoadLangString(strings::kBatesSeparatorRefused));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.SuffixEdit()->setText(QStringLiteral("-Y"));
    // The position buttons switch on and off independently. Clicking 0 takes the token out of the
    // left header and clicking 4 puts it into the centre footer.
    dialog.PositionButton(0)->click();
    dialog.PositionButton(4)->click();
    EXPECT_TRUE(QString::fromUtf16(designer_->GetHeaderLeft(kBates)).isEmpty());
    // The token holds digits, start, prefix and suffix in that order: 6, 123, X- and -Y. The start
    // is written without its leading zeros, since the digit count already carries them.
    EXPECT_EQ(QString::fromUtf16(designer_->GetFooterCenter(kBates)), QStringLiteral("<<Bates Number#6#123#X-#-Y>>"));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A preset of a watermark keeps its values and no password: saved, listed, loaded into a new
// dialog and removed.
TEST_P(PageDesignDialogTest, WatermarkPresetsRoundTripWithoutPasswords) {
    // Preset files are kept outside the test's own document, so each mode uses its own name and
    // the light and dark runs cannot overwrite or remove each other's preset.
    const QString name = GetParam() ? QStringLiteral("dark preset") : QStringLiteral("light preset");
    {
        // The enclosing block ends this dialog before the second one is built, so the values
        // checked later cannot come from controls that are still alive.
        WatermarkSettingsDialog dialog(*designer_, nullptr, 0, false, nullptr);
        dialog.PresetSelector();
        // Clears a preset that an interrupted earlier run may have left, so the save and the
        // listing below are judged on a new one.
        dialog.RemovePreset(name);
        dialog.TextBox()->SetMarkText(QStringLiteral("CONFIDENTIAL"));
        dialog.Appearance()->RotationField()->SetIntValue(-45);
        dialog.Appearance()->ScaleField()->SetIntValue(150);
        // Puts the password straight into the designer with the text unchanged, so the designer
        // holds one at the moment the preset is saved and the search below has something to find
        // if it leaks.
        designer_->SetSource(kWatermark, IPDF_PageDesigner::kSourceText, u"CONFIDENTIAL", nullptr, "secret", 0);
        ASSERT_TRUE(dialog.SavePreset(name));
        EXPECT_TRUE(dialog.Presets().Names().contains(name));
        const std::string bytes = pelcaro_test::ReadFile(
            QDir(dialog.Presets().Folder()).filePath(name + QStringLiteral(".xml")).toStdString());
        // The raw bytes are searched rather than parsed values. Looking for "assword" without its
        // first letter catches an element or attribute spelled with either a capital or a small p.
        EXPECT_EQ(bytes.find("secret"), std::string::npos);
        EXPECT_EQ(bytes.find("assword"), std::string::npos);
    }
    // Overwrites the designer with other values before the second dialog opens. Without this, the
    // text, scale and rotation checked below would still be there from the first dialog and
    // LoadPreset would prove nothing.
    designer_->SetSource(kWatermark, IPDF_PageDesigner::kSourceText, u"OTHER", nullptr, nullptr, 0);
    designer_->SetScaleRotationOpacity(kWatermark, -1.0f, 0.0f, 1.0f);
    WatermarkSettingsDialog dialog(*designer_, nullptr, 0, false, nullptr);
    dialog.LoadPreset(name);
    EXPECT_EQ(dialog.TextBox()->MarkText(), QStringLiteral("CONFIDENTIAL"));
    EXPECT_EQ(QString::fromUtf16(designer_->GetWatermarkText()), QStringLiteral("CONFIDENTIAL"));
    float scale = 0, rotation = 0, opacity = 0;
    designer_->GetScaleRotationOpacity(kWatermark, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(scale, -1.5f);
    EXPECT_FLOAT_EQ(rotation, -45.0f);
    dialog.RemovePreset(name);
    EXPECT_FALSE(dialog.Presets().Names().contains(name));
}

// Lines typed into the watermark's box reach the designer joined by CR LF, as the engine lays
// lines out; a header's lines show as lines and go back unchanged.
TEST_P(PageDesignDialogTest, MarkTextsKeepTheirLines) {
    WatermarkSettingsDialog watermark(*designer_, nullptr, 0, false, nullptr);
    watermark.show();
    MarkTextBox* box = watermark.TextBox();
    // The box needs the focus and a shown dialog so that the Return key is handled as a line break
    // within the text, as it is for someone typing.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("TOP"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("BOTTOM"));
    EXPECT_EQ(QString::fromUtf16(designer_->GetWatermarkText()), QStringLiteral("TOP\r\nBOTTOM"));

    designer_->SetHeaderTexts(kHeaderFooter, u"", u"ONE\r\nTWO", u"");
    HeaderFooterDialog headerFooter(*designer_, nullptr, 0, nullptr);
    // Two blocks show that CR LF was taken as one line break; had each character counted as a
    // break there would be three.
    EXPECT_EQ(headerFooter.TextBox(HeaderFooterDialog::kHeaderCenter)->blockCount(), 2);
    // The text is set with a bare LF and must reach the designer as CR LF. The centre header is
    // read afterwards because editing one box must not alter another's text, for instance by
    // doubling its CR.
    headerFooter.TextBox(HeaderFooterDialog::kFooterRight)->SetMarkText(QStringLiteral("A\nB"));
    EXPECT_EQ(QString::fromUtf16(designer_->GetFooterRight(kHeaderFooter)), QStringLiteral("A\r\nB"));
    EXPECT_EQ(QString::fromUtf16(designer_->GetHeaderCenter(kHeaderFooter)), QStringLiteral("ONE\r\nTWO"));
}

// "[None specified]" puts the header and footer and the Bates number back to their defaults,
// in the dialog and in the designer.
TEST_P(PageDesignDialogTest, NoneSpecifiedResetsTheMark) {
    const QString preset = GetParam() ? QStringLiteral("dark reset") : QStringLiteral("light reset");
    // Gathers the four out-parameters into one tuple, in the order start, end, odd, even, so a
    // range can be compared in a single check.
    const auto range = [this](int type) {
        int start = 0, end = 0, odd = 0, even = 0;
        designer_->GetPageRange(type, &start, &end, &odd, &even);
        return std::make_tuple(start, end, odd, even);
    };
    const auto margins = [this](int type) {
        float left = 0, right = 0, top = 0, bottom = 0;
        designer_->GetMargins(type, &left, &right, &top, &bottom);
        return std::make_tuple(left, right, top, bottom);
    };
    // Everything set here differs from the defaults expected further down, so a value that the
    // reset passes over fails its check.
    designer_->SetHeaderTexts(kHeaderFooter, u"L", u"C", u"R");
    designer_->SetMargins(kHeaderFooter, 10, 10, 10, 10);
    designer_->SetPageRange(kHeaderFooter, 1, 2, 1, 0);
    HeaderFooterDialog headerFooter(*designer_, nullptr, 0, nullptr);
    headerFooter.RemovePreset(preset);
    ASSERT_TRUE(headerFooter.SavePreset(preset));
    // Entry 0 of the selector is "[None specified]"; choosing it is what sets off the reset.
    headerFooter.PresetSelector()->SetCurSel(0);
    EXPECT_TRUE(headerFooter.TextBox(HeaderFooterDialog::kHeaderLeft)->toPlainText().isEmpty());
    EXPECT_TRUE(QString::fromUtf16(designer_->GetHeaderCenter(kHeaderFooter)).isEmpty());
    // The default is 72 points at the left and right and 36 at the top and bottom, which the
    // fields must show as 1.00 and 0.50. The Bates number has a different default, checked below:
    // all four margins are 0.
    EXPECT_EQ(margins(kHeaderFooter), std::make_tuple(72.0f, 72.0f, 36.0f, 36.0f));
    EXPECT_EQ(headerFooter.MarginField(PageDesignDialog::kMarginTopId)->GetText(), QStringLiteral("0.50"));
    EXPECT_EQ(headerFooter.MarginField(PageDesignDialog::kMarginLeftId)->GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(range(kHeaderFooter), std::make_tuple(-1, -1, 1, 1));
    headerFooter.RemovePreset(preset);

    designer_->SetBatesNumbering(6, 40, u"X-", u"-Y");
    designer_->SetColor(kBates, 0x123456);
    designer_->SetPageRange(kBates, 1, 3, 1, 0);
    designer_->SetScaleRotationOpacity(kBates, -1.0f, 0.0f, 0.5f);
    BatesDialog bates(*designer_, nullptr, 0, false, nullptr);
    // Changes a position and a margin through the controls, so the reset has to undo what was done
    // in the dialog as well as what the designer held when it opened.
    bates.PositionButton(4)->click();
    bates.MarginField(PageDesignDialog::kMarginTopId)->SetText(QStringLiteral("2"));
    ASSERT_TRUE(bates.SavePreset(preset));
    bates.PresetSelector()->SetCurSel(0);
    // The default of 4 digits starting at 1 shows as 0001, the same pairing of length and value
    // that the start field uses when it is typed into.
    EXPECT_EQ(bates.StartEdit()->text(), QStringLiteral("0001"));
    EXPECT_TRUE(bates.PrefixEdit()->text().isEmpty());
    EXPECT_TRUE(bates.SuffixEdit()->text().isEmpty());
    // After the reset position 0 alone is on, which is why the token is then looked for in the
    // left header and the centre footer has to be empty.
    for (int position = 0; position < BatesDialog::kPositionCount; ++position)
        EXPECT_EQ(bates.PositionButton(position)->GetCheck(), position == 0 ? 1 : 0) << position;
    BatesNumber number;
    ASSERT_TRUE(ParseBatesToken(QString::fromUtf16(designer_->GetHeaderLeft(kBates)), number));
    EXPECT_EQ(std::make_pair(number.digits, number.start), std::make_pair(4, int64_t{1}));
    EXPECT_TRUE(QString::fromUtf16(designer_->GetFooterCenter(kBates)).isEmpty());
    EXPECT_EQ(designer_->GetBatesDigits(), 4);
    EXPECT_EQ(designer_->GetColor(kBates), 0u);
    EXPECT_EQ(margins(kBates), std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(range(kBates), std::make_tuple(-1, -1, 1, 1));
    float scale = 0, rotation = 0, opacity = 0;
    designer_->GetScaleRotationOpacity(kBates, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(opacity, 1.0f);
    bates.RemovePreset(preset);
}

// "[None specified]" puts the font size back where a fresh dialog of the kind starts: the
// size a fresh mark has.
TEST_P(PageDesignDialogTest, NoneSpecifiedTakesTheFreshFontSize) {
    const QString preset = GetParam() ? QStringLiteral("dark size") : QStringLiteral("light size");
    const auto sizeOf = [this](int type) {
        float size = 0;
        designer_->GetFont(type, &size, nullptr, nullptr);
        return size;
    };
    // Holds a function that opens the dialog rather than a dialog, so that each one is built
    // within its own turn of the loop and is gone before the next opens on the shared designer.
    struct Case {
        const char* what;
        int type;
        std::function<std::unique_ptr<PageDesignDialog>()> open;
        float freshSize;
    };
    const Case cases[] = {
        {"header and footer", kHeaderFooter,
         [this] { return std::make_unique<HeaderFooterDialog>(*designer_, nullptr, 0, nullptr); }, 11.0f},
        {"Bates numbers", kBates,
         [this] { return std::make_unique<BatesDialog>(*designer_, nullptr, 0, false, nullptr); }, 11.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<PageDesignDialog> dialog = c.open();
        ComboBox* sizes = dialog->FontSizeSelector();
        // The selection is checked with ASSERT before it is used as an index, so an empty
        // selection stops the test instead of asking for an item that is not there.
        ASSERT_GE(sizes->GetCurSel(), 0);
        EXPECT_EQ(sizes->GetItemText(sizes->GetCurSel()), QString::number(c.freshSize));
        // Moves away from the fresh size and saves a preset with 20, so the return to 11 can come
        // only from the reset. QString::number turns 11.0 into "11", the form the list uses.
        sizes->SetCurSel(sizes->FindStringExact(QStringLiteral("20")));
        dialog->RemovePreset(preset);
        ASSERT_TRUE(dialog->SavePreset(preset));
        dialog->PresetSelector()->SetCurSel(0);
        ASSERT_GE(sizes->GetCurSel(), 0);
        EXPECT_EQ(sizes->GetItemText(sizes->GetCurSel()), QString::number(c.freshSize));
        EXPECT_FLOAT_EQ(sizeOf(c.type), c.freshSize);
        dialog->RemovePreset(preset);
    }
    // The watermark is just opened, not reset: its fresh size is 12 where the two kinds above
    // start at 11.
    WatermarkSettingsDialog watermark(*designer_, nullptr, 0, false, nullptr);
    ComboBox* sizes = watermark.FontSizeSelector();
    ASSERT_GE(sizes->GetCurSel(), 0);
    EXPECT_EQ(sizes->GetItemText(sizes->GetCurSel()), QStringLiteral("12"));
}

// A PDF source shows its page count and a thumbnail of the chosen page, an image source a
// thumbnail of the image; "Apply to multiple" keeps its tooltip once it is enabled.
TEST_P(PageDesignDialogTest, SourceFilesShowThumbnailAndPageCount) {
    WatermarkSettingsDialog watermark(*designer_, nullptr, 0, false, nullptr);
    ASSERT_TRUE(watermark.TakeSourceFile(QString::fromStdString(path_.string())));
    FileSourceRows* rows = watermark.SourceRows();
    EXPECT_EQ(rows->PageCountLabel()->text(), QStringLiteral("/ 4"));
    const QImage first = rows->Thumbnail()->Picture();
    ASSERT_FALSE(first.isNull());
    // The field counts pages from 1 and the designer from 0, so page 4 is stored as 3. The first
    // page's picture was kept beforehand to show that the thumbnail really changed.
    rows->PageField()->SetIntValue(4);
    EXPECT_EQ(designer_->GetSourcePage(kWatermark), 3);
    EXPECT_NE(rows->Thumbnail()->Picture(), first) << "the thumbnail shows the chosen page";

    const std::filesystem::path image = pelcaro_test::NewTempFolder("picture") / "mark.png";
    // A picture of 40 by 20 in one colour makes both checks simple: the middle pixel must be red
    // however it was scaled, and the thumbnail must be exactly twice as wide as high.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(image.string())));
    BackgroundDialog background(*designer_, 0, false, nullptr);
    ASSERT_TRUE(background.TakeSourceFile(QString::fromStdString(image.string())));
    const QImage thumbnail = background.SourceRows()->Thumbnail()->Picture();
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(QColor(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)), QColor(Qt::red));
    EXPECT_EQ(thumbnail.width(), 2 * thumbnail.height()) << "the picture keeps its proportions";
    // isVisibleTo asks whether the label would show if the dialog did. The dialog is not shown
    // here, so isVisible would be false in any case and prove nothing.
    EXPECT_FALSE(background.SourceRows()->PageCountLabel()->isVisibleTo(&background));

    EXPECT_FALSE(background.ApplyToMultipleButton()->isEnabled());
    // An empty function is enough, because the button is enabled by having a runner and is not
    // clicked here.
    background.SetBatchRunner([] {});
    EXPECT_TRUE(background.ApplyToMultipleButton()->isEnabled());
    EXPECT_EQ(background.ApplyToMultipleButton()->toolTip(), LoadLangString(strings::kApplyToMultipleTip));
}

// The snapshot puts back every setting of a kind that a dialog may change.
TEST_P(PageDesignDialogTest, TheSnapshotPutsBackEverySetting) {
    designer_->SetColor(kBates, 0x123456);
    designer_->SetPageRange(kBates, 1, 3, 1, 0);
    designer_->SetMargins(kBates, 1, 2, 3, 4);
    designer_->SetHeaderTexts(kBates, u"a", u"b", u"c");
    designer_->SetFooterTexts(kBates, u"d", u"e", u"f");
    designer_->SetBatesNumbering(6, 40, u"X-", u"-Y");
    designer_->SetScaleRotationOpacity(kBates, -1.0f, 0.0f, 0.5f);
    // The snapshot is taken between the two rounds of setters, so it must hold the first round's
    // values itself; reading them from the designer at Restore would give the second round's.
    const DesignerSnapshot snapshot(*designer_, kBates);
    designer_->SetColor(kBates, 0);
    designer_->SetPageRange(kBates, -1, -1, 1, 1);
    designer_->SetMargins(kBates, 0, 0, 0, 0);
    designer_->SetHeaderTexts(kBates, u"", u"", u"");
    designer_->SetFooterTexts(kBates, u"", u"", u"");
    designer_->SetBatesNumbering(4, 1, u"", u"");
    designer_->SetScaleRotationOpacity(kBates, -1.0f, 0.0f, 1.0f);
    snapshot.Restore();
    EXPECT_EQ(designer_->GetColor(kBates), 0x123456u);
    int start = 0, end = 0, odd = 0, even = 0;
    designer_->GetPageRange(kBates, &start, &end, &odd, &even);
    EXPECT_EQ(std::make_tuple(start, end, odd, even), std::make_tuple(1, 3, 1, 0));
    float left = 0, right = 0, top = 0, bottom = 0;
    designer_->GetMargins(kBates, &left, &right, &top, &bottom);
    EXPECT_EQ(std::make_tuple(left, right, top, bottom), std::make_tuple(1.0f, 2.0f, 3.0f, 4.0f));
    // The six texts are all different, so "b" and "f" also show that each came back to its own
    // place and that header and footer were not exchanged.
    EXPECT_EQ(QString::fromUtf16(designer_->GetHeaderCenter(kBates)), QStringLiteral("b"));
    EXPECT_EQ(QString::fromUtf16(designer_->GetFooterRight(kBates)), QStringLiteral("f"));
    EXPECT_EQ(designer_->GetBatesDigits(), 6);
    EXPECT_EQ(designer_->GetBatesStart(), 40);
    EXPECT_EQ(QString::fromUtf16(designer_->GetBatesSuffix()), QStringLiteral("-Y"));
    float scale = 0, rotation = 0, opacity = 0;
    designer_->GetScaleRotationOpacity(kBates, &scale, &rotation, &opacity);
    EXPECT_FLOAT_EQ(opacity, 0.5f);
}

// Escape closes the watermark, background and header and footer dialogs like Cancel, wherever
// the focus is, the preview's page stepper included; a dialog opens on its first setting, not
// on the stepper.
TEST_P(PageDesignDialogTest, EscapeClosesTheDialogFromThePageStepperToo) {
    for (const int type : {kWatermark, kBackground, kHeaderFooter}) {
        SCOPED_TRACE(type);
        // Both flags are declared inside the loop, so each kind starts from false and cannot pass
        // on the result of the one before.
        bool openedOnASetting = false;
        bool closedByEscape = false;
        WhenDialogShows<PageDesignDialog>([&](PageDesignDialog* dialog) {
            const QWidget* focused = dialog->focusWidget();
            // mapTo turns the widget's corner into dialog coordinates, since a focused widget may
            // sit inside another and its own x would then count from that parent. A setting is one
            // that starts at or right of kColumnLeft and is not part of the stepper.
            openedOnASetting = focused && !dialog->Stepper()->isAncestorOf(focused) &&
                               focused->mapTo(dialog, QPoint(0, 0)).x() >= PageDesignDialog::kColumnLeft;
            QWidget* next = dialog->Stepper()->StepButton(PageStepper::kNext);
            next->setFocus(Qt::TabFocusReason);
            QTest::keyClick(next, Qt::Key_Escape);
            closedByEscape = !dialog->isVisible();
            // If Escape did not close the dialog, it is closed here, so RunPageMarkDialog can
            // return and the test fails on its check instead of waiting for ever.
            if (!closedByEscape)
                dialog->reject();
        });
        const PageMarkDialogAnswer answer = RunPageMarkDialog({designer_.get(), type, false, 0, nullptr}, nullptr);
        EXPECT_TRUE(openedOnASetting);
        EXPECT_TRUE(closedByEscape);
        EXPECT_FALSE(answer.accepted);
    }
}

// Each dialog paints its client part in the theme's window colour in both modes, and its
// preview shows the page.
TEST_P(PageDesignDialogTest, EachDialogPaintsInTheTheme) {
    std::vector<std::unique_ptr<PageDesignDialog>> dialogs;
    dialogs.push_back(std::make_unique<WatermarkSettingsDialog>(*designer_, nullptr, 0, false, nullptr));
    dialogs.push_back(std::make_unique<BackgroundDialog>(*designer_, 0, false, nullptr));
    dialogs.push_back(std::make_unique<HeaderFooterDialog>(*designer_, nullptr, 0, nullptr));
    dialogs.push_back(std::make_unique<BatesDialog>(*designer_, nullptr, 0, false, nullptr));
    // The colour is read from the theme in force, so one comparison serves both modes.
    const QColor window = QColor::fromRgba(ThemeManager::GetInstance()->Slot(31));
    for (const auto& dialog : dialogs) {
        const QImage shot = dialog->grab().toImage();
        // Ten pixels left of the settings column and ten above the bottom edge, a spot where the
        // dialog's own background should show. The grabbed image is in device pixels, so the point
        // is multiplied by the image's pixel ratio before the pixel is read.
        const QPoint inside(PageDesignDialog::kColumnLeft - 10, PageDesignDialog::kHeight - 10);
        EXPECT_EQ(QColor(shot.pixel(inside * shot.devicePixelRatio())).rgb(), window.rgb())
            << dialog->windowTitle().toStdString();
        EXPECT_FALSE(dialog->Preview()->Picture().isNull()) << dialog->windowTitle().toStdString();
    }
}

// On a 1600-pixel-wide screen at twice the scale each dialog is whole across: no wider than
// the screen, and every control inside the dialog's width.
TEST_P(PageDesignDialogTest, EachDialogFitsAcrossAScreenAtTwiceTheScale) {
    // Widget sizes are in logical pixels, so a 1600-pixel screen at twice the scale leaves 800 of
    // them.
    constexpr int kScreenWidthAtTwice = 1600 / 2;
    std::vector<std::unique_ptr<PageDesignDialog>> dialogs;
    dialogs.push_back(std::make_unique<WatermarkSettingsDialog>(*designer_, nullptr, 0, false, nullptr));
    dialogs.push_back(std::make_unique<BackgroundDialog>(*designer_, 0, false, nullptr));
    dialogs.push_back(std::make_unique<HeaderFooterDialog>(*designer_, nullptr, 0, nullptr));
    dialogs.push_back(std::make_unique<BatesDialog>(*designer_, nullptr, 0, false, nullptr));
    for (const auto& dialog : dialogs) {
        const std::string name = dialog->windowTitle().toStdString();
        EXPECT_LE(dialog->width(), kScreenWidthAtTwice) << name;
        // Only direct children are measured, because geometry() counts from the parent and a
        // deeper widget's numbers would not be in the dialog's coordinates.
        for (const QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Windows of their own are placed in screen coordinates and do not belong in this
            // check. isHidden is used because the dialog is not shown: it is true for a child
            // hidden on purpose, whereas isVisible would be false for them all.
            if (child->isWindow() || child->isHidden())
                continue;
            EXPECT_GE(child->geometry().left(), 0) << name << " " << child->metaObject()->className();
            // QRect::right() is the last column inside the rectangle, left + width - 1, so in a
            // dialog 800 wide a control may reach 799.
            EXPECT_LE(child->geometry().right(), dialog->width() - 1)
                << name << " " << child->metaObject()->className() << " " << child->geometry().right();
        }
    }
}

// Bool() runs each test twice, with false for light and true for dark, as the preset names chosen
// from GetParam() show.
INSTANTIATE_TEST_SUITE_P(Modes, PageDesignDialogTest, testing::Bool(), ModeName);

}  // namespace
