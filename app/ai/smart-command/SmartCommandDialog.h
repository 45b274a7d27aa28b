// SmartCommandDialog: the Smart Command window under the AI button. The user types a request in
// plain words; it goes to the AI service on a worker; the answer's first action card is shown
// with all its values and waits for Run (the other cards are listed as proposals). Nothing
// changes before Run; a run is one undo step and tells its result in the chat.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>

#include <memory>

#include "ai/commands/AiActionCard.h"
#include "ai/smart-command/SmartCommandRequest.h"
#include "ui/IconList.h"

class AiCommandHooks;
class AppHostCore;
class ImageButton;
class SkinnedLineEdit;
class PdfView;
class PushButton;
class SmartChatList;

class SmartCommandDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 659;
    static constexpr int kCloseResult = 8;
    static constexpr int kSpinnerStep = 20;
    static constexpr int kSpinnerTimerMs = 100;
    static constexpr int kEdgeInset = 8;
    // The window's pictures, in the order of its icon resource.
    static constexpr int kGreetingImage = 0;
    static constexpr int kStatusIcon = 1;
    static constexpr int kStartImage = 2;
    static constexpr int kStartDisabledImage = 3;

    SmartCommandDialog(PdfView* view, AppHostCore& host, const AiCommandHooks* hooks, QWidget* parent);
    ~SmartCommandDialog() override;

    // The AI button's rectangle on the screen; the window opens under it.
    void SetAnchor(const QRect& anchor) { anchor_ = anchor; }
    // Where the window goes for an anchor within the main window's right edge.
    static QPoint PlaceUnder(const QRect& anchor, const QSize& size, int mainWindowRight);

    SkinnedLineEdit* Input() const { return input_; }
    ImageButton* StartButton() const { return start_; }
    PushButton* RunButton() const { return run_; }
    SmartChatList* ChatList() const { return chat_; }
    const QString& StatusText() const { return status_; }
    // Where the busy ring turns beside the status while the service is asked.
    QRect StatusIconRect() const;
    int SpinnerAngle() const { return angle_; }
    // The status icon as it is painted now: turned by the spinner's angle while it runs.
    const QImage& StatusIcon() const { return statusIcon_; }
    bool IsRequestRunning() const { return static_cast<bool>(request_); }
    // The card that waits for Run; null when none.
    const AiActionCard* PendingCard() const;

    // Start: sends the input's text.
    void OnOK();
    // Runs the waiting card.
    void OnRun();
    // A reply of the worker, on the user-interface thread.
    void OnAnswerReady(SmartCommandReply reply);
    void OnInputChange();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // Undo and redo keys reach the document, where a run's step lies, unless they were
    // typed in the input box while it holds text of its own; true when they were taken.
    bool UndoInDocument(const QKeyEvent& key, bool typedInInput);
    void SetStatus(const QString& text);
    void StartSpinner();
    void StopSpinner();
    void TurnStatusIcon();
    void ShowCards();
    QRect CloseRect() const;
    QRect StatusRect() const;
    QRect InputFrame() const;

    QPointer<PdfView> view_;
    AppHostCore& host_;
    const AiCommandHooks* hooks_;
    QRect anchor_;
    SkinnedLineEdit* input_;
    ImageButton* start_;
    PushButton* run_;
    SmartChatList* chat_ = nullptr;
    bool closeHover_ = false;
    bool inputHover_ = false;
    int angle_ = 0;
    QBasicTimer spinner_;
    QString status_;
    std::unique_ptr<SmartCommandRequest> request_;
    AiActionCardList cards_;
    IconList images_;
    QImage statusIcon_;
};
