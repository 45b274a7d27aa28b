// Small two-file fixtures for the compare tests: pages of words at given places, written with
// the test PDF builder, and the word boxes pdftotext reports for them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "translate-compare/compare/CompareTypes.h"

namespace compare_test {

// One page holding the texts.
pelcaro_test::TestPage PageWith(std::vector<pelcaro_test::TestText> texts);
// Writes a file of those pages into the folder and answers its source.
CompareSource WritePdf(const std::filesystem::path& folder, const std::string& name,
                       std::vector<pelcaro_test::TestPage> pages);

struct WordBox {
    std::string word;
    float left, top, right, bottom;  // page space, y upwards
};
// pdftotext -bbox of one page (0-based), turned into page space.
std::vector<WordBox> PdftotextWords(const QString& path, int pageIndex);

}  // namespace compare_test
