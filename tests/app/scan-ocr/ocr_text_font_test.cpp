// The fonts recognised text is written with keep every script: Identity-H with a ToUnicode
// map, from a face that has the script, embedded only for visible text.
#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <regex>

#include "IPDF_Creator.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "pdsdk_unicode_fonts.h"
#include "platform/fonts/ScriptFace.h"
#include "scan-ocr/OcrFontChoice.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pelcaro_test::DocumentPtr;
using pelcaro_test::Released;

// The same words twice: UTF-16 as handed to the engine and UTF-8 as pdftotext prints them. Both
// must spell the same text, or the case fails whatever the font does.
struct ScriptCase {
    const char* tag;
    const char16_t* text;
    const char* utf8;
};

TEST(OcrTextFont, EveryScriptReadsBackAsWritten) {
    const ScriptCase cases[] = {
        {"en-US", u"Plain words", "Plain words"}, {"ru-RU", u"Привет мир", "Привет мир"},
        {"el-GR", u"Καλημέρα", "Καλημέρα"},       {"ja-JP", u"日本語の文書", "日本語の文書"},
        {"zh-CN", u"简体中文", "简体中文"},       {"zh-TW", u"繁體中文", "繁體中文"},
        {"ko-KR", u"한국어", "한국어"},
    };
    const fs::path folder = pelcaro_test::NewTempFolder("ocr-fonts");
    // Each script is written twice, since the text must read back whether or not the font program
    // is in the file.
    for (const bool embed : {false, true}) {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(std::string(c.tag) + (embed ? " embedded" : ""));
            const OcrFontRequest request = ChooseOcrFont(QString::fromLatin1(c.tag));
            const platform::FaceFile face = platform::FindFaceForLanguage(request.family, request.language);
            ASSERT_FALSE(face.path.isEmpty());
            DocumentPtr document(PDSDK_NewDocument());
            ASSERT_TRUE(document->CreateNew(612, 792, 1));
            IPDF_Font* font = PDSDK_AddUnicodeFont(document.get(), face.path.toUtf8().constData(), face.index, embed);
            ASSERT_NE(font, nullptr);
            Released<IPDF_Page> page(document->LoadPage(0));
            ASSERT_NE(page->AddTextObject(c.text, 72, 700, font, 24, 0), nullptr);
            page->GenerateContent();
            // The suffix keeps both runs apart in the shared folder, for example "ja-JP.pdf" and
            // "ja-JP-e.pdf".
            const fs::path out = folder / (std::string(c.tag) + (embed ? "-e" : "") + ".pdf");
            Released<IPDF_Creator> creator(PDSDK_NewCreator());
            ASSERT_TRUE(creator->Attach(document.get(), 0));
            ASSERT_EQ(creator->SaveToFile(out.c_str(), nullptr, nullptr), kSaveDone);

            std::string text, fonts;
            ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", out.string(), "-"}, &text), 0);
            // A search rather than an equality check, because pdftotext adds line and page breaks
            // around the words.
            EXPECT_NE(text.find(c.utf8), std::string::npos) << text;
            ASSERT_EQ(pelcaro_test::RunTool({"pdffonts", out.string()}, &fonts), 0);
            // name, type, encoding, then the columns emb, sub, uni.
            const bool collection = face.path.endsWith(QLatin1String(".ttc"));
            // A face from a .ttc collection is expected to stay unembedded even when embedding was
            // asked for, so which answer is right depends on the font file found on the machine.
            const std::string embedded = embed && !collection ? "yes" : "no";
            // Matches one pdffonts row: the encoding, then emb as expected, sub with any value,
            // and uni as "yes", which means a ToUnicode map is present.
            EXPECT_TRUE(std::regex_search(fonts, std::regex("Identity-H\\s+" + embedded + "\\s+\\S+\\s+yes"))) << fonts;
        }
    }
}

}  // namespace
