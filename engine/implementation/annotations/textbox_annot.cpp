/*
 * Reads and writes the dictionary of a FreeText annotation and draws its normal appearance from
 * it. The geometry setters change /Rect, /RD or /CL; SetPoints and SetTextRect then call
 * GenerateAppearance, while Move does so only when a paragraph is in use. GenerateAppearance takes
 * the text out of the present appearance, grows the box to it and passes both to Build, which
 * composes fill, border, callout line and text into one stream; a callout goes through
 * LayoutCallout instead. The old text and line places must be taken before Build replaces the
 * stream, and the paragraph is rebuilt last, over the new one.
 */
#include "implementation/annotations/textbox_annot.h"

#include <algorithm>
#include <cmath>

#include "annotations/appearance_draw.h"
#include "annotations/appearance_store.h"
#include "annotations/default_appearance.h"
#include "annotations/dict_access.h"
#include "annotations/freetext_appearance.h"
#include "core/objects/form_object.h"
#include "paragraphs/para_recognizer.h"
#include "implementation/annotations/annot_list.h"
#include "implementation/annotations/point_list.h"
#include "implementation/page.h"
#include "core/mupdf_guard.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

// Red sits in the low byte of a colour value.
constexpr int kRedFrame = 0x0000FF;
// Text may pass the edge of the text area by this much before the box grows, so rounding in the
// measured bounds does not widen it at every regeneration.
constexpr float kGrowThreshold = 0.5f;
constexpr float kRectTolerance = 0.01f;
// Indexed by the intent constants, so the order must match them; entry 0 is also what an unknown
// intent is written as.
constexpr const char* kIntentNames[] = {"FreeText", "FreeTextTypewriter", "FreeTextCallout"};

// A negative amount grows the box. Nothing is clamped: a box from 0 to 4 shrunk by 3 comes out
// with left 3 and right 1, which callers have to expect.
Box Shrunk(const Box& b, float by) { return Box{b.left + by, b.bottom + by, b.right - by, b.top - by}; }
Box FromLibrary(const LibraryOrderRect& r) { return Box{r.left, r.bottom, r.right, r.top}; }
// Library order puts right before bottom, unlike Box, so a brace initialiser copied from one to
// the other swaps two edges.
LibraryOrderRect ToLibrary(const Box& b) { return LibraryOrderRect{b.left, b.right, b.bottom, b.top}; }

// The first two numbers of /CL, when it holds at least two.
std::optional<fz_point> CalloutStartOf(pdf_obj* dict) {
    pdf_obj* line = Get(dict, "CL");
    if (Length(line) < 2)
        return std::nullopt;
    return fz_point{static_cast<float>(Number(Item(line, 0))), static_cast<float>(Number(Item(line, 1)))};
}

}  // namespace

TextBoxAnnot::TextBoxAnnot(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list) : AnnotImpl(dict, doc, list) {
    if (const auto start = CalloutStartOf(dict))
        calloutStart_ = *start;
}

PageImpl* TextBoxAnnot::Page() const { return List() ? List()->Page() : nullptr; }

// Geometry.

void TextBoxAnnot::SetRect(PageRect rect) {
    if (Dict())
        WriteRect(Dict(), Box{rect.left, rect.bottom, rect.right, rect.top});
}

// /RD needs no change because its margins are relative to /Rect, but /CL holds page coordinates
// and has to be shifted by itself.
void TextBoxAnnot::Move(float dx, float dy) {
    if (!Dict())
        return;
    const Box r = ReadRect(Dict());
    const Box moved{r.left + dx, r.bottom + dy, r.right + dx, r.top + dy};
    WriteRect(Dict(), moved);
    if (const auto start = CalloutStartOf(Dict()))
        SetCalloutPoint(start->x + dx, start->y + dy);
    // A paragraph being edited works in the appearance's space, which follows the box only
    // when the appearance is written again.
    if (paragraph_)
        GenerateAppearance();
}

// Takes any two opposite corners: (50, 80) and (10, 20) give the box 10, 20, 50, 80. Points after
// the second are ignored, and fewer than two change nothing and return 0.
int TextBoxAnnot::SetPoints(FloatPoint** points, int count, int) {
    const std::vector<fz_point> p = ReadPointList(points, count);
    if (!Dict() || p.size() < 2)
        return 0;
    const Box box{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                  std::max(p[0].y, p[1].y)};
    WriteRect(Dict(), box);
    SetSubject(u"Textbox");
    GenerateAppearance();
    return 1;
}

// Applies the /RD margins in the order left, bottom, right, top. With fewer than four numbers the
// inner rectangle is /Rect itself.
LibraryOrderRect TextBoxAnnot::GetInnerRect() {
    if (!Dict())
        return LibraryOrderRect{0, 0, 0, 0};
    Box r = ReadRect(Dict());
    const std::vector<double> margins = Numbers(Get(Dict(), "RD"));
    if (margins.size() >= 4) {
        r.left += static_cast<float>(margins[0]);
        r.bottom += static_cast<float>(margins[1]);
        r.right -= static_cast<float>(margins[2]);
        r.top -= static_cast<float>(margins[3]);
        // Margins wider than the box would cross the edges, so both collapse onto their middle: 0
        // to 10 with margins 8 and 6 gives 8 and 4, and then 6 for both.
        if (r.left > r.right)
            r.left = r.right = (r.left + r.right) / 2;
        if (r.bottom > r.top)
            r.bottom = r.top = (r.bottom + r.top) / 2;
    }
    return ToLibrary(r);
}

// The inverse of GetInnerRect. The margins are measured from the /Rect now in the dictionary, so a
// new /Rect has to be written first. An inner rectangle reaching past /Rect gives negative
// margins, which GetInnerRect turns back into the same rectangle; SetTextRect relies on this until
// LayoutCallout fits /Rect again.
void TextBoxAnnot::WriteInnerRect(const LibraryOrderRect& inner) {
    if (!Dict())
        return;
    const Box r = ReadRect(Dict());
    PutNumbers(Dict(), "RD", {inner.left - r.left, inner.bottom - r.bottom, r.right - inner.right, r.top - inner.top});
}

// Leaves the three points untouched when it returns false. Five numbers are read like four, with
// the knee doubling as the end.
bool TextBoxAnnot::ReadCalloutLine(fz_point& start, fz_point& knee, fz_point& end) {
    const std::vector<double> n = Numbers(Get(Dict(), "CL"));
    if (n.size() < 4)
        return false;
    auto point = [&](size_t i) { return fz_point{static_cast<float>(n[i]), static_cast<float>(n[i + 1])}; };
    start = point(0);
    knee = point(2);
    end = n.size() < 6 ? knee : point(4);
    return true;
}

void TextBoxAnnot::SetFreeTextIntent(int intent) {
    if (Dict())
        PutName(Dict(), "IT", kIntentNames[intent == kFreeTextTypewriter || intent == kFreeTextCallout ? intent : 0]);
}

// A missing or unknown /IT counts as a plain text box.
int TextBoxAnnot::GetFreeTextIntent() {
    const std::string name = Bytes(Get(Dict(), "IT"));
    if (name == kIntentNames[kFreeTextTypewriter])
        return kFreeTextTypewriter;
    if (name == kIntentNames[kFreeTextCallout])
        return kFreeTextCallout;
    return kFreeTextBox;
}

// Writes the start twice, which gives ReadCalloutLine its minimum of four numbers. Knee and end
// then coincide with the start until LayoutCallout places them and writes all six.
void TextBoxAnnot::SetCalloutPoint(float x, float y) {
    calloutStart_ = fz_point{x, y};
    if (Dict())
        PutNumbers(Dict(), "CL", {x, y, x, y});
}

// /CL wins over the remembered point, which answers only when /CL has no start. Either pointer may
// be null, and the result is 1 in both cases.
int TextBoxAnnot::GetCalloutPoint(float* x, float* y) {
    if (const auto start = CalloutStartOf(Dict()))
        calloutStart_ = *start;
    if (x)
        *x = calloutStart_.x;
    if (y)
        *y = calloutStart_.y;
    return 1;
}

int TextBoxAnnot::HitTest(float x, float y) { return Dict() && ReadRect(Dict()).Contains(x, y) ? 1 : 0; }

int TextBoxAnnot::HitTestTextArea(float x, float y) {
    if (!Dict())
        return 0;
    Box area = Shrunk(ReadRect(Dict()), static_cast<float>(GetBorderWidth()));
    // A border wider than half the box crosses the edges; swapping them keeps a testable area.
    // With a width of 4 and a border of 3, the edges 3 and 1 become 1 and 3.
    if (area.left > area.right)
        std::swap(area.left, area.right);
    if (area.bottom > area.top)
        std::swap(area.bottom, area.top);
    return area.Contains(x, y) ? 1 : 0;
}

int TextBoxAnnot::GetTextRect(PageRect* rect) {
    if (!rect)
        return 0;
    if (!Dict())
        return 1;
    // The text keeps 2 units clear of the border. SetTextRect, GenerateAppearance and
    // LayoutCallout use the same w + 2, and the four must stay equal or the text shifts at each
    // regeneration.
    const Box area = Shrunk(FromLibrary(GetInnerRect()).Normalized(), static_cast<float>(GetBorderWidth() + 2));
    *rect = PageRect{area.left, area.bottom, area.right, area.top};
    return 1;
}

// The inverse of GetTextRect: the text area is grown by border plus 2 to get the box. With a
// border of 1, an area from 10 to 110 becomes a box from 7 to 113.
void TextBoxAnnot::SetTextRect(PageRect rect) {
    if (!Dict())
        return;
    const float g = static_cast<float>(GetBorderWidth() + 2);
    const Box grown = Shrunk(Box{rect.left, rect.bottom, rect.right, rect.top}.Normalized(), -g);
    // Has to be taken before the rectangle is written, since it records where the present
    // appearance was drawn.
    appearanceRect_ = ReadRect(Dict());
    if (GetFreeTextIntent() == kFreeTextCallout)
        WriteInnerRect(ToLibrary(grown));
    else
        SetRect(PageRect{grown.left, grown.bottom, grown.right, grown.top});
    // Outside the callout form, this stops GenerateAppearance from growing the box past the size
    // just asked for.
    textRectFlag_ = 1;
    GenerateAppearance();
    textRectFlag_ = 0;
    appearanceRect_.reset();
}

// Text colour: the colour operator of /DA. The frame has a colour of its own, /C.

int TextBoxAnnot::GetColor(int* color) {
    if (!color || !Dict())
        return 0;
    const std::string da = Bytes(Get(Dict(), "DA"));
    int kind = 0;
    return !da.empty() && DefaultAppearanceText(da).GetColor(*color, kind) ? 1 : 0;
}

// Only the colour in /DA changes; font and size stay, and the appearance is not redrawn here.
void TextBoxAnnot::SetColor(int color) {
    if (!Dict())
        return;
    DefaultAppearanceText da(Bytes(Get(Dict(), "DA")));
    da.SetColor(color);
    PutLiteral(Dict(), "DA", da.Text());
}

int TextBoxAnnot::FrameColor() {
    int color = kRedFrame;
    // The qualified call reads the annotation's own colour, while the plain GetColor below is this
    // class's override and reads the text colour from /DA.
    if (!AnnotImpl::GetColor(&color))
        GetColor(&color);
    return color;
}

void TextBoxAnnot::SetFrameColor(int color) { AnnotImpl::SetColor(color); }

// Appearance.

// A box another program wrote with its text in /Contents alone has no appearance to read the
// text from (MuPDF draws one for the screen only): MuPDF lays the text out into an appearance
// of the document first, from /DA, which the box then reads like any other.
void TextBoxAnnot::DrawPlainContents() {
    PageImpl* page = Page();
    if (!page || !page->MuPage() || NormalAppearance(Dict()) || Has(Dict(), "RC") ||
        Bytes(Get(Dict(), "Contents")).empty())
        return;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        // MuPDF updates a pdf_annot, not a dictionary, so the page's list is walked until the one
        // wrapping this dictionary turns up.
        for (pdf_annot* annot = pdf_first_annot(ctx, page->MuPage()); annot; annot = pdf_next_annot(ctx, annot)) {
            if (pdf_annot_obj(ctx, annot) != Dict())
                continue;
            RequestDocumentAppearance(ctx, annot);
            pdf_update_annot(ctx, annot);
            return;
        }
    });
}

void TextBoxAnnot::GenerateAppearance() {
    if (!Dict())
        return;
    const int intent = GetFreeTextIntent();
    // GetParagraph sets generating_ while it needs a first appearance; a callout then takes the
    // simple path below instead of the full layout.
    if (intent == kFreeTextCallout && !generating_) {
        LayoutCallout();
        return;
    }
    if (!Page())
        return;
    const Box r = ReadRect(Dict());
    const float g = static_cast<float>(GetBorderWidth() + 2);
    fz_rect text = fz_empty_rect;
    fz_matrix placement = fz_identity;
    // Must precede TextContent, which finds the text in the appearance this may create.
    DrawPlainContents();
    const std::string content = TextContent(&text, &placement);
    // Returning here leaves the rich stream, the saved line places and /Contents as they are.
    if (content.empty() && KeepsRichAppearance())
        return;
    KeepLinePlaces(placement);
    if (!textRectFlag_ && !content.empty()) {
        // The left and top edges stay fixed, so a box grows only to the right and downwards. With
        // right at 100 and g at 3 the limit is 97: text ending at 97.4 changes nothing, text
        // ending at 105 moves the edge to 108.
        const float right = text.x1 - (r.right - g) > kGrowThreshold ? text.x1 + g : r.right;
        const float bottom = (r.bottom + g) - text.y0 > kGrowThreshold ? text.y0 - g : r.bottom;
        if (right != r.right || bottom != r.bottom)
            WriteRect(Dict(), Box{r.left, bottom, right, r.top});
    }
    Drawing drawing;
    drawing.drawBox = intent != kFreeTextTypewriter;
    // The first appearance of a callout, made for its paragraph: a line from the box to the
    // point, laid out in full by the next regeneration.
    const auto start = CalloutStartOf(Dict());
    if (intent == kFreeTextCallout && start) {
        calloutStart_ = *start;
        drawing.calloutPoint = &calloutStart_;
    }
    // The typed text is read from the old paragraph, which RebuildParagraph drops two steps later.
    CopyParagraphText();
    Build(drawing, MarkedTextContent(content));
    RebuildParagraph();
}

// Works from the inner rectangle outwards: the line is placed, the text measured, the inner
// rectangle grown to it, and /Rect derived last from everything that must fit inside.
void TextBoxAnnot::LayoutCallout() {
    if (!Dict() || !Page())
        return;
    const int w = GetBorderWidth();
    const float g = static_cast<float>(w + 2);
    Box inner = FromLibrary(GetInnerRect()).Normalized();
    const float rightLimit = inner.right - g;
    const float bottomLimit = inner.bottom + g;
    fz_point start{}, knee{}, end{};
    const bool hasLine = ReadCalloutLine(start, knee, end);
    CalloutLine line{start, {0, 0}, {0, 0}};
    if (hasLine)
        line = PlaceCallout(start, inner, w);
    fz_rect text = fz_empty_rect;
    fz_matrix placement = fz_identity;
    const std::string content = TextContent(&text, &placement);
    KeepLinePlaces(placement);
    if (!content.empty()) {
        bool grown = false;
        if (text.x1 > rightLimit + kGrowThreshold) {
            inner.right = text.x1 + g;
            grown = true;
        }
        if (text.y0 < bottomLimit - kGrowThreshold) {
            inner.bottom = text.y0 - g;
            grown = true;
        }
        // Knee and end sit on the box, so they have to be placed again once its edges have moved.
        if (grown && hasLine)
            line = PlaceCallout(start, inner, w);
    }
    // /Rect surrounds the inner rectangle by the border width and then takes in knee and start.
    // With an inner left of 100, a border of 1 and a start at x = 50, the left edge is the smaller
    // of 99 and 49, which makes the left margin 51.
    Box rect = Shrunk(inner, -static_cast<float>(w));
    if (hasLine) {
        for (const fz_point& p : {line.knee, line.start}) {
            rect.left = std::min(rect.left, p.x - w);
            rect.bottom = std::min(rect.bottom, p.y - w);
            rect.right = std::max(rect.right, p.x + w);
            rect.top = std::max(rect.top, p.y + w);
        }
    }
    const Box current = ReadRect(Dict());
    // Differences within the tolerance are rounding, and rewriting /Rect for them would let it
    // drift.
    if (std::fabs(rect.left - current.left) > kRectTolerance ||
        std::fabs(rect.bottom - current.bottom) > kRectTolerance ||
        std::fabs(rect.right - current.right) > kRectTolerance || std::fabs(rect.top - current.top) > kRectTolerance)
        WriteRect(Dict(), rect);
    // Comes after /Rect is settled, as the margins are measured from it.
    WriteInnerRect(ToLibrary(inner));
    Drawing drawing;
    if (hasLine) {
        PutNumbers(Dict(), "CL", {line.start.x, line.start.y, line.knee.x, line.knee.y, line.end.x, line.end.y});
        calloutStart_ = line.start;
        drawing.hasCalloutLine = true;
        drawing.start = line.start;
        drawing.knee = line.knee;
        drawing.end = line.end;
    }
    CopyParagraphText();
    Build(drawing, MarkedTextContent(content));
    RebuildParagraph();
}

// The text content sets its font with the same operator as /DA, so the one parser reads both.
// Starting from the present /DA keeps its colour.
void TextBoxAnnot::WriteDefaultFont(const std::string& textContent) {
    std::string name;
    float size = 0;
    if (!DefaultAppearanceText(textContent).GetFont(name, size) || size <= 0)
        return;
    DefaultAppearanceText da(Bytes(Get(Dict(), "DA")));
    da.SetFont(name, size);
    PutLiteral(Dict(), "DA", da.Text());
}

void TextBoxAnnot::Build(const Drawing& drawing, const std::string& textContent) {
    if (!Dict())
        return;
    const int w = GetBorderWidth();
    const Box box = Shrunk(FromLibrary(GetInnerRect()).Normalized(), static_cast<float>(w));
    const int frameColor = FrameColor();
    int fill = 0;
    const std::optional<int> fillColor = GetInteriorColor(&fill) ? std::optional<int>(fill) : std::nullopt;
    // A missing /CA means opaque, and values outside 0 to 1 are clamped.
    const float opacity = std::clamp(static_cast<float>(NumberAt(Dict(), "CA").value_or(1)), 0.0f, 1.0f);

    std::string content;
    if (drawing.drawBox)
        content += FreeTextBoxContent(box, w, frameColor, fillColor);
    // Read here rather than passed in, so callers must have written the final /Rect before calling
    // Build.
    Box bbox = ReadRect(Dict());
    if (drawing.hasCalloutLine) {
        content += CalloutLineContent(CalloutLine{drawing.start, drawing.knee, drawing.end}, w, frameColor);
    } else if (drawing.calloutPoint) {
        const fz_point p = *drawing.calloutPoint;
        content += CalloutPointContent(box, p, w, frameColor);
        bbox = Box{std::min(bbox.left, p.x - 2), std::min(bbox.bottom, p.y - 2), std::max(bbox.right, p.x + 2),
                   std::max(bbox.top, p.y + 2)};
    }
    // Goes last so that the text is painted over the fill.
    content += textContent;
    WriteDefaultFont(textContent);
    pdf_obj* stream = WriteAppearanceStream(Doc(), Dict(), "N", bbox, fz_identity, WithOpacity(content, opacity));
    if (stream && opacity < 0.999f) {
        // The graphics state lives in the stream's resources, so it can be added only once the
        // stream exists. CA governs stroking and ca filling; both are needed to fade border and
        // text alike.
        pdf_obj* state = EnsureDict(EnsureDict(EnsureDict(stream, "Resources"), "ExtGState"), kFreeTextOpacityState);
        PutName(state, "Type", "ExtGState");
        PutNumber(state, "CA", opacity);
        PutNumber(state, "ca", opacity);
    }
}
