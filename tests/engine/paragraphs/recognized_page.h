// Paragraphs recognised on a hand-made page, and a compact description of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hand_made_pdf.h"

#include "paragraphs/para_recognizer.h"

namespace paragraphs_test {

// The blocks as text: blocks joined by " || ", lines by " / ", each piece in brackets;
// a skewed line starts with "~".
std::string Describe(const ParaRecognizer& recognizer);
// The piece's text as UTF-8.
std::string Utf8(const ParaTextPiece& piece);
// True when the box holds every glyph box of the block's pieces (with a small tolerance).
bool BoxEnclosesCharacters(const ParaBlock& block);

}  // namespace paragraphs_test

namespace paragraphs_test {

// A one-page PDF (200 x 200 unless told) whose content may use these resources:
// /F1 Helvetica, /F2 Times-Bold, /F3 Courier, /F4 ZapfDingbats (a family without bold or italic faces), /C1 a Chinese font written horizontally, /V1 the same
// written vertically (both over UCS-2 codes), /G0 a graphic state with fill alpha 0, and /X1 a form XObject showing "In form"
// and "too" on one baseline.
std::string PageWithFonts(const std::string& content, const std::string& mediaBox = "0 0 200 200");

// A page recognised as the structure analyser does it (page content, default rules).
struct Recognized {
    explicit Recognized(const std::string& content);
    const ParaBlock& Block(size_t i) const;
    ParaBlock& Block(size_t i);

    objects_test::OpenedPage page;
    std::unique_ptr<ParaRecognizer> recognizer;
};

// The first line of the page's first block, for pages of one line.
ParaLine& OnlyLine(Recognized& page);
// The text of each line of the block.
std::vector<std::u16string> LineTexts(const ParaBlock& block);
// The text objects of the content in their order, each followed by "|".
std::u16string ContentText(const ContentObjects& holder);

}  // namespace paragraphs_test
