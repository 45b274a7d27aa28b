// One input the combiner accepted: where its pages begin in the combined document, its
// outline title, and for a PDF the file and password to read its outline from again.
#pragma once

#include <string>

struct CombineInputEntry {
    // The password (null for none) is copied once, into the entry itself.
    CombineInputEntry(int firstPage, std::u16string title, std::u16string path, const char* password)
        : firstPage(firstPage), title(std::move(title)), path(std::move(path)), password(password ? password : "") {}
    // The password is overwritten before its memory is given back.
    ~CombineInputEntry();
    CombineInputEntry(const CombineInputEntry&) = delete;
    CombineInputEntry& operator=(const CombineInputEntry&) = delete;

    int firstPage;
    std::u16string title;
    std::u16string path;   // empty for an image input
    std::string password;  // empty for an image input or a PDF opened without one
};
