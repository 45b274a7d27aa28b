// HoveredObject: the object of the pages (an annotation...) the pointer rests on, as the
// current tool's object handler found it. When the pointer comes onto another object, off
// every object or out of the view, the host is told that it left the one it was on and
// entered the new one. Only the object's family, identity and page are kept: one that left
// its page in the meantime is found no more by its handler.
#pragma once

#include <string>

class PdfView;
class AppHostCore;
class ViewObject;

class HoveredObject {
public:
    HoveredObject(AppHostCore& host, PdfView& view) : host_(host), view_(view) {}

    // The pointer is over object (null: over no object) of the page at pageIndex.
    void MoveTo(ViewObject* object, int pageIndex);
    // The pointer left the object it was on, if any.
    void Leave();

private:
    AppHostCore& host_;
    PdfView& view_;
    std::string family_;
    void* identity_ = nullptr;
    int pageIndex_ = -1;
};
