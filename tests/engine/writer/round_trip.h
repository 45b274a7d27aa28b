// Documents written back page by page: every page parsed, regenerated and saved.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

class IPDF_Page;
class DocumentImpl;

namespace writer_test {

// An engine document loaded from a file, released at the end.
class LoadedDocument {
public:
    explicit LoadedDocument(const std::filesystem::path& file, const std::string& password = "");
    ~LoadedDocument();
    LoadedDocument(const LoadedDocument&) = delete;
    LoadedDocument& operator=(const LoadedDocument&) = delete;

    bool Loaded() const { return loaded_; }
    DocumentImpl& Doc() { return *doc_; }
    int PageCount();
    // Parses page index into the page-object model and writes it back; false when the
    // writer stored nothing.
    bool RegeneratePage(int index);
    // Runs edit on page index (parsed), then regenerates its content.
    void EditPage(int index, const std::function<void(IPDF_Page&)>& edit);
    // Saves through the engine's creator; false when it fails.
    bool SaveTo(const std::filesystem::path& file);

private:
    std::unique_ptr<DocumentImpl> doc_;
    bool loaded_ = false;
};

// Writes a one-page PDF (300 x 300) whose page has the given content and resources; extra
// objects are numbered from 5 in the order given ("5 0 R" names the first).
std::filesystem::path HandMadePdf(const std::string& name, const std::string& content, const std::string& resources,
                                  const std::vector<std::string>& extraObjects = {});
// Writes a PDF of the given objects, numbered from 1; object 1 is the catalog.
std::filesystem::path PdfOfObjects(const std::string& name, const std::vector<std::string>& objects);

// An indirect stream object: the dictionary entries given, its Length, and the data.
std::string StreamObject(const std::string& entries, const std::string& data);

// "qpdf --check" passes on the file.
bool QpdfAccepts(const std::filesystem::path& file, std::string* report = nullptr, const std::string& password = "");

// The text pdftotext extracts from page index (from 0) in content order, without white
// space: the characters as the content shows them, whatever spacing is guessed.
std::string ExtractText(const std::filesystem::path& file, int index, const std::string& password = "");

// A line of text as `mutool draw -F stext` reads it from a page: its characters (white space
// left out) and its box, in MuPDF's page space (y down from the top of the page).
struct ReadLine {
    std::string text;
    fz_rect box;
};
std::vector<ReadLine> MuPdfLines(const std::filesystem::path& file, int index);
// The characters of every line MuPDF reads from page index, in reading order.
std::string MuPdfText(const std::filesystem::path& file, int index);

}  // namespace writer_test
