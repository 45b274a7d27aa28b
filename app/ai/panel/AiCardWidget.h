// AiCardWidget: the card under the transcript of the assistant panel: a welcome, a hint what to
// do first, or an error, with at most one button whose action code it reports.
#pragma once

#include <QWidget>

class CVktEdt_PushButton;
class QLabel;

// What a card button does (the panel carries it out).
enum class AiCardAction { None = 0, Retry = 3, Reprocess = 4, Start = 6 };

struct AiCard {
    bool warning = false;
    QString title;
    QString badge;  // the document's name and size line of the document card
    QString body;
    QString buttonLabel;
    AiCardAction action = AiCardAction::None;
};

class AiCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit AiCardWidget(QWidget* parent = nullptr);

    void SetCard(const AiCard& card);
    void Clear();
    const AiCard& Card() const { return card_; }
    bool HasCard() const { return !card_.title.isEmpty() || !card_.body.isEmpty(); }
    CVktEdt_PushButton* Button() const { return button_; }

signals:
    void ActionChosen(AiCardAction action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AiCard card_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* badge_;
    QLabel* body_;
    CVktEdt_PushButton* button_;
};
