#include "translate-compare/translate/InPlaceTranslation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Paragraph.h"
#include "base/engine/EngineHandle.h"
#include "base/fonts/FontList.h"
#include "translate-compare/translate/AiTextActions.h"
#include "translate-compare/translate/ParagraphMarkup.h"

namespace translate {

namespace {

constexpr char16_t kBullet = 0x2022;
constexpr int kRegularWeight = 400;
// A translated line wider than its room first shrinks its text down to this share of the
// source size, then wraps.
constexpr float kSmallestShrink = 0.7f;
// Widths closer than this (points) count as equal.
constexpr float kFitSlack = 0.5f;
// A shrunk text aims at this share of its room.
constexpr float kFitMargin = 0.97f;

struct FaceRow {
    int languageKey;
    const char* faceName;
    int charset;
};

constexpr FaceRow kFaces[] = {
    {1, "Noto Sans", 178},          // Arabic
    {6, "Noto Sans CJK SC", 134},   // Chinese, simplified
    {7, "Noto Sans CJK TC", 136},   // Chinese, traditional
    {18, "Noto Sans CJK KR", 129},  // Korean
    {26, "Noto Sans", 204},         // Russian
    {32, "Noto Sans CJK JP", 128},  // Japanese
    {33, "Noto Sans", 222},         // Thai
};
constexpr char kDefaultFace[] = "Noto Sans";

// What a source line looked like, read before its text goes.
struct LineRecord {
    FloatPoint box[4]{};
    FloatPoint caret{};  // the bottom of the caret before its first character
    bool wrapped = false;
    float size = 0;
    uint32_t color = 0;
    int style = 0;
    int alignment = 0;
};

float Height(const FloatPoint (&box)[4]) { return box[2].y - box[1].y; }

void ReadBox(IPDF_Paragraph& paragraph, FloatPoint (&box)[4]) {
    float quad[8]{};
    paragraph.GetBBox(quad);
    for (int i = 0; i < 4; ++i)
        box[i] = {quad[2 * i], quad[2 * i + 1]};
}

bool IsStyleCharacter(IPDF_Paragraph& paragraph, int index, bool skipSpaces) {
    const char16_t* one = paragraph.GetText(index, index + 1);
    if (!one || !*one || *one == kBullet)
        return false;
    return !skipSpaces || *one != u' ';
}

void ReadStyle(IPDF_Paragraph& paragraph, int at, LineRecord& record) {
    record.size = paragraph.GetFontSize(at);
    record.color = paragraph.GetColor(at) & 0xFFFFFF;
    record.style = (paragraph.IsBold(at) ? 1 : 0) | (paragraph.IsItalic(at) ? 2 : 0);
    record.alignment = paragraph.GetAlignment(at);
}

std::vector<LineRecord> ReadLines(IPDF_Paragraph& paragraph, const std::vector<ParagraphLine>& lines) {
    std::vector<LineRecord> records;
    for (const ParagraphLine& line : lines) {
        LineRecord record;
        std::memcpy(record.box, line.box, sizeof record.box);
        float top[2]{};
        float bottom[2]{};
        paragraph.GetCaretPoints(line.first, top, bottom);
        record.caret = {bottom[0], bottom[1]};
        float lastTop[2]{};
        paragraph.GetCaretPoints(line.last, lastTop, bottom);
        record.wrapped = record.caret.y >= lastTop[1];
        // The style is a character's: an indent's places are spaces without a font, whose
        // size reads 0 and would write the line invisibly small.
        int at = line.first;
        while (at < line.last && (!IsStyleCharacter(paragraph, at, true) || paragraph.GetFontSize(at) <= 0))
            ++at;
        ReadStyle(paragraph, at, record);
        records.push_back(record);
    }
    return records;
}

LineRecord ReadWholeParagraph(IPDF_Paragraph& paragraph) {
    LineRecord record;
    ReadBox(paragraph, record.box);
    float top[2]{};
    float bottom[2]{};
    paragraph.GetCaretPoints(0, top, bottom);
    record.caret = {bottom[0], bottom[1]};
    const int count = paragraph.GetCharCount();
    int at = 0;
    while (at < count - 1 && !IsStyleCharacter(paragraph, at, true))
        ++at;
    ReadStyle(paragraph, at, record);
    return record;
}

void InsertStyled(IPDF_Paragraph& paragraph, IPDF_Font& font, const LineRecord& record, const QString& text) {
    paragraph.InsertText(0, &font, record.size, record.color, reinterpret_cast<const char16_t*>(text.utf16()),
                         record.style, 0, 0, nullptr);
    paragraph.SetAlignment(0, paragraph.GetCharCount() - 1, record.alignment, nullptr);
}

// The right edge of the paragraph's text: its lines may run past its box.
float TextRight(IPDF_Paragraph& paragraph) {
    const int rects = paragraph.CalcRangeRects(0, paragraph.GetCharCount() - 1);
    float right = -1e9f;
    for (int i = 0; i < rects; ++i) {
        float quad[8]{};
        if (paragraph.GetRangeRect(i, quad))
            right = std::max({right, quad[0], quad[2], quad[4], quad[6]});
    }
    return right;
}

float BoxRight(IPDF_Paragraph& paragraph) {
    FloatPoint box[4]{};
    ReadBox(paragraph, box);
    return std::max(box[1].x, box[2].x);
}

// True when a text may wrap somewhere: at a space, or anywhere in ideographic text. A single
// word never breaks.
bool MayWrap(const QString& text) {
    constexpr char16_t kFirstIdeographic = 0x2E80;
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c.unicode() >= kFirstIdeographic; });
}

// Keeps a written paragraph's text left of rightEdge: a text that runs past it shrinks, down
// to kSmallestShrink of its size, and what still runs past wraps inside the edge.
void FitLeftOf(IPDF_Paragraph& paragraph, const QString& text, float rightEdge, float size) {
    const int last = paragraph.GetCharCount() - 1;
    if (last < 0)
        return;
    FloatPoint box[4]{};
    ReadBox(paragraph, box);
    const float left = box[0].x;
    const float room = rightEdge - left;
    const float written = TextRight(paragraph) - left;
    if (room <= 0 || written <= room)
        return;
    if (size > 0) {
        // A little under the exact share: glyph advances round, and the last glyph's ink may
        // reach past its advance.
        const float fitted = std::max(size * room / written * kFitMargin, size * kSmallestShrink);
        paragraph.SetFontSize(0, last, fitted, nullptr);
    }
    if (TextRight(paragraph) <= rightEdge + kFitSlack || !MayWrap(text))
        return;
    // Narrowing the box to the edge wraps every line that runs past it; a minimum width
    // would hold the box open.
    paragraph.SetMinWidth(0);
    paragraph.ResizeWidth(1, std::max(BoxRight(paragraph) - rightEdge, 0.0f) + kFitSlack / 2, nullptr);
}

// Moves the paragraph so that its top stands at the given height.
void AlignTop(IPDF_Paragraph& paragraph, float top) {
    FloatPoint box[4]{};
    ReadBox(paragraph, box);
    if (const float dy = top - box[3].y; dy != 0)
        paragraph.Move(0, dy, nullptr);
}

// Each translated line becomes a paragraph of its own where its source line stood.
void WriteLines(IPDF_LogicalStructAnalyser& analyser, IPDF_Font& font, float width, float rightEdge,
                const std::vector<LineRecord>& records, const std::vector<QString>& lines,
                std::vector<IPDF_Paragraph*>& written) {
    LineShift shift;
    const size_t count = std::min(records.size(), lines.size());
    for (size_t i = 0; i < count; ++i) {
        if (lines[i].isEmpty())
            continue;
        const LineRecord& record = records[i];
        const float height = Height(record.box);
        IPDF_Paragraph* line = analyser.CreateParagraph(record.caret, width, height);
        if (!line)
            continue;
        if (record.wrapped)
            line->SetMinWidth(width);
        InsertStyled(*line, font, record, lines[i]);
        FitLeftOf(*line, lines[i], rightEdge, record.size);
        AlignTop(*line, record.box[3].y);
        FloatPoint box[4]{};
        ReadBox(*line, box);
        if (const float dy = shift.Offset(); dy != 0)
            line->Move(0, dy, nullptr);
        shift.Add(Height(box) - height);
        written.push_back(line);
    }
}

// columnRight: the right edge of the page's widest text, where a translation may reach.
bool RewriteParagraph(IPDF_LogicalStructAnalyser& analyser, IPDF_Paragraph& paragraph, int index, const QString& answer,
                      IPDF_Font& font, float columnRight, std::vector<IPDF_Paragraph*>& written) {
    const std::optional<QString> translated = ExtractParagraphText(answer, index);
    if (!translated)
        return false;
    const std::vector<ParagraphLine> lines = ParagraphLines(paragraph);
    const bool severalLines = lines.size() > 1;
    const std::vector<QString> segments = SplitTranslatedLines(*translated, severalLines);
    const bool anyText = std::any_of(segments.begin(), segments.end(), [](const QString& s) { return !s.isEmpty(); });
    if (!anyText)
        return false;
    FloatPoint box[4]{};
    ReadBox(paragraph, box);
    const float width = box[1].x - box[0].x;
    const float rightEdge = std::max({box[1].x, box[2].x, columnRight});
    if (paragraph.GetLineCount() > 1)
        paragraph.SetMinWidth(width);
    if (severalLines) {
        const std::vector<LineRecord> records = ReadLines(paragraph, lines);
        paragraph.DeleteRange(0, paragraph.GetCharCount() - 1, nullptr);
        WriteLines(analyser, font, width, rightEdge, records, segments, written);
    } else {
        const LineRecord record = ReadWholeParagraph(paragraph);
        paragraph.DeleteRange(0, paragraph.GetCharCount() - 1, nullptr);
        InsertStyled(paragraph, font, record, segments.front());
        FitLeftOf(paragraph, segments.front(), rightEdge, record.size);
        AlignTop(paragraph, record.box[3].y);
    }
    written.push_back(&paragraph);
    return true;
}

}  // namespace

float LineShift::Offset() const {
    float dy = 0;
    if (down_ > kThreshold)
        dy -= down_;
    if (up_ < 0)
        dy -= up_;
    return dy;
}

void LineShift::Add(float growth) {
    if (growth > kThreshold)
        down_ += growth;
    else if (growth < 0)
        up_ += growth;
}

TranslationFace TranslationFaceFor(int languageKey) {
    for (const FaceRow& row : kFaces) {
        if (row.languageKey == languageKey)
            return {QString::fromLatin1(row.faceName), row.charset};
    }
    return {QString::fromLatin1(kDefaultFace), 0};
}

IPDF_Font* AddTranslationFont(IPDF_Document& fontDocument, const FontList* fonts, int languageKey) {
    const TranslationFace face = TranslationFaceFor(languageKey);
    if (fonts) {
        // The standard fonts at the head of the list cover Latin text alone.
        int index = fonts->FindByName(face.faceName);
        if (index < FontList::kFirstListedId && face.charset != 0)
            index = fonts->FindByCharset(face.charset);
        if (index >= FontList::kFirstListedId)
            if (IPDF_Font* font = fonts->AddToDocument(&fontDocument, index))
                return font;
    }
    PDSDK_LogFontW logFont{};
    logFont.lfWeight = kRegularWeight;
    logFont.lfCharSet = static_cast<uint8_t>(face.charset);
    const std::u16string name = face.faceName.toStdU16String();
    std::copy_n(name.begin(), std::min<size_t>(name.size(), std::size(logFont.lfFaceName) - 1), logFont.lfFaceName);
    return fontDocument.AddSystemFontW(&logFont, 0, 1);
}

int WriteTranslatedParagraphs(IPDF_Page& page, IPDF_LogicalStructAnalyser& analyser, const QString& answer,
                              IPDF_Font& font) {
    // New line paragraphs join the analyser's list: only the paragraphs there now are read.
    std::vector<IPDF_Paragraph*> source;
    for (int i = 0; i < analyser.CountParagraphs(); ++i)
        source.push_back(analyser.GetParagraph(i));
    float columnRight = 0;
    for (IPDF_Paragraph* paragraph : source)
        if (paragraph)
            columnRight = std::max(columnRight, BoxRight(*paragraph));
    std::vector<IPDF_Paragraph*> written;
    int rewritten = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] &&
            RewriteParagraph(analyser, *source[i], static_cast<int>(i), answer, font, columnRight, written))
            ++rewritten;
    }
    for (IPDF_Paragraph* paragraph : written)
        paragraph->ApplyToPage();
    page.GenerateContent();
    return rewritten;
}

QString BuildPageRequestOf(IPDF_Page& page) {
    if (!page.IsParsed())
        page.ParseContent();
    EngineHandle<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
    if (!analyser || analyser->Analyse(&page) != 1)
        return {};
    return BuildPageRequest(*analyser);
}

int TranslateParagraphsInPlace(IAiService& ai, const FontList* fonts, IPDF_Document* document, int pageIndex,
                               IPDF_Document* fontDocument, IPDF_Page* page, int kind, int reserved, int languageKey,
                               QString* errorText) {
    if (errorText)
        errorText->clear();
    EngineHandle<IPDF_Page> loaded;
    if (!page && document)
        loaded.reset(page = document->LoadPage(pageIndex));
    if (!page || !fontDocument)
        return 0;
    if (!page->IsParsed())
        page->ParseContent();
    EngineHandle<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
    if (!analyser || analyser->Analyse(page) != 1)
        return 0;
    const QString request = BuildPageRequest(*analyser);
    if (request.isEmpty() || kind != ITextActionService::kAiTextKind)
        return 0;
    QString answer;
    if (!RunAiTextRequest(ai, reserved, languageKey, request, answer, AiTextTranslateDocument, errorText))
        return 0;
    IPDF_Font* font = AddTranslationFont(*fontDocument, fonts, languageKey);
    if (!font)
        return 0;
    WriteTranslatedParagraphs(*page, *analyser, answer, *font);
    return 1;
}

}  // namespace translate
