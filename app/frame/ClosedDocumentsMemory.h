// What closed documents leave behind goes back to the system: once the window has been idle a
// moment after a document closed (after the last of several closed in a row), the engine drops
// what it kept only for reuse (decoded images and fonts, rasterised glyphs) and the heap hands
// its free pages back.
#pragma once

#include <QTimer>

class ClosedDocumentsMemory {
public:
    ClosedDocumentsMemory();

    // A document closed: the memory goes back after the next idle moment.
    void DocumentClosed();

private:
    QTimer idle_;
};
