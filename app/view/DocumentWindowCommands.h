// Which commands the document window's view (and its page view) runs: the router asks this
// to tell a command that has a handler from one that nothing would run.
#pragma once

// True for the ids the document-template view or its page view takes: their tool commands,
// the zoom, page, rotation, file, undo, clipboard and replace commands and the tool-group
// buttons.
bool DocumentWindowTakesCommand(int id);
