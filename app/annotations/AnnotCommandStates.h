// After an annotation edit made with the mouse or a key rather than through a command, the
// window's command states (Undo, Redo, Save...) are asked again.
#pragma once

class PageViewItem;

void RefreshCommandStates(PageViewItem* item);
