// Erasing what lies under rectangles from an object list, for good: objects inside a
// rectangle go, text loses the characters under it, images the pixels, paths the parts,
// and forms what their own content draws there.
#pragma once

#include <mupdf/fitz.h>

#include <functional>
#include <map>
#include <vector>

#include "core/objects/object_list.h"

class PageObject;

class ObjectEraser {
public:
    // retire is told of every object before it leaves the list (to let its wrapper go).
    using RetireFn = std::function<void(const PageObject*)>;
    ObjectEraser(ContentObjects& list, RetireFn retire);

    // Erases under the rectangles (in the list's space); answers how many objects were
    // removed or cut (an object replaced by its remaining pieces counts as one).
    int Erase(const std::vector<fz_rect>& rects);

private:
    using Node = ContentObjects::Node;

    // Each answers true when the object was removed or replaced.
    bool EraseText(Node node, const std::vector<fz_rect>& rects);
    bool ErasePath(Node node, const std::vector<fz_rect>& rects);
    bool EraseImage(Node node, const std::vector<fz_rect>& rects);
    bool EraseInForm(Node node, const std::vector<fz_rect>& rects);
    void EraseClipText(PageObject& object, const std::vector<fz_rect>& rects);
    void Remove(Node node);

    ContentObjects& list_;
    RetireFn retire_;
    // Clip records already rewritten in this pass (the former kept alive with its
    // replacement), so objects that shared one still do.
    std::map<const ClipPathData*, std::pair<SharedClipPath, SharedClipPath>> clipMemo_;
};
