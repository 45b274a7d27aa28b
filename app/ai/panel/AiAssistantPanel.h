// AiAssistantPanel: the AI assistant's page of the right panel of a document window. The mode
// bar chooses between the modes: AI Chat; "Chat with PDF", which answers questions about the
// window's document through the document's session on the AI service; Summary, of the document
// or of pasted text; and Mind map, drawn as a tree. The document is uploaded only when the user
// sends, summarizes, generates or starts. Answers come in the language chosen in the header. One request runs at a time on a worker (AiJob); its pieces and its outcome
// come back as queued calls stamped with the request's number, so a late answer of an earlier
// request is dropped. Streamed text is revealed a few characters per tick; Send becomes Stop
// while the answer streams. Closing the panel stops the request and waits for its worker.
#pragma once

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ai/panel/AiAnswerLanguage.h"
#include "ai/panel/AiJob.h"
#include "ai/panel/SessionHistory.h"
#include "ai/transcript/TranscriptCard.h"
#include "ai/transcript/TranscriptEntry.h"
#include "dialogs/DialogLook.h"

class AiInputEdit;
class AiSegmentedBar;
class AiTranscriptView;
class ComboBox;
class LinkButton;
class PushButton;
class IAiService;
class MindMapView;
class QLabel;
class DocumentInterface;

// What a card button does (the panel carries it out).
enum class AiCardAction { None = 0, Retry = 3, Reprocess = 4, OpenPdf = 5, Start = 6 };

enum AiPanelMode { kAiModeChat = 0, kAiModeDocumentChat = 1, kAiModeSummary = 2, kAiModeMindMap = 3, kAiModeCount = 4 };

// What the panel asks of the document window around it.
struct AiPanelHost {
    std::function<IAiService*()> service;
    std::function<void(int pageNumber)> goToPage;  // 1-based
    std::function<void()> close;
    // The id of the signed-in account; empty when none is known.
    std::function<QString()> accountId;
    // The folder of the AI Chat history files, one per account; empty: none is kept.
    QString chatHistoryFolder;
};

class AiAssistantPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 48;
    static constexpr int kCloseSide = 24;
    static constexpr int kMargin = 12;
    static constexpr int kInputHeight = 72;
    static constexpr int kSummaryBoxHeight = 180;
    static constexpr int kSpinnerTickMs = 90;
    static constexpr int kSpinnerStep = 30;

    AiAssistantPanel(DocumentInterface* document, AiPanelHost host, QWidget* parent = nullptr);
    ~AiAssistantPanel() override;

    // Shows a mode; values outside the modes, and modes this version lacks, are ignored.
    void SwitchTab(int mode);
    // Sends the current question, or stops the answer that streams.
    void OnSend();
    // Another account signed in, or the user signed out: the panel shows that account's AI
    // Chat history and forgets the document sessions and transcripts of the previous one.
    void OnUserChanged();
    void OnSourcePage(int pageNumber);
    void OnCardAction(AiCardAction action);
    // Asks the entry's question again; ignored while a request runs and in Mind map.
    void OnRegenerate(int entryIndex);
    void OnSummarizeDocument();
    void OnClearSummary();

    int Mode() const { return mode_; }
    bool IsBusy() const { return job_ != nullptr; }
    bool IsLoadingHistory() const { return historyFetch_ != nullptr; }
    const std::vector<TranscriptEntry>& Entries(int mode) const { return entries_[static_cast<size_t>(mode)]; }
    const TranscriptCard& ShownCard() const;
    QString StatusText() const;
    AiInputEdit* Input() const { return input_; }
    PushButton* SendButton() const { return send_; }
    AiTranscriptView* Transcript() const { return transcript_; }
    AiSegmentedBar* ModeBar() const { return modeBar_; }
    QRect CloseBox() const;
    MindMapView* MindMap() const { return mindMap_; }
    AiInputEdit* SummaryInput() const { return summaryInput_; }
    LinkButton* SummarizeDocumentLink() const { return summarizeLink_; }
    LinkButton* ClearSummaryLink() const { return clearLink_; }
    ComboBox* LanguageSelector() const { return languageBox_; }
    int LanguageKey() const { return languageKey_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The theme changed: the style is read again and every part repainted with it.
    void OnThemeChanged();
    void ApplyStyle();
    void StartJob(AiJobRequest request);
    // What the running job hands on, on this thread.
    AiJobCallbacks JobCallbacks();
    void OnStreamText(const QString& text);
    void OnStreamReset();
    void OnJobFinished(const AiJobResult& result);
    void ApplyAnswer(const AiJobResult& result);
    void ShowMindMapResult(const AiJobResult& result);
    void ShowFailureMessage(const QString& text);
    void UpdateMindMapWaiting();
    void TurnSpinner();
    void FillLanguageSelector();
    void OnLanguageChosen();
    // The request of the current mode for what the user typed or chose; false when there is
    // nothing to send (a card may say why).
    bool BuildRequest(AiJobRequest& request);
    void ApplyJobFailure(const AiJobResult& result, bool stopped);
    void KeepSession(const AiJobResult& result);
    void RevealTyping();
    void FlushTyping();
    void StartPrepare();
    void LoadChatHistory();
    QString ChatHistoryPath() const;
    void RememberChatTurn(const QString& ask, const QString& answer);

    void RenderTranscript();
    void ShowCard(const TranscriptCard& card, bool welcome);
    void ClearCard();
    // Shows the transcript or the mind map, whichever the mode and its card call for.
    void ShowModeViews();
    void ShowWelcomeCard();
    void ShowOpenDocumentCard();
    void ShowTextCard(const QString& text);
    void ShowErrorCard(int errorKind, const QString& errorText);
    void SetStatus(unsigned stringId);
    void UpdateEnabledState();
    void RecalcLayout();
    // Reads the document's session history from the service the first time a document mode
    // is shown for the document; "Loading history…" shows meanwhile.
    void MaybeFetchHistory();
    void OnHistoryFetched(int accountEpoch, const SessionHistoryResult& result);
    QString SessionRecordPath() const;
    // Adds a session this panel uploaded to the account's record, or drops a stale one.
    void UpdateSessionRecord(const QString& added, const QByteArray& sha256, const QString& removed);
    // The document's path when the document modes may send it; otherwise the card that says
    // why not is shown and the answer is empty.
    QString SendableDocumentPath();
    TranscriptEntry* LastEntry(int mode);

    DocumentInterface* document_;
    AiPanelHost host_;
    AiSegmentedBar* modeBar_;
    ComboBox* languageBox_;
    AiTranscriptView* transcript_ = nullptr;
    MindMapView* mindMap_ = nullptr;
    QLabel* summaryLabel_;
    LinkButton* summarizeLink_;
    LinkButton* clearLink_;
    AiInputEdit* summaryInput_;
    QLabel* status_;
    AiInputEdit* input_;
    PushButton* send_;
    CloseBoxTracker closeBox_;
    QRect summaryBox_;
    QRect titleBox_;

    int mode_ = kAiModeDocumentChat;
    std::array<std::vector<TranscriptEntry>, kAiModeCount> entries_;
    std::vector<cloud::AiChatTurn> chatHistory_;
    QString accountId_;
    int accountEpoch_ = 0;
    std::vector<AiLanguage> languages_;
    int languageKey_ = 0;
    bool summarizeDocument_ = false;
    QTimer spinnerTimer_;
    int spinnerAngle_ = 0;
    bool cardWelcome_ = false;
    int cardMode_ = -1;
    unsigned statusId_ = 0;

    // The running request and what it was sent with.
    std::unique_ptr<AiJob> job_;
    AiJobKind jobKind_ = AiJobKind::Chat;
    int jobMode_ = 0;
    QString jobQuestion_;
    QString jobDocumentPath_;
    // The account the running request was sent for and the history file its answer joins.
    int jobAccountEpoch_ = 0;
    QString jobHistoryPath_;
    bool stopPressed_ = false;
    bool streaming_ = false;
    QString pendingText_;
    QTimer typingTimer_;

    // The document's session, written only here on the user-interface thread.
    QString sessionId_;
    QByteArray sessionSha256_;
    QString staleSessionId_;
    QString readyDocumentPath_;
    UploadedDocumentRecord uploaded_;
    // The session history being fetched, and the document it was last fetched for.
    std::unique_ptr<SessionHistoryFetch> historyFetch_;
    QString historyDocumentPath_;
};
