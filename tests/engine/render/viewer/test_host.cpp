/*
 * Records the viewer's calls for the tests to check and drives its rendering through a simulated
 * timer.
 */
#include "test_host.h"

#include <gtest/gtest.h>

IPDF_Page* TestHost::GetPage(int pageIndex) {
    requested.insert(pageIndex);
    if (refused.count(pageIndex))
        return nullptr;
    // A page is loaded on first request and kept, so later requests return the same pointer.
    auto& page = pages_[pageIndex];
    if (!page)
        page.reset(document_->LoadPage(pageIndex));
    return page.get();
}

void TestHost::OnPageVisibilityChanged(int pageIndex, int isVisible) {
    if (isVisible)
        visible.insert(pageIndex);
    else
        visible.erase(pageIndex);
}

void TestHost::StartRenderTimer() {
    ++timerStarts;
    timerRunning = true;
}

void TestHost::StopRenderTimer() {
    ++timerStops;
    timerRunning = false;
}

void TestHost::Reset() {
    requested.clear();
    framed.clear();
    currentChanged.clear();
    visibleChanged.clear();
    // The visible set, the refused pages and the running timer are state, not records, and survive
    // a reset.
    currentFound = -1;
    backgrounds = timerStarts = timerStops = steps = 0;
}

void TestHost::RunTimer(IPDF_Viewer* viewer) {
    while (timerRunning) {
        ++steps;
        const int more = viewer->ContinueRender();
        // The viewer must call StopRenderTimer within the same step that reports no more work.
        ASSERT_EQ(more != 0, timerRunning) << "the timer runs exactly while work remains";
        ASSERT_LT(steps, 10000);
    }
}
