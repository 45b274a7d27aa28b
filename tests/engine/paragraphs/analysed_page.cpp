/*
 * Builds a page from content or PDF bytes and analyses it during construction, so the lookups
 * below read finished paragraphs. The content form delegates to the bytes form, which analyses
 * only a page that loaded. Paragraph searches go through the analyser, while the written text
 * comes from the page's own object model.
 */
#include "analysed_page.h"

#include <gtest/gtest.h>

#include "pdsdk.h"
#include "implementation/page.h"

namespace paragraphs_test {

AnalysedPage::AnalysedPage(const std::string& content) : AnalysedPage(PageWithFonts(content), 0) {}

AnalysedPage::AnalysedPage(const std::string& pdfBytes, int pageIndex)
    : page(pdfBytes, pageIndex), analyser(PDSDK_CreateLogicalStructAnalyser()) {
    if (page.Loaded()) {
        EXPECT_EQ(analyser->Analyse(page.Page()), 1);
    }
}

IPDF_Paragraph* AnalysedPage::ParagraphStartingWith(const std::u16string& start) const {
    for (int i = 0; i < analyser->CountParagraphs(); ++i)
        if (Text(Paragraph(i)).starts_with(start))
            return Paragraph(i);
    // This failure doesn't stop the test, so the caller goes on with a null paragraph, which Text
    // turns into an empty string.
    ADD_FAILURE() << "no paragraph starts with the text";
    return nullptr;
}

std::u16string AnalysedPage::WrittenText() const {
    std::u16string text;
    for (const auto& object : static_cast<PageImpl*>(page.Page())->Model())
        if (const PageTextObject* t = object->AsText())
            text += t->GetUnicodeText() + u"|";
        else
            text += u"#|";
    return text;
}

std::u16string Text(IPDF_Paragraph* paragraph, int start, int end) {
    return paragraph ? std::u16string(paragraph->GetText(start, end)) : std::u16string();
}

}  // namespace paragraphs_test
