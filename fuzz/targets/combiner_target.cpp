// The combiner joining the input to itself, with the outlines merged, then saved.
#include "IPDF_Combiner.h"
#include "targets/fuzz_targets.h"
#include "targets/fuzzed_document.h"

namespace pelcaro_fuzz {

void FuzzCombiner(const uint8_t* data, size_t size) {
    const std::filesystem::path input = InputFile(data, size, "combine-input.pdf");
    Released<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
    if (combiner->AddFileUtf8(input.c_str(), "first", "") != 0)
        return;
    combiner->AddFileUtf8(input.c_str(), "", "");
    combiner->MergeOutlines(1);
    DocumentPtr combined(combiner->DetachDocument());
    if (combined)
        SaveToScratch(combined.get(), "combined.pdf");
}

}  // namespace pelcaro_fuzz
