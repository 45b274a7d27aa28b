#include "ai/transcript/AiTranscriptView.h"

#include <QScrollBar>

#include "ai/transcript/TranscriptWriter.h"

AiTranscriptView::AiTranscriptView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (const int page = PageOfAnchor(url.toString()); page > 0)
            emit PageChosen(page);
    });
}

void AiTranscriptView::SetEntries(const std::vector<TranscriptEntry>& entries) {
    QScrollBar* bar = verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    WriteTranscript(*document(), entries);
    if (atBottom)
        bar->setValue(bar->maximum());
}

void AiTranscriptView::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

QVariant AiTranscriptView::loadResource(int, const QUrl&) { return {}; }
