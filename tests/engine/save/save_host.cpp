// A program that saves as programs outside the project do: it compiles against the engine's
// public headers alone and links only the shared library. It opens the PDF file it is given
// and writes it to the target with new standard security (user password "host-user") of
// 128-bit or 256-bit AES, as its third argument says ("128" or "256"), printing whether
// libqpdf was loaded before the save and after it, and whether the save was done:
// "qpdf-before=0\nsaved=1\nqpdf-after=1\n". Answers 0 when the file opened.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "pdsdk.h"

namespace {

bool QpdfLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libqpdf.so") != std::string::npos)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const bool aes256 = std::strcmp(argv[3], "256") == 0;
    PDF_LoadSDK();
    IPDF_Document* document = PDSDK_NewDocument();
    if (document->LoadFromFile(argv[1], 0) != kLoadSuccess) {
        PDSDK_ReleaseDocument(document);
        PDF_UnLoadSDK();
        return 1;
    }
    std::printf("qpdf-before=%d\n", QpdfLoaded() ? 1 : 0);
    IPDF_Creator* creator = PDSDK_NewCreator();
    int saved = 0;
    if (creator->Attach(document, 0) &&
        creator->SetStandardSecurity(
            {-4, "host-owner", "host-user", aes256 ? kCipherAesRevision6 : kCipherAes, aes256 ? 32 : 16, 1}))
        saved = creator->SaveToFile(argv[2], nullptr, nullptr) == kSaveDone ? 1 : 0;
    std::printf("saved=%d\nqpdf-after=%d\n", saved, QpdfLoaded() ? 1 : 0);
    creator->Release();
    PDSDK_ReleaseDocument(document);
    PDF_UnLoadSDK();
    return 0;
}
