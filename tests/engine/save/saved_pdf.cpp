/*
 * Keeps the engine apart from its judges: the engine loads and saves, while qpdf and pdftotext
 * read what was written. The loading functions record a test failure themselves and return null,
 * so callers still have to check the pointer. The saving and inspecting functions only hand back a
 * result, which lets a test expect a refusal as easily as a success.
 */
#include "engine/save/saved_pdf.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pdsdk.h"
#include "pdsdk_document_queries.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace save_test {

DocumentPtr Open(const std::filesystem::path& path, const std::string& password) {
    DocumentPtr document(PDSDK_NewDocument());
    int result = document->LoadFromFile(path.c_str(), 0);
    // The first load goes without a password, so an unlocked file opens whatever password is
    // passed. With an empty password a locked file is not tried again and counts as a failure.
    if (result == kLoadPassword && !password.empty()) {
        document->SetPassword(password.c_str());
        result = document->LoadFromFile(path.c_str(), 0);
    }
    EXPECT_EQ(result, kLoadSuccess) << path;
    return result == kLoadSuccess ? std::move(document) : nullptr;
}

DocumentPtr OpenForWindow(const std::filesystem::path& path) {
    DocumentPtr document(PDSDK_NewDocument());
    // Has to come before the load, whose page tree check it puts off.
    PDSDK_DeferPageTreeCheck(document.get());
    const int result = document->LoadFromFile(path.c_str(), 0);
    EXPECT_EQ(result, kLoadSuccess) << path;
    return result == kLoadSuccess ? std::move(document) : nullptr;
}

int Save(IPDF_Document* document, const std::filesystem::path& path, uint32_t flags,
         const std::function<void(IPDF_Creator*)>& setup) {
    CreatorPtr creator(PDSDK_NewCreator());
    if (!creator->Attach(document, flags))
        return kSaveFailed;
    // Runs between attaching and saving, so security set here applies to this save.
    if (setup)
        setup(creator.get());
    return creator->SaveToFile(path.c_str(), nullptr, nullptr);
}

int SaveSayingWhy(IPDF_Document* document, const std::filesystem::path& path, int* reason) {
    CreatorPtr creator(PDSDK_NewCreator());
    // When attaching fails, reason keeps the value the caller gave it.
    if (!creator->Attach(document, 12))
        return kSaveFailed;
    const int result = creator->SaveToFile(path.c_str(), nullptr, nullptr);
    *reason = creator->SaveError();
    return result;
}

pelcaro_test::TestPage WordPage(const std::string& word, int pixels, uint32_t rgb) {
    pelcaro_test::TestPage page;
    pelcaro_test::TestText text;
    text.text = word;
    page.texts.push_back(text);
    if (pixels > 0) {
        pelcaro_test::TestImage image;
        image.pixelWidth = image.pixelHeight = pixels;
        image.rgb = rgb;
        page.images.push_back(image);
    }
    return page;
}

int QpdfCheck(const std::filesystem::path& path, const std::string& password) {
    std::vector<std::string> command = {"qpdf", "--check"};
    if (!password.empty())
        command.push_back("--password=" + password);
    command.push_back(path.string());
    return pelcaro_test::RunTool(command);
}

std::vector<std::string> PageTexts(const std::filesystem::path& path, const std::string& password) {
    std::vector<std::string> command = {"pdftotext", "-q"};
    // Passed as owner and as user password, so callers need not say which kind it is.
    if (!password.empty())
        command.insert(command.end(), {"-opw", password, "-upw", password});
    command.insert(command.end(), {path.string(), "-"});
    std::string output;
    // A refused password ends here too, so an empty list means the file could not be read.
    if (pelcaro_test::RunTool(command, &output) != 0)
        return {};
    std::vector<std::string> pages;
    std::string page;
    for (char c : output) {
        // pdftotext ends each page with a form feed: "A\fB\f" gives two pages, and text after the
        // last one is dropped.
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
        } else {
            page += c;
        }
    }
    return pages;
}

std::vector<std::string> PageWords(const std::filesystem::path& path, const std::string& password) {
    std::vector<std::string> words;
    for (const std::string& text : PageTexts(path, password)) {
        std::istringstream in(text);
        std::string word;
        in >> word;
        // A page without words adds an empty string, so positions still match page numbers.
        words.push_back(word);
    }
    return words;
}

}  // namespace save_test
