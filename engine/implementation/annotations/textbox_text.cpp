// The text of a text box: the text objects of its normal appearance, laid out again where
// the text area starts, or replaced wholesale by plain text in one style.
#include <algorithm>
#include <vector>

#include "annotations/appearance_draw.h"
#include "annotations/appearance_store.h"
#include "annotations/dict_access.h"
#include "annotations/freetext_appearance.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "core/text_encoding.h"
#include "paragraphs/para_block.h"
#include "pdf-extensions/content_writer.h"
#include "implementation/annotations/textbox_annot.h"
#include "implementation/document.h"
#include "implementation/font.h"
#include "implementation/page.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

constexpr int kMaxResourceDepth = 8;

// A clean slate for the text objects of a new stream: the identity matrix, and resources
// the writer can name the fonts in.
void PrepareTextStream(pdf_obj* stream) {
    PutNumbers(stream, "Matrix", {1, 0, 0, 1, 0, 0});
    EnsureDict(stream, "Resources");
}

// The text objects as content of the stream (their fonts named in its resources); empty
// when writing fails.
std::string WriteTexts(FormContentObjects& form) {
    std::string out;
    ContentWriter writer(&form);
    if (!writer.WriteObjectList(out))
        return {};
    return out;
}

// Where a line of text lies as the box lays it out: from its origin to its advance, from the
// font's descent to its ascent (glyph boxes of fonts without outlines of their own are the
// whole font box, which would shift the text).
fz_rect LineExtent(const PageObject& object) {
    const PageTextObject* text = object.AsText();
    const PdfFont* font = text ? text->Font() : nullptr;
    if (!font)
        return object.GetRect();
    const float scale = text->FontSize() / 1000;
    const fz_rect box = fz_make_rect(0, font->Descent() * scale, text->Advance(), font->Ascent() * scale);
    return fz_transform_rect(box, text->TextMatrix());
}

// Where the object's text stands: the baseline of a text object, the top of anything else.
float BaselineOf(const PageObject& object) {
    const PageTextObject* text = object.AsText();
    return text ? fz_transform_point(fz_make_point(0, 0), text->TextMatrix()).y : object.GetRect().y1;
}

// Lines in reading order, top to bottom, so that the first paragraph found in the
// appearance starts with the first line. The pieces of one line share its baseline and keep
// their order, whatever their sizes: a taller piece sorted before the text left of it would
// read as a line of its own.
void SortTopDown(std::vector<std::unique_ptr<PageObject>>& objects) {
    std::stable_sort(objects.begin(), objects.end(),
                     [](const auto& a, const auto& b) { return BaselineOf(*a) > BaselineOf(*b); });
}

fz_rect ExtentOf(const std::vector<const PageObject*>& objects) {
    fz_rect box = fz_empty_rect;
    for (const PageObject* object : objects)
        box = fz_is_empty_rect(box) ? LineExtent(*object) : fz_union_rect(box, LineExtent(*object));
    return box;
}

// Sets /CA and /ca of every graphics state of the resources, and of the forms they hold
// down to eight levels.
void SetOpacityInResources(pdf_obj* resources, int depth, float opacity) {
    if (!resources || depth > kMaxResourceDepth)
        return;
    pdf_obj* states = Get(resources, "ExtGState");
    fz_context* ctx = Ctx();
    const int count = IsDict(states) ? pdf_dict_len(ctx, states) : 0;
    for (int i = 0; i < count; ++i) {
        pdf_obj* state = nullptr;
        TryMu(ctx, [&] { state = pdf_resolve_indirect_chain(ctx, pdf_dict_get_val(ctx, states, i)); });
        if (IsDict(state)) {
            PutNumber(state, "CA", opacity);
            PutNumber(state, "ca", opacity);
        }
    }
    pdf_obj* forms = Get(resources, "XObject");
    const int formCount = IsDict(forms) ? pdf_dict_len(ctx, forms) : 0;
    for (int i = 0; i < formCount; ++i) {
        pdf_obj* form = nullptr;
        TryMu(ctx, [&] { form = pdf_resolve_indirect_chain(ctx, pdf_dict_get_val(ctx, forms, i)); });
        if (IsStream(form)) {
            pdf_obj* inner = Get(form, "Resources");
            SetOpacityInResources(IsDict(inner) ? inner : nullptr, depth + 1, opacity);
        }
    }
}

}  // namespace

std::string TextBoxAnnot::TextContent(fz_rect* textBounds, fz_matrix* placement) {
    *textBounds = fz_empty_rect;
    *placement = fz_identity;
    PageImpl* page = Page();
    pdf_obj* stream = NormalAppearance(Dict());
    if (!page || !page->Document() || !stream)
        return {};
    DocumentFonts* fonts = &page->Document()->ModelFonts();
    // The objects of the form are in its space after /Matrix; the appearance maps that onto
    // /Rect (the one it was made for while the text area is resized).
    const fz_matrix toPage =
        appearanceRect_ ? AppearanceToRect(*appearanceRect_, stream) : AppearanceToRect(Dict(), stream);
    *placement = toPage;
    std::vector<std::unique_ptr<PageObject>> texts = TextObjects(stream);
    if (texts.empty())
        return {};
    SortTopDown(texts);
    std::vector<const PageObject*> placed;
    for (auto& text : texts) {
        text->Transform(toPage);
        placed.push_back(text.get());
    }
    const fz_rect bounds = ExtentOf(placed);
    // Empty lines above the text keep it where the user put it, below them.
    float top = bounds.y1;
    for (const auto& line : LinePlaces(savedBlock_.get(), false))
        top = std::max(top, fz_transform_point_xy(line->box.Left(), line->box.Top(), toPage).y);
    PageRect area{};
    GetTextRect(&area);
    const fz_matrix shift = fz_translate(area.left - bounds.x0, area.top - top);
    *placement = fz_concat(toPage, shift);
    PrepareTextStream(stream);
    FormContentObjects form(fonts, stream, nullptr);
    for (auto& text : texts) {
        text->Transform(shift);
        // The box's own opacity and marks wrap the text again when the stream is written.
        text->Marks() = SharedContentMark();
        text->States().generalState = SharedGeneralState::Make(GeneralStateData{});
        form.Append(std::move(text));
    }
    *textBounds = fz_transform_rect(bounds, shift);
    return WriteTexts(form);
}

bool TextBoxAnnot::KeepsRichAppearance() {
    pdf_obj* stream = NormalAppearance(Dict());
    if (!stream || !Has(Dict(), "RC") || TextUtf8(Get(Dict(), "Contents")).empty())
        return false;
    const float opacity = std::clamp(static_cast<float>(NumberAt(Dict(), "CA").value_or(1)), 0.0f, 1.0f);
    pdf_obj* resources = Get(stream, "Resources");
    if (!IsDict(resources))
        return true;
    SetOpacityInResources(resources, 0, opacity);
    return true;
}

void TextBoxAnnot::SetText(const char16_t* text, IPDF_Font* font, float size, int color, float x, float y) {
    auto* engineFont = dynamic_cast<FontImpl*>(font);
    PageImpl* page = Page();
    pdf_obj* stream = NormalAppearance(Dict());
    if (!text || !*text || !engineFont || !page || !page->Document() || !stream)
        return;
    const std::shared_ptr<PdfFont> libraryFont = engineFont->LibraryFont();
    if (!libraryFont)
        return;
    PrepareTextStream(stream);
    FormContentObjects form(&page->Document()->ModelFonts(), stream, nullptr);
    {
        ParaBlock block(0);
        block.BuildFromText(size, text, libraryFont, static_cast<uint32_t>(color), form);
    }
    std::vector<std::unique_ptr<PageObject>> laidOut;
    while (!form.IsEmpty())
        laidOut.push_back(form.Take(form.begin()));
    SortTopDown(laidOut);
    for (auto& object : laidOut)
        form.Append(std::move(object));
    // The box of the text as its lines lie: what a regeneration aligns with the text area
    // again.
    std::vector<const PageObject*> lines;
    for (const auto& object : form)
        lines.push_back(object.get());
    const fz_rect box = ExtentOf(lines);
    if (fz_is_empty_rect(box))
        return;
    // (x, y) is the top left corner of the text; the box holds it with the text area's
    // margin, so that no border covers it.
    const fz_matrix shift = fz_translate(x - box.x0, y - box.y1);
    for (auto& object : form)
        object->Transform(shift);
    const float g = static_cast<float>(GetBorderWidth() + 2);
    WriteRect(Dict(), Box{x - g, y - (box.y1 - box.y0) - g, x + (box.x1 - box.x0) + g, y + g});
    Build(Drawing{}, MarkedTextContent(WriteTexts(form)));
    SetContents(text, false);
    // The lines kept empty and the breaks belonged to the text replaced.
    savedBlock_.reset();
    keptBreaks_.reset();
    RebuildParagraph();
}

void TextBoxAnnot::SetTextUtf8(const char* text, IPDF_Font* font, float size, int color, float x, float y) {
    SetText(Utf8ToUtf16(text ? text : "").c_str(), font, size, color, x, y);
}

void TextBoxAnnot::SetTextInBox(const char* text, IPDF_Font* font, float size, int color) {
    if (!text || !Dict())
        return;
    const Box r = ReadRect(Dict());
    const float g = static_cast<float>(GetBorderWidth() + 2);
    SetTextUtf8(text, font, size, color, r.left + g, r.top - g);
}
