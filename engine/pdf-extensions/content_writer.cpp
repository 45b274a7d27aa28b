// The writer's frame: entry points, the object loop, text blocks and text bodies.
#include "pdf-extensions/content_writer.h"

#include <algorithm>
#include <cstring>

#include "pdf-extensions/content_syntax.h"
#include "pdf-extensions/matrix_inverse.h"
#include "pdf-extensions/page_contents.h"
#include "pdf-extensions/page_resources.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"

using namespace pdsdk;

namespace {

constexpr size_t kInitialOutput = 10240;
// Room made in the output for each object before the list is written: more than a line of
// text with its state changes takes. Growing a large output step by step would copy it again
// and again into fresh memory; room that stays unused is never touched, so costs nothing.
constexpr size_t kRoomPerObject = 160;

const Matrix2x2 kIdentity2x2;

Matrix2x2 TextCtmOf(const PageTextObject& text) {
    const TextStateData* state = text.TextState();
    return state ? state->ctm : kIdentity2x2;
}

// A text CTM that scales or turns the text is written as a "cm" of the text block; one that
// leaves a and d at exactly 1 is folded into the text matrix.
bool NeedsBlockCtm(const Matrix2x2& ctm) { return ctm.a != 1.0f || ctm.d != 1.0f; }

bool SameBytes(const Matrix2x2& a, const Matrix2x2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool StoreStream(pdf_document* doc, pdf_obj* stream, const std::string& bytes) {
    fz_context* ctx = Ctx();
    return TryMu(ctx, [&] {
        fz_buffer* buffer =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_try(ctx) { pdf_update_stream(ctx, doc, stream, buffer, 0); }
        fz_always(ctx) { fz_drop_buffer(ctx, buffer); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
}

}  // namespace

ContentWriter::ContentWriter(ContentObjects* holder, std::optional<ResourceNameCache>* nameCache)
    : holder_(holder && holder->Document() ? holder : nullptr), form_(holder_ && holder_->IsForm()) {
    if (holder_)
        resources_ = ResourceHolder{holder_->Document(),
                                    holder_->HolderDict(),
                                    !form_,
                                    holder_->CountObjects(),
                                    nameCache ? nameCache : &ownNameCache_,
                                    &namedResources_,
                                    &extGStates_};
}

bool ContentWriter::WritePage() {
    if (!holder_)
        return false;
    std::string out;
    const auto* form = form_ ? static_cast<const FormContentObjects*>(holder_) : nullptr;
    if (!form && !OwnResources())
        return false;
    if (form) {
        // The objects are in the space after the form's Matrix; the stream is read before it.
        const fz_matrix m = form->FormMatrix();
        AppendMatrix(out, Inverse(m).value_or(m));
        out.append(" cm q\r");
    }
    if (!WriteObjectList(out))
        return false;
    if (form)
        out.append(" Q ");

    fz_context* ctx = Ctx();
    pdf_document* doc = holder_->Document();
    pdf_obj* target = form ? form->Stream() : nullptr;
    if (!form && !TryMu(ctx, [&] { target = NormalizePageContents(ctx, doc, holder_->HolderDict()); }))
        return false;
    return target && StoreStream(doc, target, out);
}

bool ContentWriter::OwnResources() {
    pdf_obj* own = OwnPageResources(Ctx(), holder_->Document(), holder_->HolderDict());
    if (own)
        holder_->FollowResources(own);
    return own != nullptr;
}

bool ContentWriter::WriteObjectList(std::string& out) {
    if (!holder_)
        return false;
    CreateDefaultStates();
    out.reserve(out.size() + std::max(kInitialOutput, kRoomPerObject * static_cast<size_t>(holder_->CountObjects())));
    for (const auto& entry : *holder_) {
        if (!entry)
            continue;
        const PageObject& object = *entry;
        const PageTextObject* text = object.AsText();
        // Text that only clips paints nothing: its glyphs are written with the clip of the
        // objects drawn after it, and writing them here too would show the text twice.
        if (text && text->RenderMode() == 7)
            continue;
        // A text block ends before anything but text with its text CTM and marked content, and
        // before a clip change: the clip gets a save level of its own.
        const SharedClipPath& clip = object.States().clipPath;
        if (mode_ == Mode::kText && (!text || !SameBytes(TextCtmOf(*text), blockTextCtm_) ||
                                     MarksChange(object.Marks()) || !(clip == curClip_)))
            LeaveTextBlock(out, object.Marks());
        WriteClipPath(out, clip);
        if (text && mode_ != Mode::kText)
            EnterTextBlock(out, *text);
        if (!text)
            mode_ = Mode::kOther;
        WriteObject(out, object, false);
        if (failed_)
            return false;
    }
    FinishList(out);
    return !failed_;
}

void ContentWriter::CreateDefaultStates() {
    if (statesReady_)
        return;
    statesReady_ = true;
    curGraphState_ = SharedGraphState::Make(GraphStateData{});
    TextStateData text;
    text.font = nullptr;
    curTextState_ = SharedTextState::Make(std::move(text));
    curGeneralState_ = SharedGeneralState::Make(GeneralStateData{});
    curColorState_ = SharedColorState::Make(ColorStateData{});
}

void ContentWriter::ResetStates() {
    curClip_.Reset();
    curGraphState_.Reset();
    curColorState_.Reset();
    curTextState_.Reset();
    curGeneralState_.Reset();
}

// Marked content opens and closes outside text objects: readers decide whether the text of a
// text object is shown by the sequences open around all of it. A block's sequences open
// after its "q" and, unless the next object stays in them, close before its "Q", while the
// text state is still in force (some readers take the state at "EMC" for the text a
// sequence replaces).
void ContentWriter::EnterTextBlock(std::string& out, const PageTextObject& text) {
    blockTextCtm_ = TextCtmOf(text);
    blockHasCtm_ = NeedsBlockCtm(blockTextCtm_);
    out.append("\nq\n");
    // The CTM goes before BT: a text object may not change the CTM.
    if (blockHasCtm_) {
        AppendMatrix(out, blockTextCtm_.ToMatrix());
        out.append(" cm\n");
    }
    WriteMarkedContent(out, text.Marks());
    BeginText(out);
    mode_ = Mode::kText;
}

void ContentWriter::LeaveTextBlock(std::string& out, const SharedContentMark& next) {
    out.append("ET\n");
    CloseMarks(out, KeptMarks(next));
    out.append("Q\n");
    curGraphState_.Reset();
    curColorState_.Reset();
    curTextState_.Reset();
    curGeneralState_.Reset();
    mode_ = Mode::kNone;
    blockHasCtm_ = false;
}

void ContentWriter::BeginText(std::string& out) {
    out.append("BT\n");
    textX_ = textY_ = 0;
    lineMatrix_ = kIdentity2x2;
    // BT resets the text matrix; the font is written again for the new text object. A text
    // state that is not known stays unknown, so the next object writes all of it.
    if (curTextState_) {
        TextStateData& current = curTextState_.MakePrivate();
        current.font = nullptr;
        current.fontSize = 0;
        current.matrix = kIdentity2x2;
    }
}

void ContentWriter::FinishList(std::string& out) {
    if (mode_ == Mode::kText)
        LeaveTextBlock(out, SharedContentMark());
    CloseMarks(out, 0);
    if (curClip_) {
        out.append("Q ");
        ResetStates();
    }
}

void ContentWriter::WriteObject(std::string& out, const PageObject& object, bool inClipText) {
    const GraphicStates& states = object.States();
    WriteGeneralState(out, states.generalState);
    WriteGraphState(out, states.graphState);
    WriteColorState(out, states.colorState);
    WriteTextState(out, states.textState, inClipText);
    // Clipping text is a copy of text drawn elsewhere: its marks are not its own.
    if (!inClipText)
        WriteMarkedContent(out, object.Marks());
    switch (object.GetType()) {
    case PageObject::kText: WriteTextObject(out, *object.AsText(), inClipText); break;
    case PageObject::kPath: WritePathObject(out, *object.AsPath()); break;
    case PageObject::kImage: WriteImageObject(out, *object.AsImage()); break;
    case PageObject::kShading: WriteShadingObject(out, *object.AsShading()); break;
    case PageObject::kForm: WriteFormObject(out, *object.AsForm()); break;
    }
}

bool ContentWriter::UsesBlockCtm(bool inClipText) const { return blockHasCtm_ && !inClipText; }

void ContentWriter::WriteLineMatrix(std::string& out, const Matrix2x2& m) {
    AppendMatrix(out, m.ToMatrix());
    out.append(" Tm ");
    lineMatrix_ = m;
    textX_ = textY_ = 0;
}

void ContentWriter::WriteTextObject(std::string& out, const PageTextObject& text, bool inClipText) {
    if (text.CountChars() == 0)
        return;
    const TextStateData* state = text.TextState();
    const Matrix2x2 matrix = state ? state->matrix : kIdentity2x2;

    // Under the block's "cm" the line matrix is what remains of the matrix without it.
    const Matrix2x2 lineMatrix =
        UsesBlockCtm(inClipText)
            ? Matrix2x2::Of(fz_concat(matrix.ToMatrix(), InverseOrIdentity(blockTextCtm_.ToMatrix())))
            : matrix;
    if (!SameBytes(lineMatrix, lineMatrix_))
        WriteLineMatrix(out, lineMatrix);

    // The origin in text space of the line matrix; the move is measured from the last one
    // as written, so rounding never adds up along a block.
    const fz_point origin = text.Origin();
    const fz_point target = fz_transform_point(origin, InverseOrIdentity(matrix.ToMatrix()));
    const double dx = WrittenNumber(target.x - textX_);
    const double dy = WrittenNumber(target.y - textY_);
    AppendNumber(out, dx);
    out.push_back(' ');
    AppendNumber(out, dy);
    out.append(" TD");
    textX_ += dx;
    textY_ += dy;

    PdfFont* font = text.Font();
    std::string& segment = textSegment_;
    std::string& shown = textShown_;
    segment.clear();
    shown.clear();
    bool adjusted = false;
    for (const TextObjectChar& c : text.Chars()) {
        if (font)
            font->AppendCode(segment, c.code);
        else
            segment.push_back(static_cast<char>(c.code & 0xFF));
        if (c.adjustAfter == 0)
            continue;
        adjusted = true;
        AppendLiteralString(shown, segment);
        segment.clear();
        AppendNumber(shown, c.adjustAfter);
    }
    if (!adjusted) {
        AppendLiteralString(out, segment);
        out.append(" Tj\n");
        return;
    }
    if (!segment.empty())
        AppendLiteralString(shown, segment);
    out.push_back('[');
    out.append(shown);
    out.append("]TJ\n");
}
