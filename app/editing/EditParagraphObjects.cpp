// EditParagraphTool: images and paths. A press outside every paragraph picks the image or
// path object under the pointer; dragging moves it, and the image bar rotates, exports,
// replaces and deletes a picked image. Each change is one undo step that finds the page by
// its index and the object by the id it carries.
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>

#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "base/engine/EngineHandle.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/UndoManager.h"
#include "editing/EditParagraphTool.h"
#include "editing/ObjectGrips.h"
#include "editing/ObjectMenu.h"
#include "editing/PageContentCommit.h"
#include "editing/PageObjectUndo.h"
#include "ui/FileDialogFilter.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// Measured in pixels per axis: the press stays a click while both axes are below this.
constexpr int kDragThreshold = 3;
// In degrees; RotatePicked() passes it as positive for a left turn and negative for a right turn.
constexpr float kQuarterTurn = 90;

bool IsEditableObject(IPDF_PageObject* object) { return object && (object->AsImageObject() || object->AsPathObject()); }

}  // namespace

// The pick is stored as page item and id, not as a pointer, so it survives the object being
// rebuilt under the same id. Null means nothing is picked or the id is no longer on the page, and
// callers have to check for it.
IPDF_PageObject* EditParagraphTool::PickedObject() {
    return picked_.item ? FindObjectById(picked_.item->GetPage(), picked_.id) : nullptr;
}

// isHidden() tells whether the bar itself was hidden, not whether its window is on screen, so a
// bar in a covered or minimised window is still returned.
ImageToolbar* EditParagraphTool::ImageBar() const {
    return imageBar_ && !imageBar_->isHidden() ? imageBar_.data() : nullptr;
}

// A press that misses every editable object also drops the current pick. On a hit, gesture 5 runs
// until FinishObjectMove(), and the object stays picked afterwards.
bool EditParagraphTool::PressObject(PageViewItem* item, IntPoint point) {
    IPDF_Page* page = item->GetPage();
    IPDF_PageObject* object = page ? page->GetObjectAtPoint(item->DeviceToPagePoint(point)) : nullptr;
    if (!IsEditableObject(object)) {
        DropPickedObject();
        return false;
    }
    if (object->GetUserData() == 0)
        object->SetUserData(item->NewRandomValue());
    picked_ = {item, object->GetUserData()};
    state_.gesture = 5;
    ShowImageBar();
    Repaint();
    return true;
}

// Picks without starting a drag, for callers such as the menu and paste. The object must already
// carry the id given here.
void EditParagraphTool::PickObject(PageViewItem* item, int objectId) {
    DropParagraphFocus();
    picked_ = {item, objectId};
    ShowImageBar();
    Repaint();
}

// Cropping ends with the pick. The bar is hidden rather than deleted, so ShowImageBar() can use it
// again.
void EditParagraphTool::DropPickedObject() {
    picked_ = PickedRef();
    cropping_ = false;
    if (imageBar_)
        imageBar_->hide();
}

// The shared path for changes to the picked object: capture the old state, run the change, capture
// the new state, record the step, write the page. A change that returns false must have left the
// object alone, since its step is discarded and the page is not written.
bool EditParagraphTool::RecordObjectChange(const QString& name, const std::function<bool(IPDF_PageObject*)>& change) {
    IPDF_PageObject* object = PickedObject();
    DocumentInterface* document = picked_.item ? picked_.item->GetDocument() : nullptr;
    if (!object || !document)
        return false;
    // Built before the change runs, because the step takes the old state from the object.
    auto* step = new ModifyPageObjectUndo(document, picked_.item->GetIndex(), object, name);
    if (!change(object)) {
        step->Release();
        return false;
    }
    step->SetAfterState(object);
    document->GetUndoManager()->AddAction(step);
    WritePageContent(*picked_.item);
    document->SetModified(1);
    // The change may have moved or resized the object, so the bar's position and size fields are
    // refreshed.
    ShowImageBar();
    return true;
}

// Needs a picked object, as PressObject() leaves it: picked_.item is used without a check once the
// threshold is passed.
void EditParagraphTool::FinishObjectMove(IntPoint point) {
    state_.gesture = -1;
    if (std::abs(point.x - pressPoint_.x) < kDragThreshold && std::abs(point.y - pressPoint_.y) < kDragThreshold) {
        Repaint();
        return;
    }
    const FloatPoint from = picked_.item->DeviceToPagePoint(pressPoint_);
    const FloatPoint to = picked_.item->DeviceToPagePoint(point);
    RecordObjectChange(QStringLiteral("Move Object"), [&](IPDF_PageObject* object) {
        // The two arguments are an offset in page units, so the distance dragged is passed, not
        // the target position.
        object->SetMatrix(to.x - from.x, to.y - from.y);
        return true;
    });
}

bool EditParagraphTool::RotatePicked(bool left) {
    return RecordObjectChange(QStringLiteral("Rotate Image"), [left](IPDF_PageObject* object) {
        object->Rotate(left ? kQuarterTurn : -kQuarterTurn);
        return true;
    });
}

// One key press moves the object by one page unit and makes one undo step. Page y runs upward, so
// Up is +1; Page Up and Page Down act like Up and Down. Other keys return false without touching
// the object.
bool EditParagraphTool::NudgePicked(uint32_t key) {
    float dx = 0;
    float dy = 0;
    switch (key) {
    case kVkLeft: dx = -1; break;
    case kVkRight: dx = 1; break;
    case kVkUp:
    case kVkPrior: dy = 1; break;
    case kVkDown:
    case kVkNext: dy = -1; break;
    default: return false;
    }
    return RecordObjectChange(QStringLiteral("Move Object"), [dx, dy](IPDF_PageObject* object) {
        object->SetMatrix(dx, dy);
        return true;
    });
}

bool EditParagraphTool::DeletePicked() {
    IPDF_PageObject* object = PickedObject();
    // Copied because DropPickedObject() clears picked_ before the page is written.
    PageViewItem* item = picked_.item;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!object || !document)
        return false;
    IPDF_Page* page = item->GetPage();
    // The step needs the index, which can only be read while the object is still on the page.
    auto* step = new DeletePageObjectUndo(document, item->GetIndex(), page->GetObjectIndex(object), object,
                                          QStringLiteral("Delete Object"));
    if (!page->RemoveObject(object)) {
        step->Release();
        return false;
    }
    document->GetUndoManager()->AddAction(step);
    DropPickedObject();
    WritePageContent(*item);
    document->SetModified(1);
    return true;
}

// The picked object drawn over or under everything else on its page, as one step.
bool EditParagraphTool::OrderPicked(bool toFront) {
    IPDF_PageObject* object = PickedObject();
    PageViewItem* item = picked_.item;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!object || !document)
        return false;
    IPDF_Page* page = item->GetPage();
    const int before = page->GetObjectIndex(object);
    // Later objects are drawn over earlier ones, so the front is the last index: with 5 objects
    // that is 4, and the back is 0.
    const int after = toFront ? page->CountObjects() - 1 : 0;
    // An object already at its end of the order makes no step and leaves the document unmodified.
    if (before == after || !(toFront ? page->BringToFront(object) : page->SendToBack(object)))
        return false;
    document->GetUndoManager()->AddAction(
        new OrderPageObjectUndo(document, item->GetIndex(), picked_.id, before, after,
                                toFront ? QStringLiteral("Bring to Top") : QStringLiteral("Send to Back")));
    WritePageContent(*item);
    document->SetModified(1);
    return true;
}

// The old image leaves the page and the new one takes its place, as one step: undoing it
// brings the old image back with its own pixels.
bool EditParagraphTool::ReplacePicked(const QString& imageFile) {
    IPDF_PageObject* object = PickedObject();
    PageViewItem* item = picked_.item;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!object || !object->AsImageObject() || !document || imageFile.isEmpty())
        return false;
    IPDF_Page* page = item->GetPage();
    // The index and the removal step are taken while the old image is still on the page; after the
    // replacement it could no longer be looked up there.
    const int index = page->GetObjectIndex(object);
    auto* removed =
        new DeletePageObjectUndo(document, item->GetIndex(), index, object, QStringLiteral("Replace Image"));
    // Kept in a named variable so that the pointer from c_str() stays valid during the call.
    const std::u16string file = imageFile.toStdU16String();
    IPDF_PageObject* replacement = page->ReplaceImageFromFileW(object, file.c_str());
    if (!replacement) {
        removed->Release();
        return false;
    }
    // The new image needs its own id before it is recorded and picked, because both go by that id
    // later.
    replacement->SetUserData(item->NewRandomValue());
    UndoManager* undo = document->GetUndoManager();
    // Removal and insertion are grouped in the order in which they happened, and only after the
    // file has been loaded, so a failed load leaves no empty group.
    undo->BeginGroup(QStringLiteral("Replace Image"), 0);
    undo->AddAction(removed);
    undo->AddAction(new PageObjectUndo(document, item->GetIndex(), page->GetObjectIndex(replacement), replacement,
                                       QStringLiteral("Replace Image")));
    undo->EndGroup();
    // The old id has left the page, so the pick moves to the replacement and the bar stays usable.
    picked_.id = replacement->GetUserData();
    WritePageContent(*item);
    document->SetModified(1);
    ShowImageBar();
    return true;
}

// The image's own pixels, at its own pixel size, in the format of the file's extension.
ImageExportResult EditParagraphTool::ExportPicked(const QString& imageFile) {
    IPDF_PageObject* object = PickedObject();
    IPDF_ImageObject* image = object ? object->AsImageObject() : nullptr;
    if (!image)
        return UnreadablePixels();
    // Asking for the bitmap at the image's own pixel size keeps the zoom and the size on the page
    // out of the export.
    const EngineHandle<IPDF_DIBitmap> bitmap(image->GetBitmap(image->GetPixelWidth(), image->GetPixelHeight()));
    constexpr int kBgr = 24;
    constexpr int kBgra = 32;
    // Only 24 and 32 bits per pixel match the two QImage formats below; other depths are reported
    // as unreadable.
    if (!bitmap || !bitmap->GetBuffer() || (bitmap->GetBpp() != kBgr && bitmap->GetBpp() != kBgra))
        return UnreadablePixels();
    // QImage uses this buffer without copying it, so bitmap has to outlive pixels. The pitch is
    // passed because rows may be padded: 3 pixels at 24 bits fill 9 bytes, and a pitch of 12
    // leaves 3 to skip.
    const QImage pixels(bitmap->GetBuffer(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPitch(),
                        bitmap->GetBpp() == kBgra ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    return WriteImageFile(pixels, imageFile);
}

bool EditParagraphTool::ExportPickedAndShow(const QString& imageFile) {
    // A closed file dialog chose nothing: nothing to write, nothing to tell.
    if (imageFile.isEmpty())
        return false;
    // Success and failure each go to an optional callback, so a result is reported only where one
    // is set.
    const ImageExportResult result = ExportPicked(imageFile);
    if (!result.Written()) {
        if (showExportError_)
            showExportError_(result.message);
        return false;
    }
    if (showInFolder_)
        showInFolder_(imageFile);
    return true;
}

// The object menu and the image bar both come through here, so a command behaves the same from
// either. It acts on picked_, and the commands check for themselves that an object is still there.
bool EditParagraphTool::RunObjectCommand(int command) {
    QWidget* view = picked_.item && picked_.item->GetViewHost() ? picked_.item->GetViewHost()->GetView() : nullptr;
    const QString filter = OpenDialogFilter(LoadLangString(strings::kImageFileFilter));
    switch (command) {
    // The object is deleted only if the copy succeeded, so a failed copy does not lose it.
    case object_menu::kCut: return CopyPicked() && DeletePicked();
    case object_menu::kCopy: return CopyPicked();
    case object_menu::kDelete: return DeletePicked();
    case object_menu::kExport:
        return ExportPickedAndShow(
            QFileDialog::getSaveFileName(view, QString(), QStringLiteral("ExportImg.jpg"), filter));
    // A cancelled dialog returns an empty name, which ReplacePicked() refuses before touching the
    // page.
    case object_menu::kReplace: return ReplacePicked(QFileDialog::getOpenFileName(view, QString(), QString(), filter));
    case object_menu::kRotateLeft: return RotatePicked(true);
    case object_menu::kRotateRight: return RotatePicked(false);
    // Whether cropping really began is read back from InCropMode().
    case object_menu::kCrop: StartCrop(); return InCropMode();
    case object_menu::kBringToTop: return OrderPicked(true);
    case object_menu::kSendToBack: return OrderPicked(false);
    default: return false;
    }
}

// Safe to call after any change of pick or geometry: it hides the bar for paths and lost picks,
// builds it when needed, and otherwise just refreshes size and position.
void EditParagraphTool::ShowImageBar() {
    IPDF_PageObject* object = PickedObject();
    ViewHost* host = picked_.item ? picked_.item->GetViewHost() : nullptr;
    QWidget* view = host ? host->GetView() : nullptr;
    if (!object || !object->AsImageObject() || !view) {
        if (imageBar_)
            imageBar_->hide();
        return;
    }
    // The bar is a child of one view, so a pick in another view needs a new one. The test below
    // relies on imageBar_ becoming null when its widget is deleted.
    if (imageBar_ && imageBar_->parentWidget() != view)
        delete imageBar_.data();
    if (!imageBar_) {
        imageBar_ = new ImageToolbar(
            [this](ImageToolbar::Action action) {
                using Action = ImageToolbar::Action;
                switch (action) {
                case Action::RotateLeft: RunObjectCommand(object_menu::kRotateLeft); break;
                case Action::RotateRight: RunObjectCommand(object_menu::kRotateRight); break;
                case Action::Crop: RunObjectCommand(object_menu::kCrop); break;
                case Action::Export: RunObjectCommand(object_menu::kExport); break;
                case Action::Replace: RunObjectCommand(object_menu::kReplace); break;
                case Action::Delete: RunObjectCommand(object_menu::kDelete); break;
                }
                Repaint();
            },
            view);
        imageBar_->SetResizer([this](float width, float height) {
            ResizePickedTo(width, height);
            Repaint();
        });
        imageBar_->SetLockListener([this](bool keep) { SetKeepProportions(keep); });
    }
    const FloatRect area = object_grips::PageBounds(*object);
    // Width and height are in page units; top is the larger y, hence top minus bottom.
    imageBar_->ShowSize(area.right - area.left, area.top - area.bottom);
    constexpr int kGap = 8;
    const QRect bounds = object_grips::DeviceFrame(*picked_.item, *object);
    const QSize size = imageBar_->size();
    // The bar goes above the frame unless that would leave the view. With the frame's top at 20
    // and a bar 30 high, y is 20 - 30 - 8 = -18, so it goes below instead.
    int y = bounds.top() - size.height() - kGap;
    if (y < 0)
        y = bounds.bottom() + kGap;
    // The inner max() keeps the upper limit from falling below 0, which std::clamp does not allow.
    // A bar 400 wide in a view 300 wide gets the limit 0 and sits at the left edge.
    imageBar_->move(std::clamp(bounds.left(), 0, std::max(0, view->width() - size.width())),
                    std::clamp(y, 0, std::max(0, view->height() - size.height())));
    imageBar_->show();
    imageBar_->raise();
}

void EditParagraphTool::DrawPicked(QPainter& painter) {
    IPDF_PageObject* object = PickedObject();
    if (!object)
        return;
    QRect frame = object_grips::DeviceFrame(*picked_.item, *object);
    // During a drag only a dashed outline follows the pointer; the object itself moves in
    // FinishObjectMove().
    if (state_.gesture == 5 && buttonDown_) {
        frame.translate(lastPoint_.x - pressPoint_.x, lastPoint_.y - pressPoint_.y);
        painter.setPen(QPen(theme_color::ToQColor(ThemeManager::GetAccentColor()), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        return;
    }
    DrawObjectFrame(painter, frame);
}

bool EditParagraphTool::CopyPicked() { return objects_.Copy(PickedObject()); }

// The pasted image lands on top of the page's objects and is picked, as one undo step.
bool EditParagraphTool::PasteObject(PageViewItem* item) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!page || !document)
        return false;
    IPDF_PageObject* object = objects_.NewObjectFromClipboard(page);
    if (!object)
        return false;
    // The id is set before insertion, so that the object can be found on the page afterwards and
    // picked.
    const int id = item->NewRandomValue();
    object->SetUserData(id);
    // Inserting at the object count appends: with 4 objects the new one gets index 4, the top. If
    // the page refuses it, the object is still ours to release.
    if (!page->InsertObject(page->CountObjects(), object)) {
        object->Release();
        return false;
    }
    // Looked up again by id, so the undo step gets the object and index that the page now holds.
    IPDF_PageObject* placed = FindObjectById(page, id);
    document->GetUndoManager()->AddAction(new PageObjectUndo(document, item->GetIndex(), page->GetObjectIndex(placed),
                                                             placed, QStringLiteral("Paste Image")));
    WritePageContent(*item);
    document->SetModified(1);
    PickObject(item, id);
    return true;
}
