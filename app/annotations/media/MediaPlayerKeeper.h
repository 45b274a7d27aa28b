// MediaPlayerKeeper: the one media player of the program. Opening an annotation's media
// closes the player of any other; opening the one already playing brings its window forward.
// The player closes with its document and before its annotation is deleted.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "annotations/media/MediaPlayerWindow.h"
#include "base/host/Listeners.h"

class MediaPlayerKeeper final : public DocumentFrameListener {
public:
    // Shows a warning to the user.
    using Warner = std::function<void(const QString&)>;

    explicit MediaPlayerKeeper(Warner warn) : warn_(std::move(warn)) {}
    ~MediaPlayerKeeper() override { Close(); }
    MediaPlayerKeeper(const MediaPlayerKeeper&) = delete;
    MediaPlayerKeeper& operator=(const MediaPlayerKeeper&) = delete;

    void SetWarner(Warner warn) { warn_ = std::move(warn); }
    void Warn(const QString& text) const;

    // Plays the file of the annotation shown on the page item; false when no window could be
    // made. A file the player cannot read is reported, and its window closes.
    bool Open(PageViewItem* item, IPDF_Annot* annotation, MediaPlayerWindow::Media media);
    // The player, or null.
    MediaPlayerWindow* Player() const { return player_; }
    // Whether the player plays that annotation.
    bool IsShowing(IPDF_Annot* annotation) const { return player_ && player_->Shows(annotation); }
    // Brings the player forward.
    void Raise() const;
    void Close();
    void CloseForAnnot(IPDF_Annot* annotation);

    // DocumentFrameListener
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface*) override {}
    void OnAfterSave(DocumentInterface*) override {}

private:
    Warner warn_;
    QPointer<MediaPlayerWindow> player_;
};
