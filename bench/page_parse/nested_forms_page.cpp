/*
 * Builds a whole PDF as a string: the object bodies are gathered in object-number order, then
 * written out while their byte offsets are recorded for the cross-reference table.
 */
#include "nested_forms_page.h"

#include <cstdio>
#include <vector>

namespace page_parse_bench {
namespace {

constexpr int kDraws = 8;

// Each q/Q pair undoes its own cm, so shifts don't add up: step 20 draws at x = 0, 20, ... 140.
std::string DrawnRepeatedly(int step) {
    std::string content;
    for (int i = 0; i < kDraws; ++i)
        content += "q 1 0 0 1 " + std::to_string(i * step) + " 0 cm /Fm Do Q\n";
    return content;
}

// /Length counts the data alone, not the newline put before endstream.
std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

}  // namespace

std::string NestedFormsPdf(int levels) {
    // Objects: 1 catalog, 2 page tree, 3 page, 4 its content, 4 + k form k.
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Fm 5 0 R >> >> "
        "/Contents 4 0 R >>",
        Stream("", DrawnRepeatedly(20)),
    };
    // Level 1 becomes object 5 and names object 6, pushed on the next turn. The page always names
    // object 5, so levels must be at least 1.
    for (int level = 1; level <= levels; ++level) {
        const bool last = level == levels;
        const std::string resources =
            last ? std::string() : " /Resources << /XObject << /Fm " + std::to_string(5 + level) + " 0 R >> >>";
        bodies.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 10]" + resources,
                                last ? "0 0 1 1 re f" : DrawnRepeatedly(2)));
    }
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    // Index i becomes object i + 1, so the push order must match the references.
    for (size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // An entry is exactly 20 bytes, as the table's fixed-width format requires.
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace page_parse_bench
