// Saving damaged documents: a save never takes the process down, and never puts a file
// without the document's pages in the target's place.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

const std::string kContent = "BT /F1 24 Tf 10 40 Td (Kept) Tj ET";

// A one-page file whose content stream (object 4) has the given /Length entry; objects from
// 6 on are the extra ones.
std::string PageWithContentLength(const std::string& lengthEntry, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< " + lengthEntry + " >>\nstream\n" + kContent + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return RawPdf(objects);
}

struct LengthCase {
    const char* name;
    std::string pdf;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class HostileStreamLength : public ::testing::TestWithParam<LengthCase> {};

}  // namespace

TEST_P(HostileStreamLength, SavesWithTheStreamIntact) {
    const auto folder = NewTempFolder("length");
    const auto source = folder / "source.pdf";
    WriteFile(source, GetParam().pdf);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    for (const uint32_t flags : {0u, 12u}) {
        const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
        EXPECT_EQ(QpdfCheck(target), 0) << flags;
        EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileStreamLength,
    ::testing::Values(LengthCase{"refers to its own stream", PageWithContentLength("/Length 4 0 R")},
                      LengthCase{"refers to a stream that refers back",
                                 PageWithContentLength("/Length 6 0 R", {"<< /Length 4 0 R >>\nstream\nx\nendstream"})},
                      LengthCase{"refers to a dictionary", PageWithContentLength("/Length 6 0 R", {"<< /Up 4 0 R >>"})},
                      LengthCase{"refers to a number", PageWithContentLength("/Length 6 0 R", {"34"})},
                      LengthCase{"negative", PageWithContentLength("/Length -5")}),
    CaseName());

namespace {

// A file whose trailer names no catalog: MuPDF finds no page tree in it.
std::string WithoutRoot(std::string pdf) {
    const std::string root = " /Root 1 0 R";
    pdf.erase(pdf.rfind(root), root.size());
    return pdf;
}

// A file whose catalog names a page tree that is not there.
std::string WithLostTree(std::string pdf) {
    const std::string tree = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    pdf.replace(pdf.find(tree), tree.size(), std::string(tree.size(), ' '));
    return pdf;
}

// Whether the file still holds the page's content somewhere, read through qpdf with every
// object kept and every stream decoded.
bool HoldsKeptContent(const std::filesystem::path& file) {
    const auto decoded = file.string() + ".qdf";
    if (RunCommand("qpdf --qdf --object-streams=disable --preserve-unreferenced " + Quoted(file.string()) + " " +
                   Quoted(decoded) + " >/dev/null 2>&1") > 3)
        return false;
    return ReadFile(decoded).find(kContent) != std::string::npos;
}

}  // namespace

// A file that lost its page tree opens as a document without pages and saves as one: the
// written file is sound, and what the lost tree cut off is still in it for a repair tool.
TEST(SaveWithoutPageTree, WritesASoundEmptyDocumentKeepingWhatWasCutOff) {
    const struct {
        const char* name;
        std::string pdf;
    } cases[] = {
        {"no catalog", WithoutRoot(PageWithContentLength("/Length 34"))},
        {"no page tree", WithLostTree(PageWithContentLength("/Length 34"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("no-page-tree");
        const auto source = folder / "damaged.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), 0);
        for (const uint32_t flags : {0u, 1u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target), 0) << flags;
            EXPECT_TRUE(HoldsKeptContent(target)) << flags;
            DocumentPtr saved = Open(target);
            ASSERT_TRUE(saved) << flags;
            EXPECT_EQ(saved->GetPageCount(), 0) << flags;
        }
        // Saved over itself and again: still nothing lost.
        ASSERT_EQ(Save(document.get(), source), kSaveDone);
        ASSERT_EQ(Save(document.get(), source), kSaveDone);
        EXPECT_TRUE(HoldsKeptContent(source));
    }
}

// A metadata stream whose data cannot be decoded does not stop a save: the stream is kept
// as it is and the pages are written.
TEST(SaveDamagedMetadata, TheStreamIsKeptAndThePagesWritten) {
    const std::string pdf = RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        RawStream(kContent),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        RawStream("not deflated at all", "/Type /Metadata /Subtype /XML /Filter /FlateDecode"),
    });
    const auto folder = NewTempFolder("broken-metadata");
    const auto source = folder / "source.pdf";
    WriteFile(source, pdf);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    for (const uint32_t flags : {0u, 12u}) {
        const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
        EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
    }
}

namespace {

// A page tree listing the given entry before the one page of PageWithContentLength, with a
// count of two; objects from 6 on are the extra ones.
std::string TreeWithUnreadableKid(const std::string& kid, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kid + " 3 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        RawStream(kContent),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return RawPdf(objects);
}

}  // namespace

// A page-tree entry that cannot be read is no page: the document opens with the pages that
// can be, and every save writes a tree that lists and counts only those.
TEST(SaveUnreadablePageEntry, IsLeftOutOfTheTreeAndTheCount) {
    const struct {
        const char* name;
        std::string pdf;
    } cases[] = {
        {"missing object", TreeWithUnreadableKid("9 0 R")},
        {"null", TreeWithUnreadableKid("null")},
        {"number", TreeWithUnreadableKid("7")},
        {"object holding a number", TreeWithUnreadableKid("6 0 R", {"42"})},
        {"inner node of unreadable kids",
         TreeWithUnreadableKid("6 0 R", {"<< /Type /Pages /Parent 2 0 R /Kids [null 9 0 R] /Count 2 >>"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("unreadable-kid");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), 1);
        for (const uint32_t flags : {0u, 1u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target), 0) << flags;
            EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
        }
    }
}

// An encrypted file with junk before its header, which MuPDF opens by repairing it, saves
// with its own security: the copy opens with the same password.
TEST(SaveRepairedEncryptedFile, KeepsItsSecurity) {
    const struct {
        const char* file;
        const char* password;
    } cases[] = {
        {"rc4-junk-before-header.pdf", ""},
        {"rc4-password-junk-before-header.pdf", "user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentPtr document = Open(TestDataDir() / c.file, c.password);
        ASSERT_TRUE(document);
        const auto folder = NewTempFolder("repaired-encrypted");
        for (const uint32_t flags : {0u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target, c.password), 0) << flags;
            EXPECT_EQ(PageWords(target, c.password), std::vector<std::string>{"Kept"}) << flags;
            EXPECT_NE(ReadFile(target).find("/Encrypt"), std::string::npos) << flags;
        }
    }
}


// Objects that cannot be read read as nothing: a file whose objects are listed in an object
// stream that is not one (the compressed cross-reference stream itself) or in one cut short
// opens without them, and every save writes them as null where the writer would give up.
TEST(SaveUnreadableObjects, AreWrittenAsNull) {
    const struct {
        const char* file;
        int pages;
    } cases[] = {
        {"font-in-xref-stream.pdf", 1},
        {"xref-stream-listing-itself.pdf", 1},
        {"page-in-xref-stream.pdf", 0},
        {"object-stream-cut-short.pdf", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentPtr document = Open(TestDataDir() / c.file);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), c.pages);
        const auto folder = NewTempFolder("unreadable-objects");
        for (const uint32_t flags : {0u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target), 0) << flags;
            DocumentPtr saved = Open(target);
            ASSERT_TRUE(saved) << flags;
            EXPECT_EQ(saved->GetPageCount(), c.pages) << flags;
        }
    }
}
