// An input of a fuzzing program read as a PDF, the scratch folder its files go to, and the
// owning handles the targets hold engine objects in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "IPDF_Document.h"
#include "pdsdk.h"

namespace pelcaro_fuzz {

struct DocumentRelease {
    void operator()(IPDF_Document* document) const { PDSDK_ReleaseDocument(document); }
};
using DocumentPtr = std::unique_ptr<IPDF_Document, DocumentRelease>;

// For engine objects that end with Release().
struct ReleaseCall {
    template <typename T>
    void operator()(T* object) const {
        object->Release();
    }
};
template <typename T>
using Released = std::unique_ptr<T, ReleaseCall>;

// The pages a target works on at most: an input that claims thousands gains nothing more.
constexpr int kPagesPerInput = 3;

// The input loaded as a document (the engine started first); null when it is no PDF.
DocumentPtr OpenInput(const uint8_t* data, size_t size);

// A folder of this process's own for the files a target writes, emptied at exit.
const std::filesystem::path& ScratchFolder();

// Saves the document to a file in the scratch folder as the program does (a full rewrite
// with object streams) and answers the save result.
int SaveToScratch(IPDF_Document* document, const char* name);

// Writes the input to a file in the scratch folder, for the tools that read files.
std::filesystem::path InputFile(const uint8_t* data, size_t size, const char* name);

}  // namespace pelcaro_fuzz
