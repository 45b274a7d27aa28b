// The font pass: simple fonts that are not symbolic lose their embedded programs; a reader
// draws them with a font of its own. Composite fonts (Type0 and their CID descendants) and
// Type3 fonts keep everything: their glyphs cannot be found without their programs.
#include <algorithm>
#include <set>

#include "core/mupdf_guard.h"
#include "document-tools/object_table.h"
#include "document-tools/optimizer_passes.h"

using namespace pdsdk;

namespace doctools {

namespace {

// Progress is reported after every this many fonts.
constexpr int kFontsPerReport = 50;
// The Symbolic bit of a font descriptor's Flags.
constexpr int kSymbolicFlag = 4;

bool IsSimpleFont(fz_context* ctx, pdf_obj* font) {
    pdf_obj* subtype = pdf_dict_get(ctx, font, PDF_NAME(Subtype));
    return !pdf_name_eq(ctx, subtype, PDF_NAME(Type3)) && !pdf_name_eq(ctx, subtype, PDF_NAME(Type0)) &&
           !pdf_name_eq(ctx, subtype, PDF_NAME(CIDFontType0)) && !pdf_name_eq(ctx, subtype, PDF_NAME(CIDFontType2));
}

}  // namespace

int UnembedFonts(const OptimizePass& pass) {
    fz_context* ctx = Ctx();
    const std::vector<int> numbers = ObjectsInUse(ctx, pass.doc);
    const int highest = numbers.empty() ? 1 : std::max(numbers.back(), 1);
    // A program that several fonts share is counted once.
    std::set<int> counted;
    pdf_obj* const programKeys[] = {PDF_NAME(FontFile), PDF_NAME(FontFile2), PDF_NAME(FontFile3)};
    int fonts = 0;
    for (const int num : numbers) {
        pdf_obj* font = nullptr;
        bool reached = false;
        int programs[3] = {};
        int64_t lengths[3] = {};
        TryMu(ctx, [&] {
            font = pdf_load_object(ctx, pass.doc, num);
            if (!pdf_is_dict(ctx, font) || !pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Type)), PDF_NAME(Font)) ||
                !IsSimpleFont(ctx, font))
                return;
            pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
            if (!pdf_is_dict(ctx, descriptor) || (pdf_dict_get_int(ctx, descriptor, PDF_NAME(Flags)) & kSymbolicFlag))
                return;
            reached = true;
            for (int k = 0; k < 3; ++k) {
                pdf_obj* program = pdf_dict_get(ctx, descriptor, programKeys[k]);
                if (pdf_is_stream(ctx, program)) {
                    programs[k] = pdf_to_num(ctx, program);
                    lengths[k] = StoredStreamLength(ctx, program);
                }
                if (pass.apply)
                    pdf_dict_del(ctx, descriptor, programKeys[k]);
            }
            if (pass.apply && pdf_dict_len(ctx, descriptor) == 0)
                pdf_dict_del(ctx, font, PDF_NAME(FontDescriptor));
        });
        pdf_drop_obj(ctx, font);
        for (int k = 0; k < 3; ++k)
            if (lengths[k] > 0 && counted.insert(programs[k]).second)
                pass.saved += lengths[k];
        if (!reached)
            continue;
        ++fonts;
        if (fonts % kFontsPerReport == 0 && pass.progress.Report(static_cast<int>(fonts * 100.0 / highest)))
            return kOptimizeStopped;
    }
    return kOptimizeDone;
}

}  // namespace doctools
