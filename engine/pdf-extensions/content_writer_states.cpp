// The writer's state operators: general state, line state, colours, text state and
// marked content. Each writes only what differs from the state in force in the output.
#include "pdf-extensions/content_writer.h"

#include "pdf-extensions/content_syntax.h"
#include "pdf-extensions/extgstate_registry.h"
#include "pdf-extensions/matrix_inverse.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"

using namespace pdsdk;

namespace {

// The names are those the "ri" operator takes; WriteGeneralState adds the leading slash itself.
const char* IntentName(RenderingIntent intent) {
    switch (intent) {
    case RenderingIntent::kRelativeColorimetric: return "RelativeColorimetric";
    case RenderingIntent::kAbsoluteColorimetric: return "AbsoluteColorimetric";
    case RenderingIntent::kSaturation: return "Saturation";
    case RenderingIntent::kPerceptual: return "Perceptual";
    }
    // Reached only for a value outside the four cases. PDF's own default intent is the fallback,
    // so "ri" still gets a valid name.
    return "RelativeColorimetric";
}

// Gathers the fields that PDF sets through an ExtGState dictionary and not through operators of
// their own. The soft mask is passed as a bare pointer, so the result must not outlive the state
// it was taken from.
TransparencyState TransparencyOf(const GeneralStateData& state) {
    return TransparencyState{state.blendMode, state.softMask.get(), state.strokeAlpha, state.fillAlpha,
                             state.alphaIsShape};
}

bool IsIdentity(const fz_matrix& m) { return fz_is_identity(m); }

// The dictionary text of a property list written inline after its tag.
std::string SerializeObject(pdf_obj* obj) {
    fz_context* ctx = Ctx();
    char buffer[256];
    char* text = nullptr;
    size_t length = 0;
    // pdf_sprint_obj prints into the stack buffer when the text fits and allocates a block of its
    // own when it does not. An empty result therefore means failure, since a printed dictionary
    // holds at least its brackets.
    if (!TryMu(ctx, [&] { text = pdf_sprint_obj(ctx, buffer, sizeof buffer, &length, obj, 1, 0); }) || !text)
        return std::string();
    std::string result(text, length);
    // Only text that outgrew the buffer belongs to the heap; freeing the stack buffer would
    // corrupt memory. The copy into result has to come first.
    if (text != buffer)
        fz_free(ctx, text);
    return result;
}

// A font dictionary for text whose font the content named but the document lacks.
pdf_obj* NewStandInFontDict(pdf_document* doc) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    TryMu(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), "Helvetica");
        pdf_dict_put(ctx, dict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
    });
    return dict;
}

// Stands in for the list of a null mark, so that comparing and opening marks need no separate null
// case.
const std::vector<std::shared_ptr<const ContentMarkItem>> kNoMarkItems;

bool SameMarkItem(const ContentMarkItem& a, const ContentMarkItem& b) {
    return &a == &b || (a.tag == b.tag && a.kind == b.kind && a.properties == b.properties && a.mcid == b.mcid);
}

}  // namespace

// Chooses between the stored colour and its packed form. The stored one wins when packed is -1,
// when the colour is a pattern, which no RGB triple can express, or when both say the same; that
// way a CMYK or other original space survives unless the packed value really differs.
PaintColor ContentWriter::ShownColor(const PaintColor& color, int packed) {
    if (packed == -1 || color.space.family == ColorFamily::kPattern || packed == ColorToColorRef(color))
        return color;
    // Red sits in the lowest byte: 0x0080FF gives red 0xFF = 1.0, green 0x80 = 128/255, about
    // 0.502, and blue 0.
    return PaintColor::Rgb((packed & 0xFF) / 255.0f, ((packed >> 8) & 0xFF) / 255.0f, ((packed >> 16) & 0xFF) / 255.0f);
}

// Gives an object its resource name and remembers it by type and resolved object, so two
// references to the same object share one name. A failure sets failed_, returns an empty name and
// is not remembered, so a later call tries again.
std::string ContentWriter::Register(pdf_obj* object, const char* type) {
    const auto key =
        std::make_pair(std::string(type), static_cast<const pdf_obj*>(pdf_resolve_indirect(Ctx(), object)));
    // A null resolved object is never answered from the map, as unrelated objects that resolve to
    // nothing would otherwise share a name.
    if (const auto known = named_.find(key); known != named_.end() && key.second)
        return known->second;
    std::string name = RegisterResource(resources_, object, type);
    if (name.empty()) {
        failed_ = true;
        return name;
    }
    used_[type].insert(name);
    named_.emplace(key, name);
    return name;
}

void ContentWriter::WriteGeneralState(std::string& out, const SharedGeneralState& state) {
    // A null state asks for nothing and leaves the output as it is. The same shared object means
    // nothing has changed, which spares the comparison field by field.
    if (!state || state == curGeneralState_)
        return;
    const GeneralStateData& wanted = *state;
    const GeneralStateData* current = curGeneralState_.get();
    if (!current || current->intent != wanted.intent)
        out.append("/").append(IntentName(wanted.intent)).append(" ri ");
    if (!current || current->flatness != wanted.flatness)
        AppendOperand(out, wanted.flatness, " i ");

    const TransparencyState wantedAlpha = TransparencyOf(wanted);
    // With no state in force yet, a null pointer is passed below instead of these defaults, so the
    // registry can tell "unknown" from "default".
    const TransparencyState currentAlpha = current ? TransparencyOf(*current) : TransparencyState{};
    const std::string name = FindOrAddExtGState(resources_, current ? &currentAlpha : nullptr, wantedAlpha, &failed_);
    if (!name.empty()) {
        used_["ExtGState"].insert(name);
        // A soft mask is drawn in the coordinates in force at its "gs": set them around it,
        // measured from the text block's "cm" when one is in force.
        fz_matrix around = fz_identity;
        if (wanted.softMask) {
            around = wanted.softMaskMatrix;
            // Inside the block the output already stands under the block's matrix, so only the
            // remainder is written. With a block scale of 2 and a mask scale of 6, around becomes
            // a scale of 3, and 3 times 2 gives the 6 wanted.
            if (mode_ == Mode::kText && blockHasCtm_)
                around = fz_concat(around, InverseOrIdentity(blockTextCtm_.ToMatrix()));
        }
        if (!IsIdentity(around)) {
            out.push_back(' ');
            AppendMatrix(out, around);
            out.append(" cm ");
        }
        out.push_back('/');
        AppendNameText(out, name);
        out.append(" gs ");
        // The inverse takes the coordinates back for whatever follows: a scale of 3 before "gs" is
        // followed by one of 1/3. A "q"/"Q" pair could not serve here, because "Q" would also undo
        // the "gs".
        if (!IsIdentity(around)) {
            out.push_back(' ');
            AppendMatrix(out, InverseOrIdentity(around));
            out.append(" cm ");
        }
    }
    curGeneralState_ = state;
}

void ContentWriter::WriteGraphState(std::string& out, const SharedGraphState& state) {
    if (!state || state == curGraphState_)
        return;
    const GraphStateData& wanted = *state;
    const GraphStateData* current = curGraphState_.get();
    if (!current || current->lineCap != wanted.lineCap) {
        AppendInteger(out, wanted.lineCap);
        out.append(" J ");
    }
    // Array and phase are operands of a single "d", so a change in either writes both. Dashes 3
    // and 2 open as "[3 2 ] "; an empty array gives "[] ", which is a solid line.
    if (!current || current->dashArray != wanted.dashArray || current->dashPhase != wanted.dashPhase) {
        out.push_back('[');
        for (float dash : wanted.dashArray) {
            AppendNumber(out, dash);
            out.push_back(' ');
        }
        out.append("] ");
        AppendOperand(out, wanted.dashPhase, " d ");
    }
    if (!current || current->lineJoin != wanted.lineJoin) {
        AppendInteger(out, wanted.lineJoin);
        out.append(" j ");
    }
    if (!current || current->lineWidth != wanted.lineWidth)
        AppendOperand(out, wanted.lineWidth, " w ");
    if (!current || current->miterLimit != wanted.miterLimit)
        AppendOperand(out, wanted.miterLimit, " M ");
    curGraphState_ = state;
}

void ContentWriter::WriteColorState(std::string& out, const SharedColorState& state) {
    if (!state || state == curColorState_)
        return;
    const ColorStateData* current = curColorState_.get();
    const PaintColor fill = ShownColor(state->fill, state->fillRGB);
    const PaintColor stroke = ShownColor(state->stroke, state->strokeRGB);
    // Compares the colours as shown, not as stored, so two states that differ only in how they
    // hold the same visible colour write nothing. A current colour that was never set cannot vouch
    // for what the output has in force, so the operator is built anyway.
    if (!current || !(ShownColor(current->fill, current->fillRGB) == fill) || !current->fill.IsSet())
        out.append(BuildColorOperator(fill, false));
    if (!current || !(ShownColor(current->stroke, current->strokeRGB) == stroke) || !current->stroke.IsSet())
        out.append(BuildColorOperator(stroke, true));
    curColorState_ = state;
}

// Builds the colour space operator and the colour operator together, as in "/DeviceRGB cs 1 0 0
// scn ". An unset colour gives an empty string, which the caller appends without effect.
std::string ContentWriter::BuildColorOperator(const PaintColor& color, bool stroke) {
    if (!color.IsSet())
        return std::string();
    std::string space;
    // A definition object takes precedence over the family, since a family alone cannot carry the
    // parameters of such a space. The bare names below need no resource entry.
    if (color.space.definition) {
        space = Register(color.space.definition.get(), "ColorSpace");
    } else {
        switch (color.space.family) {
        case ColorFamily::kDeviceGray: space = "DeviceGray"; break;
        case ColorFamily::kDeviceRGB: space = "DeviceRGB"; break;
        case ColorFamily::kDeviceCMYK: space = "DeviceCMYK"; break;
        case ColorFamily::kPattern: space = "Pattern"; break;
        default: return std::string();  // a space that names no object cannot be written
        }
    }
    std::string text = "/";
    AppendNameText(text, space);
    text.append(stroke ? " CS " : " cs ");
    if (color.space.family == ColorFamily::kPattern) {
        // Without a pattern object only the space is selected, and no "scn" follows because it
        // would lack its name operand.
        if (!color.pattern)
            return text;
        const std::string pattern = Register(color.pattern.get(), "Pattern");
        // An uncoloured tiling pattern takes its tint from these numbers, and the syntax wants
        // them ahead of the pattern's name.
        for (float component : color.components) {
            AppendNumber(text, component);
            text.push_back(' ');
        }
        text.push_back('/');
        AppendNameText(text, pattern);
        text.push_back(' ');
    } else {
        for (float component : color.components) {
            AppendNumber(text, component);
            text.push_back(' ');
        }
    }
    text.append(stroke ? "SCN " : "scn ");
    return text;
}

void ContentWriter::WriteTextState(std::string& out, const SharedTextState& state, bool inClipText) {
    if (!state || state == curTextState_)
        return;
    const TextStateData& wanted = *state;
    const TextStateData* current = curTextState_.get();
    // Font and size are operands of a single "Tf", so a change in either writes both. A state
    // without a font leaves the font in force alone.
    if (wanted.font && !(current && current->font == wanted.font && current->fontSize == wanted.fontSize)) {
        std::string name;
        if (pdf_obj* dict = wanted.font->Dict()) {
            name = Register(dict, "Font");
        } else {
            pdf_obj* standIn = NewStandInFontDict(holder_->Document());
            name = standIn ? Register(standIn, "Font") : std::string();
            // Drops the reference NewStandInFontDict handed over; dropping null is harmless. The
            // name was taken beforehand.
            pdf_drop_obj(Ctx(), standIn);
            failed_ = failed_ || !standIn;
        }
        out.push_back('/');
        AppendNameText(out, name);
        out.push_back(' ');
        AppendOperand(out, wanted.fontSize, " Tf ");
    }
    if (!current || current->charSpace != wanted.charSpace)
        AppendOperand(out, wanted.charSpace, " Tc ");
    if (!current || current->wordSpace != wanted.wordSpace)
        AppendOperand(out, wanted.wordSpace, " Tw ");
    // Unlike the operands around it, the matrix is handed on without a comparison with the current
    // state.
    if (mode_ == Mode::kText && !UsesBlockCtm(inClipText))
        WriteLineMatrix(out, wanted.matrix);
    if (!inClipText && (!current || current->renderMode != wanted.renderMode)) {
        // Modes 4 to 7 are modes 0 to 3 with clipping added. Taking 4 off keeps the painting part:
        // 5, stroke and clip, becomes 1, stroke, and 7, clip only, becomes 3, invisible.
        AppendInteger(out, wanted.renderMode < 4 ? wanted.renderMode : wanted.renderMode - 4);
        out.append(" Tr ");
    }
    curTextState_ = state;
}

// Leaves the outermost keep sequences open and ends the rest. With three open and keep at 1, two
// "EMC" are written and curMark_ shrinks to its first item.
void ContentWriter::CloseMarks(std::string& out, size_t keep) {
    const size_t open = curMark_ ? curMark_->items.size() : 0;
    if (keep >= open)
        return;
    for (size_t i = keep; i < open; ++i)
        out.append("EMC ");
    // No open sequence is held as null, which equals the null mark of an unmarked object in the
    // pointer tests of the other methods.
    if (keep == 0) {
        curMark_.Reset();
        return;
    }
    // The shortened list goes into a new object, so others sharing the old mark still see all its
    // items.
    ContentMarkData kept;
    kept.items.assign(curMark_->items.begin(), curMark_->items.begin() + static_cast<std::ptrdiff_t>(keep));
    curMark_ = SharedContentMark::Make(std::move(kept));
}

// Marked content nests like a stack, so only a common run from the outermost item can stay open.
// With P, Span open and P, Link, Span wanted, the answer is 1: Span has to close and open again
// inside Link.
size_t ContentWriter::KeptMarks(const SharedContentMark& marks) const {
    // An object without marks stands outside every sequence.
    const auto& wanted = marks ? marks->items : kNoMarkItems;
    const auto& open = curMark_ ? curMark_->items : kNoMarkItems;
    size_t common = 0;
    while (common < wanted.size() && common < open.size() && SameMarkItem(*wanted[common], *open[common]))
        ++common;
    return common;
}

bool ContentWriter::MarksChange(const SharedContentMark& marks) const {
    if (marks == curMark_)
        return false;
    const size_t kept = KeptMarks(marks);
    // Different objects may hold equal lists. Then kept equals both sizes and nothing changes;
    // falling short of the wanted size means something to open, short of the open size something
    // to close.
    return kept < (marks ? marks->items.size() : 0) || kept < (curMark_ ? curMark_->items.size() : 0);
}

void ContentWriter::WriteMarkedContent(std::string& out, const SharedContentMark& marks) {
    if (marks == curMark_)
        return;
    const auto& wanted = marks ? marks->items : kNoMarkItems;
    // Counted before CloseMarks runs, which replaces curMark_, the list being compared. Closing
    // must also come before opening, or the "EMC" would end the new sequences.
    const size_t common = KeptMarks(marks);
    CloseMarks(out, common);
    for (size_t i = common; i < wanted.size(); ++i) {
        const ContentMarkItem& item = *wanted[i];
        out.push_back('/');
        AppendNameText(out, item.tag);
        out.push_back(' ');
        switch (item.kind) {
        case ContentMarkItem::ParamKind::kNone: out.append("BMC "); break;
        case ContentMarkItem::ParamKind::kPropertiesResource:
            out.push_back('/');
            AppendNameText(out, Register(item.properties.get(), "Properties"));
            out.append(" BDC ");
            break;
        case ContentMarkItem::ParamKind::kDirectDict:
            // A property list that refers to other objects cannot stand in the content.
            if (ContainsReference(Ctx(), item.properties.get())) {
                out.push_back('/');
                AppendNameText(out, Register(item.properties.get(), "Properties"));
            } else {
                const std::string dict = SerializeObject(item.properties.get());
                // "BDC" needs its property operand, so a dictionary that could not be printed
                // fails the writer.
                failed_ = failed_ || dict.empty();
                out.append(dict);
            }
            out.append(" BDC ");
            break;
        case ContentMarkItem::ParamKind::kMCID:
            // For tag P and identifier 3 the whole operator reads "/P <</MCID 3>> BDC ", with no
            // resource entry.
            out.append("<</MCID ");
            AppendInteger(out, item.mcid);
            out.append(">> BDC ");
            break;
        }
    }
    curMark_ = marks;
}
