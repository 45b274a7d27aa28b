// The content-stream interpreter that fills an object list: a MuPDF pdf_processor whose
// operators build page objects with their full graphic state, instead of drawing.
#pragma once

#include <mupdf/pdf.h>

#include <memory>
#include <vector>

#include "core/objects/content_mark.h"
#include "core/objects/graphic_states.h"

class PdfFont;
class FormContentObjects;
class PageContentObjects;
class ContentObjects;

namespace pdsdk {

// The graphic state of the interpreter (what q saves and Q restores).
struct InterpreterState {
    fz_matrix ctm = fz_identity;
    SharedClipPath clip;
    SharedGraphState graph;
    SharedColorState color;
    SharedGeneralState general;
    // Text state parameters.
    std::shared_ptr<PdfFont> font;
    float fontSize = 0;
    float charSpace = 0;
    float wordSpace = 0;
    float horizontalScale = 1;  // Tz / 100
    float leading = 0;
    float rise = 0;
    int renderMode = 0;

    // The state a content stream starts in: identity CTM, no clip, black, default line
    // and general state.
    static InterpreterState Initial();
    // The state the objects of a form start in when it is drawn under this state (see
    // form_object.h): the form's matrix as CTM, no clip, no alpha, blend mode or mask.
    InterpreterState ForForm(const fz_matrix& formMatrix) const;
    // True when a form drawn under this state or under other gives the same objects: the
    // two differ at most in what ForForm replaces (CTM and clip). States compare by their
    // shared records, so only a state carried along unchanged compares equal.
    bool StartsFormsAlike(const InterpreterState& other) const;
};

// Parses the content (a stream or an array of streams) with the resources into holder,
// appending objects. page, when given, receives the page-wide flags. Errors in the content
// end what is read early; what was read stays.
// Answers false when part of the content could not be read, or when the parse went past its
// budget (parse_budget.h) and stopped.
bool InterpretContent(ContentObjects& holder, pdf_obj* contents, const InterpreterState& initial,
                      PageContentObjects* page);

// As InterpretContent, for a form read on its own: its stream into its list, the form
// counting as one of the forms being read, so that a form that draws itself is not entered
// from inside. The form's content counts as read from then on (FormContentObjects::SetContentRead).
bool InterpretForm(FormContentObjects& form, const InterpreterState& initial);

}  // namespace pdsdk
