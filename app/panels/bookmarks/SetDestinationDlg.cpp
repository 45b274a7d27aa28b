/*
 * Runs the "Set Destination" prompt for a page view that stays usable meanwhile. The maker
 * installed by InstallDestinationPrompt creates the prompt with a view and two callbacks and
 * returns it already shown and centred. From then on the view is the only holder of the place
 * being chosen: wheel turns over the prompt are passed on to it, and OnOK queries it once. The
 * outcome leaves through the chosen or the cancelled callback, after the dialog has hidden itself.
 */
#include "panels/bookmarks/SetDestinationDlg.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWheelEvent>

#include "base/host/AppHostCore.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/CVktEdt_PushButton.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr char kPromptText[] =
    "Scroll mouse to scroll the pageview to ensure the destination you want, and click \"OK\" .";
constexpr int kBackgroundSlot = 31;
constexpr int kLineSlot = 50;
constexpr int kTextSlot = 207;
constexpr int kPictureSize = 40;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;
constexpr int kPadding = 20;

}  // namespace

// The page view may be null; the dialog then has no parent. The buttons are made in the
// initialiser list, before resize, because resizeEvent positions them.
SetDestinationDlg::SetDestinationDlg(CVktEdt_PDFView* pageView, DestinationPromptCalls calls)
    : CVktEdt_SkinnedDialog(pageView ? pageView->window() : nullptr), calls_(std::move(calls)), pageView_(pageView),
      ok_(new CVktEdt_PushButton("OK", this)), cancel_(new CVktEdt_PushButton("Cancel", this)) {
    setWindowTitle("Set Destination");
    setModal(false);
    resize(kWidth, kHeight);
    ApplyDialogButtonColors(ok_, cancel_);
    connect(ok_, &QAbstractButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    picture_ = CVktEdt_ThemeManager::GetInstance()->RenderPdfResourcePage(icon_resource::kSetDestination, 0,
                                                                         kPictureSize, kPictureSize);
}

void SetDestinationDlg::resizeEvent(QResizeEvent* event) {
    CVktEdt_SkinnedDialog::resizeEvent(event);
    const QRect client = ClientArea();
    const int top = client.bottom() - kPadding - kButtonHeight + 1;
    ok_->setGeometry(client.right() - kPadding - kButtonWidth + 1, top, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(ok_->x() - 10 - kButtonWidth, top, kButtonWidth, kButtonHeight);
}

void SetDestinationDlg::CentreOver(QWidget* window) {
    if (!window)
        return;
    // The dialog is a window of its own, so move needs screen coordinates. At 400 by 170 its
    // corner goes 200 left of and 85 above the centre.
    const QPoint centre = window->mapToGlobal(window->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
}

void SetDestinationDlg::OnOK() {
    hide();
    if (!pageView_ || !calls_.chosen)
        return;
    int page = 0;
    const PagePosition position = pageView_->GetCurrentPosition(&page);
    // An XYZ destination keeps a left and top coordinate together with a zoom, so following it
    // restores the place and the magnification. GetCurrentPosition fills in the page through its
    // argument.
    calls_.chosen(PDSDK_Destination{page, kFitXYZ, position.left, position.top, position.zoom, 0});
}

void SetDestinationDlg::OnCancel() {
    hide();
    if (calls_.cancelled)
        calls_.cancelled();
}

void SetDestinationDlg::reject() { OnCancel(); }

void SetDestinationDlg::wheelEvent(QWheelEvent* event) {
    // Without a page view the event is ignored, so Qt may offer it to the parent; otherwise it is
    // accepted and goes no further than the page view.
    if (!pageView_) {
        event->ignore();
        return;
    }
    const QPointF local = pageView_->mapFromGlobal(event->globalPosition());
    QWheelEvent forwarded(local, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted());
    QCoreApplication::sendEvent(pageView_, &forwarded);
    event->accept();
}

void SetDestinationDlg::PaintClient(QPainter& painter) {
    const CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    const QRect client = ClientArea();
    painter.fillRect(client, QColor::fromRgba(theme.Color(kBackgroundSlot)));
    DrawLineGdip(painter, theme.Color(kLineSlot), 2, client.left(), client.top(), client.right(), client.top());
    const QRect pictureBox(client.left() + kPadding, client.top() + kPadding, kPictureSize, kPictureSize);
    if (!picture_.isNull())
        painter.drawImage(pictureBox, picture_);
    TextBoxFormat format;
    format.top = true;
    // With the client area starting at 0 the picture covers 20 to 59, so the text starts at 59 + 1
    // + 20 = 80.
    const int textLeft = pictureBox.right() + 1 + kPadding;
    DrawTextInRect(painter, kPromptText,
                   QRectF(textLeft, client.top() + kPadding, client.right() - kPadding - textLeft, 60), format,
                   theme.Color(kTextSlot), theme.FaceName(), 9.0f, 0);
}

void InstallDestinationPrompt(AppHostCore& host) {
    host.SetDestinationPromptMaker([](CVktEdt_PDFView& view, DestinationPromptCalls calls) -> QPointer<QWidget> {
        auto* prompt = new SetDestinationDlg(&view, std::move(calls));
        prompt->show();
        prompt->raise();
        prompt->CentreOver(&view);
        // The QPointer lets the holder notice when the prompt is deleted, which happens at the
        // latest with the view's window, its parent.
        return prompt;
    });
}
