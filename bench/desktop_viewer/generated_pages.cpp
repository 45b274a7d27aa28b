/*
 * Builds a whole PDF in one string and writes it out at the end. Objects are numbered by the order
 * they are added, while references to them are computed ahead from that same order, so the two
 * must stay in step. The offsets noted on the way become the cross-reference table.
 */
#include "generated_pages.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace bench {

namespace {

constexpr int kLinesPerPage = 40;
constexpr int kFirstPageObject = 4;  // 1 catalog, 2 page tree, 3 font

std::string PageText(int page, int pages) {
    std::ostringstream text;
    text << "BT /F1 11 Tf 72 760 Td 14 TL (Page " << page << " of " << pages << ") Tj\n";
    for (int line = 1; line <= kLinesPerPage; ++line) {
        text << "T* (Line " << line << ": the survey notes of the harbour, the tide and the "
             << (line == kLinesPerPage / 2 ? kGeneratedPagesWord : "weather") << " of the day.) Tj\n";
    }
    text << "ET\n";
    return text.str();
}

}  // namespace

bool WriteGeneratedPages(const std::string& path, int pages) {
    std::string pdf = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    // The offset is taken before the body is added, so object n has offsets[n - 1].
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int page = 0; page < pages; ++page)
        kids += std::to_string(kFirstPageObject + 2 * page) + " 0 R ";
    object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // Each page adds its dictionary, then its content: the third page (index 2) is object 8 with
    // content 9.
    for (int page = 0; page < pages; ++page) {
        const std::string content = PageText(page + 1, pages);
        object(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents " +
            std::to_string(kFirstPageObject + 2 * page + 1) + " 0 R >>");
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char entry[32];
        // A table entry must be exactly 20 bytes, hence the space before the newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream out(path, std::ios::binary);
    out << pdf;
    return static_cast<bool>(out);
}

}  // namespace bench
