// Runs the independent tools tests read their results back with (qpdf, pdftotext, mutool...):
// the program and its arguments go to the tool as they are, with no shell in between, so a
// path holding quotes, spaces or a "$" reaches the tool as one argument.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelcaro_test {

// The longest a tool may run before the test fails naming it; the tool is then killed, so a
// tool that hangs never hangs the test program.
inline constexpr int kToolTimeLimitSeconds = 300;

// Runs arguments[0] (looked up on PATH) with the rest as its arguments and nothing on its
// standard input. Answers its exit status (-1 when it could not start, ended by a signal or was
// killed at the time limit; the test then fails saying which tool), and fills out and err with
// what it wrote to its standard output and standard error.
int RunTool(const std::vector<std::string>& arguments, std::string* out = nullptr, std::string* err = nullptr);

// What the tool wrote to its standard output, whatever its exit status.
std::string ToolOutput(const std::vector<std::string>& arguments);
// What the tool wrote to its standard output; the test fails, naming the tool and what it wrote
// to its standard error, when it exits with other than 0.
std::string CheckedToolOutput(const std::vector<std::string>& arguments);
// What the tool wrote to its standard output, then what it wrote to its standard error.
std::string ToolOutputWithErrors(const std::vector<std::string>& arguments);

// The pages qpdf counts in the PDF; -1 when qpdf refuses it.
int PageCount(const std::filesystem::path& pdf);

enum class TextLayout {
    kReadingOrder,  // pdftotext's own order of the text
    kAsOnThePage,   // laid out as on the page (-layout)
};
// The text pdftotext reads from one page (counted from 1) of the PDF; the test fails, naming
// what pdftotext said, when it refuses the file.
std::string PageText(const std::filesystem::path& pdf, int page, TextLayout layout = TextLayout::kReadingOrder);

// The SHA-256 of the file's bytes, in lower-case hex.
std::string FileSha256(const std::filesystem::path& file);

}  // namespace pelcaro_test
