/*
 * Draws a document's pages or writes out their text, going through them in order and holding one
 * page at a time. Both commands return 2 for wrong arguments before opening anything, and 1 when
 * the document does not open. They differ on a page that does not load: drawing goes on and
 * reports the failure at the end, while text stops at once.
 */
#include "page_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "document_open.h"
#include "support/engine_drawing.h"

namespace bench_cli {

namespace {

constexpr float kPointsPerInch = 72;
constexpr char kPageBreak = '\f';

struct RenderRequest {
    float dpi = kPointsPerInch;
    std::string password;
    std::string file;
};

// Reads the options of the render command; false when they make no request.
bool ReadRenderRequest(const std::vector<std::string>& arguments, RenderRequest& request) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        // An option in last place has no value, so it is taken as the file name, or refused when a
        // file is already named.
        const bool hasValue = i + 1 < arguments.size();
        if (arguments[i] == "-r" && hasValue)
            request.dpi = std::strtof(arguments[++i].c_str(), nullptr);
        else if (arguments[i] == "-p" && hasValue)
            request.password = arguments[++i];
        else if (request.file.empty())
            request.file = arguments[i];
        else
            return false;
    }
    // strtof gives 0 for text that is not a number, so `-r abc` is refused here as well.
    return !request.file.empty() && request.dpi > 0;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& arguments) {
    RenderRequest request;
    if (!ReadRenderRequest(arguments, request)) {
        std::fprintf(stderr, "usage: render [-r DPI] [-p PASSWORD] FILE\n");
        return 2;
    }
    const DocumentPtr document = OpenDocument(request.file.c_str(), request.password.c_str());
    if (!document)
        return 1;
    // A page that cannot be drawn is passed over: the pages after it are still wanted.
    bool everyPage = true;
    for (int index = 0; index < document->GetPageCount(); ++index) {
        const Released<IPDF_Page> page(document->LoadPage(index));
        if (page)
            bench::EngineDrawPage(*page, request.dpi);
        everyPage = page && everyPage;
    }
    return everyPage ? 0 : 1;
}

int TextCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: text FILE OUT\n");
        return 2;
    }
    const DocumentPtr document = OpenDocument(arguments[0].c_str(), "");
    std::ofstream out(arguments[1], std::ios::binary | std::ios::trunc);
    if (!document || !out)
        return 1;
    std::string text;
    for (int index = 0; index < document->GetPageCount(); ++index) {
        const Released<IPDF_Page> page(document->LoadPage(index));
        const Released<IPDF_PageText> pageText(page ? page->CreatePageText() : nullptr);
        if (!pageText || !pageText->Load())
            return 1;
        int length = -1;
        // The first call has no buffer and only gives the size for text; the second fills it. With
        // a total of zero or less the second call is skipped, and the page adds just its form
        // feed.
        const int total = pageText->GetPageTextA(nullptr, &length);
        text.resize(static_cast<size_t>(std::max(0, total)));
        length = total;
        const int copied = total > 0 ? pageText->GetPageTextA(text.data(), &length) : 0;
        out.write(text.data(), std::max(0, copied));
        out.put(kPageBreak);
    }
    return out ? 0 : 1;
}

}  // namespace bench_cli
