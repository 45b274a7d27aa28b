// SetDestinationDialog: the small prompt that asks the user to scroll the page view to the
// place a bookmark or a link should point at and press OK. It stays open beside the page view
// (which stays usable; the wheel over the prompt scrolls the page view); OK hands the page
// view's current place to its owner, Cancel (or closing it) tells the owner nothing was
// chosen. The bookmark tree keeps one prompt and shows it again on every use.
#pragma once

#include <QPointer>

#include <functional>

#include "base/host/DestinationPrompt.h"
#include "ui/kit/SkinnedDialog.h"

class PdfView;
class PushButton;
class AppHostCore;

class SetDestinationDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 170;

    SetDestinationDialog(PdfView* pageView, DestinationPromptCalls calls);

    // Places the prompt over the middle of the window.
    void CentreOver(QWidget* window);
    // Hides the prompt and hands over the page view's current place.
    void OnOK();
    void OnCancel();

protected:
    void PaintClient(QPainter& painter) override;
    void wheelEvent(QWheelEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DestinationPromptCalls calls_;
    QPointer<PdfView> pageView_;
    PushButton* ok_;
    PushButton* cancel_;
    QImage picture_;
};

// Lets the page views' features ask for a place with this prompt.
void InstallDestinationPrompt(AppHostCore& host);
