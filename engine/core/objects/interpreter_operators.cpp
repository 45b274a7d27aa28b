// The interpreter as a MuPDF pdf_processor: every operator callback calls the interpreter.
#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter_impl.h"
#include "core/objects/object_list.h"

namespace pdsdk {
namespace {

// Connects MuPDF's content parser to the interpreter. Run creates a processor, stores the
// interpreter in it and lets InstallOperators fill the callback table, then has MuPDF process the
// contents. For each operator MuPDF calls a small function, which finds the interpreter through
// the processor and calls the matching method inside Guarded. The processor and its cookie last
// for one Run, and nested forms start a Run of their own.
struct Processor {
    // This must stay the first member: MuPDF passes back a pointer to it, and Self casts that to
    // the whole struct. pdf_new_processor allocates raw zeroed memory and runs no constructor, so
    // members have to be plain data.
    pdf_processor super;
    ContentInterpreter* self;
};

ContentInterpreter& Self(pdf_processor* proc) { return *reinterpret_cast<Processor*>(proc)->self; }

// Runs one operator once the budget allows it. Nothing may unwind through MuPDF's frames: a
// C++ exception stops at its operator, which is then left out.
template <typename Body>
void Guarded(pdf_processor* proc, Body&& body) noexcept {
    // An operation the budget refuses does nothing at all, so the state stays as the last accepted
    // operation left it.
    if (!Self(proc).TakeOperation())
        return;
    try {
        body(Self(proc));
    } catch (...) {
    }
}

// Defines a callback as a lambda without captures, since only such a lambda converts to the plain
// function pointer MuPDF stores. The arguments after the call become its parameters; those left
// unnamed are ignored. __VA_OPT__ drops the comma for operators without operands. A callback not
// set here stays null, and MuPDF skips it.
#define PDSDK_OP(op, call, ...)                                                              \
    p->super.op = [](fz_context*, pdf_processor* proc __VA_OPT__(, ) __VA_ARGS__) noexcept { \
        Guarded(proc, [&](ContentInterpreter& self) { self.call; });                         \
    }

void InstallOperators(Processor* p) {
    PDSDK_OP(op_w, LineWidth(v), float v);
    PDSDK_OP(op_j, LineJoin(v), int v);
    PDSDK_OP(op_J, LineCap(v), int v);
    PDSDK_OP(op_M, MiterLimit(v), float v);
    PDSDK_OP(op_d, Dash(a, phase), pdf_obj * a, float phase);
    PDSDK_OP(op_ri, Intent(name), const char* name);
    PDSDK_OP(op_i, Flatness(v), float v);
    // MuPDF splits one gs operator into a begin call, a call for each entry it passes on, and an
    // end call. Each goes through Guarded by itself, so one gs can take several operations from
    // the budget. Entries such as AIS, TK and SMask are read from the dictionary in
    // BeginExtGState.
    PDSDK_OP(op_gs_begin, BeginExtGState(dict), const char*, pdf_obj* dict);
    PDSDK_OP(op_gs_BM, BlendMode(name), const char* name);
    PDSDK_OP(op_gs_ca, FillAlpha(v), float v);
    PDSDK_OP(op_gs_CA, StrokeAlpha(v), float v);
    PDSDK_OP(op_gs_end, EndExtGState());
    PDSDK_OP(op_gs_OP, Overprint(true, on != 0), int on);
    PDSDK_OP(op_gs_op, Overprint(false, on != 0), int on);
    PDSDK_OP(op_gs_OPM, OverprintMode(mode), int mode);
    PDSDK_OP(op_q, Save());
    PDSDK_OP(op_Q, Restore());
    PDSDK_OP(op_cm, Concat(fz_make_matrix(a, b, c, d, e, f)), float a, float b, float c, float d, float e, float f);

    PDSDK_OP(op_m, MoveTo(x, y), float x, float y);
    PDSDK_OP(op_l, LineTo(x, y), float x, float y);
    PDSDK_OP(op_c, CurveTo(x1, y1, x2, y2, x3, y3), float x1, float y1, float x2, float y2, float x3, float y3);
    PDSDK_OP(op_v, CurveFromCurrent(x2, y2, x3, y3), float x2, float y2, float x3, float y3);
    // The y operator has no second control point of its own; the end point takes that role.
    PDSDK_OP(op_y, CurveTo(x1, y1, x3, y3, x3, y3), float x1, float y1, float x3, float y3);
    PDSDK_OP(op_h, ClosePath());
    PDSDK_OP(op_re, Rect(x, y, w, h), float x, float y, float w, float h);

    PDSDK_OP(op_S, Paint(PathFillRule::kNone, true, false));
    PDSDK_OP(op_s, Paint(PathFillRule::kNone, true, true));
    // F is the old spelling of f, so both fill with the nonzero winding rule.
    PDSDK_OP(op_F, Paint(PathFillRule::kWinding, false, false));
    PDSDK_OP(op_f, Paint(PathFillRule::kWinding, false, false));
    PDSDK_OP(op_fstar, Paint(PathFillRule::kEvenOdd, false, false));
    PDSDK_OP(op_B, Paint(PathFillRule::kWinding, true, false));
    PDSDK_OP(op_Bstar, Paint(PathFillRule::kEvenOdd, true, false));
    PDSDK_OP(op_b, Paint(PathFillRule::kWinding, true, true));
    PDSDK_OP(op_bstar, Paint(PathFillRule::kEvenOdd, true, true));
    // Paints nothing, but must still reach Paint, which applies a pending clip and empties the
    // path. In 0 0 50 50 re W n the clip takes effect here.
    PDSDK_OP(op_n, Paint(PathFillRule::kNone, false, false));
    PDSDK_OP(op_W, Clip(false));
    PDSDK_OP(op_Wstar, Clip(true));

    PDSDK_OP(op_BT, BeginText());
    PDSDK_OP(op_ET, EndText());
    PDSDK_OP(op_Tc, CharSpace(v), float v);
    PDSDK_OP(op_Tw, WordSpace(v), float v);
    PDSDK_OP(op_Tz, HorizontalScale(v), float v);
    PDSDK_OP(op_TL, Leading(v), float v);
    PDSDK_OP(op_Tf, Font(name, desc, size), const char* name, pdf_font_desc* desc, float size);
    PDSDK_OP(op_Tr, RenderMode(mode), int mode);
    PDSDK_OP(op_Ts, Rise(v), float v);
    PDSDK_OP(op_Td, MoveTextLine(tx, ty), float tx, float ty);
    // Written out because the macro can make just one call. TD is TL with -ty followed by Td: 0
    // -14 TD sets the leading to 14 and moves down by 14. Both steps share one Guarded, so the
    // budget cannot separate them.
    p->super.op_TD = [](fz_context*, pdf_processor* proc, float tx, float ty) noexcept {
        Guarded(proc, [&](ContentInterpreter& self) {
            self.Leading(-ty);
            self.MoveTextLine(tx, ty);
        });
    };
    PDSDK_OP(op_Tm, SetTextMatrix(fz_make_matrix(a, b, c, d, e, f)), float a, float b, float c, float d, float e,
             float f);
    PDSDK_OP(op_Tstar, NextLine());
    PDSDK_OP(op_TJ, ShowArray(array), pdf_obj * array);
    PDSDK_OP(op_Tj, ShowString(s, n), char* s, size_t n);
    // The move to the next line comes first, so the string starts on the new line.
    p->super.op_squote = [](fz_context*, pdf_processor* proc, char* s, size_t n) noexcept {
        Guarded(proc, [&](ContentInterpreter& self) {
            self.NextLine();
            self.ShowString(s, n);
        });
    };
    // Word spacing is the first operand and character spacing the second. Both are set before the
    // string is shown and stay in force afterwards, as the operator requires.
    p->super.op_dquote = [](fz_context*, pdf_processor* proc, float aw, float ac, char* s, size_t n) noexcept {
        Guarded(proc, [&](ContentInterpreter& self) {
            self.WordSpace(aw);
            self.CharSpace(ac);
            self.NextLine();
            self.ShowString(s, n);
        });
    };

    PDSDK_OP(op_CS, ColorSpace(true, name, cs), const char* name, fz_colorspace* cs);
    PDSDK_OP(op_cs, ColorSpace(false, name, cs), const char* name, fz_colorspace* cs);
    PDSDK_OP(op_SC_pattern, PatternColor(true, name, n, v), const char* name, pdf_pattern*, int n, float* v);
    PDSDK_OP(op_sc_pattern, PatternColor(false, name, n, v), const char* name, pdf_pattern*, int n, float* v);
    // MuPDF reports a shading pattern through a callback of its own, without components. Zero
    // values and a null pointer give an empty component list, and the pattern is found by name
    // like a tiling one.
    PDSDK_OP(op_SC_shade, PatternColor(true, name, 0, nullptr), const char* name, fz_shade*);
    PDSDK_OP(op_sc_shade, PatternColor(false, name, 0, nullptr), const char* name, fz_shade*);
    PDSDK_OP(op_SC_color, ColorComponents(true, n, v), int n, float* v);
    PDSDK_OP(op_sc_color, ColorComponents(false, n, v), int n, float* v);
    PDSDK_OP(op_G, DeviceColor(true, ColorFamily::kDeviceGray, {g}), float g);
    PDSDK_OP(op_g, DeviceColor(false, ColorFamily::kDeviceGray, {g}), float g);
    PDSDK_OP(op_RG, DeviceColor(true, ColorFamily::kDeviceRGB, {r, g, b}), float r, float g, float b);
    PDSDK_OP(op_rg, DeviceColor(false, ColorFamily::kDeviceRGB, {r, g, b}), float r, float g, float b);
    PDSDK_OP(op_K, DeviceColor(true, ColorFamily::kDeviceCMYK, {c, m, y, k}), float c, float m, float y, float k);
    PDSDK_OP(op_k, DeviceColor(false, ColorFamily::kDeviceCMYK, {c, m, y, k}), float c, float m, float y, float k);

    PDSDK_OP(op_BI, InlineImage(image), fz_image * image, const char*);
    PDSDK_OP(op_sh, Shading(name, shade), const char* name, fz_shade* shade);
    PDSDK_OP(op_Do_image, Image(name, image), const char* name, fz_image* image);
    PDSDK_OP(op_Do_form, Form(form, resources), const char*, pdf_obj* form, pdf_obj* resources);

    PDSDK_OP(op_BMC, BeginMarked(tag, nullptr, nullptr), const char* tag);
    // The raw operand tells a resource name from a direct dictionary; the cooked one is the
    // property dictionary MuPDF looked up for the name.
    PDSDK_OP(op_BDC, BeginMarked(tag, raw, cooked), const char* tag, pdf_obj* raw, pdf_obj* cooked);
    PDSDK_OP(op_EMC, EndMarked());
}

#undef PDSDK_OP

}  // namespace

bool ContentInterpreter::Run() {
    fz_context* ctx = Ctx();
    Processor* processor = nullptr;
    // Creation may fail inside MuPDF; nothing has been made yet at that point, so there is nothing
    // to drop.
    if (!TryMu(ctx, [&] { processor = static_cast<Processor*>(pdf_new_processor(ctx, sizeof(Processor))); }))
        return false;
    processor->self = this;
    InstallOperators(processor);
    pdf_document* doc = holder_.Document();
    pdf_obj* resources = holder_.Resources();
    pdf_obj* contents = contents_;
    // MuPDF skips operators it cannot read and counts them in the cookie; a spent budget
    // aborts the cookie.
    fz_cookie cookie{};
    // The cookie is a local, so the member may point to it only while the contents are processed
    // and is cleared right after.
    cookie_ = &cookie;
    const bool ok =
        TryMu(ctx, [&] { pdf_process_contents(ctx, &processor->super, doc, resources, contents, &cookie); });
    cookie_ = nullptr;
    // Reached after success and failure alike, because TryMu reports an error as false instead of
    // letting it leave the function.
    pdf_drop_processor(ctx, &processor->super);
    // True only if MuPDF finished, counted no errors and the budget lasted. On false, the objects
    // read so far are still in the holder.
    return ok && cookie.errors == 0 && !run_.budget.Spent();
}

}  // namespace pdsdk
