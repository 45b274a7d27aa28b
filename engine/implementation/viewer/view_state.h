// The view state the inner viewer owns and its layout reads and writes, and the snapshots
// of it that make up the view history.
#pragma once

#include <cstdint>

struct ViewState {
    int32_t rotation = 0;  // quarter turns, 0-3
    int32_t zoomMode = 4;
    int32_t layoutMode = 1;
    int32_t columns = 2;          // of the multi-column modes
    int32_t customPageColor = 0;  // page backgrounds in the render options' background colour
    int32_t sideMargin = 8;       // also the spacing between columns
    int32_t topMargin = 8;
    int32_t rowGap = 8;  // spacing between rows and the bottom margin
    int32_t horizontalPageGap = 0;
    int32_t verticalPageGap = 0;
    int32_t columnGap = 8;  // used by the fit zoom formulas only
    int32_t transparencyGrid = 0;
    int32_t multiColumn = 0;  // 1 exactly for layout modes 2 and 3
    int32_t rightToLeft = 0;
    double zoom = 1.0;
    double maxZoom = 64.0;
    double minZoom = 0.01;
    int32_t coverPage = 0;
    int32_t displayFlag = 0;  // pages are drawn with their annotations and form fields
};

// Where the layout anchors the view: a point or rectangle on a page, and what to do with it.
struct ViewAnchor {
    float x = 0;
    float y = 0;
    float width = -1;  // -1: no rectangle
    float height = -1;
    int page = 0;
    int zoomMode = 0;
    float zoom = 1.0f;
    bool pointValid = false;
    bool useAnchor = false;
};

// One entry of the view history; opaque to the viewer's callers.
struct ViewStateSnapshot {
    ViewState state;
    ViewAnchor anchor;
    float scrollX = 0;
    float scrollY = 0;
};
