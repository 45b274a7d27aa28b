// A page whose content is only partly readable is never written back over the original.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "hand_made_pdf.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using objects_test::PageContentText;

TEST(PartialContent, RegenerationLeavesAnUnreadablePageAsItWas) {
    struct Case {
        const char* name;
        std::string extra;
        bool keepsOriginal;
    };
    // Both cases draw the same rectangle; the second goes on with content that cannot be read
    // through to its end.
    const Case cases[] = {
        {"readable", "0 0 1 rg 10 10 50 50 re f\n", false},
        {"broken operand", "0 0 1 rg 10 10 50 50 re f\n/Fx 12 Tf (a) 1 2 3 Td BI /W 2 /H 2 ID \xff EI\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPage page;
        page.texts.push_back({72, 720, 12, "Kept text"});
        page.extraContent = c.extra;
        const auto path = NewTempFolder("partial") / "page.pdf";
        PdfBuilder().AddPage(page).WriteTo(path);
        IPDF_Document* document = PDSDK_NewDocument();
        ASSERT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadSuccess);
        IPDF_Page* loaded = document->LoadPage(0);
        ASSERT_NE(loaded, nullptr);
        // The text is taken before parsing, so that it is the content as the file holds it.
        const std::string before = PageContentText(*loaded);
        loaded->ParseContent();
        loaded->GenerateContent();
        const std::string after = PageContentText(*loaded);
        // The readable case must change, which shows that GenerateContent does write. Without it,
        // the broken case would also pass if regeneration did nothing at all.
        if (c.keepsOriginal)
            EXPECT_EQ(after, before);
        else
            EXPECT_NE(after, before);
        // The page is released before the document it was loaded from.
        loaded->Release();
        PDSDK_ReleaseDocument(document);
    }
}
