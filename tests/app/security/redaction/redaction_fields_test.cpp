// Applying marks over form fields: a widget under a mark leaves the page, and the value its
// field held leaves the file with it (qpdf's uncompressed objects hold none of it); a field
// that lost its last widget leaves the form, one with a widget elsewhere keeps it without the
// value, and a field away from the marks keeps everything (qpdf --json).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>

#include "IPDF_Page.h"
#include "annotations/tools/RedactTool.h"
#include "redaction_fixture.h"
#include "security/redaction/RedactionApply.h"
#include "security/redaction/RedactionMarks.h"
#include "support/raw_pdf.h"
#include "support/tool_run.h"

namespace {

using redaction_test::Count;
using redaction_test::RedactionTest;

// "single": one widget holding its own value, under a mark. "shared": a field whose value two
// widgets show, one under a mark and one away from it. "kept": a field away from the marks.
constexpr PageRect kSingleWidget{70, 598, 274, 622};
constexpr PageRect kSharedWidgetUnderMark{70, 498, 274, 522};

std::string FieldAppearance(const std::string& text) {
    return pelcaro_test::RawStream("/Tx BMC BT /Helv 12 Tf 2 5 Td (" + text + ") Tj ET EMC",
                                   "/Type /XObject /Subtype /Form /BBox [0 0 200 20] "
                                   "/Resources << /Font << /Helv 6 0 R >> >>");
}

std::string FormFixturePdf() {
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Fields [7 0 R 8 0 R 11 0 R] /CO [7 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 6 0 R >> >>"
        " /Contents 5 0 R /Annots [7 0 R 9 0 R 10 0 R 11 0 R] >>",
        pelcaro_test::RawStream("BT /F1 12 Tf 72 700 Td (Form page) Tj ET\n"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (single) /V (FIELDSECRET) /DV (FIELDDEFAULT)"
        " /Rect [72 600 272 620] /P 4 0 R /F 4 /AP << /N 12 0 R >> >>",
        "<< /FT /Tx /T (shared) /V (KIDSECRET) /Kids [9 0 R 10 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /Rect [72 500 272 520] /P 4 0 R /F 4 /AP << /N 13 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /Rect [72 200 272 220] /P 4 0 R /F 4 /AP << /N 14 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (kept) /V (KEEPVALUE) /Rect [72 100 272 120] /P 4 0 R /F 4"
        " /AP << /N 15 0 R >> >>",
        FieldAppearance("FIELDSECRET"),
        FieldAppearance("KIDSECRET"),
        FieldAppearance("KIDSECRET"),
        FieldAppearance("KEEPVALUE"),
    });
}

class RedactionFieldsTest : public RedactionTest {
protected:
    // Marks the single widget and the shared field's first widget, applies and saves.
    std::string RedactFields() {
        OpenFixture(FormFixturePdf());
        RedactionAppearance& look = dynamic_cast<RedactTool*>(Tool(RedactTool::kName))->Appearance();
        for (const PageRect& rect : {kSingleWidget, kSharedWidgetUnderMark})
            EXPECT_NE(CreateRedactionMark(*document_, Item()->GetPage(), rect, look), nullptr);
        const RedactApplyResult result =
            ApplyRedactionMarks(document_.get(), look, services_.host.GetFontList(), -1, -1, nullptr);
        EXPECT_EQ(result.status, RedactApplyResult::kApplied);
        EXPECT_EQ(document_->Save(), 1);
        return SavedPath();
    }

    // Full field name to the values its widgets show, as qpdf reads the form.
    static std::multimap<std::string, std::string> FieldValues(const std::string& file) {
        const std::string json = pelcaro_test::CheckedToolOutput({"qpdf", "--json", "--json-key=acroform", file});
        std::multimap<std::string, std::string> values;
        const QJsonArray fields = QJsonDocument::fromJson(QByteArray::fromStdString(json))
                                      .object()["acroform"]
                                      .toObject()["fields"]
                                      .toArray();
        for (const QJsonValue& field : fields) {
            const QJsonObject object = field.toObject();
            const QJsonValue value = object["value"];
            values.emplace(object["fullname"].toString().toStdString(),
                           value.isString() ? value.toString().toStdString() : std::string());
        }
        return values;
    }
};

TEST_F(RedactionFieldsTest, NoValueOfAFieldUnderAMarkStaysInTheSavedFile) {
    const std::string saved = RedactFields();
    const std::string objects =
        pelcaro_test::CheckedToolOutput({"qpdf", "--qdf", "--object-streams=disable", saved, "-"});
    for (const char* gone : {"FIELDSECRET", "FIELDDEFAULT", "KIDSECRET"})
        EXPECT_EQ(Count(objects, gone), 0) << gone << " is still in the file";
    EXPECT_EQ(Count(objects, "KEEPVALUE"), 2) << "the field away from the marks keeps its value and appearance";
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved}), 0);
}

TEST_F(RedactionFieldsTest, AFieldLeavesTheFormWithItsLastWidget) {
    const std::string saved = RedactFields();
    const std::multimap<std::string, std::string> expected{{"shared", ""}, {"kept", "u:KEEPVALUE"}};
    EXPECT_EQ(FieldValues(saved), expected);
    const std::string objects =
        pelcaro_test::CheckedToolOutput({"qpdf", "--qdf", "--object-streams=disable", saved, "-"});
    EXPECT_EQ(Count(objects, "(single)"), 0) << "the field's name goes with it";
}

// A field that only touches a mark's edge stays whole, value and all; one that reaches into a
// mark leaves with it.
TEST_F(RedactionFieldsTest, AFieldTouchingAMarksEdgeStays) {
    const struct {
        const char* label;
        PageRect mark;  // the field "kept" lies over (72, 100)-(272, 120)
        bool kept;
    } cases[] = {
        {"touching its top edge", PageRect{72, 120, 272, 140}, true},
        {"touching its right edge", PageRect{272, 90, 320, 130}, true},
        {"reaching 5 units into it", PageRect{72, 115, 272, 140}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OpenFixture(FormFixturePdf());
        RedactionAppearance& look = dynamic_cast<RedactTool*>(Tool(RedactTool::kName))->Appearance();
        ASSERT_NE(CreateRedactionMark(*document_, Item()->GetPage(), c.mark, look), nullptr);
        const RedactApplyResult result =
            ApplyRedactionMarks(document_.get(), look, services_.host.GetFontList(), -1, -1, nullptr);
        ASSERT_EQ(result.status, RedactApplyResult::kApplied);
        EXPECT_EQ(result.objectsRemoved, c.kept ? 0 : 1);
        ASSERT_EQ(document_->Save(), 1);
        const std::multimap<std::string, std::string> values = FieldValues(SavedPath());
        EXPECT_EQ(values.count("kept"), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(values.find("kept")->second, "u:KEEPVALUE");
        }
    }
}

}  // namespace
