// Opening, saving and inspecting PDFs in the engine's save, organiser and outline tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"

namespace save_test {

using pelcaro_test::DocumentPtr;
using CreatorPtr = pelcaro_test::Released<IPDF_Creator>;

// A loaded document; fails the test when it does not load.
DocumentPtr Open(const std::filesystem::path& path, const std::string& password = "");
// As Open, loaded as a window loads it: the check of its page tree left for later.
DocumentPtr OpenForWindow(const std::filesystem::path& path);

// Saves through a creator attached with flags after setup ran on it; the save result.
int Save(IPDF_Document* document, const std::filesystem::path& path, uint32_t flags = 12,
         const std::function<void(IPDF_Creator*)>& setup = {});
// Saves as Save does by default; reason gets the creator's reason for a failure.
int SaveSayingWhy(IPDF_Document* document, const std::filesystem::path& path, int* reason);

// A page showing one word (and, with pixels, a small image).
pelcaro_test::TestPage WordPage(const std::string& word, int pixels = 0, uint32_t rgb = 0xFF0000);

// The exit status of qpdf --check (with a password when one is given).
int QpdfCheck(const std::filesystem::path& path, const std::string& password = "");
// The text of every page, through pdftotext.
std::vector<std::string> PageTexts(const std::filesystem::path& path, const std::string& password = "");
// The first non-empty word of each page text.
std::vector<std::string> PageWords(const std::filesystem::path& path, const std::string& password = "");

}  // namespace save_test
