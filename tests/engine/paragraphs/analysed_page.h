// A hand-made page analysed as the program analyses a page for editing: the engine page, its
// structure analyser and the paragraphs it hands out.
#pragma once

#include <string>

#include "IPDF_Paragraph.h"
#include "recognized_page.h"
#include "support/engine_handles.h"

namespace paragraphs_test {

struct AnalysedPage {
    explicit AnalysedPage(const std::string& content);
    explicit AnalysedPage(const std::string& pdfBytes, int pageIndex);

    IPDF_Paragraph* Paragraph(int i) const { return analyser->GetParagraph(i); }
    // The first paragraph whose text starts with the given text; fails the test when none does.
    IPDF_Paragraph* ParagraphStartingWith(const std::u16string& start) const;
    // The page's objects in content order, each followed by "|": a text object by its text,
    // any other by "#".
    std::u16string WrittenText() const;

    objects_test::OpenedPage page;
    pelcaro_test::Released<IPDF_LogicalStructAnalyser> analyser;
};

std::u16string Text(IPDF_Paragraph* paragraph, int start = -1, int end = -1);

}  // namespace paragraphs_test
