/*
 * Ties one window to one progress object, which carries percentages to the window, takes its
 * Cancelled signal, and outlives it so that IsCancelled still answers after CloseWindow.
 */
#include "cloud/CloudProgressTransfer.h"

#include "ui/kit/ProgressWindow.h"

CloudProgressTransfer::~CloudProgressTransfer() {
    Cancel();
    CloseWindow();
}

bool CloudProgressTransfer::IsCancelled() const { return progress_ && progress_->IsCancelled() != 0; }

void CloudProgressTransfer::Cancel() {
    if (progress_)
        progress_->Cancel();
}

std::shared_ptr<TransferProgress> CloudProgressTransfer::OpenWindow(const QString& title) {
    CloseWindow();
    window_ = new ProgressWindow(owner_, title);
    // The window's line says what the transfer does, above its bar.
    window_->SetText(title);
    // A percentage already queued can arrive after the window is gone; the QPointer then reads
    // null and the call does nothing.
    QPointer<ProgressWindow> window = window_;
    progress_ = std::make_shared<TransferProgress>(owner_, [window](int percent) {
        if (window)
            window->SetPos(percent);
    });
    std::shared_ptr<TransferProgress> progress = progress_;
    QObject::connect(window_, &ProgressWindow::Cancelled, window_, [progress] { progress->Cancel(); });
    return progress_;
}

void CloudProgressTransfer::CloseWindow() {
    if (window_) {
        // Deletion waits for the event loop, so hiding makes the window vanish at once.
        window_->hide();
        window_->deleteLater();
    }
    window_.clear();
}
