#include "pdf-extensions/jpeg_provider.h"

namespace pdsdk {

IFX_JpegProvider* EngineJpegProvider() {
    // Stateless: one instance serves the whole engine run and every thread.
    static JpegTurboProvider provider;
    return &provider;
}

}  // namespace pdsdk
