/*
 * Opens a PDF in a visible reading pane for panel tests, from a given path or from a writable copy
 * of a corpus file, and reads a file's outline as text through mutool.
 */
#include "app/panels/panel_test_support.h"

#include "support/test_env.h"
#include "support/tool_run.h"

namespace panel_test {

std::unique_ptr<OpenWindow> OpenCorpusCopy(const char* corpusFile, int width, int height,
                                           const UiConfigState& configuration) {
    // Only the file name is kept, so "004-pdflatex-4-pages/pdflatex-4-pages.pdf" lands directly in
    // the temp folder, with no subfolder needed.
    const auto file = pelcaro_test::NewTempFolder("panels") / std::filesystem::path(corpusFile).filename();
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / corpusFile, file);
    return OpenFile(file, width, height, configuration);
}

std::unique_ptr<OpenWindow> OpenFile(const std::filesystem::path& file, int width, int height,
                                     const UiConfigState& configuration) {
    // Comes first because Qt widgets cannot be constructed before the application object exists.
    view_test::StartQtEngineAndTheme();
    auto window = std::make_unique<OpenWindow>();
    window->file = file;
    window->document = view_test::OpenDocument(QString::fromStdString(window->file.string()), window->services);
    // On failure the caller still gets a window, with a null document and no view, so check the
    // document before using the view.
    if (!window->document)
        return window;
    window->view = std::make_unique<ReadingPane>(window->document.get(), window->services.host, nullptr, configuration);
    window->view->resize(width, height);
    window->view->show();
    window->view->OnInitialUpdate();
    return window;
}

std::string Outline(const std::filesystem::path& file) {
    std::string output;
    pelcaro_test::RunTool({"mutool", "show", file, "outline"}, &output);
    return output;
}

}  // namespace panel_test
