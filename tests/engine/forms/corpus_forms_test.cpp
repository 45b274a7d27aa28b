// The corpus forms: their fields are found where qpdf places them, and values set through
// the environment are saved where qpdf reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "IPDF_FormFill.h"
#include "form_session.h"
#include "support/param_names.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// Opens sample forms in a form-fill session and uses qpdf's reading of the same files as the
// reference. One test asks the form for the field kind at each widget's point and compares it with
// the kind worked out from qpdf's type and flags. The other fills several fields through clicks,
// typing, keys and a direct call, saves a copy and reads the values back with qpdf. Widget
// coordinates come from the source file, so they must be read from it before clicking.
constexpr int kKeyDown = 40;
constexpr int kFlagRadio = 1 << 15;
constexpr int kFlagPushButton = 1 << 16;
constexpr int kFlagCombo = 1 << 17;

// Anything that is not text, choice or signature falls through to the button tests, where the
// flags decide: 1 << 15 gives a radio button, 1 << 16 a push button, and neither a check box.
int ExpectedKind(const QpdfWidget& widget) {
    if (widget.type == "/Tx")
        return kFormFieldText;
    if (widget.type == "/Ch")
        return widget.flags & kFlagCombo ? kFormFieldComboBox : kFormFieldListBox;
    if (widget.type == "/Sig")
        return kFormFieldSignature;
    if (widget.flags & kFlagPushButton)
        return kFormFieldPushButton;
    return widget.flags & kFlagRadio ? kFormFieldRadioButton : kFormFieldCheckBox;
}

class CorpusForms : public testing::TestWithParam<const char*> {};

TEST_P(CorpusForms, ListTheirFieldsWhereQpdfPlacesThem) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::CorpusDir() / GetParam();
    FormSession session(pelcaro_test::ReadFile(path));
    ASSERT_TRUE(session.Form());
    const std::vector<QpdfWidget> widgets = QpdfWidgets(path);
    ASSERT_FALSE(widgets.empty());
    // Widgets of one field, such as the buttons of a radio group, share a name, so the set counts
    // them once, to match CountFields.
    std::set<std::string> names;
    for (const QpdfWidget& widget : widgets) {
        names.insert(widget.name);
        EXPECT_EQ(session.Form()->GetFieldTypeAtPoint(session.Page(), widget.x, widget.y), ExpectedKind(widget))
            << widget.name;
    }
    EXPECT_EQ(session.Form()->CountFields(), static_cast<int>(names.size()));
}

INSTANTIATE_TEST_SUITE_P(Samples, CorpusForms,
                         testing::Values("010-pdflatex-forms/pdflatex-forms.pdf",
                                         "012-libreoffice-form/libreoffice-form.pdf"),
                         [](const auto& info) {
                             // The file stem can hold a hyphen, as in "pdflatex-forms", which
                             // gtest does not accept in a parameter name.
                             return pelcaro_test::TestName(std::filesystem::path(info.param).stem().string());
                         });

TEST(CorpusFormFilling, ValuesOfEveryKindAreSaved) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::CorpusDir() / "012-libreoffice-form/libreoffice-form.pdf";
    const std::vector<QpdfWidget> widgets = QpdfWidgets(path);
    FormSession session(pelcaro_test::ReadFile(path));
    IPDF_FormFill* form = session.Form();
    ASSERT_TRUE(form);

    const QpdfWidget& lastName = Widget(widgets, "Last Name");
    session.Click(lastName.x, lastName.y);
    session.Type(u"Doe");
    const QpdfWidget& gdpr = Widget(widgets, "gdpr");
    session.Click(gdpr.x, gdpr.y);
    const QpdfWidget& female = Widget(widgets, "female", 1);
    session.Click(female.x, female.y);
    const QpdfWidget& nationality = Widget(widgets, "Nationality");
    session.Click(nationality.x, nationality.y);
    // The keys carry no position, so they rely on the click just before to have put the focus on
    // Nationality.
    form->OnKeyDown(session.Page(), kKeyDown, 0);
    form->OnKeyDown(session.Page(), kKeyDown, 0);
    const QpdfWidget& birthday = Widget(widgets, "Birthday");
    EXPECT_EQ(form->SetFieldTextAtPoint(session.Page(), birthday.x, birthday.y, u"2024-05-06"), 1);

    const auto saved = pelcaro_test::NewTempFolder("corpus-forms") / "filled.pdf";
    ASSERT_TRUE(session.SaveTo(saved));
    const auto values = QpdfFieldValues(saved);
    EXPECT_EQ(values.at("Last Name"), "u:Doe");
    // No step above touches First Name, so its value must come through the save unchanged.
    EXPECT_EQ(values.at("First Name"), "u:Alice");
    EXPECT_NE(values.at("gdpr"), "/Off");
    EXPECT_EQ(values.at("other"), "/Off");
    EXPECT_NE(values.at("female"), "/Off");
    EXPECT_EQ(values.at("Nationality"), "u:German");
    EXPECT_EQ(values.at("Birthday"), "u:2024-05-06");
    std::string check;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved.string()}, &check), 0);
}

}  // namespace
