// Decoding JPEG data that arrives piece by piece: reading stops where the input runs out
// and resumes when more is supplied.
#include <memory>

#include "pdf-extensions/jpeg_provider.h"
#include "pdf-extensions/jpeg_trap.h"

using pdsdk::jpeg::ErrorTrap;

namespace {

// A source that suspends when its input runs out and remembers skips beyond it.
struct SuspendingSource {
    // Must stay the first member, since SkipInputData casts cinfo->src back to the whole struct.
    jpeg_source_mgr manager{};
    size_t pendingSkip = 0;
};

void InitSource(j_decompress_ptr) {}

// FALSE tells libjpeg to suspend: the running call returns early and can be repeated once Input
// has supplied more.
boolean FillInputBuffer(j_decompress_ptr) { return FALSE; }

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    auto* source = reinterpret_cast<SuspendingSource*>(cinfo->src);
    const size_t skip = static_cast<size_t>(count);
    // A skip may reach past the bytes at hand. Skipping 500 with 200 buffered empties the buffer
    // and leaves 300 in pendingSkip, which Input takes off the data that follows.
    if (skip > source->manager.bytes_in_buffer) {
        source->pendingSkip = skip - source->manager.bytes_in_buffer;
        source->manager.next_input_byte += source->manager.bytes_in_buffer;
        source->manager.bytes_in_buffer = 0;
    } else {
        source->manager.next_input_byte += skip;
        source->manager.bytes_in_buffer -= skip;
    }
}

void TermSource(j_decompress_ptr) {}

}  // namespace

// cinfo points into trap and source, so the struct must not be moved or copied once the
// decompressor is created.
struct FX_JpegProgressive {
    jpeg_decompress_struct cinfo{};
    ErrorTrap trap{};
    SuspendingSource source;
    bool created = false;
};

namespace {

bool CreateSuspendingDecompressor(FX_JpegProgressive* c) {
    if (setjmp(c->trap.jump)) {
        if (c->created)
            jpeg_destroy_decompress(&c->cinfo);
        return false;
    }
    c->cinfo.err = pdsdk::jpeg::InstallTrap(&c->trap);
    jpeg_create_decompress(&c->cinfo);
    c->created = true;
    c->source.manager.init_source = InitSource;
    c->source.manager.fill_input_buffer = FillInputBuffer;
    c->source.manager.skip_input_data = SkipInputData;
    c->source.manager.resync_to_restart = jpeg_resync_to_restart;
    c->source.manager.term_source = TermSource;
    // The source is attached after jpeg_create_decompress, because that call clears cinfo apart
    // from its error manager.
    c->cinfo.src = &c->source.manager;
    return true;
}

}  // namespace

FX_JpegProgressive* CFX_JpegTurboProvider::Start() {
    auto context = std::make_unique<FX_JpegProgressive>();
    if (!CreateSuspendingDecompressor(context.get()))
        return nullptr;
    return context.release();
}

void CFX_JpegTurboProvider::Finish(FX_JpegProgressive* context) {
    if (!context)
        return;
    if (context->created)
        jpeg_destroy_decompress(&context->cinfo);
    delete context;
}

// The bytes are not copied, so data must stay valid while libjpeg reads from it. Each call
// replaces the previous buffer: bytes that GetAvailInput still reports must be passed again, ahead
// of the new ones.
void CFX_JpegTurboProvider::Input(FX_JpegProgressive* context, const uint8_t* data, uint32_t size) {
    if (!context || !data)
        return;
    SuspendingSource& source = context->source;
    // The whole piece falls within the pending skip: with 300 pending, 100 bytes leave 200 to skip
    // and nothing to read. A piece of 1000 would instead start at byte 300 with 700 left.
    if (source.pendingSkip >= size) {
        source.pendingSkip -= size;
        source.manager.next_input_byte = data + size;
        source.manager.bytes_in_buffer = 0;
        return;
    }
    source.manager.next_input_byte = data + source.pendingSkip;
    source.manager.bytes_in_buffer = size - source.pendingSkip;
    source.pendingSkip = 0;
}

// Answers 0 when the header is read, 1 on failure and 2 when the input ran out; after 2, supply
// more through Input and call again. The sizes are written only with 0.
int CFX_JpegTurboProvider::ReadHeader(FX_JpegProgressive* context, int* width, int* height, int* components) {
    if (!context)
        return 1;
    if (setjmp(context->trap.jump))
        return 1;
    const int result = jpeg_read_header(&context->cinfo, TRUE);
    if (result == JPEG_SUSPENDED)
        return 2;
    if (result != JPEG_HEADER_OK)
        return 1;
    if (width)
        *width = static_cast<int>(context->cinfo.image_width);
    if (height)
        *height = static_cast<int>(context->cinfo.image_height);
    if (components)
        *components = context->cinfo.num_components;
    return 0;
}

// Needs a header that ReadHeader has finished. False stands for an error as well as for input that
// ran out, in which case the call can be repeated after Input.
bool CFX_JpegTurboProvider::StartScanline(FX_JpegProgressive* context, int scaleDenominator) {
    if (!context || scaleDenominator < 1)
        return false;
    if (setjmp(context->trap.jump))
        return false;
    context->cinfo.scale_num = 1;
    context->cinfo.scale_denom = static_cast<unsigned>(scaleDenominator);
    return jpeg_start_decompress(&context->cinfo) == TRUE;
}

// row must hold a full output row at the chosen scale. False can mean an error, the end of the
// image or a lack of input.
bool CFX_JpegTurboProvider::ReadScanline(FX_JpegProgressive* context, uint8_t* row) {
    if (!context || !row)
        return false;
    if (setjmp(context->trap.jump))
        return false;
    JSAMPROW target = row;
    return jpeg_read_scanlines(&context->cinfo, &target, 1) == 1;
}

// next is left untouched when nothing remains, so go by the count before using it.
uint32_t CFX_JpegTurboProvider::GetAvailInput(FX_JpegProgressive* context, const uint8_t** next) {
    if (!context)
        return 0;
    const size_t left = context->source.manager.bytes_in_buffer;
    if (left > 0 && next)
        *next = context->source.manager.next_input_byte;
    return static_cast<uint32_t>(left);
}
