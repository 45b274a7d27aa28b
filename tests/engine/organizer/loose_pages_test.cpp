// Files whose page tree is lost or broken and shows no page open with the pages found by
// their page objects, in the order they stand in the file; the saved copy keeps them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// A page under the tree 2 that shows the word of the stream numbered contents.
std::string LoosePage(int contents) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents " + std::to_string(contents) +
           " 0 R /Resources << /Font << /F1 3 0 R >> >> >>";
}

std::string WordStream(const std::string& word) { return RawStream("BT /F1 20 Tf 20 150 Td (" + word + ") Tj ET"); }

// The catalog (1) with its tree at root, the font (3), the pages One (6), Two (4) and Three
// (5) standing in the file in that order, and their words (7 to 9), with the extra objects.
std::string PagesInFileOrderWith(std::vector<NumberedObject> extra, int root = 2) {
    std::vector<NumberedObject> objects = {{1, "<< /Type /Catalog /Pages " + std::to_string(root) + " 0 R >>"},
                                           {3, kHelvetica},
                                           {6, LoosePage(7)},
                                           {4, LoosePage(8)},
                                           {5, LoosePage(9)},
                                           {7, WordStream("One")},
                                           {8, WordStream("Two")},
                                           {9, WordStream("Three")}};
    objects.insert(objects.end(), extra.begin(), extra.end());
    return RawPdfNumbered(objects);
}

// As PagesInFileOrderWith, the tree (2, when given) as the extra object.
std::string PagesInFileOrder(const std::string& tree, int root = 2) {
    return PagesInFileOrderWith(tree.empty() ? std::vector<NumberedObject>{} : std::vector<NumberedObject>{{2, tree}},
                                root);
}

// As PagesInFileOrder without a tree, the pages held in an object stream in that order, and
// no cross-reference table: MuPDF finds the objects by repairing the file.
std::string PagesInObjectStream() {
    return RawPdfWithoutXref({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                              {3, kHelvetica},
                              {7, WordStream("One")},
                              {8, WordStream("Two")},
                              {9, WordStream("Three")},
                              {10, RawObjectStream({{6, LoosePage(7)}, {4, LoosePage(8)}, {5, LoosePage(9)}})}});
}

// As PagesInFileOrder, the root's only kid starting a chain of inner nodes (100 on), each the
// only kid of the one before, far deeper than any tree, the last listing Two.
std::string TooDeep() {
    constexpr int kDepth = 300;
    std::vector<NumberedObject> tree = {{2, "<< /Type /Pages /Kids [100 0 R] /Count 1 >>"}};
    for (int node = 100; node < 100 + kDepth; ++node) {
        const int kid = node + 1 < 100 + kDepth ? node + 1 : 4;
        tree.push_back({node, "<< /Type /Pages /Kids [" + std::to_string(kid) + " 0 R] /Count 1 >>"});
    }
    return PagesInFileOrderWith(tree);
}

// An xref section for the objects at their offsets and its trailer, which gives prev as
// /Prev (when not negative) and start as startxref; 10 digits each, so it can be patched.
std::string XrefSection(const std::map<int, size_t>& offsets, int size, long prev, size_t start) {
    std::string section = "xref\n0 1\n0000000000 65535 f \n";
    char line[64];
    for (const auto& [number, offset] : offsets) {
        std::snprintf(line, sizeof line, "%d 1\n%010zu 00000 n \n", number, offset);
        section += line;
    }
    section += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R";
    if (prev >= 0) {
        std::snprintf(line, sizeof line, " /Prev %010ld", prev);
        section += line;
    }
    return section + " >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

// A file of an empty tree and pages appended one update at a time, each update listing the
// page in the tree: the sections of the last two updates lead back to one another, so a
// reader that follows them never reaches the others.
std::string XrefLoop(int pages) {
    std::string pdf = "%PDF-1.7\n";
    std::map<int, size_t> offsets;
    const auto add = [&](int number, const std::string& body, std::map<int, size_t>& into) {
        into[number] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    add(1, "<< /Type /Catalog /Pages 2 0 R >>", offsets);
    add(2, "<< /Type /Pages /Kids [] /Count 0 >>", offsets);
    add(3, kHelvetica, offsets);
    std::vector<size_t> sections = {pdf.size()};
    pdf += XrefSection(offsets, 4, -1, sections.back());
    std::string kids;
    for (int k = 0; k < pages; ++k) {
        const int page = 4 + 2 * k;
        std::map<int, size_t> update;
        add(page + 1, WordStream("Page" + std::to_string(k + 1)), update);
        add(page, LoosePage(page + 1), update);
        kids += std::to_string(page) + " 0 R ";
        add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(k + 1) + " >>", update);
        sections.push_back(pdf.size());
        pdf += XrefSection(update, page + 2, static_cast<long>(sections[sections.size() - 2]), sections.back());
    }
    // The section before the last leads on to the last.
    char prev[32];
    std::snprintf(prev, sizeof prev, "/Prev %010zu", sections.back());
    const size_t at = pdf.find("/Prev ", sections[sections.size() - 2]);
    pdf.replace(at, std::strlen(prev), prev);
    return pdf;
}

// A one-page file with an update whose cross-reference section leads back to itself, so
// that a reader that follows it reads no object of the file before it.
std::string UpdateLeadingToItself() {
    std::string pdf = PagesInFileOrder("<< /Type /Pages /Kids [6 0 R] /Count 1 >>");
    std::map<int, size_t> update;
    update[20] = pdf.size();
    pdf += "20 0 obj\n<< /Producer (update) >>\nendobj\n";
    const size_t section = pdf.size();
    return pdf + XrefSection(update, 21, static_cast<long>(section), section);
}

// A one-page file whose object stream (10) lists itself beside the font, as its
// cross-reference stream says too.
std::string ObjectStreamListingItself() {
    return RawPdfWithXrefStream({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                 {2, "<< /Type /Pages /Kids [6 0 R] /Count 1 >>"},
                                 {6, LoosePage(7)},
                                 {7, WordStream("One")},
                                 {10, RawObjectStream({{10, "<< /Stray true >>"}, {3, kHelvetica}})}},
                                {{10, 10, 0}, {3, 10, 1}});
}

// A one-page file without a cross-reference table whose object stream (5) holds the page,
// and is listed by another object stream (10) as held there.
std::string ObjectStreamListedByAnother() {
    return RawPdfWithoutXref({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                              {2, "<< /Type /Pages /Kids [6 0 R] /Count 1 >>"},
                              {3, kHelvetica},
                              {7, WordStream("One")},
                              {5, RawObjectStream({{6, LoosePage(7)}})},
                              {10, RawObjectStream({{5, "<< /Stray true >>"}})}});
}

// A file whose tree lists Two, One and Three, and whose trailer names no catalog.
std::string TrailerWithoutRoot() {
    std::string pdf = PagesInFileOrder("<< /Type /Pages /Kids [4 0 R 6 0 R 5 0 R] /Count 3 >>");
    const std::string root = " /Root 1 0 R";
    return pdf.erase(pdf.rfind(root), root.size());
}

}  // namespace

TEST(LoosePages, AreFoundInFileOrderWhereTheTreeShowsNone) {
    const std::vector<std::string> all = {"One", "Two", "Three"};
    const struct {
        const char* name;
        std::string pdf;
        std::vector<std::string> words;
    } cases[] = {
        {"tree missing", PagesInFileOrder(""), all},
        {"tree not a dictionary", PagesInFileOrder("42"), all},
        {"kids all unreadable", PagesInFileOrder("<< /Type /Pages /Kids [11 0 R null] /Count 3 >>"), all},
        {"kids not a list", PagesInFileOrder("<< /Type /Pages /Kids 4 0 R /Count 3 >>"), all},
        {"pages in an object stream", PagesInObjectStream(), all},
        // The root names a page: the pages get a new root, none is its own parent.
        {"root is a page", PagesInFileOrder("", 6), all},
        {"root is the only page",
         RawPdfNumbered(
             {{1, "<< /Type /Catalog /Pages 6 0 R >>"}, {3, kHelvetica}, {6, LoosePage(7)}, {7, WordStream("One")}}),
         {"One"}},
        // The only way to the page is deeper than any real tree: the page is listed once,
        // not beside the way that also leads to it.
        {"tree too deep", TooDeep(), {"One", "Two", "Three"}},
        // A sound tree that lists no page is a document without pages, whatever else the file holds.
        {"sound empty tree", PagesInFileOrder("<< /Type /Pages /Kids [] /Count 0 >>"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("loose-pages");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        const int count = static_cast<int>(c.words.size());
        EXPECT_EQ(document->GetPageCount(), count);
        for (const uint32_t flags : {0u, 12u}) {
            const auto saved = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), saved, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(saved), 0) << flags;
            EXPECT_EQ(PageWords(saved), c.words) << flags;
            DocumentPtr reopened = Open(saved);
            ASSERT_TRUE(reopened) << flags;
            EXPECT_EQ(reopened->GetPageCount(), count) << flags;
        }
    }
}

// Files whose page objects are all there while the way to them was lost: they open with
// every page, as qpdf reads those it can, and the saved copy keeps them.
TEST(LoosePages, AreFoundWhereTheFileLostItsObjects) {
    std::vector<std::string> appended;
    for (int k = 1; k <= 30; ++k)
        appended.push_back("Page" + std::to_string(k));
    const struct {
        const char* name;
        std::string pdf;
        std::vector<std::string> words;
        bool qpdfReads;  // qpdf cannot read a file whose trailer names no catalog
    } cases[] = {
        {"cross-reference sections in a loop", XrefLoop(30), appended, true},
        {"update leading to itself", UpdateLeadingToItself(), {"One"}, true},
        // An object stream is never held in one: it stays where it stands in the file.
        {"object stream listing itself", ObjectStreamListingItself(), {"One"}, true},
        {"object stream listed by another", ObjectStreamListedByAnother(), {"One"}, true},
        // The catalog is found again, and the file's own tree gives the order of the pages.
        {"trailer naming no catalog", TrailerWithoutRoot(), {"Two", "One", "Three"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("lost-objects");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        const int count = static_cast<int>(c.words.size());
        if (c.qpdfReads) {
            EXPECT_EQ(ToolOutput({"qpdf", "--show-npages", source.string()}), std::to_string(count) + "\n");
        }
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), count);
        const auto saved = folder / "saved.pdf";
        ASSERT_EQ(Save(document.get(), saved), kSaveDone);
        EXPECT_EQ(QpdfCheck(saved), 0);
        EXPECT_EQ(PageWords(saved), c.words);
        DocumentPtr reopened = Open(saved);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetPageCount(), count);
    }
}
