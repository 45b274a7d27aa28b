// Where videos play, as the "Insert media" window last set it: in the page over their
// annotation (the default) or in a floating window.
#pragma once

bool VideosPlayInPage();
void SetVideosPlayInPage(bool inPage);
