// RectLinkTool: the "RectLink" tool. The user drags a rectangle on a page (Shift keeps
// its diagonal on a multiple of 45 degrees); on release the link dialog asks where the link
// leads. A web page or a file makes the Link annotation at once, as one undo step. A page view
// of the document opens the set-destination prompt: the user scrolls to the place and
// confirms it there, and only then is the link, with its place, made one undo step; cancelling
// the prompt takes the link off again. The drag stays on the page it began on, and "Hand"
// becomes current when the dialog is answered.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "IPDF_Bookmark.h"
#include "annotations/AnnotRef.h"
#include "annotations/LinkSettings.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class PdfView;
class IPDF_Annot;

class RectLinkTool final : public ToolInterface {
public:
    static constexpr char kName[] = "RectLink";

    // Asks for a new link's settings over the parent, with "a page view" among the choices
    // when offered; nothing when the user cancelled.
    using SettingsPrompt =
        std::function<std::optional<LinkSettings>(QWidget* parent, const QString& documentFolder, bool offerPageView)>;

    RectLinkTool();

    // The link dialog by default.
    void SetSettingsPrompt(SettingsPrompt prompt) { settingsPrompt_ = std::move(prompt); }

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override;
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int IsBusy() override { return pressed_; }

    // The set-destination prompt of the link waiting for its place; null when none waits.
    QWidget* DestinationPrompt() const { return prompt_.data(); }

private:
    // The end of the drag: the point kept on the pressed page, with Shift on a multiple of
    // 45 degrees around the press point at the same distance.
    IntPoint DragEnd(const IntPoint& point, bool shift) const;
    void ResetGesture();
    // Makes the link over the device rectangle with the settings; null when the page holds none.
    IPDF_Annot* MakeLink(PageViewItem* item, const IntRect& device, const LinkSettings& settings);
    // The link is complete: recorded as one step, the panels told and the page drawn.
    void RecordLink(PageViewItem* item, IPDF_Annot* link);
    // Opens the prompt that chooses the link's place in the view.
    void AskPlace(PdfView& view, PageViewItem* item, IPDF_Annot* link);
    void PlaceChosen(const PDSDK_Destination& place);
    // The waiting link and its page item; null when it is gone, or its view is.
    IPDF_Annot* WaitingLink(PageViewItem** item) const;
    // Takes the link still waiting for its place off its page, and closes its prompt.
    void DropWaitingLink();

    AppHost* host_ = nullptr;
    SettingsPrompt settingsPrompt_;
    int pressed_ = 0;
    int dragging_ = 0;
    IntPoint start_{-1, -1};
    IntPoint end_{-1, -1};
    PageViewItem* item_ = nullptr;
    IntRect rect_{0, 0, 0, 0};
    QPointer<QWidget> prompt_;
    AnnotRef waiting_;
    // The view the waiting link is shown in: once it is gone, so may be its document.
    QPointer<PdfView> waitingView_;
};
