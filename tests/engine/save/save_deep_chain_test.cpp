// Saving a document whose objects form a chain 200,000 links long: the writer follows it as
// deep as it goes without taking the process down, and the caller's progress and pause
// objects are still called on the caller's own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

constexpr int kLinks = 200000;
constexpr int kFirstLink = 5;  // objects 1 to 4 are the catalog, the page tree, the page and its content

// How one link of the chain refers to the next, given the next one's reference.
using LinkShape = std::string (*)(const std::string& next);

std::string DictionaryLink(const std::string& next) { return "<< /Next " + next + " >>"; }
std::string ArrayLink(const std::string& next) { return "<< /Next [ " + next + " ] >>"; }
std::string StreamLink(const std::string& next) { return RawStream("x", "/Next " + next); }

// A one-page file showing "Kept" whose catalog leads into a chain of kLinks objects.
std::string ChainedPdf(LinkShape shape) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /Chain " + std::to_string(kFirstLink) + " 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        RawStream("BT /F1 24 Tf 10 40 Td (Kept) Tj ET", ""),
    };
    objects.reserve(kFirstLink - 1 + kLinks);
    for (int i = 0; i < kLinks; ++i) {
        const int next = kFirstLink + i + 1;
        objects.push_back(i + 1 < kLinks ? shape(std::to_string(next) + " 0 R") : "<< /End true >>");
    }
    return RawPdf(objects);
}

// Records the thread of every call it gets, and pauses at every chance.
class ThreadRecorder : public IPDF_PauseHandler, public IPDF_Progress {
public:
    int ShouldPause() override { return Record(1); }
    int IsCancelled() override { return Record(0); }
    void SetRange(float, float) override { Record(0); }
    void SetPos(float) override {
        Record(0);
        ++positions;
    }

    std::vector<std::thread::id> threads;
    int positions = 0;

private:
    int Record(int answer) {
        threads.push_back(std::this_thread::get_id());
        return answer;
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

struct ChainCase {
    const char* name;
    LinkShape shape;
    uint32_t flags;  // 4 writes in steps; 8 with object streams, through the second pass
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class DeepChain : public ::testing::TestWithParam<ChainCase> {};

}  // namespace

TEST_P(DeepChain, SavesTheWholeChainAndCallsBackOnTheCallersThread) {
    const auto folder = NewTempFolder("chain");
    const auto source = folder / "source.pdf";
    WriteFile(source, ChainedPdf(GetParam().shape));
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);

    const auto target = folder / "saved.pdf";
    ThreadRecorder recorder;
    CreatorPtr creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document.get(), GetParam().flags));
    ASSERT_EQ(creator->SaveToFile(target.c_str(), &recorder, &recorder), kSaveDone);

    EXPECT_EQ(QpdfCheck(target), 0);
    EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"});
    if (!(GetParam().flags & 8)) {
        EXPECT_EQ(Count(ReadFile(target), "/Next"), static_cast<size_t>(kLinks - 1));
    }
    ASSERT_FALSE(recorder.threads.empty());
    EXPECT_TRUE(std::all_of(recorder.threads.begin(), recorder.threads.end(),
                            [](std::thread::id id) { return id == std::this_thread::get_id(); }));
    if (GetParam().flags & 4) {
        EXPECT_GT(recorder.positions, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeepChain,
                         ::testing::Values(ChainCase{"dictionaries written in steps", DictionaryLink, 4},
                                           ChainCase{"dictionaries with object streams", DictionaryLink, 12},
                                           ChainCase{"through arrays", ArrayLink, 0},
                                           ChainCase{"through stream dictionaries", StreamLink, 4}),
                         CaseName());
