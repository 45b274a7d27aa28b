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

int MediaAnnotHandler::OnLButtonDown(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) {
    auto* item = static_cast<PageViewItem*>(pageItem);
    if (IsEraserCurrent(workspace_.Host()) || !item || !annotation)
        return AnnotHandler::OnLButtonDown(pageItem, annotation, flags, point);
    // A grip of the selected annotation resizes it; anywhere else the press also plays.
    DocumentInterface* document = item->GetDocument();
    const bool selected = document && document->IsSelected(annotation);
    const auto* at = reinterpret_cast<const IntPoint*>(point);
    const int grip = selected && at ? GripAt(item, annotation, *at) : kGripBody;
    const int result = AnnotHandler::OnLButtonDown(pageItem, annotation, flags, point);
    if (grip == kGripBody || grip == kGripNone)
        Play(item, annotation);
    return result;
}

int MediaAnnotHandler::OnLButtonDblClk(void* pageItem, IPDF_Annot* annotation, intptr_t, intptr_t) {
    Play(static_cast<PageViewItem*>(pageItem), annotation);
    return 1;
}

void MediaAnnotHandler::OnAnnotRemoving(void* pageItem, IPDF_Annot* annotation) {
    players_.CloseForAnnot(annotation);
    AnnotHandler::OnAnnotRemoving(pageItem, annotation);
}

void MediaAnnotHandler::Play(PageViewItem* item, IPDF_Annot* annotation) {
    if (!item || !annotation || annotation->GetType() != kAnnotRichMedia)
        return;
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
    MediaPlayerWindow::Media media{*path, kind->isAudio, contents ? QString::fromUtf16(contents) : QString()};
    if (!players_.Open(item, annotation, std::move(media))) {
        QFile::remove(*path);
        players_.Warn(QString::fromUtf8(kNoPlayer));
    }
}
