// The Smart Command's reading of the service's answer: steps into action cards through the
// card table, the builders' fields and lines, the colour and paper values, and answers of
// the wrong shape or of wrong JSON types, which must build nothing rather than end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/commands/AiActionCardTable.h"
#include "ai/commands/CardValues.h"
#include "ai/commands/ParseAssistantAnswer.h"

namespace {

using namespace ai_commands;

// One step of that operation whose "params" member is the JSON text given.
std::string Answer(const std::string& operation, const std::string& params) {
    // The params text is spliced in unescaped, so it must be valid JSON by itself; that is also
    // what lets a case pass null, a number or a quoted string. Answer("deletePage", "[{}]") gives
    // {"intent":{"steps":[{"operation":"deletePage","params":{"params":[{}]}}]}}.
    return R"({"intent":{"steps":[{"operation":")" + operation + R"(","params":{"params":)" + params + "}}]}}";
}

// Keeps the parser's return value beside the list it filled, because neither tells the other: an
// empty item array returns 1 with no card, and two exportFile items return 1 with two cards.
struct Built {
    int result = 0;
    AiActionCardList list;
};

Built Build(const std::string& operation, const std::string& params) {
    Built built;
    built.result = ParseAssistantAnswer(built.list, Answer(operation, params));
    return built;
}

// The card's lines without their CR LF ends.
std::vector<QString> Lines(const AiActionCard& card) {
    // A function that returns a value cannot use the ASSERT macros, so a missing end is recorded
    // here and the split still runs.
    EXPECT_TRUE(card.text.endsWith(QStringLiteral("\r\n"))) << card.text.toStdString();
    QStringList lines = card.text.split(QStringLiteral("\r\n"));
    // The closing CR LF leaves an empty last piece that is no line: "A\r\nB\r\n" splits into "A",
    // "B" and "". Even an empty text splits into one piece, so there is something to remove.
    lines.removeLast();
    return std::vector<QString>(lines.begin(), lines.end());
}

// Colours come back with red in the lowest byte: RGB(0,128,255) is 0xFF8000, blue FF, green 80,
// red 00. Names match by case, eight hex digits lose their first two, and a text that is not
// understood gives 0, the same value as black. An oversized component keeps its low byte: 999 is
// 0x3E7, so E7 remains.
TEST(ParseColorTextTest, NamesHexAndRgbTexts) {
    const struct {
        const char* text;
        int bgr;
    } cases[] = {
        {"red", 0x0000FF},
        {"Red", 0},
        {"#FF0000", 0x0000FF},
        {"#ff0000", 0x0000FF},
        {"#80FF0000", 0x0000FF},
        {"0x00FF00", 0x00FF00},
        {"RGB(0,128,255)", 0xFF8000},
        {"RGB(1 2 3)", 0},
        {"#12345", 0},
        {"purple", 0x800080},
        {"", 0},
        {"RGB(999,0,0)", 0xE7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColorText(QString::fromUtf8(c.text)), c.bgr) << c.text;
}

// Sizes are in points, 72 to the inch: Letter is 8.5 by 11 inches, so 612 by 792. "Custom" is a
// known name that sets both values to zero, which differs from an unknown name, where the caller's
// values stay.
TEST(LookupPaperSizeTest, KnownNamesInAnyCaseAndUnknownNamesLeaveTheValues) {
    const struct {
        const char* name;
        float width;
        float height;
    } cases[] = {
        {"a4", 595.44f, 841.68f}, {"Custom", 0, 0}, {"Letter", 612, 792}, {"B7", -5, -6}, {"61200", -5, -6},
    };
    for (const auto& c : cases) {
        // Negative values that no paper has, and different from each other, show whether the
        // lookup wrote to either one.
        float width = -5;
        float height = -6;
        LookupPaperSize(QString::fromUtf8(c.name), width, height);
        EXPECT_FLOAT_EQ(width, c.width) << c.name;
        EXPECT_FLOAT_EQ(height, c.height) << c.name;
    }
}

// The answers fail at successive depths: no JSON, a root without an intent, an intent or steps of
// the wrong type, then steps with unusable operations. "DeletePage" fails by its capital alone,
// since the table spells it "deletePage". The two password removals in the last answer are known
// names whose table rows have no builder.
TEST(ParseAssistantAnswerTest, AnswersOfTheWrongShapeBuildNothing) {
    const char* answers[] = {
        "",
        "not json",
        "{}",
        "[1,2]",
        "42",
        R"({"intent":[]})",
        R"({"intent":{"steps":{}}})",
        R"({"intent":{"steps":[1,"x",{"operation":7},{"operation":""},{"operation":"DeletePage","params":{"params":[{}]}}]}})",
        R"({"intent":{"steps":[{"operation":"remvoePassword","params":{"params":[{}]}},{"operation":"removePassword"}]}})",
    };
    for (const char* answer : answers) {
        // A fresh list for each answer, so that a card left by one answer cannot be blamed on the
        // next.
        AiActionCardList list;
        EXPECT_EQ(ParseAssistantAnswer(list, answer), 0) << answer;
        EXPECT_TRUE(list.cards.empty()) << answer;
    }
}

// A step that cannot be built does not undo its neighbours: the deletePage step gives its card and
// the result 1, while the "unknown" step shows only in the list's message text.
TEST(ParseAssistantAnswerTest, UnknownStepLeavesItsMessageAndTheOtherStepsStillBuild) {
    AiActionCardList list;
    const int result = ParseAssistantAnswer(
        list,
        R"({"intent":{"steps":[{"operation":"deletePage","params":{"params":[{"sPage":2}]}},{"operation":"unknown"}]}})");
    EXPECT_EQ(result, 1);
    ASSERT_EQ(list.cards.size(), 1u);
    EXPECT_EQ(list.cards[0]->operation, "deletePage");
    EXPECT_FALSE(list.messageText.isEmpty());
}

// The operation decides what missing parameters mean. rotatePage needs an item array, so the
// string "2-3" yields nothing; saveFile still makes its card, of the title line alone, although
// its params are a number.
TEST(ParseAssistantAnswerTest, ParamsThatAreNoObjectReachTheBuilderEmpty) {
    AiActionCardList list;
    EXPECT_EQ(ParseAssistantAnswer(list, R"({"intent":{"steps":[{"operation":"rotatePage","params":"2-3"}]}})"), 0);
    // The list is used again below, so it must be empty here for the single card to be the second
    // call's.
    EXPECT_TRUE(list.cards.empty());
    EXPECT_EQ(ParseAssistantAnswer(list, R"({"intent":{"steps":[{"operation":"saveFile","params":5}]}})"), 1);
    ASSERT_EQ(list.cards.size(), 1u);
    EXPECT_EQ(list.cards[0]->text, QStringLiteral("Action: Save File\r\n"));
}

TEST(AiActionCardTableTest, EveryRowKeepsTheServiceSpellingAndTheTwoPasswordRemovalsBuildNothing) {
    int count = 0;
    const AiActionCardRow* rows = AiActionCardRows(&count);
    // The rows are indexed by fixed numbers from here on, so a wrong count must end the test
    // first. Adding or moving rows in the table means updating this count and the numbers 25 and
    // 30 below.
    ASSERT_EQ(count, 39);
    EXPECT_STREQ(rows[25].name, "remvoePassword");
    EXPECT_STREQ(rows[30].name, "removePassword");
    for (int row = 0; row < count; ++row) {
        // Finding each name at its own row also proves the names unique: of two rows with the same
        // name, one would be answered with the other's number.
        EXPECT_EQ(FindCardRow(rows[row].name), row) << rows[row].name;
        // Compares two truths, so it fails both when another row lacks its builder and when one of
        // these two gains one.
        EXPECT_EQ(rows[row].builder == nullptr, row == 25 || row == 30) << rows[row].name;
    }
    EXPECT_EQ(FindCardRow("DeletePage"), -1);
    // A null first argument has to come back as false rather than be dereferenced.
    EXPECT_FALSE(BuildCards(nullptr, 7, Json::Value(Json::objectValue)));
}

// Each case: the step, and the lines and fields of the one card it makes.
TEST(CardBuildersTest, LinesAndFieldsOfOneItem) {
    struct Case {
        const char* operation;
        const char* params;
        // The whole card text in order, compared exactly, so an extra, missing or reworded line
        // fails. Labels are kept as the builders write them, with or without a colon, as in
        // "Header TextH".
        std::vector<QString> lines;
        // Checks what the lines do not show; null where the lines say enough.
        std::function<void(const AiActionCard&)> fields;
    };
    const Case cases[] = {
        {"addBackground",
         R"([{"sPage":3,"type":2,"backgroundFile":"C:/img/bg.png","transparency":0.5}])",
         {"Action: Add Background", "Page Range:3-,", "Background Source:C:/img/bg.png", "Opacity:50"},
         [](const AiActionCard& c) {
             // A start page without an end is written "3-", and this builder closes each item's
             // range with a comma. With neither page given only the comma remains, as in the
             // addWatermark cases; removeBackground adds no comma.
             EXPECT_EQ(c.pageRanges, "3-,");
             EXPECT_EQ(c.markType, 2);
             EXPECT_EQ(c.backgroundFile, "C:/img/bg.png");
             // The field keeps the fraction from the answer, while the card's line shows it as a
             // percentage: 0.5 becomes "Opacity:50".
             EXPECT_FLOAT_EQ(c.opacity, 0.5f);
         }},
        {"removeBackground",
         R"([{"sPage":3,"open":0}])",
         {"Action: Remove Background", "Page Range:3-", "File:"},
         [](const AiActionCard& c) { EXPECT_EQ(c.pageRanges, "3-"); }},
        {"addWatermark",
         R"([{}])",
         {"Action: Add Watermark", "Page Range:,"},
         [](const AiActionCard& c) { EXPECT_EQ(c.pageRanges, ","); }},
        {"modifyWatermark",
         R"([{"sPage":1,"ePage":-1,"zOrder":"Front","transparency":1}])",
         {"Action: Edit Watermark", "Page Range:All Pages", "Opacity:100", "Place Behind Content:Yes"},
         [](const AiActionCard& c) {
             // The field keeps the numbers as they came, 1 and -1 around the dash, although the
             // line reads "All Pages". Code that uses the field has to understand an end of -1.
             EXPECT_EQ(c.pageRanges, "1--1,");
             // The word is compared by case: "Front" gives 2 here, and "front" in the next case
             // gives 1.
             EXPECT_EQ(c.zOrder, 2);
         }},
        {"addWatermark",
         R"([{"type":2,"text":"DRAFT","watermarkFile":"w.png","zOrder":"front"}])",
         {"Action: Add Watermark", "Page Range:,", "Watermark Source:w.png", "Place Behind Content:No"},
         [](const AiActionCard& c) {
             // An item may carry both a text and a file, but the card keeps one source. Type 2
             // keeps the file and clears the text; the next case has no type and keeps the text
             // instead.
             EXPECT_TRUE(c.markText.isEmpty());
             EXPECT_EQ(c.zOrder, 1);
         }},
        {"addWatermark",
         R"([{"text":"DRAFT","watermarkFile":"w.png","color":"red","font":"Inter","fontSize":30}])",
         {"Action: Add Watermark", "Page Range:,", "Watermark Text:DRAFT", "Font Color:red", "Font:Inter",
          "Font Size:30"},
         [](const AiActionCard& c) {
             EXPECT_EQ(c.fontColor, 0x0000FF);
             EXPECT_TRUE(c.markFile.isEmpty());
             EXPECT_FLOAT_EQ(c.fontSize, 30.f);
         }},
        {"modifyHeaderFooter",
         R"([{"sPage":-1,"ePage":5,"open":0,"headerText":"H","headerLocation":"top","bold":1,"italic":0}])",
         {"Action: Add Header & Footer", "Page Range:-1-5,", "File:All Opened Documents", "Header TextH",
          "Font Style:Bold"},
         [](const AiActionCard& c) {
             // Shares its title line with addHeaderFooter, so the operation field is what tells
             // the two apart.
             EXPECT_EQ(c.operation, "modifyHeaderFooter");
             // "top" names none of the three header places, so the text appears in the card's line
             // but fills no field. In the next case "center" does fill footerCenter.
             EXPECT_TRUE(c.headerLeft.isEmpty() && c.headerCenter.isEmpty() && c.headerRight.isEmpty());
             EXPECT_EQ(c.bold, 1);
             EXPECT_EQ(c.italic, 0);
         }},
        {"addHeaderFooter",
         R"([{"footerText":"F","footerLocation":"center"}])",
         {"Action: Add Header & Footer", "Page Range:,", "Footer TextF", "Font Style:"},
         [](const AiActionCard& c) {
             EXPECT_EQ(c.footerCenter, "F");
             // -1 marks a style the answer did not mention, distinct from the 0 of a style it
             // switched off, as italic is in the case above.
             EXPECT_EQ(c.bold, -1);
         }},
        {"addBatesNumber",
         R"([{"startNumber":"0007","prefix":"X-"}])",
         {"Action: Add Bates Numbering", "Prefix:X-", "Starting Number:0007", "Font Style:"},
         [](const AiActionCard& c) { EXPECT_EQ(c.batesStart, "0007"); }},
        {"addPassword",
         R"([{"password":"hunter2"}])",
         {"Action: Add Password", "The password in the answer is not used: type it in the password window."},
         [](const AiActionCard& c) { EXPECT_FALSE(c.text.contains("hunter2")); }},
        {"modifyPermission",
         R"([{"password":"p","print":1,"copyText":0,"targetPath":"C:/a/b.pdf"}])",
         {"Action: Set Document Permissions", "The password in the answer is not used: type it in the password window.",
          "Copy Text:Deny", "Print:Allow", "File:C:/a/b.pdf"},
         [](const AiActionCard& c) {
             EXPECT_EQ(c.operation, "modifyPermission");
             EXPECT_EQ(c.permPrint, 1);
             EXPECT_EQ(c.permCopyText, 0);
             // "edit" is absent from the answer, so no line is printed for it, yet its field reads
             // 0 just like the denied copyText. The field alone cannot tell denied from not
             // mentioned.
             EXPECT_EQ(c.permEdit, 0);
         }},
        {"setCipherText",
         R"([{"text":"secret","sPage":2,"ePage":4,"color":"black"}])",
         {"Action: Redact (Remove Sensitive Information)", "Redaction Text:secret", "Page Range:2-4",
          "Overlay Color:black"},
         [](const AiActionCard& c) { EXPECT_EQ(c.pageRanges, "2-4"); }},
        {"addBlankPage",
         R"([{"pageSize":"A4","width":100,"insertPage":0,"location":"behind"}])",
         {"Action: Insert Blank Page", "Paper Size:A4", "Insert Position:End of Document"},
         [](const AiActionCard& c) {
             // A named paper size wins over explicit numbers: the width 100 in the item is ignored
             // for A4's 595.44.
             EXPECT_FLOAT_EQ(c.pageWidth, 595.44f);
             // Position 0 goes with the line "End of Document". In the next case page 3 with
             // "Behind" is stored as 2, one less than the page shown.
             EXPECT_EQ(c.position, 0);
         }},
        {"addBlankPage",
         R"([{"insertPage":3,"location":"Behind"}])",
         {"Action: Insert Blank Page", "Insert Position:3"},
         [](const AiActionCard& c) { EXPECT_EQ(c.position, 2); }},
        {"deletePage",
         R"([{"sPage":1,"ePage":3},{"ePage":7}])",
         {"Action: Delete Pages", "Page Range:1-3,7,"},
         [](const AiActionCard& c) { EXPECT_EQ(c.pageRanges, "1-3,7,"); }},
        {"deletePage",
         R"([{"subCode":1,"sPage":2}])",
         {"Action: Delete Pages"},
         [](const AiActionCard& c) { EXPECT_TRUE(c.pageRanges.isEmpty()); }},
        {"extractPage",
         R"([{"sPage":1,"ePage":2,"pageSave":0},{"sPage":4,"pageSave":1,"targetPath":"/tmp/x"}])",
         {"Action: Extract Pages", "Save Separately:No", "Page Range:1-2,4-,"},
         [](const AiActionCard& c) {
             // Both items share one card. Their ranges are joined as "1-2,4-,", but the saving
             // follows the first item: its pageSave 0 gives mode 1, and the second item's pageSave
             // and targetPath leave no trace.
             EXPECT_EQ(c.saveMode, 1);
             EXPECT_TRUE(c.savePath.isEmpty());
         }},
        {"movePage",
         R"([{"sPage":2,"locationPage":5,"location":"front"}])",
         {"Action: Move Pages", "Page Range:2-", "Page Range:4"},
         [](const AiActionCard& c) { EXPECT_EQ(c.position, 3); }},
        {"rotatePage",
         R"([{"sPage":2,"ePage":3,"rotate":90,"pageRange":1}])",
         {"Action: Rotate Pages", "Page Range:2-3,", "Rotation Angle:90", "Odd/Even:Odd Pages"},
         [](const AiActionCard& c) {
             EXPECT_EQ(c.rotation, 90);
             // Despite its name, the pageRange parameter selects odd or even pages; the pages
             // themselves come from sPage and ePage.
             EXPECT_EQ(c.oddEven, 1);
         }},
        {"insertPage",
         R"([{"insertPage":5,"location":"front","sourcePath":"/a/b.pdf"}])",
         {"Action: Insert Pages", "Page Range:,", "Source File:/a/b.pdf", "Insert Position:4"},
         [](const AiActionCard& c) { EXPECT_EQ(c.position, 4); }},
        {"replacePage",
         R"([{"sourcePath":"s.pdf","resPage":1,"redPage":5,"sPage":1,"ePage":2}])",
         {"Action: Replace Pages", "Replacement Source:s.pdf", "Source File Range:1-5,", "Replacement Range:1-2,"},
         [](const AiActionCard& c) { EXPECT_EQ(c.sourceRanges, "1-5,"); }},
        {"exportImages", R"([{"sPage":-1,"ePage":4}])", {"Action: Export Images", "Page Range:-1-4"}, nullptr},
        {"removeImages", R"([{"sPage":2,"ePage":-1}])", {"Action: Delete Images", "Page Range:All Pages"}, nullptr},
        {"open",
         R"([{"page":3,"displayMode":"double","zoomMode":"fitWidth","zoomFactor":1.25}])",
         {"Action: Open / Goto Page", "Page:3", "Display Mode: double", "Zoom Mode: fitWidth", "Zoom Ratio:1.250"},
         [](const AiActionCard& c) {
             // The service counts pages from 1 and the field from 0, so page 3 becomes index 2.
             // Page 0 in the next case becomes -1, which code using the field must expect.
             EXPECT_EQ(c.pageIndex, 2);
             EXPECT_EQ(c.displayMode, 2);
             EXPECT_EQ(c.zoomMode, 4);
             EXPECT_FLOAT_EQ(c.zoomFactor, 1.25f);
         }},
        {"open",
         R"([{"page":0,"displayMode":"Single","zoomMode":"originalProportion "}])",
         {"Action: Open / Goto Page", "Page:0", "Display Mode: Single", "Zoom Mode: originalProportion "},
         [](const AiActionCard& c) {
             EXPECT_EQ(c.pageIndex, -1);
             EXPECT_EQ(c.displayMode, 1);
             // The blank at the end of the zoom text is part of the case: the line prints it as it
             // came, and the mode is still recognised.
             EXPECT_EQ(c.zoomMode, 2);
         }},
        {"search",
         R"([{"key":"invoice"},{"key":"total","sPage":2,"ePage":0}])",
         {"Action: Search", "Keyword:invoice", "Page Range:All Pages", "Keyword:total", "Page Range:All Pages"},
         [](const AiActionCard& c) {
             // Both items write their lines into one card, but the fields hold one search only,
             // and the last item's values remain.
             EXPECT_EQ(c.sourceText, "total");
             // An end page of 0 reads "All Pages" in the line, while the field keeps the raw
             // "2-0".
             EXPECT_EQ(c.pageRanges, "2-0");
         }},
        {"advancedSearch",
         R"([{"key":"k","path":"C:/docs/a"}])",
         {"Action: Search", "Keyword:k", "Folder:C:/docs/a"},
         [](const AiActionCard& c) { EXPECT_EQ(c.paths, QStringList{"C:/docs/a"}); }},
        {"edit",
         R"([{"source":"a","target":"b","size":12,"bold":1,"italic":1}])",
         {"Action: Edit Text", "Original Text:a", "Modify To:b", "Font Size:12", "Font Style:Bold",
          "Page Range:All Pages"},
         [](const AiActionCard& c) {
             EXPECT_FLOAT_EQ(c.fontSize, 12.f);
             // With both styles set the line names Bold alone, so italic can be checked only
             // through its field.
             EXPECT_EQ(c.italic, 1);
         }},
        {"convert",
         R"([{"path":"","target":"word","targetPath":"D:/out"}])",
         {"Action: File Conversion", "Format:word", "Save Path:D:/out"},
         [](const AiActionCard& c) { EXPECT_TRUE(c.paths.isEmpty()); }},
        {"splitPDF",
         R"([{"type":1,"volume":2.5}])",
         {"Action: Split PDF", "Split Mode:Max File Size2.500000MB"},
         [](const AiActionCard& c) { EXPECT_FLOAT_EQ(c.splitSize, 2.5f); }},
        {"splitPDF",
         R"([{"type":3,"page":4.9}])",
         {"Action: Split PDF", "Split Mode:Pages4"},
         [](const AiActionCard& c) { EXPECT_EQ(c.pageCount, 4); }},
        {"splitPDF", R"([{}])", {"Action: Split PDF", "Split Mode:"}, nullptr},
        {"mergePDF",
         R"([{"path":"a.pdf,,b.pdf,"}])",
         {"Combine PDF", "Source Files:a.pdf,,b.pdf,"},
         [](const AiActionCard& c) {
             // The path is split at commas: the empty piece between two commas is kept, the one
             // after the last comma is dropped.
             EXPECT_EQ(c.paths, (QStringList{"a.pdf", "", "b.pdf"}));
         }},
        {"translatePDF",
         R"([{"languages":""}])",
         {"Action: Translate PDF", "Target Language:"},
         [](const AiActionCard& c) { EXPECT_EQ(c.languages, QStringList{""}); }},
    };
    for (const Case& c : cases) {
        // Names the case in every failure below, including those raised inside its field checks.
        SCOPED_TRACE(std::string(c.operation) + " " + c.params);
        const Built built = Build(c.operation, c.params);
        EXPECT_EQ(built.result, 1);
        // The next line dereferences the first card, so a wrong count has to stop here; that ends
        // the whole test and leaves the later cases unrun.
        ASSERT_EQ(built.list.cards.size(), 1u);
        const AiActionCard& card = *built.list.cards[0];
        EXPECT_EQ(card.operation, c.operation);
        EXPECT_EQ(Lines(card), c.lines);
        if (c.fields)
            c.fields(card);
    }
}

// The result tells whether the params had a usable shape, not whether cards came out: an empty
// array, or one whose only item is skipped by subCode 1, gives 1 with no card. An object or a
// string where an array belongs gives 0. removeBatesNumber is the other way round: it builds from
// null and refuses an array.
TEST(CardBuildersTest, ItemsAreCountedOneCardEachAndSkippedBySubCode) {
    const struct {
        const char* operation;
        const char* params;
        size_t cards;
        int result;
    } cases[] = {
        {"addBackground", "[]", 0, 1},
        {"addWatermark", R"([{"subCode":1,"text":"A"},{"text":"B"}])", 1, 1},
        {"rotatePage", R"([{"subCode":1,"sPage":2}])", 0, 1},
        {"exportFile", R"([{"targetPath":"a"},{"targetPath":"b"}])", 2, 1},
        {"addWatermark", R"({"text":"A"})", 0, 0},
        {"addWatermark", R"("text")", 0, 0},
        {"removeBatesNumber", R"({"subCode":1})", 0, 0},
        {"removeBatesNumber", "null", 1, 1},
        {"removeBatesNumber", "[1]", 0, 0},
        {"addWatermark", R"([3,"x",{"text":"C"}])", 1, 1},  // items of another kind are passed over
    };
    for (const auto& c : cases) {
        const Built built = Build(c.operation, c.params);
        EXPECT_EQ(built.list.cards.size(), c.cards) << c.operation << " " << c.params;
        EXPECT_EQ(built.result, c.result) << c.operation << " " << c.params;
    }
}

// Parameters of another JSON type than the one read count as absent: the card is built
// without them and nothing throws.
TEST(CardBuildersTest, ParametersOfAnotherTypeCountAsAbsent) {
    // A number too large for an int counts as absent too, such as the sPage of 1e12, and so does a
    // number where text is read, such as a startNumber of 7. A missing page for "open" falls back
    // to 1. The exception is true, which is accepted as 1, so "edit" reads Allow.
    const struct {
        const char* operation;
        const char* params;
        std::vector<QString> lines;
    } cases[] = {
        {"addWatermark",
         R"([{"color":5,"text":7,"sPage":"3","fontSize":"big"}])",
         {"Action: Add Watermark", "Page Range:,"}},
        {"addBatesNumber", R"([{"startNumber":7,"bold":"yes"}])", {"Action: Add Bates Numbering", "Font Style:"}},
        {"deletePage", R"([{"sPage":1e12,"ePage":[1]}])", {"Action: Delete Pages", "Page Range:,"}},
        {"open", R"([{"page":"3","zoomFactor":"1.5","displayMode":2}])", {"Action: Open / Goto Page", "Page:1"}},
        {"splitPDF", R"([{"type":"1","volume":"2"}])", {"Action: Split PDF", "Split Mode:"}},
        {"setPermission",
         R"([{"print":"yes","edit":true}])",
         {"Action: Set Document Permissions", "Edit Content:Allow"}},
    };
    for (const auto& c : cases) {
        const Built built = Build(c.operation, c.params);
        // Every case expects a card in spite of its bad parameters, and the next line needs it to
        // exist.
        ASSERT_EQ(built.list.cards.size(), 1u) << c.operation << " " << c.params;
        EXPECT_EQ(Lines(*built.list.cards[0]), c.lines) << c.operation << " " << c.params;
    }
}

}  // namespace
