// The one form a file's size is shown in, whichever screen shows it (the home lists, the
// attachments, compare, the assistant's document card, the scanner, OCR and the optimizer).
#include <gtest/gtest.h>

#include "base/values/FileSizeText.h"

namespace {

TEST(FileSizeText, BytesKilobytesAndMegabytes) {
    constexpr int64_t kMiB = 1024 * 1024;
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {-5, "0 B"},
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1535, "1 KB"},
        {1536, "2 KB"},
        {16 * 1024 + 700, "17 KB"},
        {kMiB - 1, "1024 KB"},
        {kMiB, "1.0 MB"},
        {5 * kMiB / 2, "2.5 MB"},
        {int64_t(99.96 * kMiB), "100.0 MB"},
        {100 * kMiB, "100 MB"},
        {5'000'000'000LL, "4768 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes).toStdString(), c.text) << c.bytes;
}

}  // namespace
