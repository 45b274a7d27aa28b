// A program that uses the e-invoice recogniser as programs outside the project do: it
// compiles against the engine's public headers alone and links only the shared library. It
// prints the fields of the first page of the PDF file it is given, one "name=value" line each
// in UTF-8, and answers 0 when the page was read.
#include <cstdio>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_InvoiceRecognizer.h"
#include "IPDF_Page.h"
#include "pdsdk.h"

namespace {

// A null pointer gives an empty string. The text must end in a NUL, which also makes looking at
// text[1] valid on the last character.
std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        char32_t c = *text;
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra step then skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Four bits, then six and six: U+5E74 becomes E5 B9 B4.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void PrintFields(IPDF_InvoiceRecognizer& r) {
    // The temporary strings live until the printf call ends, so their c_str pointers stay valid
    // throughout it. The host test compares this output exactly, so names, order and decimals must
    // change there too.
    std::printf("code=%s\nnumber=%s\ndate=%s\n", Utf8(r.GetField0Text()).c_str(), Utf8(r.GetField1Text()).c_str(),
                Utf8(r.GetField2Text()).c_str());
    std::printf("buyer=%s %s\nseller=%s %s\n", Utf8(r.GetField5Text()).c_str(), Utf8(r.GetField6Text()).c_str(),
                Utf8(r.GetField8Text()).c_str(), Utf8(r.GetField9Text()).c_str());
    // Items print in index order with eight parts separated by bars; every amount shows two
    // decimals, so 6 prints as 6.00.
    for (int i = 0; i < r.GetField10Count(); ++i)
        std::printf("item=%s|%s|%s|%d|%.2f|%.2f|%.2f|%.2f\n", Utf8(r.GetField10Item(i)).c_str(),
                    Utf8(r.GetField11Item(i)).c_str(), Utf8(r.GetField12Item(i)).c_str(), r.GetField13Integer(i),
                    r.GetField14Number(i), r.GetField15Number(i), r.GetField16Number(i), r.GetField17Number(i));
    std::printf("total=%.2f|%.2f\nwords=%s\nfigures=%.2f\n", r.GetField18Number(), r.GetField18Number2(),
                Utf8(r.GetField19Value()).c_str(), r.GetField20Number());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.pdf\n", argv[0]);
        // 2 means wrong usage; a failure to load the library, open the file or read the page gives
        // 1.
        return 2;
    }
    if (!PDF_LoadSDK())
        return 1;
    // Assumes failure, and becomes 0 only once the fields are printed, so the earlier steps need
    // no error branches of their own.
    int status = 1;
    IPDF_Document* document = PDSDK_NewDocument();
    if (document && document->LoadFromFile(argv[1], 0) == 0) {
        if (IPDF_Page* page = document->LoadPage(0)) {
            page->ParseContent();
            if (IPDF_InvoiceRecognizer* recognizer = PDSDK_CreateFapiaoRecg()) {
                recognizer->Recognize(page);
                PrintFields(*recognizer);
                // Released from the inside out: recogniser, page, document, and the library last,
                // after everything made through it is gone.
                recognizer->Release();
                status = 0;
            }
            page->Release();
        }
    }
    PDSDK_ReleaseDocument(document);
    PDF_UnLoadSDK();
    return status;
}
