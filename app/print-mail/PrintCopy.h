// PrintCopy: the file a print job opens in place of the document a window shows: the
// document as it is now (unsaved changes included) written to a private temporary folder
// that lives as long as the PrintCopy. An encrypted document's copy is encrypted again with
// a fresh random password that lives only in memory.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>

class IPDF_Document;

struct PrintCopyFile {
    std::filesystem::path file;
    std::string password;  // empty for a file without one
};

class PrintCopy {
public:
    // Called on the user-interface thread, the document's own; nullopt when no copy could
    // be written.
    std::optional<PrintCopyFile> Write(IPDF_Document& document);

private:
    QTemporaryDir folder_;
};
