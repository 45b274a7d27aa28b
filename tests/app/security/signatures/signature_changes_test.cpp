// What a signed document tells when it opens, after updates were appended to it by hand: what
// each update changed is named (pages drawn on, document information, the catalog, a second
// signature), the summary's mark and each signature's entry say the document changed after
// signing, and a certification says what it permits. pdfsig reads the same files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_Document.h"
#include "app/security/signatures/test_digital_ids.h"
#include "base/engine/EngineHandle.h"
#include "document/SignedFields.h"
#include "pdsdk.h"
#include "platform/crypto/DigitalIdStore.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/DocumentSigning.h"
#include "security/signatures/SignatureResultText.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::FileCoverage;

// Signs a copy of a plain PDF, appends updates after the signed bytes and checks what the program
// then says about the first signature. AppendUpdate writes a raw incremental update, and three
// small helpers use it to change a page, the document information or the catalog; signing a second
// time is the fourth kind of change. Open reads the result the way the program does at opening,
// while qpdf and pdfsig judge the same file from outside. Signing comes first in each case, since
// a change made earlier would be covered by the signature.
constexpr char kPassphrase[] = "correct horse";
constexpr char kChangedSource[] = "minimal-document.pdf";

// Returns the first capture group as a number, so the pattern needs one. A miss is recorded as a
// failure and gives 0, and the test goes on.
int Number(const std::string& text, const std::string& pattern) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(text, match, std::regex(pattern))) << pattern << " in " << text;
    return match.empty() ? 0 : std::stoi(match[1]);
}

// Appends one update to the file: the objects (number, body) and a trailer that takes extra
// entries and keeps the document information of the one before, with a classic
// cross-reference section of its own.
void AppendUpdate(const fs::path& file, const std::vector<std::pair<int, std::string>>& objects,
                  const std::string& trailerExtra = "") {
    // The old bytes are written back unchanged in front of the update, so the range the signature
    // covers keeps its content.
    const std::string bytes = pelcaro_test::ReadFile(file);
    // The search runs from the end because each update adds a trailer of its own; the last /Root
    // belongs to the newest one.
    const int root = Number(bytes.substr(bytes.rfind("/Root")), R"(/Root\s+(\d+)\s+0\s+R)");
    int size = Number(bytes.substr(bytes.rfind("/Size")), R"(/Size\s+(\d+))");
    std::string keptInfo;
    const std::regex infoEntry(R"(/Info\s+\d+\s+0\s+R)");
    // Each match overwrites the one before, so the last /Info in the file is kept; without any,
    // the string stays empty.
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), infoEntry); it != std::sregex_iterator(); ++it)
        keptInfo = " " + it->str();
    // The caller names a new information dictionary, and a trailer must not hold the same key
    // twice.
    if (trailerExtra.find("/Info") != std::string::npos)
        keptInfo.clear();
    const size_t startXref = bytes.rfind("startxref");
    // Skips the nine letters of "startxref"; stoll passes over the line break and reads the
    // offset, which becomes /Prev and links this section to the one before.
    const std::string previous = std::to_string(std::stoll(bytes.substr(startXref + 9)));
    // The line break keeps the first new object apart from the end of the old file, even when that
    // has none of its own.
    std::string update = "\n";
    std::string xref = "xref\n";
    for (const auto& [number, body] : objects) {
        char entry[32];
        // The offset is counted from the start of the file and taken before the object is added.
        // With an old file of 1000 bytes the first object begins at 1001, after the line break,
        // giving "0000001001 00000 n" with a space and a newline behind it. An entry must be
        // exactly 20 bytes long.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", bytes.size() + update.size());
        // Every object gets a subsection of length 1, so the numbers need neither follow one
        // another nor be sorted.
        xref += std::to_string(number) + " 1\n" + entry;
        update += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        // /Size is one more than the highest object number: adding object 12 to a file of size 12
        // makes it 13, while rewriting object 3 leaves it at 12.
        size = std::max(size, number + 1);
    }
    // Has to be taken after the last object and before the table is added, because startxref must
    // point at the word "xref".
    const size_t xrefOffset = bytes.size() + update.size();
    update += xref + "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(root) + " 0 R /Prev " +
              previous + keptInfo + trailerExtra + " >>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    pelcaro_test::WriteFile(file, bytes + update);
}

// With SIGNED_FIXTURE_DIR set, the file is also kept there under the name, to be opened in the
// program.
void KeepForTrying(const fs::path& file, const QString& name) {
    const QString folder = QString::fromLocal8Bit(qgetenv("SIGNED_FIXTURE_DIR"));
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    QFile::copy(QString::fromStdString(file.string()), folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
}

// The newest /Size is one above the highest number in use and so is itself free. It stays the same
// until an update is appended, so a caller that needs several numbers has to count on from it.
int NextObjectNumber(const fs::path& file) {
    const std::string bytes = pelcaro_test::ReadFile(file);
    return Number(bytes.substr(bytes.rfind("/Size")), R"(/Size\s+(\d+))");
}

// A red square drawn over page 1 by a content stream added after the page's own.
void DrawOnFirstPage(const fs::path& file) {
    // The page's object number is taken from qpdf's page list, as the text of the page object is
    // needed to rewrite it.
    const int page =
        Number(pelcaro_test::ToolOutputWithErrors({"qpdf", "--show-pages", file.string()}), R"(page 1: (\d+) 0 R)");
    std::string dict =
        pelcaro_test::ToolOutputWithErrors({"qpdf", "--show-object=" + std::to_string(page), file.string()});
    const int drawing = NextObjectNumber(file);
    // Sets a red fill and paints a square of 200 by 200 with its lower left corner at (100, 100).
    const std::string content = "1 0 0 rg 100 100 200 200 re f";
    std::smatch contents;
    // Expects a single reference, not an array. A failed ASSERT leaves only this helper, so the
    // file stays without the update and the caller's checks go on.
    ASSERT_TRUE(std::regex_search(dict, contents, std::regex(R"(/Contents\s+(\d+\s+0\s+R))")));
    // The single reference becomes an array, for example "/Contents 7 0 R" turns into "/Contents
    // [7 0 R 15 0 R]", and the later stream is painted on top. The match points into dict, so the
    // new text is built in full before it is assigned.
    dict = contents.prefix().str() + "/Contents [" + contents[1].str() + " " + std::to_string(drawing) + " 0 R]" +
           contents.suffix().str();
    // The drawing is a new object, while the page reuses its number: readers take the newest entry
    // for a number, so this page replaces the old one.
    AppendUpdate(file,
                 {{drawing, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"},
                  {page, dict}});
}

// A new document information dictionary, named by the update's trailer.
void ChangeTitle(const fs::path& file) {
    // A new number leaves the old dictionary in the file; only the trailer entry moves on to the
    // new one.
    const int info = NextObjectNumber(file);
    AppendUpdate(file, {{info, "<< /Title (Changed after signing) >>"}}, " /Info " + std::to_string(info) + " 0 R");
}

void ChangePageLayout(const fs::path& file) {
    const std::string bytes = pelcaro_test::ReadFile(file);
    const int root = Number(bytes.substr(bytes.rfind("/Root")), R"(/Root\s+(\d+)\s+0\s+R)");
    const std::string catalog =
        pelcaro_test::ToolOutputWithErrors({"qpdf", "--show-object=" + std::to_string(root), file.string()});
    // Cuts the catalog at its last ">>" and closes it again behind the added entry. It keeps its
    // number, so /Root still fits.
    AppendUpdate(file, {{root, catalog.substr(0, catalog.rfind(">>")) + " /PageLayout /SinglePage >>"}});
}

class SignatureChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("signed-changes");
        source_ = folder_ / "source.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / kChangedSource, source_);
        // Signing finds the ID again in this store by the thumbprint kept in id_.
        id_ = signature_test::PutInStore(store_, signature_test::SharedId(), kPassphrase);
    }

    // Signs from to output, certifying with the permission when it is above 0.
    void Sign(const fs::path& from, const fs::path& output, int certify = 0) {
        SignatureRequest request;
        request.sourcePath = QString::fromStdString(from.string());
        request.outputPath = QString::fromStdString(output.string());
        // A certifying signature gets a small box of 20 by 10 in the corner, an ordinary one 200
        // by 60.
        request.rect = certify > 0 ? QRectF(40, 40, 20, 10) : QRectF(72, 72, 200, 60);
        request.name = QString::fromLatin1(signature_test::kSharedIdHolder);
        request.reason = QStringLiteral("Approval");
        request.idThumbprint = id_.details.thumbprint;
        request.certifyPermission = certify;
        const std::string passphrase = kPassphrase;
        ASSERT_EQ(SignDocument(request, store_, signature_test::Secret(passphrase)), SigningOutcome::Signed);
    }

    // The file as the program reads it when it opens: the first signature and the summary.
    struct Opened {
        DocumentSignature first;
        SignedField field;
        SignatureSummary summary;
    };
    // Loads the file into an engine document of its own, which is released on return; the results
    // are handed back by value.
    static Opened Open(const fs::path& file) {
        EngineDocument document(PDSDK_NewDocument());
        EXPECT_EQ(document->LoadFromFile(file.c_str(), 0), kLoadSuccess);
        Opened opened;
        // Empty trust sources mean that no signer is trusted, whatever the machine running the
        // test has installed.
        const std::vector<DocumentSignature> signatures =
            CheckDocumentSignatures(document.get(), platform::crypto::TrustSources{});
        const std::vector<SignedField> fields = CheckSignedFields(document.get());
        EXPECT_FALSE(signatures.empty());
        EXPECT_FALSE(fields.empty());
        // The EXPECTs above do not stop the function, and front() of an empty vector is undefined,
        // so a file without signatures gives default values.
        if (!signatures.empty() && !fields.empty()) {
            opened.first = signatures.front();
            opened.field = fields.front();
            opened.summary = SummarizeSignatures(fields);
        }
        return opened;
    }

    fs::path folder_;
    fs::path source_;
    platform::crypto::DigitalIdStore store_{pelcaro_test::NewTempFolder("ids") / "DigitalIDs"};
    platform::crypto::StoredId id_;
};

enum class Update { None, DrawOnPage, Title, PageLayout, SignAgain };

// One kind of update and what the program must say about it: the kind of later change, how much of
// the file the signature still covers, and the mark shown.
struct ChangeCase {
    const char* label;
    Update update;
    int laterChanges;
    FileCoverage coverage;
    StatusIcon mark;
    const char* named;  // the line that names the change; null: none
};

TEST_F(SignatureChangesTest, EachUpdateAfterSigningIsNamedAndMarked) {
    const ChangeCase cases[] = {
        // The signer is no one the user trusts: an intact signature shows the caution sign.
        {"intact", Update::None, 0, FileCoverage::WholeFile, StatusIcon::UnknownSigner, nullptr},
        {"drawn on page 1", Update::DrawOnPage, kLaterChangePages, FileCoverage::ChangedAfterSigning,
         StatusIcon::ChangedAfterSigning, "Changed after signing: later updates change what the pages show."},
        {"title changed", Update::Title, kLaterChangeDocumentInfo, FileCoverage::ChangedAfterSigning,
         StatusIcon::ChangedAfterSigning,
         "Changed after signing: later updates change the document information (title, author, metadata)."},
        {"page layout changed", Update::PageLayout, kLaterChangeOther, FileCoverage::ChangedAfterSigning,
         StatusIcon::ChangedAfterSigning, "Changed after signing: later updates change other parts of the document."},
        {"signed again", Update::SignAgain, kLaterChangeSignatures, FileCoverage::LaterFormFillOnly,
         StatusIcon::UnknownSigner, "Changed after signing: later updates only add signatures."},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path signedFile = folder_ / (std::string(c.label) + ".pdf");
        Sign(source_, signedFile);
        // The updates made by hand change the signed file in place, but signing again writes a
        // second file, and then that is the one to check.
        fs::path checked = signedFile;
        switch (c.update) {
        case Update::None: break;
        case Update::DrawOnPage: DrawOnFirstPage(signedFile); break;
        case Update::Title: ChangeTitle(signedFile); break;
        case Update::PageLayout: ChangePageLayout(signedFile); break;
        case Update::SignAgain:
            checked = folder_ / "signed-twice.pdf";
            Sign(signedFile, checked);
            break;
        }
        KeepForTrying(checked, QString::fromLatin1(c.label));
        // Shows that the appended update is well formed, so that a later mismatch is not down to a
        // damaged file.
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", checked.string()}), 0);
        const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", checked.string()});
        // The capital T matters: "Not total document signed" does not contain "Total document
        // signed". In the file signed twice the second signature covers everything, but the first
        // one still gives the "Not total" line.
        EXPECT_NE(pdfsig.find(c.update == Update::None ? "Total document signed" : "Not total document signed"),
                  std::string::npos)
            << pdfsig;

        const Opened opened = Open(checked);
        EXPECT_EQ(opened.first.laterChanges, c.laterChanges);
        EXPECT_EQ(opened.first.result.coverage, c.coverage);
        // A second signature is named as a later change but keeps the mark of an intact one; only
        // changes beyond form filling turn the mark.
        EXPECT_EQ(opened.field.icon, c.mark);
        EXPECT_EQ(opened.summary.icon, c.mark) << "the mark of the summary shown on opening";
        const QStringList lines = SignatureResultLines(opened.first);
        if (c.named) {
            EXPECT_TRUE(lines.contains(QString::fromLatin1(c.named))) << lines.join('\n').toStdString();
            EXPECT_TRUE(opened.summary.text.contains(QString::fromLatin1(c.named)))
                << opened.summary.text.toStdString();
        } else {
            EXPECT_FALSE(opened.summary.text.contains(QLatin1String("Changed after signing")));
        }
        // The warning sentence goes with the mark, not with the named line: the file signed twice
        // has the line but must not have the warning.
        const bool noted = c.mark == StatusIcon::ChangedAfterSigning;
        EXPECT_EQ(opened.summary.text.contains(QLatin1String("the document was changed after one of the signatures")),
                  noted)
            << opened.summary.text.toStdString();
    }
}

// A certifying signature says what it permits, in its lines and on opening.
TEST_F(SignatureChangesTest, ACertificationSaysWhatItPermits) {
    const struct {
        int permission;
        const char* line;
    } cases[] = {
        {1, "Certified: no changes are allowed."},
        {2, "Certified: only form filling and signing are allowed."},
        {3, "Certified: only comments, form filling and signing are allowed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permission);
        const fs::path certified = folder_ / ("certified-" + std::to_string(c.permission) + ".pdf");
        Sign(source_, certified, c.permission);
        KeepForTrying(certified, QStringLiteral("certified-%1").arg(c.permission));
        const Opened opened = Open(certified);
        EXPECT_EQ(opened.first.certification, c.permission);
        EXPECT_TRUE(SignatureResultLines(opened.first).contains(QString::fromLatin1(c.line)));
        EXPECT_TRUE(opened.summary.text.contains(QString::fromLatin1(c.line))) << opened.summary.text.toStdString();
        // Loaded afresh to ask DocumentCertification directly; it has to agree with the level read
        // through the signature.
        EngineDocument document(PDSDK_NewDocument());
        ASSERT_EQ(document->LoadFromFile(certified.c_str(), 0), kLoadSuccess);
        EXPECT_EQ(DocumentCertification(document.get()), c.permission);
    }
}

}  // namespace
