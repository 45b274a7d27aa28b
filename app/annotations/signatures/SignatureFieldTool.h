// SignatureFieldTool ("Signature"): the user drags the rectangle of a new signature field on a
// page; a drag of at least 60 x 30 pixels signs or certifies that rectangle as the command that
// made the tool current asks (Place Signature, Sign Document, Certify) and the hand comes back.
// Smaller drags are dropped. Esc gives up.
#pragma once

#include "pdsdk_types.h"
#include "base/host/ToolInterface.h"
#include "view/PdfViewSignatures.h"

class PageViewItem;

class SignatureFieldTool final : public ToolInterface {
public:
    static constexpr char kName[] = "Signature";
    static constexpr int kMinWidth = 60;
    static constexpr int kMinHeight = 30;

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override { Reset(); }
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface*) override { Reset(); }
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int OnKeyDown(uint32_t key, uint32_t flags) override;

    bool IsDragging() const { return dragging_; }

private:
    void Reset();
    IntRect RectTo(IntPoint point) const;

    AppHost* host_ = nullptr;
    PageViewItem* item_ = nullptr;
    bool dragging_ = false;
    IntPoint start_{0, 0};
    IntRect rect_{0, 0, 0, 0};
    SigningKind signingKind_ = SigningKind::Sign;
    SigningStart signingStart_ = SigningStart::DraggedField;
};
