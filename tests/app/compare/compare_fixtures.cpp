/*
 * Builds small PDF files for the compare tests and reads their words back through pdftotext as an
 * independent measure of position. Pages made by PageWith go to WritePdf, whose returned source,
 * with an empty password, can be handed to the engine or a pane. A test environment registered
 * during static initialisation supplies the Qt application before the first test runs.
 */
#include "compare_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include "support/test_env.h"
#include "support/tool_run.h"

namespace compare_test {

using namespace pelcaro_test;

namespace {

// The workers report through queued calls: the tests run an application for them.
class ApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // An application that already exists is kept, since Qt allows one per process.
        if (!QCoreApplication::instance())
            application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    // QApplication keeps references to argc and argv for its whole life, so they are members that
    // outlive it and not locals of SetUp.
    int argc_ = 1;
    char name_[16] = "compare_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// Googletest takes ownership of the environment, so it must not be deleted here.
const testing::Environment* const kApplication = testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

TestPage PageWith(std::vector<TestText> texts) {
    TestPage page;
    page.texts = std::move(texts);
    return page;
}

CompareSource WritePdf(const std::filesystem::path& folder, const std::string& name, std::vector<TestPage> pages) {
    PdfBuilder builder;
    for (TestPage& page : pages)
        builder.AddPage(std::move(page));
    const std::filesystem::path path = folder / name;
    builder.WriteTo(path);
    return CompareSource{QString::fromStdString(path.string()), {}};
}

std::vector<WordBox> PdftotextWords(const QString& path, int pageIndex) {
    // pdftotext counts pages from 1.
    const std::string page = std::to_string(pageIndex + 1);
    std::string html;
    pelcaro_test::RunTool({"pdftotext", "-bbox", "-f", page, "-l", page, path.toStdString(), "-"}, &html);
    std::vector<WordBox> words;
    const QString text = QString::fromStdString(html);
    float pageHeight = 0;
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    if (const auto match = pageTag.match(text); match.hasMatch())
        pageHeight = match.captured(2).toFloat();
    const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = wordTag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // pdftotext measures y downwards from the top edge, so it is subtracted from the page
        // height: on a page 792 high, a yMin of 100 becomes a top of 692.
        words.push_back({m.captured(5).toStdString(), m.captured(1).toFloat(), pageHeight - m.captured(2).toFloat(),
                         m.captured(3).toFloat(), pageHeight - m.captured(4).toFloat()});
    }
    return words;
}

}  // namespace compare_test
