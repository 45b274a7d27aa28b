/*
 * Opens, raises and closes the single player window. The window may also close and delete itself,
 * and the QPointer then turns null, so each use tests it first. Playback failures come back
 * through the callback given to Start and end in the warner.
 */
#include "annotations/media/MediaPlayerKeeper.h"

#include "annotations/media/VideoDockSetting.h"

namespace {

constexpr char kCannotPlay[] = "Cannot play this media.\n\nThe codec may be unsupported, or the file is damaged.";

}  // namespace

void MediaPlayerKeeper::Warn(const QString& text) const {
    if (warn_)
        warn_(text);
}

bool MediaPlayerKeeper::Open(PageViewItem* item, IPDF_Annot* annotation, MediaPlayerWindow::Media media) {
    if (!item || !annotation || media.path.isEmpty())
        return false;
    if (IsShowing(annotation)) {
        Raise();
        return true;
    }
    Close();
    if (media.title.isEmpty())
        media.title = media.isAudio ? QStringLiteral("Audio") : QStringLiteral("Video");
    player_ = new MediaPlayerWindow(item, annotation, std::move(media), VideosPlayInPage());
    // An empty reason is a playback error without details of its own, so the general text stands
    // in.
    player_->Start([this](const QString& reason) { Warn(reason.isEmpty() ? QString::fromUtf8(kCannotPlay) : reason); });
    return true;
}

void MediaPlayerKeeper::Raise() const {
    if (!player_)
        return;
    player_->show();
    player_->raise();
    player_->activateWindow();
}

void MediaPlayerKeeper::Close() {
    if (MediaPlayerWindow* player = player_.data()) {
        // Cleared before the delete, so that code reached during the destruction finds no player.
        player_.clear();
        // Gone at once: its file with it, and nothing left to reach a closing document.
        delete player;
    }
}

void MediaPlayerKeeper::CloseForAnnot(IPDF_Annot* annotation) {
    if (IsShowing(annotation))
        Close();
}

void MediaPlayerKeeper::OnDocumentClosing(DocumentInterface* document) {
    // The player of another document stays open.
    if (player_ && player_->Document() == document)
        Close();
}
