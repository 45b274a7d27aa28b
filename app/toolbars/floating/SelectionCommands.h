// The commands the floating toolbar runs on the text selected in a page view: highlight,
// underline or strike out the selected text, highlight it with a pop-up note, make it a
// link, or add a bookmark named after it. Markup is made as the text markup tools make it
// (the type's defaults, one quadrilateral per line, a name, dates and a pop-up) on every page
// the selection spans; each command is one undo step and marks the document modified. The
// translation commands hand the selection to the view's translation; a program without
// translation offers them disabled, with the reason.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "annotations/LinkSettings.h"

class PageViewItem;
class QWidget;
class AppHost;

namespace selection_command {

inline constexpr int kHighlight = 32917;
inline constexpr int kUnderline = 32918;
inline constexpr int kStrikeOut = 32919;
inline constexpr int kHighlightWithNote = 32922;
inline constexpr int kBookmark = 32923;
inline constexpr int kLink = 32924;
// Translation, Explain and Summary: the selection goes to the translation feature.
inline constexpr int kTranslate = 34694;
inline constexpr int kExplain = 34695;
inline constexpr int kSummarize = 34696;
inline constexpr int kFirstTranslate = kTranslate;
inline constexpr int kLastTranslate = kSummarize;

// What a command asks the user; an unset question is put with the program's own dialog.
struct Prompts {
    // Where the new link leads; nothing when the user cancelled.
    std::function<std::optional<LinkSettings>(QWidget* parent)> linkTarget;
};

// Why the command cannot run in this version; empty when it can.
QString UnavailableReason(int command, bool canTranslate = false);

// Runs the command on the selection of the page item's view; true when it changed the
// document (or, for a bookmark, the outline). Commands this module does not know, a view
// without a selection and a document that refuses annotations change nothing.
bool Run(AppHost& host, PageViewItem* item, int command, const Prompts& prompts = {});

}  // namespace selection_command
