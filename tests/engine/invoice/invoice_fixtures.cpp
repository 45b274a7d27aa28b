/*
 * Builds the invoice PDFs that the tests recognise, and reads them back. The layout calls only
 * queue texts; WriteInvoice then turns the queue into text objects in order, carrying the end and
 * baseline of one text over to the next, so the order of the calls matters. The form helpers take
 * a finished file, rework its first page with qpdf and save a copy beside it. Reading back goes
 * two ways: RecognizedInvoice through the engine, and LayoutLinesWithoutSpaces through pdftotext
 * as an independent check.
 */
#include "invoice_fixtures.h"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <sstream>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "core/objects/text_object.h"
#include "core/text_encoding.h"
#include "pdsdk.h"
#include "implementation/page_object.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace invoice_test {

namespace {

// FormOfPage repeats this size in its /BBox, which clips what the form draws, so the two must
// change together.
constexpr float kPageWidth = 600;
constexpr float kPageHeight = 400;

PageTextObject* LibraryText(IPDF_PageObject* object) {
    return static_cast<PageObjectImpl*>(object)->Object()->AsText();
}

// Where the text's characters start and end along the baseline (its bounds hold each
// glyph's whole font box).
std::pair<float, float> Span(IPDF_PageObject* object) {
    // Measures along x only, which fits the level, unscaled texts that WriteInvoice places.
    const PageTextObject* text = LibraryText(object);
    return {text->Origin().x, text->Origin().x + text->Advance()};
}

// Spaces the characters of the one object so that each column's wording starts at its x:
// the room before a column goes into the adjustment after the previous column's last
// character, as a TJ array holds it.
void SpreadColumns(IPDF_PageObject* object, const PrintedText& header) {
    PageTextObject* text = LibraryText(object);
    ASSERT_NE(text, nullptr);
    std::vector<TextObjectChar> chars = text->Chars();
    size_t end = 0;
    for (size_t k = 0; k + 1 < header.columns.size(); ++k) {
        // Counts UTF-16 units as characters, so the wording must not need surrogate pairs.
        end += header.columns[k].second.size();
        ASSERT_LT(end, chars.size());
        const float nextStart = text->CharPositions()[end].start;
        const float wanted = header.columns[k + 1].first - header.columns.front().first;
        // Adjustments are thousandths of the size and, as in a TJ array, a negative one moves
        // right. With size 9, a four-character column at 150 and the next at 215, the next starts
        // at 36 and should start at 65, so the adjustment is -29 * 1000 / 9, about -3222.
        chars[end - 1].adjustAfter = -(wanted - nextStart) * 1000 / header.size;
        // Set after each column, because the next round reads CharPositions again and needs the
        // shifts made so far.
        text->SetChars(chars);
    }
}

// The classic locale keeps the decimal point a dot and adds no grouping, as PDF syntax needs.
// Offsets must stay below a million: beyond that the stream switches to an exponent, which PDF
// numbers do not have.
std::string Number(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

QPDFObjectHandle FirstPage(QPDF& pdf) { return QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle(); }

// A form XObject of the page's content as it stands now, with the page's resources.
QPDFObjectHandle FormOfPage(QPDF& pdf, QPDFObjectHandle page) {
    Pl_Buffer buffer("page content");
    QPDFPageObjectHelper(page).pipeContents(&buffer);
    // getBuffer hands over ownership, hence the unique_ptr.
    std::unique_ptr<Buffer> content(buffer.getBuffer());
    QPDFObjectHandle form = QPDFObjectHandle::newStream(
        &pdf, std::string(reinterpret_cast<const char*>(content->getBuffer()), content->getSize()));
    // Replaces the whole dictionary, so it has to come before /Resources is added.
    form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 600 400] >>"));
    form.getDict().replaceKey("/Resources", page.getKey("/Resources"));
    return form;
}

std::filesystem::path Written(QPDF& pdf, const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    // For example, plain_invoice.pdf with "-in-form" becomes plain_invoice-in-form.pdf in the same
    // folder. The suffix must not be empty: qpdf may still read from the input while it writes.
    out.replace_filename(file.stem().string() + suffix + ".pdf");
    QPDFWriter writer(pdf, out.c_str());
    writer.write();
    return out;
}

}  // namespace

InvoiceLayout& InvoiceLayout::Text(float x, float y, std::u16string text, float size, int color) {
    PrintedText printed;
    printed.x = x;
    printed.y = y;
    printed.text = std::move(text);
    printed.size = size;
    printed.color = color;
    texts_.push_back(std::move(printed));
    return *this;
}

InvoiceLayout& InvoiceLayout::After(float gap, std::u16string text, int color) {
    PrintedText printed;
    // For a text placed after another, x holds the gap, and WriteInvoice takes the baseline from
    // the text before it.
    printed.x = gap;
    printed.text = std::move(text);
    printed.size = texts_.empty() ? 9 : texts_.back().size;
    printed.color = color;
    printed.afterPrevious = true;
    texts_.push_back(std::move(printed));
    return *this;
}

InvoiceLayout& InvoiceLayout::InLatinFont() {
    // Needs a text added before it, since back() on an empty list is undefined.
    texts_.back().latin = true;
    return *this;
}

InvoiceLayout& InvoiceLayout::Stacked(float x, float y, float step, const std::u16string& characters) {
    for (char16_t c : characters) {
        Text(x, y, std::u16string(1, c));
        // y is the function's own copy and serves as the running baseline: from 200 with step 10,
        // three characters stand at 200, 190 and 180.
        y -= step;
    }
    return *this;
}

InvoiceLayout& InvoiceLayout::RunTogether(float y, std::vector<std::pair<float, std::u16string>> columns) {
    PrintedText header;
    // Read before the columns are moved away below. There must be at least one column, and the
    // first one places the whole object.
    header.x = columns.front().first;
    header.y = y;
    for (const auto& column : columns)
        header.text += column.second;
    header.columns = std::move(columns);
    texts_.push_back(std::move(header));
    return *this;
}

InvoiceLayout& InvoiceLayout::Row(float y, const std::vector<std::pair<float, std::u16string>>& texts) {
    for (const auto& [x, text] : texts)
        Text(x, y, text);
    return *this;
}

std::filesystem::path WriteInvoice(const InvoiceLayout& layout, const std::string& name) {
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->CreateNew(kPageWidth, kPageHeight, 1), 1);
    IPDF_Font* cjk = document->AddFontByNameCharset("Noto Sans CJK SC", 134, 0);
    IPDF_Font* latin = document->AddFontByNameCharset("DejaVu Sans", 0, 0);
    EXPECT_TRUE(cjk && latin);
    // Declared after the document and before the creator, so that destruction runs creator, page,
    // document.
    pelcaro_test::Released<IPDF_Page> page(document->LoadPage(0));
    page->ParseContent();
    float previousEnd = 0;
    float baseline = 0;
    for (const PrintedText& text : layout.Texts()) {
        const float y = text.afterPrevious ? baseline : text.y;
        IPDF_PageObject* object = page->AddTextObject(text.text.c_str(), text.afterPrevious ? 0 : text.x, y,
                                                      text.latin ? latin : cjk, text.size, text.color);
        EXPECT_NE(object, nullptr) << Utf8(text.text);
        // Leaves previousEnd and baseline alone, so a following text placed by gap joins the last
        // one that was added.
        if (!object)
            continue;
        if (!text.columns.empty())
            SpreadColumns(object, text);
        // The object was created at x = 0 and is now shifted into place. After a text ending at
        // 456, a gap of 7 moves it by 463, less whatever its own start already is.
        if (text.afterPrevious)
            object->SetMatrix(previousEnd + text.x - Span(object).first, 0);
        // Measured after spreading and shifting, so it includes both.
        previousEnd = Span(object).second;
        baseline = y;
    }
    // Puts the added objects into the page's content, so it must run before the save.
    page->GenerateContent();
    const std::filesystem::path file = pelcaro_test::NewTempFolder("invoice") / (name + ".pdf");
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    EXPECT_TRUE(creator->Attach(document.get(), 0));
    EXPECT_EQ(creator->SaveToFile(file.string().c_str(), nullptr, nullptr), kSaveDone);
    return file;
}

std::filesystem::path WrapPageInForm(const std::filesystem::path& file, float dx, float dy) {
    QPDF pdf;
    pdf.processFile(file.c_str());
    QPDFObjectHandle page = FirstPage(pdf);
    QPDFObjectHandle form = FormOfPage(pdf, page);
    // A new dictionary, not an edit of the old one: the form now holds the old one, and adding
    // /Fx0 there would make the form a resource of itself.
    page.replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
    page.getKey("/Resources").getKey("/XObject").replaceKey("/Fx0", form);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(
                                     &pdf, "q 1 0 0 1 " + Number(dx) + " " + Number(dy) + " cm /Fx0 Do Q\n"));
    return Written(pdf, file, "-in-form");
}

std::filesystem::path OverlayThroughNestedForms(const std::filesystem::path& base, const std::filesystem::path& overlay,
                                                float lift) {
    QPDF target;
    target.processFile(base.c_str());
    QPDF source;
    source.processFile(overlay.c_str());
    // source has to outlive the Written call, because qpdf may fetch a copied stream's data only
    // when the target is written.
    QPDFObjectHandle inner = target.copyForeignObject(FormOfPage(source, FirstPage(source)));
    QPDFObjectHandle outer = QPDFObjectHandle::newStream(&target, "q 1 0 0 1 0 " + Number(lift) + " cm /In Do Q\n");
    // The box is far larger than the page so that it does not clip the lifted content.
    outer.replaceDict(
        QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [-1000 -1000 2000 2000] "
                                "/Resources << /XObject << >> >> >>"));
    outer.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/In", inner);
    QPDFPageObjectHelper page(FirstPage(target));
    // Asks for a private copy if the resources are shared, so that adding /Out affects this page
    // alone.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.hasKey("/XObject"))
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.getKey("/XObject").replaceKey("/Out", outer);
    // This q and the Q that opens the last stream enclose the base content, so a matrix it leaves
    // behind does not move the overlay. With lift 50, a text at 350 goes to 400 in the outer form
    // and back to 350 on the page.
    page.addPageContents(QPDFObjectHandle::newStream(&target, "q\n"), true);
    page.addPageContents(QPDFObjectHandle::newStream(&target, "Q q 1 0 0 1 0 " + Number(-lift) + " cm /Out Do Q\n"),
                         false);
    return Written(target, base, "-overlaid");
}

RecognizedInvoice::RecognizedInvoice(const std::filesystem::path& file)
    : document_(PDSDK_NewDocument()), recognizer_(PDSDK_CreateFapiaoRecg()) {
    EXPECT_EQ(document_->LoadFromFile(file.string().c_str(), 0), 0) << file;
    page_ = document_->LoadPage(0);
    EXPECT_NE(page_, nullptr) << file;
    // A constructor cannot use a fatal assertion, so it stops here by hand, with a recogniser that
    // has read nothing.
    if (!page_)
        return;
    page_->ParseContent();
    recognizer_->Recognize(page_);
}

RecognizedInvoice::~RecognizedInvoice() {
    // The recogniser goes first, then the page; the document follows by itself when the members
    // are destroyed after this body.
    recognizer_.reset();
    if (page_)
        page_->Release();
}

std::u16string HalfWidth(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'\uFF01' && c <= u'\uFF5E')
            c = static_cast<char16_t>(c - 0xFEE0);
    return text;
}

std::vector<std::string> LayoutLinesWithoutSpaces(const std::filesystem::path& file) {
    std::string output;
    EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-layout", "-f", "1", "-l", "1", file.string(), "-"}, &output), 0);
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // Working on UTF-8 bytes is sound, as no multi-byte character contains the byte 0x20.
        std::erase(line, ' ');
        if (!line.empty())
            lines.push_back(Utf8(HalfWidth(pdsdk::Utf8ToUtf16(line))));
    }
    return lines;
}

std::string Utf8(const std::u16string& text) { return pdsdk::Utf16ToUtf8(text); }

}  // namespace invoice_test
