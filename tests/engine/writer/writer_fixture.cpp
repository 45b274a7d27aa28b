#include "writer_fixture.h"

#include "pdf-extensions/content_writer.h"

namespace writer_test {

CPDF_ColorState Colors(const CPDF_Color& fill, const CPDF_Color& stroke) {
    CPDF_ColorStateData data;
    data.SetFillColor(fill);
    data.SetStrokeColor(stroke);
    return CPDF_ColorState::Make(std::move(data));
}

WriterPage::WriterPage() : pageDict_(pdf_.AddPage(nullptr)) {
    fonts_.Bind(pdf_.Doc());
    page_ = std::make_unique<CPDF_Page>(&fonts_, pageDict_);
}

std::shared_ptr<CPDF_Font> WriterPage::Helvetica() {
    if (!helvetica_)
        helvetica_ = fonts_.GetFont(
            pdf_.Parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    return helvetica_;
}

CPDF_PathObject& WriterPage::AddRect(float x, float y, float w, float h, const CPDF_ColorState& colors,
                                     CPDF_FillRule fill, bool stroke) {
    auto object = std::make_unique<CPDF_PathObject>();
    CPDF_Path path;
    path.AppendRect(x, y, w, h);
    object->SetPath(std::move(path));
    object->SetPaint(fill, stroke);
    object->States().colorState = colors;
    object->States().graphState = CPDF_GraphState::Make(CPDF_GraphStateData{});
    object->States().generalState = CPDF_GeneralState::Make(CPDF_GeneralStateData{});
    object->CalcBoundingBox();
    return static_cast<CPDF_PathObject&>(**page_->Append(std::move(object)));
}

CPDF_TextObject& WriterPage::AddText(const std::string& text, float x, float y, float size,
                                     const CPDF_ColorState& colors) {
    auto object = std::make_unique<CPDF_TextObject>();
    CPDF_TextStateData state;
    state.font = Helvetica();
    state.fontSize = size;
    object->States().textState = CPDF_TextState::Make(std::move(state));
    object->States().colorState = colors;
    std::vector<CPDF_TextChar> chars;
    for (unsigned char c : text)
        chars.push_back(CPDF_TextChar{c, 0});
    object->SetChars(std::move(chars));
    object->SetOrigin(x, y);
    return static_cast<CPDF_TextObject&>(**page_->Append(std::move(object)));
}

std::string WriterPage::Written(bool* failed) {
    CPDF_ContentWriter writer(page_.get());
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
