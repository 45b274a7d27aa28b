// Invoice pages for the recogniser's tests, written through the engine in Noto Sans CJK SC,
// and what independent tools read of them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_InvoiceRecognizer.h"
#include "support/engine_handles.h"

namespace invoice_test {

// One text object. Its origin is at (x, y); or, with afterPrevious, its ink starts x units
// right of the previous text's ink, on the previous text's baseline.
struct PrintedText {
    float x = 0;
    float y = 0;
    std::u16string text;
    float size = 9;
    int color = 0x000000;  // 0xRRGGBB
    bool afterPrevious = false;
    bool latin = false;  // in DejaVu Sans, which shows the yen sign U+00A5
    // Column headers printed as one object: each entry of columns starts at its x (the text
    // above is then unused).
    std::vector<std::pair<float, std::u16string>> columns;
};

class InvoiceLayout {
public:
    InvoiceLayout& Text(float x, float y, std::u16string text, float size = 9, int color = 0x000000);
    // The next text, its ink gap units right of the previous text's ink.
    InvoiceLayout& After(float gap, std::u16string text, int color = 0x000000);
    // The text added last is printed in DejaVu Sans.
    InvoiceLayout& InLatinFont();
    // One object per character, top to bottom from y, step units apart.
    InvoiceLayout& Stacked(float x, float y, float step, const std::u16string& characters);
    // Several column headers in one object, each starting at its x.
    InvoiceLayout& RunTogether(float y, std::vector<std::pair<float, std::u16string>> columns);
    // The whole row of texts at one baseline, each at its x.
    InvoiceLayout& Row(float y, const std::vector<std::pair<float, std::u16string>>& texts);

    const std::vector<PrintedText>& Texts() const { return texts_; }

private:
    std::vector<PrintedText> texts_;
};

// Writes a one-page PDF (600 x 400 points) through the engine; each text is one text object.
std::filesystem::path WriteInvoice(const InvoiceLayout& layout, const std::string& name);
// A copy of the file whose page content is drawn as a form XObject placed at (dx, dy).
std::filesystem::path WrapPageInForm(const std::filesystem::path& file, float dx, float dy);
// A copy of the first file with the second file's page drawn over it, through a form inside
// a form whose placements, (0, lift) and (0, -lift), cancel out.
std::filesystem::path OverlayThroughNestedForms(const std::filesystem::path& base, const std::filesystem::path& overlay,
                                                float lift);

// The first page of a file, parsed, and a recogniser that has read it.
class RecognizedInvoice {
public:
    explicit RecognizedInvoice(const std::filesystem::path& file);
    ~RecognizedInvoice();
    RecognizedInvoice(const RecognizedInvoice&) = delete;
    RecognizedInvoice& operator=(const RecognizedInvoice&) = delete;

    IPDF_InvoiceRecognizer& Recognizer() { return *recognizer_; }
    IPDF_Page* Page() { return page_; }

private:
    pelcaro_test::DocumentPtr document_;
    IPDF_Page* page_ = nullptr;
    pelcaro_test::Released<IPDF_InvoiceRecognizer> recognizer_;
};

// The text with fullwidth forms of ASCII characters ("：", "（", "２") as the ASCII ones.
std::u16string HalfWidth(std::u16string text);
// The lines pdftotext -layout reads from the first page, spaces removed and fullwidth forms
// of ASCII characters made ASCII (it reads some characters of a Chinese font as their
// fullwidth forms).
std::vector<std::string> LayoutLinesWithoutSpaces(const std::filesystem::path& file);

std::string Utf8(const std::u16string& text);

}  // namespace invoice_test
