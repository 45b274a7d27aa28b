/*
 * Builds one-page PDFs from a content stream, runs the paragraph recogniser over them and turns
 * the outcome into strings and lists that tests compare. The content passes through PageWithFonts
 * into raw PDF bytes, the Recognized constructor opens these and hands the page model to a
 * ParaRecognizer, and the other functions read back either the recognised blocks or the model's
 * own objects. The recogniser works on a pointer to that model, so the page is opened first and,
 * being declared first, destroyed last. When the page does not load there is no recogniser, and
 * Block and OnlyLine must not be called.
 */
#include "recognized_page.h"

#include <vector>

#include "core/text_encoding.h"
#include "support/raw_pdf.h"

namespace paragraphs_test {

std::string Utf8(const ParaTextPiece& piece) { return pdsdk::Utf16ToUtf8(piece.Text()); }

std::string Describe(const ParaRecognizer& recognizer) {
    std::string out;
    for (const auto& block : recognizer.Blocks()) {
        // The block separator depends on text already written, so a leading block without lines
        // leaves no trace, while a line without pieces still gets its separator.
        if (!out.empty())
            out += " || ";
        bool firstLine = true;
        for (const auto& line : block->lines) {
            if (!firstLine)
                out += " / ";
            firstLine = false;
            if (line->skewed)
                out += "~";
            for (const auto& piece : line->pieces)
                out += "[" + Utf8(*piece) + "]";
        }
    }
    return out;
}

bool BoxEnclosesCharacters(const ParaBlock& block) {
    // Absorbs float rounding between the block's box and the rectangles of its text objects.
    constexpr float kSlack = 0.01f;
    const ParaQuad& box = block.box;
    for (const auto& line : block.lines)
        for (const auto& piece : line->pieces) {
            // y0 is held against the bottom and y1 against the top, so both boxes have y growing
            // upwards.
            const fz_rect r = piece->TextObject()->GetRect();
            if (r.x0 < box.Left() - kSlack || r.x1 > box.Right() + kSlack || r.y0 < box.Bottom() - kSlack ||
                r.y1 > box.Top() + kSlack)
                return false;
        }
    // A block without lines or pieces also ends here and counts as enclosed.
    return true;
}

namespace {

// A form XObject showing "In form" and "too" on one baseline.
std::string FormStream() {
    const std::string content = "BT /F1 12 Tf 20 100 Td (In form) Tj ET BT /F1 12 Tf 80 100 Td (too) Tj ET";
    // /Length counts the content alone, without the line feed before endstream. Font 5 0 R is the
    // Helvetica entry of PageWithFonts.
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> /Length " +
           std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

}  // namespace

std::string PageWithFonts(const std::string& content, const std::string& mediaBox) {
    // The references inside the bodies count on position: the first entry is object 1, the page 3,
    // its content 4, Helvetica 5 and the form 14. A new entry therefore goes at the end, or the
    // references after it must be renumbered.
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox +
            "] /Resources << /Font << /F1 5 0 R /F2 6 0 R /C1 7 0 R /V1 10 0 R /F3 12 0 R /F4 13 0 R >> /ExtGState << "
            "/G0 11 0 R >> /XObject << /X1 14 0 R >> >> "
            "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H /DescendantFonts [8 0 R] >>",
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (GB1) /Supplement 2 >> /FontDescriptor 9 0 R /DW 1000 >>",
        "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
        "/Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-V /DescendantFonts [8 0 R] >>",
        "<< /Type /ExtGState /ca 0 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>",
        FormStream(),
    };
    return pelcaro_test::RawPdf(bodies);
}

}  // namespace paragraphs_test

namespace paragraphs_test {

Recognized::Recognized(const std::string& content) : page(PageWithFonts(content)) {
    if (page.Loaded()) {
        recognizer = std::make_unique<ParaRecognizer>(&page.Model(), false);
        recognizer->Recognize();
    }
}

const ParaBlock& Recognized::Block(size_t i) const {
    // Walks from the first block without a bounds check, so i must be below the number of blocks.
    // The outer star goes through the pointer the list holds.
    return **std::next(recognizer->Blocks().begin(), static_cast<long>(i));
}

ParaBlock& Recognized::Block(size_t i) { return **std::next(recognizer->Blocks().begin(), static_cast<long>(i)); }

ParaLine& OnlyLine(Recognized& page) { return *page.Block(0).lines.front(); }

std::vector<std::u16string> LineTexts(const ParaBlock& block) {
    std::vector<std::u16string> texts;
    for (const auto& line : block.lines)
        texts.push_back(line->Text());
    return texts;
}

std::u16string ContentText(const ContentObjects& holder) {
    std::u16string text;
    // Objects that are not text are skipped; a text object without characters still shows as a
    // bare "|".
    for (const auto& object : holder)
        if (const PageTextObject* t = object->AsText())
            text += t->GetUnicodeText() + u"|";
    return text;
}

}  // namespace paragraphs_test
