// What the recognition dialogs read: a saved document's own file, and for a document that
// was never saved (as a scan is) a private copy with its pages that ends with the dialog.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

#include <filesystem>
#include <string>

#include "IPDF_Document.h"
#include "app/frame/scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "pdsdk.h"
#include "scan-ocr/RecognitionSource.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

class RecognitionSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        PDF_LoadSDK();
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "004-pdflatex-4-pages" / "pdflatex-4-pages.pdf", file_);
    }

    static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

    const fs::path folder_ = pelcaro_test::NewTempFolder("ocr-source");
    const fs::path file_ = folder_ / "four.pdf";
    ScriptedServices services_;
};

TEST_F(RecognitionSourceTest, SavedDocumentIsReadFromItsFile) {
    const LoadedDocument loaded = LoadDocumentFile(Q(file_), services_);
    ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
    PdfDocument document(services_);
    document.SetEngineDocument(loaded.document, Q(file_));
    const RecognitionSource source(document);
    EXPECT_EQ(source.Path(), Q(file_));
}

// A scan opens as an untitled document named "Untitled", a new document with a proposed path
// that holds no file yet. The copy always ends in ".pdf": the result's name is made from it.
TEST_F(RecognitionSourceTest, UnsavedDocumentIsReadFromAPrivateCopy) {
    for (const QString& proposed : {Q(folder_ / "Untitled.pdf"), QStringLiteral("Untitled")}) {
        SCOPED_TRACE(proposed.toStdString());
        const LoadedDocument loaded = LoadDocumentFile(Q(file_), services_);
        ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        PdfDocument document(services_);
        ASSERT_TRUE(document.AttachPDFDocument(loaded.document, proposed, 0));
        QString copy;
        {
            const RecognitionSource source(document);
            copy = source.Path();
            ASSERT_FALSE(copy.isEmpty());
            EXPECT_NE(copy, proposed);
            EXPECT_FALSE(QFileInfo::exists(proposed)) << "the user's document is not saved behind their back";
            EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("Untitled.pdf"));
            EXPECT_EQ(QFileInfo(QFileInfo(copy).absolutePath()).permissions() &
                          (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                      QFileDevice::Permissions());
            std::string info;
            ASSERT_EQ(pelcaro_test::RunTool({"pdfinfo", copy.toStdString()}, &info), 0);
            EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
        }
        EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy ends with the dialog";
    }
}

}  // namespace
