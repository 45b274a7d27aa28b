// TextBoxAnnot: a FreeText annotation in its three forms, told apart by /IT: a text
// box (text in a filled, bordered box), a typewriter line (text only) and a callout (a text
// box with a line whose arrow points at a spot of the page).
//
// The box text lives in the normal appearance stream, with a plain copy in /Contents. The
// geometry: /Rect, the inner rectangle (/Rect less the margins of /RD, written left, bottom,
// right, top), the box (the inner rectangle shrunk by the border width w, where fill and
// border are drawn) and the text area (shrunk by w + 2, where the text starts).
#pragma once

#include <mupdf/fitz.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotations/annot_properties.h"
#include "implementation/annotations/annot.h"

class FormContentObjects;
class PageObject;
class ParaBlock;
class ParaLine;
class ParaRecognizer;
class ParagraphImpl;

class PageImpl;

class TextBoxAnnot : public AnnotImpl {
public:
    TextBoxAnnot(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list);
    ~TextBoxAnnot() override;

    void SetRect(PageRect rect) override;
    void Move(float dx, float dy) override;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    void GenerateAppearance() override;
    int GetColor(int* color) override;
    void SetColor(int color) override;
    void SetFreeTextIntent(int intent) override;
    int GetFreeTextIntent() override;
    void SetCalloutPoint(float x, float y) override;
    int GetCalloutPoint(float* x, float* y) override;
    void SetTextInBox(const char* text, IPDF_Font* font, float size, int color) override;
    int HitTest(float x, float y) override;
    // The editor of the box text, over the text of the appearance, its first line at the top
    // left of the text area; a box without text gets one empty line there. The paragraph
    // belongs to the box and is made anew over each new appearance: one handed out stays
    // valid until the box's appearance, place or text next changes (GenerateAppearance,
    // Move, SetPoints, SetText, SetFreeTextState) or the box goes.
    IPDF_Paragraph* GetParagraph() override;
    int HitTestTextArea(float x, float y) override;
    int GetTextRect(PageRect* rect) override;
    void SetTextRect(PageRect rect) override;
    void SetText(const char16_t* text, IPDF_Font* font, float size, int color, float x, float y) override;
    void SetTextUtf8(const char* text, IPDF_Font* font, float size, int color, float x, float y) override;
    PdfFreeTextState* GetFreeTextState() override;
    void SetFreeTextState(PdfFreeTextState* state) override;
    void Destroy(int flags) override;
    LibraryOrderRect GetInnerRect() override;

    // The colour the border and the callout line are drawn in: /C, or for a box without
    // it the text colour (/DA), or red without either.
    int FrameColor();
    // Writes /C; the text colour stays.
    void SetFrameColor(int color);
    // Writes /RD so that the inner rectangle (library order) lies inside the current /Rect.
    void WriteInnerRect(const LibraryOrderRect& inner);
    // The start, knee and end of /CL (knee = end for four numbers); false below four.
    bool ReadCalloutLine(fz_point& start, fz_point& knee, fz_point& end);

private:
    // The drawing of the box: fill and border when drawBox is set, the callout line, or a
    // line from the box to calloutPoint, the text (text content already written for the
    // appearance stream), all under the opacity; stored as /AP /N. The appearance box is
    // /Rect, widened around calloutPoint.
    struct Drawing {
        bool drawBox = true;
        bool hasCalloutLine = false;
        fz_point start{}, knee{}, end{};
        const fz_point* calloutPoint = nullptr;
    };
    void Build(const Drawing& drawing, const std::string& textContent);
    // /DA names the font resource and size the text content starts in, so that a reader
    // that draws the box again from /DA keeps them; text content without a font leaves it.
    void WriteDefaultFont(const std::string& textContent);
    // The callout form of GenerateAppearance: knee and end placed on the side of the box that
    // faces the start point, the box grown to the text, /Rect around box, knee and start.
    void LayoutCallout();

    PageImpl* Page() const;
    // A box whose text came as rich contents the engine cannot lay out (no text in its
    // appearance, /Contents not empty) keeps its stream: only the opacity of its graphics
    // states follows /CA. True when that is the case.
    bool KeepsRichAppearance();
    // Gives a box whose text is /Contents alone an appearance of the document that holds it.
    void DrawPlainContents();
    // The box text laid out again where the text area now starts (its top left corner, where
    // the first line goes, be it empty); the content is written for the appearance stream.
    // Empty when the box has no text. placement maps the space of the present appearance to
    // that of the new one.
    std::string TextContent(fz_rect* textBounds, fz_matrix* placement);
    // Copies of the places of the paragraph's lines without text (withText false) or with text,
    // their breaks kept; without a paragraph, copies of the kept block's; in the space of the
    // present appearance.
    std::vector<std::unique_ptr<ParaLine>> LinePlaces(const ParaBlock* kept, bool withText) const;
    // Before the appearance is written anew: the saved block becomes the empty lines and the
    // kept breaks the places of the lines with text, placed in the new appearance's space.
    void KeepLinePlaces(const fz_matrix& placement);
    // Adds to a block recognised in the appearance each saved line that none of its lines
    // covers.
    void CarryEmptyLines(ParaBlock& block) const;
    // Gives each line with text of a block recognised in the appearance the break of the line
    // that stood in its place: whether a line ends where the user broke it, or only wraps, is
    // no part of the appearance.
    void CarryLineBreaks(ParaBlock& block) const;
    // The text objects of the box: those of the paragraph's form while it is being edited,
    // else those of the appearance; in the appearance form's space.
    std::vector<std::unique_ptr<PageObject>> TextObjects(pdf_obj* stream);
    // /Contents becomes the paragraph's text as typed: a line feed where a line was broken, a
    // line that only wraps joined to the next.
    void CopyParagraphText();
    // Drops the paragraph with the form and blocks it was built over.
    void DropParagraph();
    // After the appearance changed: a paragraph in use is built again over the new one.
    void RebuildParagraph();

    int textRectFlag_ = 0;
    // While the text area is resized: the /Rect the current appearance was made for, so its
    // text keeps its size instead of stretching onto the new rectangle.
    std::optional<pdsdk::annot::Box> appearanceRect_;
    int generating_ = 0;
    // The paragraph, the appearance form it edits and the blocks recognised there (or the
    // one empty block of a box without text).
    std::unique_ptr<FormContentObjects> paragraphForm_;
    std::unique_ptr<ParaRecognizer> recognizer_;
    std::unique_ptr<ParaBlock> emptyBlock_;
    ParagraphImpl* paragraph_ = nullptr;
    // The lines the user opened that hold no text yet: an appearance stream cannot show them,
    // so they are kept here across rebuilds, in the space of the present appearance.
    std::unique_ptr<ParaBlock> savedBlock_;
    // The places of the lines with text and their breaks, in the space of the present appearance.
    std::unique_ptr<ParaBlock> keptBreaks_;
    fz_point calloutStart_{0, 0};
};

// The snapshot of one text box that undo keeps: its appearance, rectangles, callout start,
// contents and the box's own style (the /DA text with the text colour, the frame colour /C,
// the fill, the opacity and the frame width), which the appearance alone does not bring back.
struct PdfFreeTextState {
    bool hasAppearance = false;
    std::string appearanceData;
    LibraryOrderRect rect{0, 0, 0, 0};
    LibraryOrderRect innerRect{0, 0, 0, 0};
    LibraryOrderRect appearanceBox{0, 0, 0, 0};
    float appearanceMatrix[6] = {1, 0, 0, 1, 0, 0};
    fz_point calloutStart{0, 0};
    int hasCallout = 0;
    std::u16string contents;
    std::optional<std::string> defaultAppearance;
    std::optional<std::vector<double>> frameColor;
    std::optional<int> fillColor;
    std::optional<double> opacity;
    int borderWidth = 1;
};
