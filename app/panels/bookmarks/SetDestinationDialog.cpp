/*
 * Lets the user pick a destination by scrolling the page view and then reads off where it stands.
 * InstallDestinationPrompt gives the host a maker that builds, shows and centres a prompt for one
 * page view and its pair of callbacks. OK asks the view for its position only when pressed and
 * passes it to the chosen callback, while Cancel and reject run the cancelled one. Both ways
 * merely hide the dialog, so the same prompt and callbacks can serve again.
 */
#include "panels/bookmarks/SetDestinationDialog.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWheelEvent>

#include "base/host/AppHostCore.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"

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

SetDestinationDialog::SetDestinationDialog(PdfView* pageView, DestinationPromptCalls calls)
    : SkinnedDialog(pageView ? pageView->window() : nullptr), calls_(std::move(calls)), pageView_(pageView),
      ok_(new PushButton("OK", this)), cancel_(new PushButton("Cancel", this)) {
    setWindowTitle("Set Destination");
    // A modal prompt would block the page view, which the user has to scroll while this is open.
    setModal(false);
    resize(kWidth, kHeight);
    ApplyDialogButtonColors(ok_, cancel_);
    connect(ok_, &QAbstractButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    picture_ = ThemeManager::GetInstance()->RenderPdfResourcePage(icon_resource::kSetDestination, 0, kPictureSize,
                                                                  kPictureSize);
}

void SetDestinationDialog::resizeEvent(QResizeEvent* event) {
    SkinnedDialog::resizeEvent(event);
    const QRect client = ClientArea();
    // QRect's right and bottom are the last pixels inside, hence the + 1. With a client area
    // ending at 399, 169 the top is 120 and OK covers 290 to 379, which leaves 20 pixels free;
    // Cancel then starts at 190, 10 pixels before OK.
    const int top = client.bottom() - kPadding - kButtonHeight + 1;
    ok_->setGeometry(client.right() - kPadding - kButtonWidth + 1, top, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(ok_->x() - 10 - kButtonWidth, top, kButtonWidth, kButtonHeight);
}

void SetDestinationDialog::CentreOver(QWidget* window) {
    if (!window)
        return;
    const QPoint centre = window->mapToGlobal(window->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
}

void SetDestinationDialog::OnOK() {
    hide();
    // The QPointer turns null when the page view is destroyed, so a prompt that outlives its view
    // has no position to read.
    if (!pageView_ || !calls_.chosen)
        return;
    int page = 0;
    const PagePosition position = pageView_->GetCurrentPosition(&page);
    calls_.chosen(PDSDK_Destination{page, kFitXYZ, position.left, position.top, position.zoom, 0});
}

void SetDestinationDialog::OnCancel() {
    hide();
    if (calls_.cancelled)
        calls_.cancelled();
}

// Does not call the base class: OnCancel hides the dialog itself and also tells the owner, which a
// plain reject would not do.
void SetDestinationDialog::reject() { OnCancel(); }

void SetDestinationDialog::wheelEvent(QWheelEvent* event) {
    if (!pageView_) {
        event->ignore();
        return;
    }
    // The cursor is over the prompt, so the position is converted from global to page view
    // coordinates and may lie outside the view. sendEvent delivers at once, which is why the event
    // can live on the stack.
    const QPointF local = pageView_->mapFromGlobal(event->globalPosition());
    QWheelEvent forwarded(local, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted());
    QCoreApplication::sendEvent(pageView_, &forwarded);
    event->accept();
}

void SetDestinationDialog::PaintClient(QPainter& painter) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    const QRect client = ClientArea();
    painter.fillRect(client, QColor::fromRgba(theme.Color(kBackgroundSlot)));
    DrawRoundCapLine(painter, theme.Color(kLineSlot), 2, client.left(), client.top(), client.right(), client.top());
    const QRect pictureBox(client.left() + kPadding, client.top() + kPadding, kPictureSize, kPictureSize);
    if (!picture_.isNull())
        painter.drawImage(pictureBox, picture_);
    TextBoxFormat format;
    format.top = true;
    const int textLeft = pictureBox.right() + 1 + kPadding;
    DrawTextInRect(painter, kPromptText,
                   QRectF(textLeft, client.top() + kPadding, client.right() - kPadding - textLeft, 60), format,
                   theme.Color(kTextSlot), theme.FaceName(), 9.0f, 0);
}

void InstallDestinationPrompt(AppHostCore& host) {
    host.SetDestinationPromptMaker([](PdfView& view, DestinationPromptCalls calls) -> QPointer<QWidget> {
        auto* prompt = new SetDestinationDialog(&view, std::move(calls));
        prompt->show();
        prompt->raise();
        prompt->CentreOver(&view);
        return prompt;
    });
}
