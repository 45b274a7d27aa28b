// The recogniser as a program outside the project reaches it: the shared library exports its
// factory, and a host built against the public headers and the library alone reads an
// invoice with it.
#include <gtest/gtest.h>

#include "invoice_cases.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace invoice_test;

TEST(InvoiceHost, AProgramLinkingOnlyTheLibraryReadsAnInvoice) {
    const std::filesystem::path library = pelcaro_test::BinaryDir() / "engine" / "libPelcaroCore.so";
    std::string symbols;
    ASSERT_EQ(pelcaro_test::RunTool({"nm", "-D", "--defined-only", library.string()}, &symbols), 0);
    EXPECT_NE(symbols.find(" T PDSDK_CreateFapiaoRecg\n"), std::string::npos);

    const std::filesystem::path host = pelcaro_test::BinaryDir() / "tests" / "engine" / "invoice" / "invoice_host";
    std::string needed;
    ASSERT_EQ(pelcaro_test::RunTool({"readelf", "-d", host.string()}, &needed), 0);
    EXPECT_NE(needed.find("[libPelcaroCore.so"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("mupdf"), std::string::npos) << needed;

    std::string output;
    const std::filesystem::path file = WriteInvoice(PlainInvoiceLayout(), "host_invoice");
    // The host has no test main to load fontconfig's configuration before leak checking: its
    // allocation stacks unwind in full, so that the suppression can name the loader.
    ASSERT_EQ(
        pelcaro_test::RunTool(
            {"env", "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0", host.string(), file.string()}, &output),
        0);
    EXPECT_EQ(output,
              "code=\n"
              "number=24312000000012345678\n"
              "date=2024年03月15日\n"
              "buyer=北京示例科技有限公司 91110108MA01ABCD2X\n"
              "seller=上海样例餐饮管理有限公司 91310115MA1K4XYZ3P\n"
              "item=*餐饮服务*餐费|标准|次|1|100.00|100.00|6.00|6.00\n"
              "item=*住宿服务*住宿费|大床房|晚|2|200.00|400.00|6.00|24.00\n"
              "total=500.00|30.00\n"
              "words=伍佰叁拾圆整\n"
              "figures=530.00\n");
}
