// How a save runs: progress and cancel, failures that leave the target alone, incremental
// updates, writer flags, saving over the document's own file, and a save killed midway.
#include <gtest/gtest.h>
#include <json/json.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "IPDF_Page.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/writer/creator.h"
#include "implementation/document.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/engine_handles.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

using PagePtr = pelcaro_test::Released<IPDF_Page>;

// Tests read the recorded calls back once SaveToFile has returned. Ranges and positions are kept
// in the order they came, so a test can check the whole sequence and not just the last value.
class RecordingProgress : public IPDF_Progress {
public:
    explicit RecordingProgress(int cancelAtCall = -1) : cancelAtCall_(cancelAtCall) {}
    // The counter goes up before the comparison, so cancelAtCall counts from 1: with 1 the first
    // question is answered with cancel and later ones with 0 again. The default -1 never matches,
    // because the counter only takes values from 1 upwards.
    int IsCancelled() override { return ++cancelQuestions_ == cancelAtCall_ ? 1 : 0; }
    void SetRange(float minimum, float maximum) override { ranges.push_back({minimum, maximum}); }
    void SetPos(float position) override { positions.push_back(position); }

    std::vector<std::pair<float, float>> ranges;
    std::vector<float> positions;

private:
    int cancelAtCall_;
    int cancelQuestions_ = 0;
};

// Asks for a pause at every chance. The tests still expect one SaveToFile call to run through to
// kSaveDone with it, so a pause splits the work into steps and does not hand an unfinished save
// back to the caller.
class AlwaysPause : public IPDF_PauseHandler {
public:
    int ShouldPause() override { return 1; }
};

// Page i carries the word "Page" plus i, counted from 0, so a test can tell the pages apart and
// check their order. The page count decides how many objects a save has to go through.
std::filesystem::path ManyPages(const std::filesystem::path& path, int pages) {
    PdfBuilder builder;
    for (int i = 0; i < pages; ++i)
        builder.AddPage(WordPage("Page" + std::to_string(i), 64, 0x1020F0u + i));
    return builder.WriteTo(path);
}

std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename());
    // directory_iterator gives no fixed order, so two listings can only be compared once sorted.
    // Since every name in the folder is listed, a leftover temporary file shows up as an extra
    // entry.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

TEST(SaveProgress, WithoutPauseHandlerTheRangeIsSetOnceAndNoPosition) {
    const auto folder = NewTempFolder("progress");
    DocumentPtr document = Open(ManyPages(folder / "source.pdf", 3));
    ASSERT_TRUE(document);
    CreatorPtr creator(PDSDK_NewCreator());
    // 12 is 4 (write in steps) plus 8 (object streams). Even with the step flag set, the null
    // pause handler below means that no position is reported.
    ASSERT_TRUE(creator->Attach(document.get(), 12));
    RecordingProgress progress;
    EXPECT_EQ(creator->SaveToFile((folder / "out.pdf").c_str(), nullptr, &progress), kSaveDone);
    ASSERT_EQ(progress.ranges.size(), 1u);
    EXPECT_EQ(progress.ranges[0].first, 0.0f);
    EXPECT_GT(progress.ranges[0].second, 1.0f);
    EXPECT_TRUE(progress.positions.empty());
}

TEST(SaveProgress, PausedSaveReportsRisingPositionsAndEndsAtTheLastObject) {
    const auto folder = NewTempFolder("paused");
    DocumentPtr document = Open(ManyPages(folder / "source.pdf", 40));
    ASSERT_TRUE(document);
    CreatorPtr creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document.get(), 12));
    AlwaysPause pause;
    RecordingProgress progress;
    EXPECT_EQ(creator->SaveToFile((folder / "out.pdf").c_str(), &pause, &progress), kSaveDone);
    // Has to be an ASSERT: front() and back() below are undefined on an empty vector.
    ASSERT_GE(progress.positions.size(), 2u);
    EXPECT_EQ(progress.positions.front(), 2.0f);
    // is_sorted accepts equal neighbours, so a position may repeat but must not fall.
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.positions.back(), progress.ranges[0].second);
    EXPECT_EQ(QpdfCheck(folder / "out.pdf"), 0);

    // Without the progressive flag the whole file is written at once: only the end is reported.
    ASSERT_TRUE(creator->Attach(document.get(), 8));
    // A fresh recorder keeps the first save's positions out of the exact comparison below, while
    // the creator itself is attached again and reused.
    RecordingProgress whole;
    EXPECT_EQ(creator->SaveToFile((folder / "whole.pdf").c_str(), &pause, &whole), kSaveDone);
    EXPECT_EQ(whole.positions, std::vector<float>{whole.ranges[0].second});
}

TEST(SaveProgress, CancelAtTheFirstStepReportsTheEndAndLeavesTheTargetAlone) {
    const auto folder = NewTempFolder("cancel");
    const auto source = ManyPages(folder / "source.pdf", 40);
    const std::string before = ReadFile(source);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    const auto entries = FolderEntries(folder);
    // Both flag sets write in steps, without and with object streams. The document is shared by
    // the two rounds, so the first cancelled save must leave it fit for another.
    for (uint32_t flags : {4u, 12u}) {
        CreatorPtr creator(PDSDK_NewCreator());
        ASSERT_TRUE(creator->Attach(document.get(), flags));
        AlwaysPause pause;
        RecordingProgress progress(1);
        // The target is the very file the document was opened from, so a cancelled save that had
        // already replaced or shortened it would show in the byte comparison.
        EXPECT_EQ(creator->SaveToFile(source.c_str(), &pause, &progress), kSaveCancelled);
        const float last = progress.ranges[0].second;
        // The first step reports 2 before the cancel takes effect, and the end of the range is
        // still reported afterwards, so reaching the last position does not prove that a save
        // succeeded. Only the return value does.
        EXPECT_EQ(progress.positions, (std::vector<float>{2.0f, last}));
        EXPECT_EQ(ReadFile(source), before);
        EXPECT_EQ(FolderEntries(folder), entries);
    }
}

TEST(SaveFailure, UnwritableTargetsFailAndTouchNothing) {
    const auto folder = NewTempFolder("fail");
    const auto source = ManyPages(folder / "source.pdf", 1);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    const auto entries = FolderEntries(folder);
    // Three ways a target cannot be written: its parent folder is missing, its parent is a regular
    // file, and the target is itself a folder.
    for (const auto& target : {folder / "missing" / "out.pdf", source / "out.pdf", folder})
        EXPECT_EQ(Save(document.get(), target), kSaveFailed) << target;
    EXPECT_EQ(FolderEntries(folder), entries);

    CreatorPtr creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document.get(), 0));
    EXPECT_EQ(creator->SaveToFile(nullptr, nullptr, nullptr), kSaveFailed);
    EXPECT_EQ(creator->SaveToFileW(nullptr, nullptr, nullptr), kSaveFailed);
    CreatorPtr unattached(PDSDK_NewCreator());
    EXPECT_EQ(unattached->Attach(nullptr, 0), 0);
    EXPECT_EQ(unattached->SaveToFile((folder / "x.pdf").c_str(), nullptr, nullptr), kSaveFailed);
}

TEST(SaveFlags, IncrementalUpdateOfAClassicFileStaysWithoutObjectStreams) {
    const auto folder = NewTempFolder("flags");
    DocumentPtr parsed = Open(ManyPages(folder / "classic.pdf", 1));
    ASSERT_TRUE(parsed);
    DocumentPtr created(PDSDK_NewDocument());
    ASSERT_EQ(created->CreateNew(100, 100, 1), 1);
    for (IPDF_Document* document : {parsed.get(), created.get()}) {
        CreatorImpl creator;
        ASSERT_TRUE(creator.Attach(document, 9));
        // 9 is 8 plus 1: the incremental flag stays and the object stream flag is dropped. Without
        // the incremental flag, 12 is kept whole, and attaching again replaces the earlier flags.
        EXPECT_EQ(creator.Flags(), 1u);
        ASSERT_TRUE(creator.Attach(document, 12));
        EXPECT_EQ(creator.Flags(), 12u);
    }
}

// With object streams every object but the streams lies packed in a compressed stream, and
// the trailer's entries move to the cross-reference stream.
TEST(SaveFlags, ObjectStreamsPackEveryObjectButStreams) {
    const auto folder = NewTempFolder("packed");
    DocumentPtr document = Open(ManyPages(folder / "source.pdf", 3));
    ASSERT_TRUE(document);
    document->SetTitle("Packed");
    const auto target = folder / "packed.pdf";
    ASSERT_EQ(Save(document.get(), target, 8), kSaveDone);
    EXPECT_EQ(QpdfCheck(target), 0);
    EXPECT_STREQ(Open(target)->GetTitle(), "Packed");
    EXPECT_EQ(PageWords(target), (std::vector<std::string>{"Page0", "Page1", "Page2"}));

    std::string xref;
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--show-xref", target.string()}, &xref), 0);
    std::string json;
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", "--json-stream-data=none", target.string()}, &json), 0);
    Json::Value objects;
    std::istringstream jsonText(json);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), jsonText, &objects, nullptr));
    // In version 2 of qpdf's JSON, "qpdf" is an array whose second element maps keys such as
    // "obj:12 0 R" to the objects.
    objects = objects["qpdf"][1];
    int packed = 0;
    std::istringstream rows(xref);
    for (std::string row; std::getline(rows, row);) {
        // A row starts like "12/0:", and stoi stops at the slash, giving 12.
        const int number = std::stoi(row);
        // The colon and space matter: "uncompressed;" also contains "compressed;", but not ":
        // compressed;".
        if (row.find(": compressed;") != std::string::npos)
            ++packed;
        else
            EXPECT_TRUE(objects["obj:" + std::to_string(number) + " 0 R"].isMember("stream")) << row;
    }
    EXPECT_GE(packed, 5);  // the catalog, the page tree and the three pages at least
}

TEST(SaveIncremental, AppendsTheChangesToTheOriginalBytes) {
    const auto folder = NewTempFolder("incremental");
    const auto source = ManyPages(folder / "source.pdf", 2);
    const std::string original = ReadFile(source);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    document->SetTitle("Updated");
    const auto target = folder / "updated.pdf";
    ASSERT_EQ(Save(document.get(), target, 1), kSaveDone);
    const std::string updated = ReadFile(target);
    // Rules out a save that wrote the original bytes and appended nothing, which the prefix
    // comparison below would accept.
    ASSERT_GT(updated.size(), original.size());
    EXPECT_EQ(updated.compare(0, original.size(), original), 0);
    EXPECT_EQ(QpdfCheck(target), 0);
    EXPECT_STREQ(Open(target)->GetTitle(), "Updated");
}

TEST(SaveInPlace, TheDocumentAndItsLoadedPagesRebindToTheWrittenFile) {
    const auto folder = NewTempFolder("in-place");
    const auto source = ManyPages(folder / "doc.pdf", 3);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    // Loaded before the save and held across it, so its dictionary has to stay valid when the
    // document moves over to the new file.
    PagePtr page(document->LoadPage(2));
    ASSERT_TRUE(page);
    document->SetTitle("Saved in place");
    ASSERT_EQ(Save(document.get(), source, 12,
                   [](IPDF_Creator* c) {
                       c->SetStandardSecurity({-4, "owner", "user", kCipherAes, 16, 1});
                   }),
              kSaveDone);

    EXPECT_EQ(document->IsEncrypted(), 1);
    EXPECT_EQ(document->IsOwner(), 1);
    EXPECT_STREQ(document->GetTitle(), "Saved in place");
    auto* impl = static_cast<DocumentImpl*>(document.get());
    // The lookup finds the page's dictionary in the document's current page tree. Page numbers
    // count from 0, so 2 is the third page.
    EXPECT_EQ(pdf_lookup_page_number(pdsdk::Ctx(), impl->Pdf(), page->GetPageDict()), 2);
    // A change made through the old page object must reach the document, which the rotation read
    // from the saved copy proves.
    page->SetRotation(1);
    ASSERT_EQ(Save(document.get(), folder / "copy.pdf", 0), kSaveDone);
    DocumentPtr copy = Open(folder / "copy.pdf", "user");
    ASSERT_TRUE(copy);
    PagePtr rotated(copy->LoadPage(2));
    EXPECT_EQ(rotated->GetRotation(), 1);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::filesystem::path>{"copy.pdf", "doc.pdf"}));
}

TEST(SaveKilled, KillingTheSavingProcessLeavesTheOriginalIntact) {
    const auto folder = NewTempFolder("killed");
    const auto source = ManyPages(folder / "large.pdf", 400);
    const std::string before = ReadFile(source);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Tell the parent once the save is well under way, then keep writing slowly.
        class SignallingPause : public IPDF_PauseHandler {
        public:
            explicit SignallingPause(int fd) : fd_(fd) {}
            int ShouldPause() override {
                // The fifth call sends the single byte the parent waits for. Later calls sleep 2
                // ms each, which keeps the save running while the signal arrives.
                if (++calls_ == 5 && write(fd_, "x", 1) != 1)
                    _exit(3);
                if (calls_ > 5)
                    usleep(2000);
                return 1;
            }

        private:
            int fd_;
            int calls_ = 0;
        } pause(ready[1]);
        RecordingProgress progress;
        DocumentPtr document(PDSDK_NewDocument());
        if (document->LoadFromFile(source.c_str(), 0) != kLoadSuccess)
            _exit(2);
        CreatorPtr creator(PDSDK_NewCreator());
        creator->Attach(document.get(), 12);
        creator->SaveToFile(source.c_str(), &pause, &progress);
        // The child leaves through _exit on every path, so it never returns into the test runner
        // it was forked from. A save that finished before the kill ends here, and the WIFSIGNALED
        // check then fails the test.
        _exit(0);
    }
    // With the parent's write end closed, the child holds the only one. If the child exits early,
    // read returns 0 and the test fails instead of blocking forever.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(source), before);
    EXPECT_EQ(QpdfCheck(source), 0);
    // SIGKILL cannot be caught, so the child has no chance to tidy up: the unfinished output must
    // not have a name in the folder at that moment.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::filesystem::path>{"large.pdf"});
}
