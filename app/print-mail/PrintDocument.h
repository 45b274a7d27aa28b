// PrintDocument: the engine document a print job lays out and prints from: its own, opened
// from a file, never the one a window shows. Pages load on first use and stay cached until
// released; closing frees the pages and the engine document.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/engine/EngineHandle.h"
#include "print-mail/PrintLayoutEngine.h"

class IPDF_Document;
class IPDF_Page;

class PrintDocument {
public:
    PrintDocument();
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // The engine's load result (PDSDK_LoadResult); on success the page sizes are read.
    int Load(const std::filesystem::path& file, const std::string& password);
    void Close();

    bool IsOpen() const { return document_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    const std::string& Password() const { return password_; }
    int PageCount() const { return static_cast<int>(sizes_.size()); }
    const std::vector<PrintPageSize>& PageSizes() const { return sizes_; }
    // The print bit of the permissions; an owner's document may always be printed.
    bool CanPrint() const;
    // The same for copying its text.
    bool CanCopy() const;

    // The parsed page, or null.
    IPDF_Page* GetPage(int index);
    void ReleasePage(int index);

private:
    std::filesystem::path file_;
    std::string password_;
    EngineDocument document_;
    std::vector<PrintPageSize> sizes_;
    // Declared after the document, so the pages go first.
    std::map<int, EngineHandle<IPDF_Page>> pages_;
};
