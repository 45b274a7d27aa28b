// MediaAnnotHandler: the handler of rich-media annotations (a video or sound placed in
// the page). It selects, moves and resizes them as boxes; a press on the body (not on a
// grip, and not with the eraser) or a double click plays the media: the embedded file is
// written to the user's private media folder and opened in the media player. Deleting the
// annotation closes its player.
#pragma once

#include <QString>

#include "annotations/AnnotHandler.h"

class MediaPlayerKeeper;

class MediaAnnotHandler final : public AnnotHandler {
public:
    // scratchBase: the folder the private media folder is made in.
    MediaAnnotHandler(AnnotWorkspace& workspace, MediaPlayerKeeper& players, QString scratchBase);

    int OnLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // Ends the press alone: media have no style bar.
    int OnLButtonUp(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return 1; }
    int OnLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    void OnAnnotRemoving(PageViewItem* pageItem, IPDF_Annot* annotation) override;

    // Plays the annotation's media, or says why it cannot.
    void Play(PageViewItem* item, IPDF_Annot* annotation);

private:
    MediaPlayerKeeper& players_;
    QString scratchBase_;
};
