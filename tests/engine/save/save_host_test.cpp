// The shared library as programs outside the project use it: libqpdf is no dependency of it,
// a save that needs the second pass loads the pass from its module and writes the file, and
// a save with new AES-256 security is written by the engine alone.
#include <gtest/gtest.h>

#include "engine/save/saved_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace save_test;

TEST(SaveHost, TheSharedLibraryLoadsTheSecondPassOnlyWhenASaveNeedsIt) {
    const std::filesystem::path library = pelcaro_test::BinaryDir() / "engine" / "libPelcaroCore.so";
    std::string dependencies;
    ASSERT_EQ(pelcaro_test::RunTool({"readelf", "-d", library.string()}, &dependencies), 0);
    EXPECT_EQ(dependencies.find("qpdf"), std::string::npos) << dependencies;

    const auto folder = pelcaro_test::NewTempFolder("save-host");
    const auto source = folder / "source.pdf";
    pelcaro_test::PdfBuilder().AddPage(WordPage("Hosted")).WriteTo(source);
    const auto target = folder / "locked.pdf";
    const std::filesystem::path host = pelcaro_test::BinaryDir() / "tests" / "engine" / "save" / "save_host";
    const struct {
        const char* bits;
        const char* output;
    } cases[] = {
        {"128", "qpdf-before=0\nsaved=1\nqpdf-after=1\n"},
        {"256", "qpdf-before=0\nsaved=1\nqpdf-after=0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        std::string output;
        ASSERT_EQ(pelcaro_test::RunTool({"env", "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0", host.string(),
                                         source.string(), target.string(), c.bits},
                                        &output),
                  0);
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(QpdfCheck(target, "host-user"), 0);
        EXPECT_EQ(PageWords(target, "host-user"), std::vector<std::string>{"Hosted"});
    }
}
