/*
 * Places a chosen media file on a page by a drag or a click. Activating without a file asks for
 * one and may pass it to the sister tool. A press then starts the capture, moves update box_ in
 * device pixels, which the overlay draws, and the release turns the box into an annotation. Finish
 * ends both placing and cancelling: it resets the capture, drops the file and returns to the hand
 * tool. The file in media_ is held from SetMediaFile until ClearMedia, which also deletes a
 * converted copy.
 */
#include "annotations/media/MediaInsertTool.h"

#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <cstdlib>

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/ToolGestures.h"
#include "base/engine/EngineHandle.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "pdsdk.h"
#include "platform/media/Transcode.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "view/ViewHost.h"

namespace {

constexpr QRgb kOutline = qRgb(0, 120, 215);

// The poster as an engine bitmap of 32 bits a pixel.
EngineHandle<IPDF_DIBitmap> EngineBitmapOf(const QImage& image) {
    if (image.isNull())
        return nullptr;
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb32, source.width(), source.height()));
    if (!bitmap || !bitmap->GetBuffer())
        return nullptr;
    // The two bitmaps may pad their rows differently. Copying row by row with the smaller stride
    // stays inside both buffers.
    const int bytes = std::min<int>(bitmap->GetPitch(), static_cast<int>(source.bytesPerLine()));
    for (int y = 0; y < source.height(); ++y)
        std::copy_n(source.constScanLine(y), bytes,
                    bitmap->GetBuffer() + static_cast<ptrdiff_t>(y) * bitmap->GetPitch());
    return bitmap;
}

// Clockwise degrees (0, 90, 180 or 270) the page is turned as the view shows it: where the
// page's x axis points on the screen.
int ShownTurn(PageViewItem* item) {
    // A long step keeps the direction readable after rounding to whole pixels; one page unit could
    // shrink to nothing in a small view.
    constexpr float kStep = 100;
    const IntPoint origin = item->PageToDevicePoint(FloatPoint{0, 0});
    const IntPoint along = item->PageToDevicePoint(FloatPoint{kStep, 0});
    const int dx = along.x - origin.x;
    const int dy = along.y - origin.y;
    // The longer component decides. On a page turned 90 degrees clockwise the x axis points down
    // the screen, so dx is about 0, dy is positive and the result is 90.
    if (std::abs(dx) >= std::abs(dy))
        return dx >= 0 ? 0 : 180;
    return dy > 0 ? 90 : 270;
}

// The poster turned against the page's turn: stretched over the annotation's rectangle in
// page space, it then shows upright on the turned page.
QImage PosterForPage(const QImage& poster, int turn) {
    if (poster.isNull() || turn == 0)
        return poster;
    return poster.transformed(QTransform().rotate(-turn));
}

// Orders the corners, so a drag up and to the left gives the same box as one down and to the
// right.
IntRect Normalised(IntPoint a, IntPoint b) {
    return IntRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

MediaInsertTool::MediaInsertTool(AppHost& host, bool sound, MediaChooser chooser)
    : host_(host), sound_(sound), chooser_(std::move(chooser)) {}

void MediaInsertTool::Activate(int) {
    // A tool that was handed its file beforehand goes straight to placing.
    if (HasMedia() || !chooser_)
        return;
    // Chosen without a file: the file is asked for once the choosing of the tool is over.
    QTimer::singleShot(0, [this] {
        // The event loop has run since the timer was set, so another tool may be current or a file
        // may have arrived.
        if (host_.GetCurrentTool() != this || HasMedia())
            return;
        std::optional<MediaSelection> chosen = chooser_(sound_);
        if (!chosen) {
            ReturnToHandTool(host_);
            return;
        }
        // A sound chosen for the video tool goes to the sound tool, and the other way round.
        const bool sound = chosen->info.audioOnly;
        auto* tool = dynamic_cast<MediaInsertTool*>(host_.GetToolByName(sound ? kSoundName : kMovieName));
        // The file is handed over before the switch below, so the other tool's Activate finds it
        // and does not ask again. This tool's own media_ is not involved, and its Deactivate
        // cannot delete the copy passed on.
        if (!tool || !tool->SetMediaFile(std::move(*chosen))) {
            ReturnToHandTool(host_);
            return;
        }
        if (tool != this)
            host_.SetCurrentToolByName(tool->GetName(), 0);
    });
}

void MediaInsertTool::Deactivate(ToolInterface*) {
    capturing_ = false;
    item_ = nullptr;
    box_ = IntRect{0, 0, 0, 0};
    ClearMedia();
}

bool MediaInsertTool::SetMediaFile(MediaSelection selection) {
    if (selection.path.isEmpty() || !selection.info.valid)
        return false;
    // Clears the earlier selection while its path is still known; overwriting it would leave a
    // converted copy on disk.
    ClearMedia();
    media_ = std::move(selection);
    return true;
}

void MediaInsertTool::ClearMedia() {
    // Only converted copies are cleaned up; a file the user picked stays where it is.
    if (media_.transcoded && !media_.path.isEmpty())
        platform::CleanupTranscodeFiles(media_.path);
    media_ = MediaSelection{};
}

IntRect MediaInsertTool::FitToPicture(const IntRect& dragged, int width, int height) {
    int w = dragged.right - dragged.left;
    int h = dragged.bottom - dragged.top;
    if (width < 1 || height < 1 || w <= 0 || h <= 0)
        return dragged;
    const double aspect = static_cast<double>(width) / height;
    // The side that is too long gives way. A 1920 by 1080 picture in a 400 by 100 drag from (0, 0)
    // keeps the height 100, gets the width 178 and starts at x = 200 - 89 = 111.
    if (aspect < static_cast<double>(w) / h)
        w = std::max(1, static_cast<int>(h * aspect + 0.5));
    else
        h = std::max(1, static_cast<int>(w / aspect + 0.5));
    const int left = (dragged.left + dragged.right) / 2 - w / 2;
    const int top = (dragged.top + dragged.bottom) / 2 - h / 2;
    return IntRect{left, top, left + w, top + h};
}

IntRect MediaInsertTool::DefaultBox(IntPoint at, bool sound, int width, int height) {
    int w = kSoundSide;
    int h = kSoundSide;
    // A 1920 by 1080 video gets 320 by 180, so a click at (500, 400) gives (340, 310) to (660,
    // 490). A video of unknown size falls back to the sound's square.
    if (!sound && width > 0 && height > 0) {
        w = kDefaultVideoWidth;
        h = static_cast<int>(static_cast<double>(height) * kDefaultVideoWidth / width + 0.5);
    }
    const int left = at.x - w / 2;
    const int top = at.y - h / 2;
    return IntRect{left, top, left + w, top + h};
}

IntRect MediaInsertTool::KeepOnPage(const IntRect& box, const IntRect& page) {
    int w = box.right - box.left;
    int h = box.bottom - box.top;
    const int pageWidth = page.right - page.left;
    const int pageHeight = page.bottom - page.top;
    if (w <= 0 || h <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return box;
    // The 1.0 stops small boxes from growing. A 320 by 180 box on a page 160 wide and 200 high
    // shrinks by 0.5 to 160 by 90.
    const double shrink = std::min({1.0, static_cast<double>(pageWidth) / w, static_cast<double>(pageHeight) / h});
    w = std::max(1, static_cast<int>(w * shrink));
    h = std::max(1, static_cast<int>(h * shrink));
    // Needs the shrunken size: a box wider than the page would put the upper bound below the lower
    // one, which std::clamp does not allow.
    const int left = std::clamp(box.left, page.left, page.right - w);
    const int top = std::clamp(box.top, page.top, page.bottom - h);
    return IntRect{left, top, left + w, top + h};
}

int MediaInsertTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point || !HasMedia())
        return 0;
    item_ = item;
    capturing_ = true;
    press_ = *point;
    box_ = IntRect{0, 0, 0, 0};
    return 1;
}

int MediaInsertTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!capturing_ || item != item_ || !point)
        return 0;
    // Small movements leave box_ as it was, so a shaky click draws no outline.
    if (IsClickGesture(press_, *point))
        return 1;
    const IntRect page = item->GetRect(1);
    // The pointer may leave the page during the drag; the box stops at the page's edge.
    const IntPoint clamped{std::clamp(point->x, page.left, page.right), std::clamp(point->y, page.top, page.bottom)};
    const IntRect dragged = Normalised(press_, clamped);
    box_ = sound_ ? dragged : FitToPicture(dragged, media_.info.width, media_.info.height);
    RepaintToolPage(item);
    return 1;
}

int MediaInsertTool::OnLButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!capturing_ || item != item_ || !point)
        return 0;
    capturing_ = false;
    IntRect device = box_;
    // A box without area or a release close to the press counts as a click, and the default box is
    // centred on the press, not on the release.
    if (device.right <= device.left || device.bottom <= device.top || IsClickGesture(press_, *point))
        device = DefaultBox(press_, media_.info.audioOnly, media_.info.width, media_.info.height);
    // Place reads media_, so it has to come before Finish, which clears it.
    Place(item, KeepOnPage(device, item->GetRect(1)));
    Finish();
    return 1;
}

int MediaInsertTool::OnRButtonUp(PageViewItem* item, uint32_t, IntPoint*) {
    // The repaint needs item_, which Finish resets. It is null when no press came first.
    if (item_)
        RepaintToolPage(item_);
    Finish();
    (void)item;
    return 1;
}

void MediaInsertTool::Finish() {
    capturing_ = false;
    item_ = nullptr;
    box_ = IntRect{0, 0, 0, 0};
    // Runs whether or not Place added anything, so a refused right or a failed insert also ends
    // with the file dropped.
    ClearMedia();
    ReturnToHandTool(host_);
}

void MediaInsertTool::Place(PageViewItem* item, const IntRect& device) {
    DocumentInterface* document = item->GetDocument();
    IPDF_Page* page = item->GetPage();
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!document || !list || !EnsureDocumentRight(document, DocumentRight::AnnotateAndFill, nullptr))
        return;
    const FloatRect r = item->DeviceToPageRect(device);
    // The order is left, bottom, right, top. Taking the minimum and maximum keeps it valid
    // whichever way the conversion orders the edges.
    const float rect[4] = {std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
                           std::max(r.bottom, r.top)};
    // Boxes under one page unit on either side are not placed.
    if (rect[2] - rect[0] < 1 || rect[3] - rect[1] < 1)
        return;
    const std::u16string path = media_.path.toStdU16String();
    const bool sound = media_.info.audioOnly;
    IPDF_Annot* annotation =
        PDSDK_AddRichMediaAnnot(list, rect, path.c_str(), sound ? "audio/mp4" : "video/mp4", sound ? 1 : 0);
    if (!annotation)
        return;
    // The poster is optional: without a bitmap the annotation is still added and recorded for
    // undo.
    if (EngineHandle<IPDF_DIBitmap> poster = EngineBitmapOf(PosterForPage(media_.poster, ShownTurn(item))))
        PDSDK_SetRichMediaPoster(annotation, poster.get());
    if (UndoManager* undo = document->GetUndoManager())
        undo->AddAction(new AnnotAddUndo(host_, AnnotRef::Of(item, annotation), nullptr));
    TellAnnotationAdded(item, annotation);
    AfterAnnotationsChanged(item, true);
}

int MediaInsertTool::DrawOverlay(PageViewItem* item, QPainter* painter) {
    if (!capturing_ || item != item_ || !painter || box_.right <= box_.left)
        return 0;
    painter->save();
    QPen pen{QColor(kOutline)};
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A QRect made from two points includes both, hence the 1 taken off the exclusive right and
    // bottom edges.
    painter->drawRect(QRect(QPoint(box_.left, box_.top), QPoint(box_.right - 1, box_.bottom - 1)));
    painter->restore();
    return 1;
}
