// AiTranscriptView: the questions and formatted answers of one mode of the assistant panel,
// read-only and selectable (Ctrl+C copies). A click on a "Sources:" page chip is reported
// through PageChosen; nothing else in an answer is live.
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

signals:
    void PageChosen(int pageNumber);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
