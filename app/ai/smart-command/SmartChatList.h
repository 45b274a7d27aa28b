// SmartChatList: the chat area of the Smart Command window: the user's requests on the right
// and the assistant's replies on the left, as wrapped bubbles, the newest at the bottom.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

struct SmartChatBubble {
    QRect rect;  // list coordinates before scrolling
    QString text;
    int side = 0;  // 0 the user's request, 1 the assistant
};

class SmartChatList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUserSide = 0;
    static constexpr int kAssistantSide = 1;

    explicit SmartChatList(QWidget* parent = nullptr);

    // Appends a bubble, lays the list out again and shows its end.
    void AddBubble(const QString& text, int side);
    void Layout();
    void ScrollToEnd();

    const std::vector<SmartChatBubble>& Bubbles() const { return bubbles_; }
    int ScrollOffset() const { return scrollOffset_; }
    int ContentHeight() const { return contentHeight_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QFont BubbleFont() const;

    std::vector<SmartChatBubble> bubbles_;
    int scrollOffset_ = 0;
    int contentHeight_ = 0;
};
