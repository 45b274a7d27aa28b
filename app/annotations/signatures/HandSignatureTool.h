// HandSignatureTool ("PlaceSign"): places stored hand signatures on pages. While it is current
// the sign button drops down the signature picker; the chosen signature follows the mouse as
// a 180 x 80 preview and a click puts its picture on the page, its top-left corner at the
// click. Placed signatures are then selected with a click, moved, resized with eight handles
// (Shift keeps the proportions) and removed with Delete, the popup's Delete or the context
// menu's Remove; the popup's Copy puts a copy beside it. Placing a signature or a copy is an
// undo step. Every change marks the document modified; the page's content is written before
// the document is saved.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>

#include "pdsdk_types.h"
#include "base/host/Listeners.h"
#include "base/host/ToolInterface.h"
#include "security/hand-sign/HandSignatureStore.h"

class IPDF_PageObject;
class PageViewItem;
class PlacedSignaturePopup;
class SignaturePickerPanel;

class HandSignatureTool final : public ToolInterface, public DocumentFrameListener, public SignatureListener {
public:
    static constexpr char kName[] = "PlaceSign";
    // The tool-strip button the picker hangs on.
    static constexpr int kSignButton = 12816;
    static constexpr int kPreviewWidth = 180;
    static constexpr int kPreviewHeight = 80;
    // The largest side a placed signature starts with, in points.
    static constexpr int kPlacedSide = 200;
    // The popup's distance from the release point.
    static constexpr int kPopupOffset = 20;
    // The room between a signature and its copy, in points.
    static constexpr float kCopyGap = 8.0f;
    static constexpr int kRemoveCommand = 32902;

    explicit HandSignatureTool(HandSignatureStore store);
    ~HandSignatureTool() override;

    // The size, in points, a signature whose page is width x height points is placed at.
    static QSize PlacedSize(float pageWidth, float pageHeight);

    // ToolInterface
    void SetHost(AppHost* host) override;
    void Release() override;
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int OnKeyDown(uint32_t key, uint32_t flags) override;

    // DocumentFrameListener
    void OnViewActivated(DocumentInterface* document) override;
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface* document) override;
    void OnAfterSave(DocumentInterface*) override {}

    // SignatureListener
    void OnSignatureChosen(const char16_t* path) override;

    // Removes the selected signature from the item's page.
    void DeleteSelected(PageViewItem* item);
    // Puts a copy of the selected signature on the item's page just below it (above it, or
    // beside it, where the page has no room below) and selects the copy.
    void CopySelected(PageViewItem* item);
    // The signature leaves its page by other means (an undo): the tool lets go of it.
    void Forget(IPDF_PageObject* signature);

    const QString& ChosenPath() const { return chosenPath_; }
    IPDF_PageObject* Selected() const { return selected_; }
    SignaturePickerPanel* Panel() const { return panel_.get(); }
    PlacedSignaturePopup* Popup() const { return popup_.get(); }

private:
    void BuildPreview();
    void ClearSelection();
    void HidePopup();
    void ShowPopup(PageViewItem* item, IntPoint point);
    void SetCursorFor(PageViewItem* item, int part);
    IntRect SelectionDeviceRect(PageViewItem* item) const;
    int Place(PageViewItem* item, IntPoint point);
    void MarkChanged(PageViewItem* item);
    // Marks the document changed by a signature just put on the item's page, as an undo step.
    void RecordPlaced(PageViewItem* item, IPDF_PageObject* signature, const QString& stepName);

    HandSignatureStore store_;
    AppHost* host_ = nullptr;
    QString chosenPath_;
    QImage preview_;
    IntPoint mouse_{0, 0};
    // Whether mouse_ is where the pointer is: the preview follows it from its first move only.
    bool pointerKnown_ = false;
    IntPoint dragStart_{0, 0};
    int hitPart_ = -1;
    IPDF_PageObject* selected_ = nullptr;
    IPDF_PageObject* hovered_ = nullptr;
    PageViewItem* selectedItem_ = nullptr;
    IntRect trackRect_{0, 0, 0, 0};
    std::unique_ptr<SignaturePickerPanel> panel_;
    std::unique_ptr<PlacedSignaturePopup> popup_;
};
