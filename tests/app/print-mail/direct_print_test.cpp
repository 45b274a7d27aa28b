// Printing files as the desktop asks for it: the default or the named printer, the built-in
// PDF printer writing where the port says, and the words for what kept a file from printing.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <memory>

#include "app/print-mail/print_test_support.h"
#include "platform/print/FakePrinterBackend.h"
#include "print-mail/DirectPrint.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace print_test;

// Prints files through PrintFilesDirectly without a dialog, on a fake backend with two printers of
// which "Office" is the default. A request holds the files, a printer name and a port; an empty
// name means the default printer. The Print helper returns the number of files printed and keeps
// the messages for the user in told_. The tests then compare those messages and the PDF files the
// backend or the built-in PDF printer left behind.
class DirectPrintTest : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        StartQtAndEngine();
        folder_ = pelcaro_test::NewTempFolder("direct");
        backend_ = std::make_unique<FakePrinterBackend>(
            Q(folder_), std::vector<FakePrinterBackend::Printer>{Printer("Office"), Printer("Lab")},
            QStringLiteral("Office"));
        fourPages_ = Q(Corpus("004-pdflatex-4-pages/pdflatex-4-pages.pdf"));
    }

    static FakePrinterBackend::Printer Printer(const char* name) {
        FakePrinterBackend::Printer printer;
        printer.name = QString::fromLatin1(name);
        return printer;
    }
    static QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    // Prints; answers the number printed and keeps what the user was told.
    int Print(const DirectPrintRequest& request) {
        // Cleared first, so told_ holds the messages of the latest call alone.
        told_.clear();
        return PrintFilesDirectly(request, *backend_, nullptr, [this](const QString& text) { told_ << text; });
    }

    std::filesystem::path folder_;
    std::unique_ptr<FakePrinterBackend> backend_;
    QString fourPages_;
    QStringList told_;
};

TEST_F(DirectPrintTest, FilesGoToTheDefaultOrTheNamedPrinter) {
    EXPECT_EQ(Print({{fourPages_}, {}, {}}), 1);
    EXPECT_TRUE(told_.isEmpty()) << told_.join(u'\n').toStdString();
    // The backend keeps one output file per printer, so four pages in this one and no file for
    // "Lab" show where the job went.
    EXPECT_EQ(pelcaro_test::PageCount(backend_->OutputFile(QStringLiteral("Office")).toStdString()), 4);
    EXPECT_FALSE(QFileInfo::exists(backend_->OutputFile(QStringLiteral("Lab"))));

    // The printer's name in any letter case; the port means nothing to a printer of the system.
    EXPECT_EQ(Print({{fourPages_}, QStringLiteral("lab"), Q(folder_ / "port.pdf")}), 1);
    EXPECT_EQ(pelcaro_test::PageCount(backend_->OutputFile(QStringLiteral("Lab")).toStdString()), 4);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "port.pdf"));
}

TEST_F(DirectPrintTest, TheBuiltInPdfPrinterWritesWhereThePortSays) {
    const std::filesystem::path target = folder_ / "out" / "printed.pdf";
    std::filesystem::create_directories(target.parent_path());
    // This name is not among the backend's two printers; it selects the built-in PDF printer, and
    // here the port is the path of the file to write.
    EXPECT_EQ(Print({{fourPages_}, QStringLiteral("Print to PDF file"), Q(target)}), 1);
    EXPECT_EQ(pelcaro_test::PageCount(target), 4);
}

TEST_F(DirectPrintTest, WhatKeepsAFileFromPrintingIsToldInTheUsersWords) {
    // The folder's name ends in .pdf, so it can be told from a document only by looking at the
    // disk.
    const std::filesystem::path folderNamedPdf = folder_ / "dir.pdf";
    std::filesystem::create_directory(folderNamedPdf);
    const std::filesystem::path noPrint = folder_ / "no-print.pdf";
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner", "256", "--print=none", "--",
                                     fourPages_.toStdString(), noPrint.string()}),
              0);
    const std::filesystem::path broken = folder_ / "broken.pdf";
    pelcaro_test::WriteFile(broken, "not a pdf");
    // The good file comes last, so it is printed only if the four failures before it do not stop
    // the run.
    const QStringList files = {Q(folder_ / "missing.pdf"), Q(folderNamedPdf), Q(noPrint), Q(broken), fourPages_};
    EXPECT_EQ(Print({files, {}, {}}), 1);
    // Missing files and folders are named by their full path, files that fail later by their file
    // name alone. The order is that of the request.
    EXPECT_EQ(told_, (QStringList{"The file \"" + Q(folder_ / "missing.pdf") + "\" does not exist.",
                                  "\"" + Q(folderNamedPdf) + "\" is a folder, not a file.",
                                  "\"no-print.pdf\" was not printed: printing not allowed.",
                                  "\"broken.pdf\" was not printed: cannot open."}));

    // The earlier jobs left this file. It has to go, or its presence below would say nothing about
    // the job for the unknown printer.
    ASSERT_TRUE(QFile::remove(backend_->OutputFile(QStringLiteral("Office"))));
    EXPECT_EQ(Print({{fourPages_}, QStringLiteral("Nowhere"), {}}), 0);
    EXPECT_EQ(told_, QStringList{"There is no printer named \"Nowhere\"."});
    EXPECT_FALSE(QFileInfo::exists(backend_->OutputFile(QStringLiteral("Office")))) << "nor on the default printer";
}

}  // namespace
