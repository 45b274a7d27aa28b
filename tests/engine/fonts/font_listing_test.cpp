// Listing the fonts a document uses: page resources and the forms they name, each font
// dictionary once, with its name and type.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <map>
#include <vector>

#include "font_test_support.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// A PDF file from numbered object bodies, with a correct cross-reference table.
std::string AssemblePdf(const std::map<int, std::string>& objects) {
    // The file is built front to back, and the position of each object is noted on the way,
    // because the cross-reference table holds byte offsets. The header takes 9 bytes, so the first
    // object starts at offset 9.
    std::string out = "%PDF-1.7\n";
    // The map is sorted, so its last key is the highest object number, and the table has one entry
    // more for number 0: objects up to 18 give a size of 19. The map must not be empty, as
    // rbegin() is dereferenced.
    const int size = objects.rbegin()->first + 1;
    // An offset of 0 stands for a number without an object; no object can start there, since the
    // header comes first.
    std::vector<size_t> offsets(static_cast<size_t>(size), 0);
    for (const auto& [number, body] : objects) {
        offsets[static_cast<size_t>(number)] = out.size();
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    // Taken before the table is appended, so that startxref points at the word xref itself.
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int i = 1; i < size; ++i) {
        // An entry has to be exactly 20 bytes, since readers find entries by multiplying: ten
        // digits, a space, five digits, a space, a letter, a space and the newline. Numbers
        // missing from the map, such as 6 to 9 in FontsPdf, become free entries.
        char line[32];
        if (offsets[static_cast<size_t>(i)])
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[static_cast<size_t>(i)]);
        else
            std::snprintf(line, sizeof line, "0000000000 65535 f \n");
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

// 42 characters, so a name cut at 32 units reads AVeryLongFontNameThatGoesOnBeyon.
constexpr const char* kLongName = "AVeryLongFontNameThatGoesOnBeyondThirtyTwo";

// The resources must come as a whole dictionary with its own brackets. The stream draws nothing,
// so a font can be found only through the resources.
std::string FormStream(const std::string& resources) {
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources " + resources +
           " /Length 0 >>\nstream\n\nendstream";
}

// Page 1 and 2 share a font; page 3 draws a form that uses it too, a Type3 font and a
// direct font, and holds a form of its own whose font is one level too deep to be listed.
std::string FontsPdf() {
    // Five fonts are to be listed: 10, 13, 16, 12 and the direct Arial dictionary inside form 11.
    // Object 17 is only the descendant of 13, and 18 is reached only through form 15 within form
    // 11.
    return AssemblePdf({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 10 0 R /F2 13 0 R >> >> >>"},
        {4,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 10 0 R /F9 16 0 R >> >> >>"},
        {5,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /X1 11 0 R /Im 14 0 R >> >> "
         ">>"},
        {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {11, FormStream("<< /Font << /F1 10 0 R /F3 12 0 R /F5 << /Type /Font /Subtype /TrueType /BaseFont /Arial >> >>"
                        " /XObject << /X2 15 0 R >> >>")},
        {12,
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >>"
         " /Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] /Resources << >> >>"},
        {13,
         "<< /Type /Font /Subtype /Type0 /BaseFont /SomeCIDFont /Encoding /Identity-H /DescendantFonts [17 0 R] >>"},
        {14,
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8"
         " /Length 1 >>\nstream\n\xff\nendstream"},
        {15, FormStream("<< /Font << /F4 18 0 R >> >>")},
        {16, std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + kLongName + " >>"},
        {17,
         "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /SomeCIDFont"
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
         " /FontDescriptor << /Type /FontDescriptor /FontName /SomeCIDFont /Flags 4 /ItalicAngle 0"
         " /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 /FontBBox [0 -120 1000 880] >> >>"},
        {18, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
    });
}

struct FontInfo {
    std::string name;
    int typeCode;
};

// The outputs start as 40 tildes and -7, so a test can tell what the call left untouched. The
// buffer is 8 units longer than the 32 a name may take, which makes a write past them visible.
FontInfo InfoOf(IPDF_Document* doc, int index) {
    std::vector<char16_t> name(40, u'~');
    int32_t typeCode = -7;
    doc->GetFontInfo(index, name.data(), nullptr, &typeCode, nullptr, nullptr, nullptr);
    std::string text;
    for (char16_t c : name)
        text += static_cast<char>(c);
    return {text, typeCode};
}

}  // namespace

TEST(FontListing, EachFontOnceFromPagesAndForms) {
    const std::string pdf = FontsPdf();
    DocumentImpl doc;
    ASSERT_EQ(doc.LoadFromMemory(pdf.data(), static_cast<uint32_t>(pdf.size())), 0);
    ASSERT_EQ(doc.CountFonts(), 5);

    // Keyed by name, so the test does not depend on the order of the list. Five different names
    // for a count of 5 also show that no font is listed twice.
    std::map<std::string, int> typeByName;
    for (int i = 0; i < 5; ++i) {
        const FontInfo info = InfoOf(&doc, i);
        // A terminator, if one were written, would stay in the name before the first tilde and
        // make the comparison with expected fail.
        const std::string name = info.name.substr(0, info.name.find('~'));
        typeByName[name] = info.typeCode;
        EXPECT_EQ(info.name.substr(32), std::string(8, '~')) << "no terminator and nothing past 32 units";
    }
    // Type0 counts as 1 like Type1, and TrueType gives 2.
    const std::map<std::string, int> expected{
        {"Helvetica", 1}, {"SomeCIDFont", 1}, {std::string(kLongName).substr(0, 32), 2},
        {"Arial", 2},     {"", -7},  // the Type3 font has no BaseFont, and its type code is left alone
    };
    EXPECT_EQ(typeByName, expected);

    // The same order on every call over an unchanged document.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(InfoOf(&doc, i).name, InfoOf(&doc, i).name);
    // Indexes outside the list leave the outputs alone.
    for (int index : {-1, 5, 100})
        EXPECT_EQ(InfoOf(&doc, index).typeCode, -7);
}

// Node 2 names itself among its kids and node 4 leads back to it, so a walk that does not notice
// nodes it has visited would not end. Page 3 has no resources of its own; the font hangs on node
// 2.
TEST(FontListing, PageTreeWithACycleEnds) {
    const std::string pdf = AssemblePdf({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 2 0 R 4 0 R] /Count 2 /Resources << /Font << /F1 10 0 R >> >> >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"},
        {4, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"},
        {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    });
    DocumentImpl doc;
    ASSERT_EQ(doc.LoadFromMemory(pdf.data(), static_cast<uint32_t>(pdf.size())), 0);
    EXPECT_EQ(doc.CountFonts(), 1);
}

TEST(FontListing, DocumentsWithoutFonts) {
    DocumentImpl empty;
    EXPECT_EQ(empty.CountFonts(), 0);
    auto created = font_test::NewDocument();
    EXPECT_EQ(created->CountFonts(), 0);
    created->AddStandardFont("Helvetica", 1);  // added, but used by no page yet
    EXPECT_EQ(created->CountFonts(), 0);
}

// Whether each listed font carries its program agrees with pdffonts, for documents that mix
// embedded and system fonts (simple and Type0).
TEST(FontListing, EmbeddedFlagAgreesWithAnIndependentReader) {
    PELCARO_REQUIRE_CORPUS();
    for (const char* file : {"012-libreoffice-form/libreoffice-form.pdf", "013-reportlab-overlay/reportlab-overlay.pdf",
                             "011-google-doc-document/google-doc-document.pdf"}) {
        const std::string path = (pelcaro_test::CorpusDir() / file).string();
        std::string listing;
        ASSERT_EQ(pelcaro_test::RunTool({"pdffonts", path}, &listing), 0) << file;
        // name -> "yes"/"no" of the emb column (the fifth column from the right).
        std::map<std::string, std::string> expected;
        std::istringstream lines(listing);
        std::string line;
        for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
        }
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> columns{std::istream_iterator<std::string>(words), {}};
            // Counted from the right because a type such as CID TrueType is two words: in a row of
            // nine words emb is word 4, counting from 0. With fewer than six words this could land
            // on the name.
            if (columns.size() >= 6 && columns[0] != "[none]")
                expected[columns[0]] = columns[columns.size() - 5];
        }
        ASSERT_FALSE(expected.empty()) << file;

        DocumentImpl doc;
        ASSERT_EQ(doc.LoadFromFile(path.c_str(), 0), 0) << file;
        int compared = 0;
        for (int i = 0; i < doc.CountFonts(); ++i) {
            // One unit more than a name can fill, and zeroed, so the loop below finds an end even
            // after 32 written units.
            char16_t name[33] = {};
            intptr_t embedded = -7;
            doc.GetFontInfo(i, name, &embedded, nullptr, nullptr, nullptr, nullptr);
            std::string text;
            for (const char16_t* c = name; *c; ++c)
                text += static_cast<char>(*c);
            // A font whose name pdffonts shows in another form is passed over here; the count
            // after the loop tells when a listed one was never compared.
            const auto found = expected.find(text);
            if (found == expected.end())
                continue;
            EXPECT_EQ(embedded, found->second == "yes" ? 1 : 0) << file << ": " << text;
            ++compared;
        }
        EXPECT_EQ(compared, static_cast<int>(expected.size())) << file;
    }
}
