/*
 * Fills a page's object list by hand, without parsing any content, so that the content writer can
 * be tested alone. The constructor makes a page without Contents in the scratch document and wraps
 * it in an empty list; AddRect and AddText append to that list. Written turns the list into text
 * and hands it back, while StoredContent reads the stream held by the page dictionary, so it needs
 * a page that has been written first.
 */
#include "writer_fixture.h"

#include "pdf-extensions/content_writer.h"

namespace writer_test {

SharedColorState Colors(const PaintColor& fill, const PaintColor& stroke) {
    ColorStateData data;
    data.SetFillColor(fill);
    data.SetStrokeColor(stroke);
    return SharedColorState::Make(std::move(data));
}

WriterPage::WriterPage() : pageDict_(pdf_.AddPage(nullptr)) {
    fonts_.Bind(pdf_.Doc());
    page_ = std::make_unique<PageContentObjects>(&fonts_, pageDict_);
}

// The font is created on first use and then shared by the text objects added later.
std::shared_ptr<PdfFont> WriterPage::Helvetica() {
    if (!helvetica_)
        helvetica_ = fonts_.GetFont(
            pdf_.Parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    return helvetica_;
}

PagePathObject& WriterPage::AddRect(float x, float y, float w, float h, const SharedColorState& colors,
                                    PathFillRule fill, bool stroke) {
    auto object = std::make_unique<PagePathObject>();
    PathData path;
    path.AppendRect(x, y, w, h);
    object->SetPath(std::move(path));
    object->SetPaint(fill, stroke);
    object->States().colorState = colors;
    object->States().graphState = SharedGraphState::Make(GraphStateData{});
    object->States().generalState = SharedGeneralState::Make(GeneralStateData{});
    // The box is computed last, once the path and paint are set.
    object->CalcBoundingBox();
    // Append takes ownership; the double dereference goes through the list's owning pointer to the
    // object, which stays with the page.
    return static_cast<PagePathObject&>(**page_->Append(std::move(object)));
}

PageTextObject& WriterPage::AddText(const std::string& text, float x, float y, float size,
                                    const SharedColorState& colors) {
    auto object = std::make_unique<PageTextObject>();
    TextStateData state;
    state.font = Helvetica();
    state.fontSize = size;
    object->States().textState = SharedTextState::Make(std::move(state));
    object->States().colorState = colors;
    std::vector<TextObjectChar> chars;
    // Reading the bytes as unsigned keeps codes above 127 from turning negative.
    for (unsigned char c : text)
        chars.push_back(TextObjectChar{c, 0});
    object->SetChars(std::move(chars));
    object->SetOrigin(x, y);
    return static_cast<PageTextObject&>(**page_->Append(std::move(object)));
}

std::string WriterPage::Written(bool* failed) {
    ContentWriter writer(page_.get());
    std::string out;
    const bool ok = writer.WriteObjectList(out);
    if (failed)
        *failed = !ok;
    return out;
}

std::string WriterPage::StoredContent() {
    return pdf_.StreamText(pdf_dict_get(pdf_.Ctx(), pageDict_, PDF_NAME(Contents)));
}

}  // namespace writer_test
