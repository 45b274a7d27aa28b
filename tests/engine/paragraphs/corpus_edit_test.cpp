// Editing a paragraph of a corpus page end to end: typed, deleted and restyled text is saved and
// read back in order, the file passes qpdf's check, the rest of the page renders as before, and
// undoing every edit renders the page like the original. Every key and style edit, undone and
// redone, at carets of every paragraph of the corpus leaves a file that saves and checks.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_Paragraph.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using pelcaro_test::Released;

namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 50;
// Pixels whose grey differs by more than this count as changed.
constexpr int kGreyNoise = 48;

struct GreyPage {
    int width = 0;
    int height = 0;
    std::string pixels;
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]); }
};

GreyPage Render(const fs::path& file) {
    const fs::path prefix = pelcaro_test::NewTempFolder("render") / "page";
    EXPECT_EQ(pelcaro_test::RunTool(
                  {"pdftoppm", "-gray", "-singlefile", "-f", "1", "-l", "1", "-r", std::to_string(kDpi), file, prefix}),
              0);
    const std::string bytes = pelcaro_test::ReadFile(prefix.string() + ".pgm");
    std::istringstream in(bytes);
    std::string magic;
    GreyPage page;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    page.pixels = bytes.substr(static_cast<size_t>(in.tellg()));
    return page;
}

// Page-space rectangle (left, bottom, right, top) in points.
struct Area {
    float left, bottom, right, top;
};

// Changed pixels outside the area (grown by two pixels) of a page of the given height.
int ChangedOutside(const GreyPage& a, const GreyPage& b, const Area& area, float pageHeight) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    const float scale = kDpi / 72.0f;
    const int x0 = static_cast<int>(area.left * scale) - 2, x1 = static_cast<int>(area.right * scale) + 2;
    const int y0 = static_cast<int>((pageHeight - area.top) * scale) - 2;
    const int y1 = static_cast<int>((pageHeight - area.bottom) * scale) + 2;
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(x >= x0 && x <= x1 && y >= y0 && y <= y1) && std::abs(a.At(x, y) - b.At(x, y)) > kGreyNoise)
                ++changed;
    return changed;
}

int Changed(const GreyPage& a, const GreyPage& b) { return ChangedOutside(a, b, {0, 0, 0, 0}, -1000); }

// The first page's text with its lines and pages run together.
std::string FirstPageOnOneLine(const fs::path& file) {
    const std::string text = pelcaro_test::PageText(file, 1);
    std::string flat;
    for (char c : text)
        flat += (c == '\n' || c == '\f') ? ' ' : c;
    return flat;
}

void Save(IPDF_Document* document, const fs::path& file) {
    Released<IPDF_Creator> creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document, 12));
    ASSERT_EQ(creator->SaveToFile(file.c_str(), nullptr, nullptr), kSaveDone);
}

Area Box(IPDF_Paragraph* paragraph) {
    float quad[8];
    paragraph->GetBBox(quad);
    return {quad[0], quad[1], quad[2], quad[5]};
}

Area Union(const Area& a, const Area& b) {
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

// The corpus page with the "Lorem ipsum" paragraph, opened and analysed.
struct LoremPage {
    LoremPage() {
        const fs::path source =
            pelcaro_test::CorpusDir() / "002-trivial-libre-office-writer" / "002-trivial-libre-office-writer.pdf";
        if (document->LoadFromFile(source.c_str(), 0) != kLoadSuccess)
            return;
        page.reset(document->LoadPage(0));
        if (!page || analyser->Analyse(page.get()) != 1)
            return;
        for (int i = 0; i < analyser->CountParagraphs() && !paragraph; ++i)
            if (std::u16string(analyser->GetParagraph(i)->GetText(-1, -1)).starts_with(u"Lorem ipsum"))
                paragraph = analyser->GetParagraph(i);
    }

    pelcaro_test::DocumentPtr document{PDSDK_NewDocument()};
    Released<IPDF_Page> page;
    Released<IPDF_LogicalStructAnalyser> analyser{PDSDK_CreateLogicalStructAnalyser()};
    IPDF_Paragraph* paragraph = nullptr;
};

TEST(CorpusParagraphEdit, TypedDeletedAndRestyledTextIsSavedInOrderAndUndoRestoresThePage) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path folder = pelcaro_test::NewTempFolder("corpus-edit");
    LoremPage lorem;
    ASSERT_TRUE(lorem.paragraph);
    IPDF_Document* document = lorem.document.get();
    IPDF_Page* page = lorem.page.get();
    IPDF_LogicalStructAnalyser* analyser = lorem.analyser.get();
    IPDF_Paragraph* paragraph = lorem.paragraph;
    const float pageHeight = page->GetHeight();
    const Area before = Box(paragraph);
    const fs::path original = folder / "original.pdf";
    page->GenerateContent();
    Save(document, original);
    const GreyPage originalPixels = Render(original);

    // "Lorem ipsum dolor sit amet, ..." becomes "Lorem NEW ipsum sit amet, ..." with "sit" bold
    // and red.
    // The page's own font is a subset without these letters: typing in it is refused, and the text
    // goes in a standard font.
    std::vector<Released<IPDF_ParaUndoItem>> undo;
    undo.emplace_back(PDSDK_CreateParaUndoItem(1, 0));
    EXPECT_EQ(paragraph->InsertText(6, paragraph->GetFont(1), paragraph->GetFontSize(1), 0, u"NEW ", 0, 0, 0,
                                    undo.back().get()),
              0);
    EXPECT_TRUE(std::u16string(paragraph->GetText(-1, -1)).starts_with(u"Lorem ipsum dolor"));
    IPDF_Font* helvetica = document->AddStandardFont("Helvetica", 0);
    ASSERT_TRUE(helvetica);
    ASSERT_EQ(paragraph->InsertText(6, helvetica, paragraph->GetFontSize(1), 0, u"NEW ", 0, 0, 0, undo.back().get()),
              1);
    const std::u16string typed = paragraph->GetText(-1, -1);
    ASSERT_TRUE(typed.starts_with(u"Lorem NEW ipsum dolor sit")) << std::string(typed.begin(), typed.begin() + 60);
    undo.emplace_back(PDSDK_CreateParaUndoItem(2, 0));
    paragraph->DeleteRange(16, 22, undo.back().get());
    ASSERT_TRUE(std::u16string(paragraph->GetText(-1, -1)).starts_with(u"Lorem NEW ipsum sit amet"));
    undo.emplace_back(PDSDK_CreateParaUndoItem(6, 0));
    paragraph->ToggleBold(16, 19, undo.back().get());
    undo.emplace_back(PDSDK_CreateParaUndoItem(5, 0));
    paragraph->SetTextColor(16, 19, 0xCC0000, undo.back().get());
    EXPECT_TRUE(paragraph->IsBold(18));
    EXPECT_EQ(paragraph->GetColor(18), 0xFFCC0000u);

    page->GenerateContent();
    const fs::path edited = folder / "edited.pdf";
    Save(document, edited);
    const std::string text = FirstPageOnOneLine(edited);
    EXPECT_NE(text.find("Lorem NEW ipsum sit amet, consetetur"), std::string::npos) << text;
    EXPECT_EQ(text.find("Lorem ipsum dolor sit amet, consetetur"), text.find("ipsum dolor sit amet, consetetur") - 6)
        << "only the second sentence keeps its words";
    EXPECT_GT(text.find("Lorem ipsum dolor sit amet, consetetur"), text.find("Lorem NEW ipsum"));
    EXPECT_NE(text.find("takimata sanctus est Lorem ipsum dolor sit amet."), std::string::npos) << text;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", edited}), 0);
    const GreyPage editedPixels = Render(edited);
    EXPECT_GT(Changed(originalPixels, editedPixels), 0);
    EXPECT_EQ(ChangedOutside(originalPixels, editedPixels, Union(before, Box(paragraph)), pageHeight), 0);

    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        ASSERT_EQ((*it)->Undo(analyser), 1);
    page->GenerateContent();
    const fs::path undone = folder / "undone.pdf";
    Save(document, undone);
    EXPECT_EQ(FirstPageOnOneLine(undone), FirstPageOnOneLine(original));
    EXPECT_EQ(Changed(originalPixels, Render(undone)), 0);
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", undone}), 0);
}

// A face chosen for a word of the corpus paragraph and undone: every character shows its old
// face again and the text reads as before.
TEST(CorpusParagraphEdit, UndoingAFaceChangeGivesEveryCharacterItsOldFace) {
    PELCARO_REQUIRE_CORPUS();
    LoremPage lorem;
    IPDF_Paragraph* paragraph = lorem.paragraph;
    ASSERT_TRUE(paragraph);
    const std::u16string text = paragraph->GetText(-1, -1);
    const auto faces = [paragraph] {
        std::vector<std::u16string> names;
        for (int i = 1; i < 40; ++i)
            names.push_back(paragraph->GetFont(i)->GetPsName());
        return names;
    };
    const std::vector<std::u16string> before = faces();
    // An installed face, as the font box adds it.
    PDSDK_LogFontW face{};
    face.lfWeight = 400;
    const std::u16string name = u"C059";
    std::copy(name.begin(), name.end(), face.lfFaceName);
    IPDF_Font* times = lorem.document->AddSystemFontW(&face, 0, 1);
    ASSERT_TRUE(times);
    Released<IPDF_ParaUndoItem> undo(PDSDK_CreateParaUndoItem(3, 0));
    paragraph->SetFont(6, 11, times, undo.get());
    ASSERT_NE(faces(), before);
    lorem.page->GenerateContent();
    ASSERT_EQ(undo->Undo(lorem.analyser.get()), 1);
    EXPECT_EQ(faces(), before);
    EXPECT_EQ(std::u16string(paragraph->GetText(-1, -1)), text);
}

// A key at a caret place of a paragraph, or a style change of the word there, with its undo item.
struct SweepEdit {
    const char* name;
    int kind;
    std::function<void(IPDF_Paragraph*, IPDF_Font*, int, IPDF_ParaUndoItem*)> apply;
};

// Typing goes in the font at the caret, or, where that font lacks the letter, in a standard one.
void Type(IPDF_Paragraph* p, IPDF_Font* fallback, int caret, IPDF_ParaUndoItem* undo) {
    const float size = p->GetFontSize(caret) > 0 ? p->GetFontSize(caret) : 10;
    if (IPDF_Font* own = p->GetFont(caret); own && p->InsertText(caret, own, size, 0, u"e", 0, 0, 0, undo))
        return;
    p->InsertText(caret, fallback, size, 0, u"e", 0, 0, 0, undo);
}

// The range of the word at the caret, or of the characters after it.
std::pair<int, int> WordAt(IPDF_Paragraph* p, int caret) {
    int start = caret, end = caret;
    if (!p->GetWordRange(caret, &start, &end) || start == end)
        return {caret, std::min(caret + 3, p->GetCharCount() - 1)};
    return {start, end};
}

const SweepEdit kSweepKeys[] = {
    {"Backspace", 2, [](IPDF_Paragraph* p, IPDF_Font*, int c, IPDF_ParaUndoItem* u) { p->DeleteChar(c, u); }},
    {"Delete", 2,
     [](IPDF_Paragraph* p, IPDF_Font*, int c, IPDF_ParaUndoItem* u) {
         p->DeleteRange(c, std::min(c + 1, p->GetCharCount() - 1), u);
     }},
    {"Enter", 17, [](IPDF_Paragraph* p, IPDF_Font*, int c, IPDF_ParaUndoItem* u) { p->SplitAt(c, u); }},
    {"Typing", 1, Type},
};

// How many paragraphs of a page take the style changes.
constexpr int kStyledParagraphs = 4;

const SweepEdit kSweepStyles[] = {
    {"Bold", 6,
     [](IPDF_Paragraph* p, IPDF_Font*, int c, IPDF_ParaUndoItem* u) {
         const auto [s, e] = WordAt(p, c);
         p->ToggleBold(s, e, u);
     }},
    {"Italic", 7,
     [](IPDF_Paragraph* p, IPDF_Font*, int c, IPDF_ParaUndoItem* u) {
         const auto [s, e] = WordAt(p, c);
         p->ToggleItalic(s, e, u);
     }},
    {"Size", 4,
     [](IPDF_Paragraph* p, IPDF_Font*, int c, IPDF_ParaUndoItem* u) {
         const auto [s, e] = WordAt(p, c);
         p->SetFontSize(s, e, p->GetFontSize(s) + 4, u);
     }},
};

// The first page of every corpus file: a few paragraphs, spread over the page, take the style
// changes on their first, a middle and their last word, each undone and redone; then every
// paragraph takes every key at its first, a middle and its last caret. The sanitizers watch the
// memory; the page is then written, saved, and the copy must pass qpdf's check.
TEST(CorpusParagraphEdit, EveryEditAtTheCaretsOfEveryParagraphLeavesAFileThatSavesSound) {
    PELCARO_REQUIRE_CORPUS();
    std::ifstream index(pelcaro_test::CorpusDir() / "files.json");
    Json::Value root;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), index, &root, nullptr));
    const fs::path folder = pelcaro_test::NewTempFolder("corpus-sweep");
    int swept = 0;
    for (const Json::Value& entry : root["data"]) {
        const std::string relative = entry["path"].asString();
        const fs::path path = pelcaro_test::CorpusDir() / relative;
        if (!fs::exists(path))
            continue;  // listed but not shipped
        SCOPED_TRACE(relative);
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        if (entry["encrypted"].asBool()) {
            ASSERT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadPassword);
            document->SetPassword("openpassword");  // the password-protected sample's
        }
        ASSERT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadSuccess);
        Released<IPDF_Page> page(document->LoadPage(0));
        ASSERT_TRUE(page);
        Released<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
        if (analyser->Analyse(page.get()) != 1)
            continue;
        IPDF_Font* fallback = document->AddStandardFont("Helvetica", 0);
        ASSERT_TRUE(fallback);
        // A style change loads the faces it needs, which takes long under the sanitizers: the
        // style changes go to a few paragraphs spread over the page.
        const int styleStep = (analyser->CountParagraphs() + kStyledParagraphs - 1) / kStyledParagraphs;
        for (int i = 0; i < analyser->CountParagraphs(); ++i) {
            IPDF_Paragraph* paragraph = analyser->GetParagraph(i);
            // The first, a middle and the last caret place.
            const auto caret = [paragraph](int place) {
                const int count = paragraph->GetCharCount();
                return place == 0 ? 0 : place == 1 ? count / 2 : count - 1;
            };
            const auto apply = [&](const SweepEdit& edit, int place) {
                Released<IPDF_ParaUndoItem> undo(PDSDK_CreateParaUndoItem(edit.kind, 0));
                if (paragraph->GetCharCount() >= 2)
                    edit.apply(paragraph, fallback, caret(place), undo.get());
                return undo;
            };
            // The styles, while the paragraph is still as the file drew it, go to the first, a
            // middle and the last word in turn.
            for (int k = 0; k < static_cast<int>(std::size(kSweepStyles)) && i % styleStep == 0; ++k) {
                Released<IPDF_ParaUndoItem> undo = apply(kSweepStyles[k], k);
                undo->Undo(analyser.get());
                undo->Redo(analyser.get());
            }
            for (const SweepEdit& key : kSweepKeys)
                for (const int place : {0, 1, 2})
                    apply(key, place);
        }
        ASSERT_EQ(page->GenerateContent(), 1);
        const fs::path saved = folder / (std::to_string(swept++) + ".pdf");
        Save(document.get(), saved);
        // The password opens the protected sample's copy; qpdf ignores it for the others.
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--password=openpassword", "--check", saved}), 0);
    }
    EXPECT_GT(swept, 20);
}

}  // namespace
