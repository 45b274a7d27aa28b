// AiTranscriptView: the questions and formatted answers of one mode of the assistant panel,
// read-only and selectable (Ctrl+C copies). Copy under an answer puts the question and the
// answer as written on the clipboard; Regenerate and a "Sources:" page chip are reported through
// RegenerateRequested and PageChosen; nothing in an answer itself is live. Below the entries it
// shows at most one card, which scrolls with them; a click on a card button is reported through
// CardActionChosen with the button's action code.
#pragma once

#include <QTextBrowser>
#include <QTextDocument>

#include <vector>

#include "ai/transcript/TranscriptCard.h"
#include "ai/transcript/TranscriptCardLayout.h"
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

    // Shows the card below the entries and scrolls it into view; a card without title, body
    // and badge title clears it without scrolling. Only the first two buttons are kept.
    void SetCard(const TranscriptCard& card);
    const TranscriptCard& Card() const { return card_; }
    bool CardShown() const { return cardShown_; }
    const TranscriptCardLayout& CardLayout() const { return cardLayout_; }
    // Where the card starts, in content coordinates: where the entries end.
    int CardTop() const;
    // The index of the card button at (x, y in content coordinates), -1 for none.
    int HitTestCardButtons(int x, int y) const;
    int HoveredCardButton() const { return hoveredButton_; }

signals:
    void PageChosen(int pageNumber);
    void RegenerateRequested(int entryIndex);
    void CardActionChosen(int action);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ApplyStyle();
    void OnAnchor(const QUrl& url);
    void LayoutCard();
    // Leaves room for the card under the last entry.
    void ReserveCardRoom();
    void PaintCard(QPainter& painter, int cardTop, int width) const;
    void SetHoveredButton(int index);
    int ButtonAt(const QPoint& viewportPoint) const;

    std::vector<TranscriptEntry> entries_;
    TranscriptCard card_;
    bool cardShown_ = false;
    TranscriptCardLayout cardLayout_;
    mutable QTextDocument cardBody_;  // drawing a text document is not const
    int hoveredButton_ = -1;
    int pressedButton_ = -1;
};
