// Every corpus PDF saved without changes is a sound file that renders as before.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>

#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

// Given to each file that the corpus index marks as encrypted.
constexpr const char* kCorpusPassword = "openpassword";

// The first pages drawn at a small scale, as RGB bytes.
std::vector<std::string> Render(IPDF_Document* document) {
    // The public interface does not give the MuPDF document that the drawing below needs, hence
    // the cast to the implementation.
    auto* impl = static_cast<DocumentImpl*>(document);
    fz_context* ctx = pdsdk::Ctx();
    std::vector<std::string> pages;
    const int count = std::min(document->GetPageCount(), 3);
    for (int i = 0; i < count; ++i) {
        fz_pixmap* pixmap = nullptr;
        const bool drawn = pdsdk::TryMu(ctx, [&] {
            pixmap = fz_new_pixmap_from_page_number(ctx, &impl->Pdf()->super, i, fz_scale(0.4f, 0.4f),
                                                    fz_device_rgb(ctx), 0);
        });
        if (!drawn || !pixmap) {
            // A page that cannot be drawn keeps its place as an empty string, so the indexes
            // before and after a save still match. Empty on both sides counts as equal, on one
            // side only as wholly different.
            pages.emplace_back();
            continue;
        }
        // The samples are copied, since the pixmap is dropped next.
        pages.emplace_back(reinterpret_cast<const char*>(fz_pixmap_samples(ctx, pixmap)),
                           static_cast<size_t>(fz_pixmap_stride(ctx, pixmap)) * fz_pixmap_height(ctx, pixmap));
        fz_drop_pixmap(ctx, pixmap);
    }
    return pages;
}

// Share of bytes that differ by more than a rounding step.
double Difference(const std::string& a, const std::string& b) {
    // Pages drawn at different sizes have no bytes to pair, so they count as fully different.
    if (a.size() != b.size())
        return 1.0;
    size_t differing = 0;
    // The bytes go through uint8_t because char may be signed. A step from 100 to 108 is still
    // tolerated, 109 is counted.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))) > 8)
            ++differing;
    return a.empty() ? 0.0 : double(differing) / double(a.size());
}

}  // namespace

TEST(CorpusSave, UnchangedDocumentsSaveSoundAndRenderTheSame) {
    PELCARO_REQUIRE_CORPUS();
    std::ifstream index(CorpusDir() / "files.json");
    Json::Value root;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), index, &root, nullptr));
    const auto folder = NewTempFolder("corpus");
    int saved = 0;  // names the outputs
    for (const Json::Value& entry : root["data"]) {
        const std::string relative = entry["path"].asString();
        const auto path = CorpusDir() / relative;
        // The index may list files that are not present; those are passed over.
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(relative);
        const std::string password = entry["encrypted"].asBool() ? kCorpusPassword : "";
        DocumentPtr document(PDSDK_NewDocument());
        document->SetPassword(password.c_str());
        // A load that still asks although the password was set is given it once more and must then
        // succeed.
        if (document->LoadFromFile(path.c_str(), 0) == kLoadPassword) {
            document->SetPassword(password.c_str());
            ASSERT_EQ(document->LoadFromFile(path.c_str(), 0), kLoadSuccess);
        }
        // Drawn once before the first save, so both saves are measured against the same untouched
        // state.
        const std::vector<std::string> before = Render(document.get());
        // The same open document is saved twice, so the second round also shows that the first
        // left it usable.
        for (uint32_t flags : {0u, 12u}) {
            // Numbered rather than named after the source, whose relative path may contain
            // folders.
            const auto target = folder / (std::to_string(saved) + "-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone);
            EXPECT_EQ(QpdfCheck(target, password), 0) << target;
            DocumentPtr reopened = Open(target, password);
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->GetPageCount(), document->GetPageCount());
            const std::vector<std::string> after = Render(reopened.get());
            // Has to be fatal, because the loop below indexes both lists with one counter.
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_LT(Difference(before[i], after[i]), 0.001) << "page " << i << ", flags " << flags;
        }
        ++saved;
    }
}
