#include "ai/transcript/AiTranscriptView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/TranscriptWriter.h"

AiTranscriptView::AiTranscriptView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    connect(this, &QTextBrowser::anchorClicked, this, &AiTranscriptView::OnAnchor);
    ApplyStyle();
}

void AiTranscriptView::ApplyStyle() {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QPalette colours = palette();
    colours.setColor(QPalette::Base, StyleColor(style.backgroundColor));
    colours.setColor(QPalette::Text, StyleColor(style.textColor));
    colours.setColor(QPalette::Highlight, StyleColor((style.accentColor & 0x00FFFFFFu) | 0x78000000u));
    colours.setColor(QPalette::HighlightedText, StyleColor(style.textColor));
    setPalette(colours);
}

void AiTranscriptView::RefreshAfterThemeChange() {
    ApplyStyle();
    QScrollBar* bar = verticalScrollBar();
    const int offset = bar->value();
    WriteTranscript(*document(), entries_);
    bar->setValue(offset);
}

void AiTranscriptView::OnAnchor(const QUrl& url) {
    const QString anchor = url.toString();
    if (const int page = PageOfAnchor(anchor); page > 0) {
        emit PageChosen(page);
    } else if (const int copied = EntryOfAnchor(anchor, kCopyAnchorPrefix);
               copied >= 0 && static_cast<size_t>(copied) < entries_.size()) {
        QGuiApplication::clipboard()->setText(EntryClipboardText(entries_[static_cast<size_t>(copied)]));
    } else if (const int again = EntryOfAnchor(anchor, kRegenerateAnchorPrefix); again >= 0) {
        emit RegenerateRequested(again);
    }
}

void AiTranscriptView::SetEntries(const std::vector<TranscriptEntry>& entries) {
    QScrollBar* bar = verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    entries_ = entries;
    WriteTranscript(*document(), entries);
    if (atBottom)
        bar->setValue(bar->maximum());
}

void AiTranscriptView::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

QVariant AiTranscriptView::loadResource(int, const QUrl&) { return {}; }
