// AiTranscriptView: the questions and formatted answers of one mode of the assistant panel,
// read-only and selectable (Ctrl+C copies). Copy under an answer puts the question and the
// answer as written on the clipboard; Regenerate and a "Sources:" page chip are reported through
// RegenerateRequested and PageChosen; nothing in an answer itself is live.
#pragma once

#include <QTextBrowser>

#include <vector>

#include "ai/transcript/TranscriptEntry.h"

class AiTranscriptView : public QTextBrowser {
    Q_OBJECT
public:
    explicit AiTranscriptView(QWidget* parent = nullptr);

    // Shows the entries; keeps the view at the bottom when it was there.
    void SetEntries(const std::vector<TranscriptEntry>& entries);
    void ScrollToEnd();
    // Takes the colours of the current theme and writes the entries again with them.
    void RefreshAfterThemeChange();

signals:
    void PageChosen(int pageNumber);
    void RegenerateRequested(int entryIndex);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void ApplyStyle();
    void OnAnchor(const QUrl& url);

    std::vector<TranscriptEntry> entries_;
};
