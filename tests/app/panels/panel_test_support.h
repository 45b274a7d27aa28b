// What the panel tests share: a document window's reading view (navigation panel, page view)
// over a private copy of a corpus file, and the independent readers that check what was saved.
#pragma once

#include <QString>

#include <filesystem>
#include <memory>
#include <string>

#include "app/view/view_test_support.h"
#include "frame/ReadingPane.h"

namespace panel_test {

// Quiet services whose "Save As" answers with a set path (none: cancelled).
struct SavingServices : view_test::QuietServices {
    QString savePath;
    QString AskSavePath(const QString&) override { return savePath; }
};

// One open document in its reading view, shown at a fixed size.
struct OpenWindow {
    SavingServices services;
    std::filesystem::path file;
    std::unique_ptr<PdfDocument> document;
    std::unique_ptr<ReadingPane> view;
};

// Copies the corpus file into a fresh folder and opens the copy; null document when it does
// not open. The navigation panel follows the UI configuration given.
std::unique_ptr<OpenWindow> OpenCorpusCopy(const char* corpusFile, int width = 1100, int height = 800,
                                           const UiConfigState& configuration = {});
// Opens the file itself.
std::unique_ptr<OpenWindow> OpenFile(const std::filesystem::path& file, int width = 1100, int height = 800,
                                     const UiConfigState& configuration = {});

// The outline as `mutool show FILE outline` prints it.
std::string Outline(const std::filesystem::path& file);

}  // namespace panel_test
