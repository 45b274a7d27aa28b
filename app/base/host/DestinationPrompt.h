// DestinationPrompt: the prompt that asks the user to scroll a page view to the place a link
// should lead to and to confirm it there. The page view stays usable while it is shown. The
// navigation panels make it; the frame registers the maker with the host
// (AppHostCore::SetDestinationPromptMaker). Without a maker no place can be chosen this way.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "IPDF_Bookmark.h"

class PdfView;

struct DestinationPromptCalls {
    // OK: the page view's place at that moment (page, left, top, zoom).
    std::function<void(const PDSDK_Destination& place)> chosen;
    // Cancel, or the prompt was closed.
    std::function<void()> cancelled;
};

// Makes the prompt over the view, shown and centred on it, and answers it; the caller owns it
// and deletes it when it is no longer wanted (the window it stands over may delete it first).
using DestinationPromptMaker = std::function<QPointer<QWidget>(PdfView& view, DestinationPromptCalls calls)>;
