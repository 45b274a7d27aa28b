/*
 * Builds the document on the first call and keeps each page's size beside its path, so tests can
 * compare a reader's numbers with the ones used.
 */
#include "support/mixed_pages.h"

#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace pelcaro_test {

const MixedPages& ThreeHundredMixedPages() {
    static const MixedPages pages = [] {
        MixedPages made;
        PdfBuilder builder;
        for (int i = 0; i < 300; ++i) {
            TestPage page;
            // The order decides pages that meet both conditions: index 31 (31 % 5 = 1, 31 % 7 = 3)
            // becomes 792 by 612.
            if (i % 5 == 1) {
                page.width = 792;
                page.height = 612;
            } else if (i % 7 == 3) {
                page.width = 300;
                page.height = 400;
            }
            made.sizes.push_back({static_cast<int>(page.width), static_cast<int>(page.height)});
            builder.AddPage(page);
        }
        made.file = builder.WriteTo(NewTempFolder("mixed-pages") / "mixed-300.pdf");
        return made;
    }();
    return pages;
}

}  // namespace pelcaro_test
