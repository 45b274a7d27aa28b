// One-page PDF files written by hand, and the engine page opened on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "core/objects/pdf_page.h"

namespace objects_test {

// A PDF of one page: object 1 is the catalog, 2 the page tree, 3 the page, 4 its content,
// 5 Helvetica, and the extra objects follow from 6 in the given order. resources is the
// inside of the page's resource dictionary; "/Font << /F1 5 0 R >>" is always added.
struct HandMadePage {
    std::string content{};
    std::string resources{};
    std::vector<std::string> objects{};
    std::string mediaBox = "0 0 200 200";

    std::string Bytes() const;
};

// "<< dict /Length n >> stream ... endstream" for an extra object.
std::string Stream(const std::string& dict, const std::string& data);

// The decoded bytes of the page's content stream.
std::string PageContentText(IPDF_Page& page);

// An engine document loaded from bytes, and its first page.
class OpenedPage {
public:
    explicit OpenedPage(const std::string& pdfBytes, int pageIndex = 0);
    explicit OpenedPage(const HandMadePage& page) : OpenedPage(page.Bytes()) {}
    ~OpenedPage();
    OpenedPage(const OpenedPage&) = delete;
    OpenedPage& operator=(const OpenedPage&) = delete;

    bool Loaded() const { return page_ != nullptr; }
    IPDF_Document* Document() const { return document_; }
    IPDF_Page* Page() const { return page_; }
    // An object list of the page, parsed.
    PageContentObjects& Model();

private:
    std::string bytes_;  // the document reads from them until it is released
    IPDF_Document* document_;
    IPDF_Page* page_ = nullptr;
    std::unique_ptr<PageContentObjects> model_;
};

}  // namespace objects_test
