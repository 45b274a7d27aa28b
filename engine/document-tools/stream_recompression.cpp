// The stream passes: Flate for streams stored without a filter, and Flate in place of LZW.
// Both visit every object of the document and hold one stream's data at a time.
#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "document-tools/object_table.h"
#include "document-tools/optimizer_passes.h"

using namespace pdsdk;

namespace doctools {

namespace {

// Progress is reported after every this many streams.
constexpr int kStreamsPerReport = 100;

enum class Variant { kUnfiltered, kLzw };

// Whether the stream takes part: no Filter at all, or a Filter that is the name LZWDecode
// (an array, even of that one name, is left alone). XMP metadata stays readable as it is
// stored, and the file's own object and cross-reference streams are the writer's.
bool TakesPart(fz_context* ctx, pdf_obj* stream, Variant variant) {
    if (IsFileStructureStream(ctx, stream))
        return false;
    pdf_obj* filter = pdf_dict_get(ctx, stream, PDF_NAME(Filter));
    if (variant == Variant::kLzw)
        return pdf_name_eq(ctx, filter, PDF_NAME(LZWDecode));
    return !filter && !pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Type)), PDF_NAME(Metadata));
}

// Flate data of data, null when it would not be shorter. May throw MuPDF errors.
fz_buffer* DeflatedIfSmaller(fz_context* ctx, fz_buffer* data) {
    size_t length = 0;
    unsigned char* deflated = fz_new_deflated_data_from_buffer(ctx, &length, data, FZ_DEFLATE_BEST);
    if (length == 0 || length >= fz_buffer_storage(ctx, data, nullptr)) {
        fz_free(ctx, deflated);
        return nullptr;
    }
    return fz_new_buffer_from_data(ctx, deflated, length);
}

int RecompressStreams(const OptimizePass& pass, Variant variant) {
    fz_context* ctx = Ctx();
    const std::vector<int> numbers = ObjectsInUse(ctx, pass.doc);
    const int highest = numbers.empty() ? 1 : std::max(numbers.back(), 1);
    int handled = 0;
    for (const int num : numbers) {
        pdf_obj* ref = nullptr;
        fz_buffer* raw = nullptr;
        fz_buffer* data = nullptr;
        fz_buffer* flate = nullptr;
        bool reached = false;
        TryMu(ctx, [&] {
            if (!pdf_obj_num_is_stream(ctx, pass.doc, num))
                return;
            ref = pdf_new_indirect(ctx, pass.doc, num, 0);
            if (!TakesPart(ctx, ref, variant))
                return;
            raw = LoadStream(ctx, pass.doc, num, StreamData::kRaw);
            const size_t rawLength = fz_buffer_storage(ctx, raw, nullptr);
            if (rawLength == 0)
                return;
            // The data to compress: as stored, or for LZW decoded with the stream's own
            // parameters (early change, predictor) as any reader decodes it.
            data = variant == Variant::kLzw ? LoadStream(ctx, pass.doc, num, StreamData::kDecoded)
                                            : fz_keep_buffer(ctx, raw);
            const size_t length = fz_buffer_storage(ctx, data, nullptr);
            if (length == 0)
                return;
            reached = true;
            if (!pass.apply) {
                pass.saved += static_cast<int64_t>(length / 2);
                return;
            }
            flate = DeflatedIfSmaller(ctx, data);
            if (!flate)
                return;
            pdf_update_stream(ctx, pass.doc, ref, flate, 1);
            pdf_dict_put(ctx, ref, PDF_NAME(Filter), PDF_NAME(FlateDecode));
            pdf_dict_del(ctx, ref, PDF_NAME(DecodeParms));
            pass.saved +=
                static_cast<int64_t>(rawLength) - static_cast<int64_t>(fz_buffer_storage(ctx, flate, nullptr));
        });
        fz_drop_buffer(ctx, flate);
        fz_drop_buffer(ctx, data);
        fz_drop_buffer(ctx, raw);
        pdf_drop_obj(ctx, ref);
        if (!reached)
            continue;
        ++handled;
        if (handled % kStreamsPerReport == 0 &&
            pass.progress.Report(50 + static_cast<int>(static_cast<int64_t>(handled) * 50 / highest)))
            return kOptimizeStopped;
    }
    return kOptimizeDone;
}

}  // namespace

int CompressUnfilteredStreams(const OptimizePass& pass) { return RecompressStreams(pass, Variant::kUnfiltered); }

int ConvertLzwStreams(const OptimizePass& pass) { return RecompressStreams(pass, Variant::kLzw); }

}  // namespace doctools
