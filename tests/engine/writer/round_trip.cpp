/*
 * Builds small PDFs from object text, rewrites and saves documents through the SDK, and reads the
 * results back with qpdf, pdftotext and mutool. HandMadePdf supplies the fixed objects and
 * PdfOfObjects numbers them and writes the file, which LoadedDocument can then open, edit and
 * save. The text readers drop white space, so comparisons do not depend on how a tool spaces
 * words. Page indexes count from zero here and are raised by one for the tools.
 */
#include "round_trip.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "IPDF_Creator.h"
#include "IPDF_Page.h"
#include "pdf-extensions/content_writer.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "core/objects/pdf_page.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace writer_test {

// The first load's result is not used. With a password, the second load, made after SetPassword,
// decides; without one, the document counts as loaded once it has a parser.
LoadedDocument::LoadedDocument(const std::filesystem::path& file, const std::string& password)
    : doc_(std::make_unique<DocumentImpl>()) {
    doc_->LoadFromFile(file.string().c_str(), 0);  // opens the parser, asks for a password
    if (!password.empty()) {
        doc_->SetPassword(password.c_str());
        loaded_ = doc_->LoadFromFile(file.string().c_str(), 0) == kLoadSuccess;
    } else {
        loaded_ = doc_->Pdf() != nullptr;
    }
}

// Defaulted here, where DocumentImpl is a complete type, as deleting it requires.
LoadedDocument::~LoadedDocument() = default;

int LoadedDocument::PageCount() { return doc_->GetPageCount(); }

// Runs the parser and the content writer directly on the page dictionary, without going through an
// IPDF_Page as EditPage does. MuPDF throws for an index it cannot find, which becomes false here.
// The dictionary is borrowed from the document.
bool LoadedDocument::RegeneratePage(int index) {
    pdf_obj* pageDict = nullptr;
    if (!pdsdk::TryMu(pdsdk::Ctx(), [&] { pageDict = pdf_lookup_page_obj(pdsdk::Ctx(), doc_->Pdf(), index); }))
        return false;
    PageContentObjects page(&doc_->ModelFonts(), pageDict);
    page.ParseContent();
    ContentWriter writer(&page);
    return writer.WritePage();
}

// Parses first so that edit sees the page's objects, and generates afterwards so that its changes
// reach the content. A null edit just rewrites the page. A page that fails to load is skipped
// without calling edit, and edit must not keep the page, which is released at the end.
void LoadedDocument::EditPage(int index, const std::function<void(IPDF_Page&)>& edit) {
    IPDF_Page* page = doc_->LoadPage(index);
    if (!page)
        return;
    page->ParseContent();
    if (edit)
        edit(*page);
    page->GenerateContent();
    page->Release();
}

bool LoadedDocument::SaveTo(const std::filesystem::path& file) {
    // The result is taken before the release, and any status other than kSaveDone counts as
    // failure.
    IPDF_Creator* creator = PDSDK_NewCreator();
    const bool ok = creator && creator->Attach(doc_.get(), 0) &&
                    creator->SaveToFile(file.string().c_str(), nullptr, nullptr) == kSaveDone;
    if (creator)
        creator->Release();
    return ok;
}

// The catalog, page tree, page and content stream take numbers 1 to 4, so the first extra object
// is 5 and resources refer to it as "5 0 R".
std::filesystem::path HandMadePdf(const std::string& name, const std::string& content, const std::string& resources,
                                  const std::vector<std::string>& extraObjects) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources " + resources + " >>",
        StreamObject("", content),
    };
    objects.insert(objects.end(), extraObjects.begin(), extraObjects.end());
    return PdfOfObjects(name, objects);
}

// Object i of the list gets number i + 1. The first must be the catalog, because the trailer names
// object 1 as the root.
std::filesystem::path PdfOfObjects(const std::string& name, const std::vector<std::string>& objects) {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object's own header is added, since the table must point at its number.
        // The header above is 15 bytes long, so object 1 starts at offset 15.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // The size is one more than the number of objects because entry 0, the head of the free list,
    // counts too.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        // The format demands entries of exactly 20 bytes, hence the padding and the space before
        // the newline: offset 15 becomes "0000000015 00000 n ".
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const std::filesystem::path file = pelcaro_test::NewTempFolder("handmade") / (name + ".pdf");
    pelcaro_test::WriteFile(file, out);
    return file;
}

// Length counts only the data, including any zero bytes in it, and not the newline put before
// endstream.
std::string StreamObject(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

bool QpdfAccepts(const std::filesystem::path& file, std::string* report, const std::string& password) {
    std::vector<std::string> command = {"qpdf", "--check"};
    if (!password.empty())
        command.push_back("--password=" + password);
    command.push_back(file.string());
    std::string output;
    std::string errors;
    const int status = pelcaro_test::RunTool(command, &output, &errors);
    if (report)
        *report = output + errors;
    // qpdf exits with a nonzero status for warnings as well as errors, so a file it merely warns
    // about is not accepted.
    return status == 0;
}

std::string ExtractText(const std::filesystem::path& file, int index, const std::string& password) {
    const std::string page = std::to_string(index + 1);
    std::vector<std::string> command = {"pdftotext", "-q", "-raw", "-enc", "UTF-8"};
    if (!password.empty())
        command.insert(command.end(), {"-upw", password});
    // The same number as first and last page limits the output to one page, and the final "-"
    // sends it to standard output.
    command.insert(command.end(), {"-f", page, "-l", page, file.string(), "-"});
    std::string output = pelcaro_test::ToolOutput(command);
    // The cast matters for UTF-8: bytes above 127 may be negative as char, which isspace does not
    // accept. The form feed pdftotext puts after a page goes too.
    std::erase_if(output, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    return output;
}

namespace {

// The value of attribute name in the XML element text that starts at from; empty when the
// element has no such attribute.
std::string Attribute(const std::string& xml, size_t from, const std::string& name) {
    const size_t end = xml.find('>', from);
    // The leading space keeps a short name such as c from matching the end of a longer one. A
    // match beyond the closing bracket belongs to a later element and is refused.
    const size_t at = xml.find(" " + name + "=\"", from);
    if (at == std::string::npos || at > end)
        return std::string();
    // Skips the space, the name, the equals sign and the quote: for c found at 10, the value
    // starts at 14.
    const size_t value = at + name.size() + 3;
    return xml.substr(value, xml.find('"', value) - value);
}

std::string XmlUnescaped(std::string text) {
    // The ampersand must come last: "&amp;lt;" stands for the text "&lt;" and would otherwise be
    // unescaped twice, to "<".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : kEntities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), plain);
    return text;
}

}  // namespace

std::vector<ReadLine> MuPdfLines(const std::filesystem::path& file, int index) {
    std::string xml;
    pelcaro_test::RunTool({"mutool", "draw", "-q", "-F", "stext", "-o", "-", file.string(), std::to_string(index + 1)},
                          &xml);
    std::vector<ReadLine> lines;
    for (size_t line = xml.find("<line "); line != std::string::npos; line = xml.find("<line ", line + 1)) {
        ReadLine read;
        std::sscanf(Attribute(xml, line, "bbox").c_str(), "%f %f %f %f", &read.box.x0, &read.box.y0, &read.box.x1,
                    &read.box.y1);
        const size_t end = xml.find("</line>", line);
        // npos is the largest size_t, so this comparison also ends the loop when no further
        // character element exists.
        for (size_t c = xml.find("<char ", line); c < end; c = xml.find("<char ", c + 1)) {
            const std::string character = XmlUnescaped(Attribute(xml, c, "c"));
            // Characters that are only white space are left out, so a line reading "A B" gives
            // "AB".
            if (!std::all_of(character.begin(), character.end(),
                             [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); }))
                read.text += character;
        }
        lines.push_back(read);
    }
    return lines;
}

// Lines are joined with nothing between them, in mutool's order: SHARED and ADDED on two lines
// read as SHAREDADDED.
std::string MuPdfText(const std::filesystem::path& file, int index) {
    std::string text;
    for (const ReadLine& line : MuPdfLines(file, index))
        text += line.text;
    return text;
}

}  // namespace writer_test
