// A viewer host without a window: it supplies pages of a real document, records what the
// viewer asks and reports, and plays the program's render timer.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Viewer.h"
#include "render_support.h"

class TestHost : public IPDF_ViewerHost {
public:
    explicit TestHost(IPDF_Document* document) : document_(document) {}

    IPDF_Document* GetDocument() override { return document_; }
    IPDF_Page* GetPage(int pageIndex) override;
    int ParsePage(int) override { return 1; }
    int ReservedQuery() override { return 0; }
    uint32_t GetTimeMs() override { return 0; }
    void OnBeginDraw(IPDF_DIBitmap*) override {}
    void OnEndDraw(IPDF_DIBitmap*) override {}
    // Paints the background white, as a window paints its own colour.
    void OnDrawBackground(IPDF_DIBitmap* bitmap) override {
        bitmap->Clear(0xFFFFFFFF);
        ++backgrounds;
    }
    void OnDrawPage(IPDF_DIBitmap*, int pageIndex) override { framed.insert(pageIndex); }
    void OnPageVisibilityChanged(int pageIndex, int visible) override;
    void OnCurrentPageFound(int pageIndex) override { currentFound = pageIndex; }
    void StartRenderTimer() override;
    void StopRenderTimer() override;
    void ReservedEvent() override {}
    void OnCurrentPageChanged(int pageIndex) override { currentChanged.push_back(pageIndex); }
    void OnVisiblePageChanged(int pageIndex) override { visibleChanged.push_back(pageIndex); }

    // Forgets what was recorded.
    void Reset();
    // What the program's 0 ms timer does: ContinueRender until the viewer stops the timer.
    void RunTimer(IPDF_Viewer* viewer);

    std::set<int> refused;  // pages the host has no page for
    std::set<int> requested;
    std::set<int> framed;
    std::set<int> visible;
    std::vector<int> currentChanged;
    std::vector<int> visibleChanged;
    int currentFound = -1;
    int backgrounds = 0;
    int timerStarts = 0;
    int timerStops = 0;
    bool timerRunning = false;
    int steps = 0;

private:
    IPDF_Document* document_;
    std::map<int, render_test::Owned<IPDF_Page>> pages_;
};
