// The page's object list through IPDF_Page: lookups, insertion, removal, z-order, locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "IPDF_PageObject.h"
#include "hand_made_pdf.h"
#include "support/param_names.h"

using namespace objects_test;

namespace {

// A page of count filled squares, square i at x = 20 * i.
std::string Squares(int count) {
    std::string content;
    // The squares are 10 wide and start 20 apart, so none touches another: a count of 3 gives left
    // edges 0, 20 and 40. A count of 0 gives empty content.
    for (int i = 0; i < count; ++i)
        content += std::to_string(20 * i) + " 0 10 10 re f ";
    return content;
}

// The squares in list order, by their x / 20.
std::vector<int> Order(IPDF_Page* page) {
    std::vector<int> order;
    for (int i = 0; i < page->CountObjects(); ++i) {
        PageRect r;
        page->GetObject(i)->GetBounds(&r);
        // The cast drops the fraction before the integer division, so a left edge from 40 to just
        // under 60 reads as square 2.
        order.push_back(static_cast<int>(r.left) / 20);
    }
    return order;
}

struct InsertCase {
    int position;
    std::vector<int> order;  // the clone of square 0 shows as 9
};

class InsertObject : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertObject, PutsTheObjectAtThePositionOrOnTop) {
    OpenedPage opened(HandMadePage{Squares(3)});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    IPDF_PageObject* clone = page->GetObject(0)->Clone();
    // 180 / 20 is 9, a number none of the three squares has. Left where it was cloned, the object
    // would read as a second 0.
    clone->SetMatrix(180, 0);
    ASSERT_EQ(page->InsertObject(GetParam().position, clone), 1);
    EXPECT_EQ(Order(page), GetParam().order);
    // The page owns the clone now and hands out its wrapper; releasing it changes nothing.
    const std::vector<int>& order = GetParam().order;
    // The index comes from the expected order and not from position, which may lie outside the
    // list: for position 7 the 9 stands at index 3.
    const int index = static_cast<int>(std::find(order.begin(), order.end(), 9) - order.begin());
    clone->Release();
    EXPECT_EQ(page->CountObjects(), 4);
    EXPECT_EQ(page->GetObject(index), clone);
    EXPECT_EQ(page->GetObjectIndex(clone), index);
}

// With three objects, position 3 is the end of the list. 7 and -1 lie outside it and put the clone
// on top as 3 does, instead of failing.
INSTANTIATE_TEST_SUITE_P(Positions, InsertObject,
                         testing::Values(InsertCase{0, {9, 0, 1, 2}}, InsertCase{1, {0, 9, 1, 2}},
                                         InsertCase{3, {0, 1, 2, 9}}, InsertCase{7, {0, 1, 2, 9}},
                                         InsertCase{-1, {0, 1, 2, 9}}),
                         [](const auto& info) {
                             const int at = info.param.position;
                             return pelcaro_test::TestName((at < 0 ? "at minus " : "at ") +
                                                           std::to_string(std::abs(at)));
                         });

// target is the index the object has once moved: taking 1 out of five leaves 0, 2, 3, 4, and
// target 4 puts it behind them.
struct MoveCase {
    int from;
    int target;
    std::vector<int> order;
};

class MoveObjectBy : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveObjectBy, PutsTheObjectAtTheTargetIndex) {
    OpenedPage opened(HandMadePage{Squares(5)});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    // The second argument is a place and not a distance: object 4 with target 1 ends at index 1.
    page->MoveObjectBy(page->GetObject(GetParam().from), GetParam().target);
    EXPECT_EQ(Order(page), GetParam().order);
}

// Unlike InsertObject, a target past the end does not mean the top: moving 1 to 7 leaves the order
// as it was.
INSTANTIATE_TEST_SUITE_P(Targets, MoveObjectBy,
                         testing::Values(MoveCase{4, 1, {0, 4, 1, 2, 3}}, MoveCase{1, 4, {0, 2, 3, 4, 1}},
                                         MoveCase{1, 7, {0, 1, 2, 3, 4}}, MoveCase{3, 0, {3, 0, 1, 2, 4}},
                                         MoveCase{2, 2, {0, 1, 2, 3, 4}}),
                         [](const auto& info) {
                             return pelcaro_test::TestName("from " + std::to_string(info.param.from) + " to " +
                                                           std::to_string(info.param.target));
                         });

TEST(PageObjects, SendToBackAndBringToFront) {
    OpenedPage opened(HandMadePage{Squares(3)});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    page->SendToBack(page->GetObject(2));
    EXPECT_EQ(Order(page), (std::vector<int>{2, 0, 1}));
    // The list is 2, 0, 1 by now, so index 0 is square 2, and raising it restores the first order.
    page->BringToFront(page->GetObject(0));
    EXPECT_EQ(Order(page), (std::vector<int>{0, 1, 2}));
}

TEST(PageObjects, OneCachedWrapperPerObjectAndTheTopmostIsHit) {
    OpenedPage opened(HandMadePage{"0 0 100 100 re f 50 50 100 100 re f"});
    IPDF_Page* page = opened.Page();
    ASSERT_EQ(page->CountObjects(), 2);
    EXPECT_EQ(page->GetObject(1), page->GetObject(1));
    EXPECT_EQ(page->GetObject(2), nullptr);
    EXPECT_EQ(page->GetObject(-1), nullptr);
    // The squares span 0 to 100 and 50 to 150 on both axes: (75, 75) lies in both and must give
    // the one drawn later, (10, 10) lies in the first alone and (180, 10) in neither.
    EXPECT_EQ(page->GetObjectAtPoint({75, 75}), page->GetObject(1));
    EXPECT_EQ(page->GetObjectAtPoint({10, 10}), page->GetObject(0));
    EXPECT_EQ(page->GetObjectAtPoint({180, 10}), nullptr);
    EXPECT_EQ(page->GetObjectIndex(page->GetObject(1)), 1);
}

// Drawing a page does not build its objects; whatever asks for them gets them built.
TEST(PageObjects, EveryWayInBuildsTheListOfAPageNotParsedYet) {
    struct Case {
        const char* name;
        bool (*sees)(IPDF_Page*);
    };
    const Case cases[] = {
        {"count", [](IPDF_Page* page) { return page->CountObjects() == 2; }},
        {"by index", [](IPDF_Page* page) { return page->GetObject(1) != nullptr; }},
        {"at a point",
         [](IPDF_Page* page) {
             return page->GetObjectAtPoint({75, 75}) != nullptr;
         }},
        {"blending", [](IPDF_Page* page) { return page->NeedsBackgroundAlpha() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own page, because the first query parses it and would hide what the
        // next one does. The blend mode is there for the last case.
        OpenedPage opened(HandMadePage{"/Screen gs 0 0 100 100 re f 50 50 100 100 re f",
                                       "/ExtGState << /Screen << /BM /Screen >> >>"});
        IPDF_Page* page = opened.Page();
        ASSERT_EQ(page->IsParsed(), 0);
        EXPECT_TRUE(c.sees(page));
        EXPECT_EQ(page->IsParsed(), 1);
    }
}

TEST(PageObjects, RemovedObjectsLeaveDetachedWrappers) {
    OpenedPage opened(HandMadePage{Squares(3)});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    IPDF_PageObject* removed = page->GetObject(1);
    // Both wrappers are fetched before the removal: the removed one must still answer calls
    // afterwards, and the kept one must follow its object from index 2 down to 1.
    IPDF_PageObject* kept = page->GetObject(2);
    EXPECT_EQ(page->RemoveObject(removed), 1);
    EXPECT_EQ(Order(page), (std::vector<int>{0, 2}));
    EXPECT_EQ(removed->GetType(), 0);
    EXPECT_EQ(page->GetObjectIndex(removed), -1);
    EXPECT_EQ(page->RemoveObject(removed), 0);
    EXPECT_EQ(page->GetObjectIndex(kept), 1);
    EXPECT_EQ(removed->Clone(), nullptr);
}

TEST(PageObjects, CropBoxChangeUnparsesThePage) {
    OpenedPage opened(HandMadePage{Squares(2)});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    // Changing the crop box detaches wrappers handed out earlier, so code holding one has to fetch
    // it again afterwards.
    IPDF_PageObject* before = page->GetObject(0);
    page->SetCropBox(0, 0, 100, 100);
    EXPECT_EQ(page->IsParsed(), 0);
    EXPECT_EQ(before->GetType(), 0);
    EXPECT_EQ(page->CountObjects(), 2);  // built again when asked for
}

TEST(PageObjects, RotationKeepsTheSignOfItsQuarterTurns) {
    // Whole turns are dropped and the sign stays: 6 quarter turns are 540 degrees, less 360 is
    // 180, while -1 is stored as -90 and not as 270.
    const struct {
        int set;
        int degrees;
    } cases[] = {{-1, -90}, {6, 180}, {5, 90}, {3, 270}};
    OpenedPage opened(HandMadePage{""});
    IPDF_Page* page = opened.Page();
    for (const auto& c : cases) {
        page->SetRotation(c.set);
        EXPECT_EQ(pdf_dict_get_int(pdsdk::Ctx(), page->GetPageDict(), PDF_NAME(Rotate)), c.degrees);
        EXPECT_EQ(page->GetRotation(), c.degrees / 90);
    }
}

TEST(PageObjects, LocksDoNotNestAndBlockOtherThreads) {
    OpenedPage opened(HandMadePage{""});
    IPDF_Page* page = opened.Page();
    EXPECT_EQ(page->Lock(), 1);
    EXPECT_EQ(page->Lock(), 1);
    // Another thread's Unlock does not release a lock it does not hold.
    std::thread([page] { page->Unlock(); }).join();
    std::promise<void> locked;
    std::future<void> taken = locked.get_future();
    // The promise is set while the thread holds the lock, so a ready future means that Lock
    // returned there.
    std::thread other([page, &locked] {
        page->Lock();
        locked.set_value();
        page->Unlock();
    });
    // A timeout here means the other thread is still waiting, which counts as blocked. This has to
    // be measured before the Unlock below.
    const bool blocked = taken.wait_for(std::chrono::milliseconds(200)) == std::future_status::timeout;
    // One Unlock releases both Locks: the other thread takes the page now.
    EXPECT_EQ(page->Unlock(), 1);
    const bool passed = taken.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!passed)
        page->Unlock();  // a lock that nested: let the other thread finish
    // The thread is joined before the test ends on either path: destroying a joinable std::thread
    // ends the process, and the lambda refers to the local promise.
    other.join();
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(passed);
}

TEST(PageObjects, FillSignFormIsFoundWhateverTheCaseOfItsType) {
    const std::string form = Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 50 20] /ADBE_FillSign << /Type /fillsigndata /Subtype /Page >>",
        "0 0 50 20 re f");
    const std::string plain = Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 20]", "0 0 50 20 re f");
    OpenedPage opened(HandMadePage{"q 1 0 0 1 10 10 cm /Fs Do Q q 1 0 0 1 100 10 cm /Fp Do Q",
                                   "/XObject << /Fs 6 0 R /Fp 7 0 R >>",
                                   {form, plain}});
    IPDF_Page* page = opened.Page();
    // The marked form covers x 10 to 60 and y 10 to 30, so (20, 20) hits it. (110, 20) hits the
    // second form, which lacks the /ADBE_FillSign entry and so gives null.
    IPDF_PageObject* found = page->GetFillSignObject(20, 20);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, page->GetObject(0));
    EXPECT_EQ(page->GetFillSignObject(110, 20), nullptr);
}

}  // namespace
