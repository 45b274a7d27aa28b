/*
 * Turns the text of one page into the character records the compare works on, in two passes.
 * ReadPageTextChars loads the page, walks its characters, drops the unusable ones and puts each
 * box in order. ExtractCompareChars runs that pass first, then applies the ignore options and adds
 * the comparison key. The records hold plain values, so nothing in them refers to the page after
 * the call.
 */
#include "translate-compare/compare/CompareCharExtraction.h"

#include <QChar>

#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "base/engine/EngineHandle.h"

namespace {

// Different unreadable glyphs share this one code, so keeping it would make unrelated characters
// look equal.
constexpr uint16_t kReplacementCharacter = 0xFFFD;

bool IsCompareSpace(uint16_t code) {
    return code == 0x20 || code == 0x09 || code == 0x0D || code == 0x0A || code == 0xA0 || code == 0x3000 ||
           QChar(code).isSpace();
}

// ASCII symbols such as $, + and < count as punctuation here too.
bool IsComparePunctuation(uint16_t c) {
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF65);
}

}  // namespace

bool InHeaderFooterBand(float cy, float pageHeight, const CompareOptions& options) {
    if (pageHeight <= 0)
        return false;
    // Page space has y upwards, so the header is the high end. With both ratios at 0.1 and a
    // height of 800, centres above 720 or below 80 are in a band.
    return cy > (1 - options.headerRatio) * pageHeight || cy < pageHeight * options.footerRatio;
}

bool ReadPageTextChars(IPDF_Document* document, int pageIndex, std::vector<PageTextChar>& chars, float* pageHeight,
                       bool markInventedSpaces) {
    chars.clear();
    if (!document || pageIndex < 0 || pageIndex >= document->GetPageCount())
        return false;
    EngineHandle<IPDF_Page> page(document->LoadPage(pageIndex));
    if (!page)
        return false;
    if (!page->IsParsed())
        page->ParseContent();
    // The height is set even when the text then cannot be read, but stays untouched when the page
    // is missing.
    if (pageHeight)
        *pageHeight = page->GetHeight();
    EngineHandle<IPDF_PageText> text(page->CreatePageText());
    if (!text)
        return false;
    if (markInventedSpaces)
        text->LoadMarkingInventedSpaces();
    else
        text->Load();
    const int count = text->CountChars();
    // A negative count must become 0 before the cast, which would otherwise ask for a huge
    // reservation.
    chars.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index) {
        PageCharInfo info{};
        text->GetCharInfo(index, &info);
        if (info.unicode == 0 || info.unicode == kReplacementCharacter || info.flag == kPageCharGenerated)
            continue;
        PageTextChar c;
        c.code = info.unicode;
        c.originX = info.originX;
        c.originY = info.originY;
        c.left = std::min(info.left, info.right);
        c.right = std::max(info.left, info.right);
        // The smaller y is the bottom: a reported top of 700 and bottom of 712 are stored as
        // bottom 700 and top 712.
        c.bottom = std::min(info.top, info.bottom);
        c.top = std::max(info.top, info.bottom);
        c.fontSize = info.fontSize;
        c.invented = info.flag == kPageCharInvented;
        chars.push_back(c);
    }
    return true;
}

std::vector<CompareChar> ExtractCompareChars(IPDF_Document* document, int pageIndex, const CompareOptions& options) {
    std::vector<PageTextChar> read;
    float height = 0;
    std::vector<CompareChar> chars;
    if (!ReadPageTextChars(document, pageIndex, read, &height, true))
        return chars;
    chars.reserve(read.size());
    for (const PageTextChar& r : read) {
        if (options.ignoreHeaderFooter && InHeaderFooterBand((r.top + r.bottom) / 2, height, options))
            continue;
        const bool space = IsCompareSpace(r.code);
        if (space && options.ignoreSpaces)
            continue;
        // Some spaces, such as U+3000, also fall in the punctuation ranges. Testing for a space
        // first leaves them to ignoreSpaces alone.
        if (!space && options.ignorePunctuation && IsComparePunctuation(r.code))
            continue;
        CompareChar c;
        c.code = r.code;
        // The code stays as read and only the key is folded: with ignoreCase an "A" has code 0x41
        // and key 0x61.
        c.key = options.ignoreCase ? QChar(r.code).toLower().unicode() : r.code;
        c.originX = r.originX;
        c.originY = r.originY;
        c.left = r.left;
        c.top = r.top;
        c.right = r.right;
        c.bottom = r.bottom;
        c.fontSize = r.fontSize;
        c.invented = r.invented;
        chars.push_back(c);
    }
    return chars;
}
