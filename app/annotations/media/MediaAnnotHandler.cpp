/*
 * Adds playing to the box behaviour that the base handler gives annotations. Presses and double
 * clicks both end in Play, which raises a player already showing the annotation or else extracts
 * the embedded file and opens a new one. Failures are reported through the player keeper. Removing
 * an annotation closes its player before the base handler does its part.
 */
#include "annotations/media/MediaAnnotHandler.h"

#include <QFile>

#include "IPDF_Annot.h"
#include "annotations/AnnotGrips.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/media/MediaPlayerKeeper.h"
#include "annotations/media/RichMediaExtraction.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"

namespace {

constexpr char kNotRichMedia[] = "This is not a rich-media annotation.";
constexpr char kCannotRead[] = "Failed to read the embedded media from the PDF.";
constexpr char kNoPlayer[] = "Could not open the media player.";

}  // namespace

MediaAnnotHandler::MediaAnnotHandler(AnnotWorkspace& workspace, MediaPlayerKeeper& players, QString scratchBase)
    : AnnotHandler(workspace, kAnnotRichMedia, "Annot_Media"), players_(players), scratchBase_(std::move(scratchBase)) {
}

int MediaAnnotHandler::OnLButtonDown(PageViewItem* item, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    if (IsEraserCurrent(workspace_.Host()) || !item || !annotation)
        return AnnotHandler::OnLButtonDown(item, annotation, flags, point);
    // A grip of the selected annotation resizes it; anywhere else the press also plays.
    DocumentInterface* document = item->GetDocument();
    // Selection and grip are read before the base handler gets the press, so the decision rests on
    // the state the user pressed on. An unselected annotation counts as pressed on its body and
    // plays at once.
    const bool selected = document && document->IsSelected(annotation);
    const int grip = selected ? GripAt(item, annotation, point) : kGripBody;
    const int result = AnnotHandler::OnLButtonDown(item, annotation, flags, point);
    if (grip == kGripBody || grip == kGripNone)
        Play(item, annotation);
    return result;
}

int MediaAnnotHandler::OnLButtonDblClk(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    // If the first press has already opened the player, this call ends at the IsShowing check and
    // only raises it.
    Play(item, annotation);
    return 1;
}

void MediaAnnotHandler::OnAnnotRemoving(PageViewItem* item, IPDF_Annot* annotation) {
    players_.CloseForAnnot(annotation);
    AnnotHandler::OnAnnotRemoving(item, annotation);
}

void MediaAnnotHandler::Play(PageViewItem* item, IPDF_Annot* annotation) {
    if (!item || !annotation || annotation->GetType() != kAnnotRichMedia)
        return;
    // Checked before the extraction, so that a repeated press does not write the file out again.
    if (players_.IsShowing(annotation)) {
        players_.Raise();
        return;
    }
    const std::optional<RichMediaKind> kind = ReadRichMediaKind(annotation->GetDict());
    if (!kind) {
        players_.Warn(QString::fromUtf8(kNotRichMedia));
        return;
    }
    const std::optional<QString> path = ExtractRichMediaToScratch(annotation->GetDict(), *kind, scratchBase_);
    if (!path) {
        players_.Warn(QString::fromUtf8(kCannotRead));
        return;
    }
    const char16_t* contents = annotation->GetContents();
    // The path is copied into the media, so it is still there for the removal below after media
    // has been moved from.
    MediaPlayerWindow::Media media{*path, kind->isAudio, contents ? QString::fromUtf16(contents) : QString()};
    if (!players_.Open(item, annotation, std::move(media))) {
        // No player took the extracted file, so it is deleted here instead of staying behind in
        // the scratch folder.
        QFile::remove(*path);
        players_.Warn(QString::fromUtf8(kNoPlayer));
    }
}
