/*
 * Runs the assistant panel: its modes share one transcript, one mind map, one send button and a
 * single job slot. OnSend builds a request for the current mode, StartJob adds the session data
 * and starts the job, and the job's callbacks feed a typing buffer and end in OnJobFinished, which
 * stores the answer or the failure. RenderTranscript and the card methods turn the stored entries
 * into what is seen. The mode, account epoch, question and path of a job are copied when it
 * starts, because the panel's own values can change before it ends. RecalcLayout places the parts
 * for the mode.
 */
#include "ai/panel/AiAssistantPanel.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ai/panel/AiChatHistory.h"
#include "ai/panel/AiInputEdit.h"
#include "ai/panel/DocumentInfoText.h"
#include "ai/panel/TypingEffect.h"
#include "ai/mindmap/MindMapView.h"
#include "ai/panel/AiSegmentedBar.h"
#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/AiTranscriptView.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "ai/panel/AiPanelTexts.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "commands/MainWindowCommands.h"
#include "commands/ToolbarCommandTarget.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PushButton.h"
#include "view/PermissionGate.h"

using namespace cloud;

namespace {

// The foreground's colour laid over the background by the foreground's alpha, opaque.
QColor BlendOver(uint32_t foreground, uint32_t background) {
    const int alpha = static_cast<int>(foreground >> 24);
    const auto channel = [alpha](uint32_t fg, uint32_t bg, int shift) {
        const int f = static_cast<int>((fg >> shift) & 0xFF);
        const int b = static_cast<int>((bg >> shift) & 0xFF);
        // Adding 127 before the division rounds to the nearest value instead of down: f 100, b 200
        // and alpha 100 give 41127 / 255 = 161, where 41000 / 255 would give 160.
        return (f * alpha + b * (255 - alpha) + 127) / 255;
    };
    return QColor(channel(foreground, background, 16), channel(foreground, background, 8),
                  channel(foreground, background, 0));
}
constexpr int kCloseInset = 7;
constexpr int kGap = 8;
constexpr int kStatusHeight = 20;
constexpr int kSendWidth = 72;
constexpr int kSendHeight = 32;
constexpr int kGenerateHeight = 30;
constexpr int kLabelPadding = 24;
constexpr int kLanguageWidth = 120;
constexpr int kLanguageHeight = 28;
constexpr int kSummaryRowHeight = 28;
constexpr int kSummaryInset = 8;
constexpr int kSummaryRadius = 10;
// The exchanges of AI Chat sent along as context.
constexpr size_t kChatHistoryLimit = 20;

// Indexed by mode. The segments of the bar, the header title and the failure box take their text
// from here, and a clicked segment's index goes straight to SwitchTab, so the order must be that
// of the kAiMode values.
constexpr unsigned kModeLabels[kAiModeCount] = {strings::kAiModeChat, strings::kAiModeDocumentChat,
                                                strings::kAiModeSummary, strings::kAiModeMindMap};

QString ModeWelcome(int mode) {
    switch (mode) {
    case kAiModeChat: return LoadLangString(strings::kAiChatWelcome);
    case kAiModeDocumentChat: return LoadLangString(strings::kAiDocumentChatWelcome);
    case kAiModeSummary: return AiPanelText(ai_texts::kSummaryWelcome);
    default: return AiPanelText(ai_texts::kMindMapWelcome);
    }
}

// Both prompts are fixed English text whatever the interface language; the answer language travels
// apart from them, as the code in request.language.
const QString kDocumentSummaryPrompt = QStringLiteral("Summarize this document.");
const QString kMindMapPrompt = QStringLiteral("Draw a mind map of this document.");

// The language is named in the prompt itself, in addition to the code that BuildRequest sets, and
// a blank line parts the instruction from the pasted text.
QString PastedTextPrompt(const QString& languageName, const QString& text) {
    return QStringLiteral("Summarize the following text. Write the summary in ") + languageName +
           QStringLiteral(".\n\n") + text;
}

// The document's file name without its extension, the start of the mind map's export name.
QString ExportStem(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last extension goes, and a leading dot is not taken for one: "plan.v2.pdf" gives
    // "plan.v2", while ".notes" and "notes" stay as they are.
    return dot > 0 ? name.left(dot) : name;
}

// Empty both without a document and for a document without a path name; callers that must tell the
// two apart test the document pointer themselves.
QString DocumentPath(DocumentInterface* document) {
    const char16_t* path = document ? document->GetPathName() : nullptr;
    return path ? QString::fromUtf16(path) : QString();
}

}  // namespace

AiAssistantPanel::AiAssistantPanel(DocumentInterface* document, AiPanelHost host, QWidget* parent)
    : QWidget(parent), document_(document), host_(std::move(host)) {
    // The close box lights up under the pointer with no button held, and Qt sends such moves only
    // with mouse tracking on.
    setMouseTracking(true);
    // Qt no longer erases the background before painting, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    modeBar_ = new AiSegmentedBar(this);
    QStringList labels;
    for (unsigned label : kModeLabels)
        labels << LoadLangString(label);
    modeBar_->SetLabels(labels);
    modeBar_->SetSelected(mode_);
    connect(modeBar_, &AiSegmentedBar::SegmentClicked, this, &AiAssistantPanel::SwitchTab);
    languageBox_ = new ComboBox(this);
    // Filled before the signal is connected, so selecting the starting language does not pass
    // through OnLanguageChosen.
    FillLanguageSelector();
    connect(languageBox_, &ComboBox::SelectionChanged, this, &AiAssistantPanel::OnLanguageChosen);

    transcript_ = new AiTranscriptView(this);
    connect(transcript_, &AiTranscriptView::PageChosen, this, &AiAssistantPanel::OnSourcePage);
    connect(transcript_, &AiTranscriptView::RegenerateRequested, this, &AiAssistantPanel::OnRegenerate);
    // Codes the panel does not know do nothing.
    connect(transcript_, &AiTranscriptView::CardActionChosen, this,
            [this](int action) { OnCardAction(static_cast<AiCardAction>(action)); });
    mindMap_ = new MindMapView(this);
    mindMap_->hide();
    summaryLabel_ = new QLabel(AiPanelText(ai_texts::kTextToSummarize), this);
    summarizeLink_ = new LinkButton(this);
    summarizeLink_->setText(AiPanelText(ai_texts::kSummarizeDocument));
    connect(summarizeLink_, &QAbstractButton::clicked, this, &AiAssistantPanel::OnSummarizeDocument);
    clearLink_ = new LinkButton(this);
    clearLink_->setText(AiPanelText(ai_texts::kClearSummary));
    connect(clearLink_, &QAbstractButton::clicked, this, &AiAssistantPanel::OnClearSummary);
    // The SendRequested signal of this box is not connected; pasted text is submitted with the
    // send button.
    summaryInput_ = new AiInputEdit(this);
    summaryInput_->SetSendsOnEnter(false);
    summaryInput_->setPlaceholderText(AiPanelText(ai_texts::kSummaryPlaceholder));
    for (QWidget* part : std::initializer_list<QWidget*>{summaryLabel_, summarizeLink_, clearLink_, summaryInput_})
        part->hide();
    status_ = new QLabel(this);
    status_->hide();
    input_ = new AiInputEdit(this);
    connect(input_, &AiInputEdit::SendRequested, this, &AiAssistantPanel::OnSend);
    send_ = new PushButton(LoadLangString(strings::kAiSendCommand), this);
    connect(send_, &QAbstractButton::clicked, this, &AiAssistantPanel::OnSend);

    typingTimer_.setInterval(kTypingTickMs);
    connect(&typingTimer_, &QTimer::timeout, this, &AiAssistantPanel::RevealTyping);
    spinnerTimer_.setInterval(kSpinnerTickMs);
    connect(&spinnerTimer_, &QTimer::timeout, this, &AiAssistantPanel::TurnSpinner);
    ApplyStyle();
    // The account id has to be known first: the names of the session record and of the chat
    // history file read below are both made from it.
    accountId_ = host_.accountId ? host_.accountId() : QString();
    uploaded_ = LoadUploadedRecord(SessionRecordPath());
    LoadChatHistory();
    // Called with the mode already set, so that placeholder, visibility, transcript, button text
    // and geometry get their first state on the same path as after a click. It comes last because
    // it uses the widgets and the loaded entries.
    SwitchTab(mode_);
}

// Follows the current account, so its result changes in OnUserChanged. StartJob keeps the path of
// the moment in jobHistoryPath_, and a late answer is filed under the account that asked.
QString AiAssistantPanel::ChatHistoryPath() const {
    if (host_.chatHistoryFolder.isEmpty())
        return {};
    return host_.chatHistoryFolder + u'/' + AiChatHistoryFileName(accountId_);
}

// Swaps one account's sessions, transcripts and map for another's. A running job or history fetch
// is not cancelled here: raising accountEpoch_ lets OnJobFinished and OnHistoryFetched see that
// their result was asked for under the earlier account.
void AiAssistantPanel::OnUserChanged() {
    const QString id = host_.accountId ? host_.accountId() : QString();
    // A notice with the same id changes nothing, so the conversation in progress survives repeated
    // calls.
    if (id == accountId_)
        return;
    // Signing out counts too: the previous account's conversations must not stay in sight.
    accountId_ = id;
    ++accountEpoch_;
    sessionId_.clear();
    sessionSha256_.clear();
    staleSessionId_.clear();
    readyDocumentPath_.clear();
    // With this path cleared MaybeFetchHistory no longer takes the open document for one already
    // read, and fetches its history again for the new account.
    historyDocumentPath_.clear();
    uploaded_ = LoadUploadedRecord(SessionRecordPath());
    chatHistory_.clear();
    for (auto& entries : entries_)
        entries.clear();
    mindMap_->ClearTree();
    ClearCard();
    LoadChatHistory();
    RenderTranscript();
    UpdateMindMapWaiting();
    if (mode_ != kAiModeChat)
        MaybeFetchHistory();
}

AiAssistantPanel::~AiAssistantPanel() {
    // Stops the transfer and waits for the worker before any member it reports to goes.
    ++accountEpoch_;
    job_.reset();
    historyFetch_.reset();
}

const TranscriptCard& AiAssistantPanel::ShownCard() const { return transcript_->Card(); }

// The loading text comes from the panel's own texts, the other statuses from the language layer;
// id 0 stands for no status and gives an empty string.
QString AiAssistantPanel::StatusText() const {
    if (statusId_ == ai_texts::kLoadingHistory)
        return AiPanelText(statusId_);
    return statusId_ ? LoadLangString(statusId_) : QString();
}

// Worked out from the current width at each call, so painting, hit testing and layout agree after
// a resize without a stored rectangle.
QRect AiAssistantPanel::CloseBox() const {
    return QRect(width() - kMargin - kCloseSide, (kHeaderHeight - kCloseSide) / 2, kCloseSide, kCloseSide);
}

void AiAssistantPanel::SwitchTab(int mode) {
    if (mode < 0 || mode >= kAiModeCount)
        return;
    const int previous = mode_;
    // Set before the calls below, since they read mode_ and not the argument.
    mode_ = mode;
    input_->setPlaceholderText(
        LoadLangString(mode == kAiModeChat ? strings::kAiChatPlaceholder : strings::kAiAskPlaceholder));
    input_->viewport()->update();
    // A card belongs to the mode it was raised in. Without a card cardMode_ is -1, which differs
    // from any valid mode, so the card is then cleared once more.
    if (cardMode_ != mode)
        ClearCard();
    // Coming back to Summary starts a fresh one; a summary still on its way stays.
    if (mode == kAiModeSummary && previous != kAiModeSummary && !(job_ && jobMode_ == kAiModeSummary))
        entries_[kAiModeSummary].clear();
    ShowModeViews();
    input_->setVisible(mode == kAiModeChat || mode == kAiModeDocumentChat);
    for (QWidget* part : std::initializer_list<QWidget*>{summaryLabel_, summarizeLink_, clearLink_, summaryInput_})
        part->setVisible(mode == kAiModeSummary);
    modeBar_->SetSelected(mode);
    RenderTranscript();
    // Entering Summary starts no fetch of its own, although a fetch begun elsewhere fills the
    // Summary entries too.
    if (mode == kAiModeDocumentChat || mode == kAiModeMindMap)
        MaybeFetchHistory();
    UpdateMindMapWaiting();
    // Gives the send button its text for the new mode, which RecalcLayout measures to size the
    // button in Mind map.
    UpdateEnabledState();
    RecalcLayout();
}

QString AiAssistantPanel::SessionRecordPath() const {
    if (host_.chatHistoryFolder.isEmpty())
        return {};
    return host_.chatHistoryFolder + u'/' + UploadedRecordFileName(accountId_);
}

void AiAssistantPanel::UpdateSessionRecord(const QString& added, const QByteArray& sha256, const QString& removed) {
    // Other windows keep the same file: their sessions are read again before it is replaced.
    const QString path = SessionRecordPath();
    UploadedDocumentRecord merged = LoadUploadedRecord(path);
    // The file's sessions and the panel's are united; emplace leaves an id that is already there
    // alone, so the hash read from the file wins.
    for (const auto& [id, hash] : uploaded_)
        merged.emplace(id, hash);
    if (!removed.isEmpty())
        merged.erase(removed);
    // Adding after removing means an id given as both stays. Example: a file with a, a panel with
    // a and b, a removed and c added leave b and c.
    if (!added.isEmpty())
        merged[added] = sha256;
    uploaded_ = std::move(merged);
    SaveUploadedRecord(path, uploaded_);
}

// Runs one fetch at a time and reads a document once: historyDocumentPath_ is set when the fetch
// starts, not when it succeeds, so coming back to a tab does not read the same path again, even if
// no session was found.
void AiAssistantPanel::MaybeFetchHistory() {
    if (historyFetch_ || !document_)
        return;
    const QString path = DocumentPath(document_);
    // A document that forbids copying is never sent, so it has no session to read.
    if (path.isEmpty() || path == historyDocumentPath_ || !HasDocumentRight(document_, DocumentRight::Copy))
        return;
    historyDocumentPath_ = path;
    // The entries of the document modes belong to the document or account read before and go. AI
    // Chat is not tied to a document and keeps its own.
    for (int mode : {kAiModeDocumentChat, kAiModeSummary, kAiModeMindMap}) {
        // A request on its way keeps its entry.
        if (!(job_ && jobMode_ == mode))
            entries_[static_cast<size_t>(mode)].clear();
    }
    // A running job has its own status on show, which the loading text must not replace.
    if (!job_)
        SetStatus(ai_texts::kLoadingHistory);
    // Copied into the callback, so the epoch at the start of the fetch can be compared with the
    // panel's epoch when the result arrives.
    const int epoch = accountEpoch_;
    historyFetch_ = std::make_unique<SessionHistoryFetch>(
        host_.service ? host_.service() : nullptr, path, uploaded_,
        [this, epoch](const SessionHistoryResult& result) { OnHistoryFetched(epoch, result); }, this);
    RenderTranscript();
}

void AiAssistantPanel::OnHistoryFetched(int accountEpoch, const SessionHistoryResult& result) {
    // Released first: MaybeFetchHistory returns at once while a fetch is held, and the branch for
    // a changed account needs it to start another.
    historyFetch_.reset();
    // Takes down its own text only; a job begun in the meantime may have set a different status,
    // which has to stay.
    if (statusId_ == ai_texts::kLoadingHistory)
        SetStatus(0);
    if (accountEpoch != accountEpoch_) {
        // Read for the previous account: dropped, and read again for this one.
        RenderTranscript();
        if (mode_ == kAiModeDocumentChat || mode_ == kAiModeMindMap)
            MaybeFetchHistory();
        return;
    }
    if (!result.sessionId.isEmpty()) {
        // While a job runs the panel's session is left alone, because a document job reports the
        // session it used through KeepSession when it ends.
        if (!job_) {
            sessionId_ = result.sessionId;
            sessionSha256_ = result.sessionSha256;
        }
        readyDocumentPath_ = result.documentPath;
        auto rebuilt = RebuildSessionTranscripts(result.messages, AiPanelText(ai_texts::kGenerateSummary),
                                                 AiPanelText(ai_texts::kGenerateMindMap));
        for (int mode : {kAiModeDocumentChat, kAiModeSummary, kAiModeMindMap}) {
            auto& entries = entries_[static_cast<size_t>(mode)];
            auto& earlier = rebuilt[static_cast<size_t>(mode)];
            // What was asked while the history loaded follows it.
            earlier.insert(earlier.end(), entries.begin(), entries.end());
            entries = std::move(earlier);
        }
    }
    if (cardWelcome_)
        ClearCard();
    RenderTranscript();
}

void AiAssistantPanel::FillLanguageSelector() {
    languages_ = BuildAiLanguageList();
    languageKey_ = InitialAiLanguageKey(languages_, LanguageLayer::GetLanguageId());
    for (const AiLanguage& language : languages_) {
        DropDownItem* item = languageBox_->AddString(language.name);
        // The item carries the language key, so OnLanguageChosen needs no match between positions
        // in the box and in languages_.
        item->SetData(language.key);
        if (language.key == languageKey_)
            languageBox_->SelectItem(item);
    }
}

void AiAssistantPanel::OnLanguageChosen() {
    // With nothing selected the key stays at its last value, so a request still has a language.
    if (const DropDownItem* chosen = languageBox_->GetSelectedItem())
        languageKey_ = chosen->GetData();
}

// Returns the path, or shows the card that tells the reason and returns an empty string. Callers
// just stop on an empty result, and they call ClearCard only after success, since clearing later
// would wipe the reason off the screen.
QString AiAssistantPanel::SendableDocumentPath() {
    if (!document_) {
        ShowOpenDocumentCard();
        return {};
    }
    const QString path = DocumentPath(document_);
    if (path.isEmpty()) {
        ShowTextCard(LoadLangString(strings::kAiSaveDocumentFirst));
        return {};
    }
    // The document's text leaves the machine: that is copying it.
    if (!HasDocumentRight(document_, DocumentRight::Copy)) {
        ShowTextCard(LoadLangString(strings::kAiNeedsCopyRight));
        return {};
    }
    return path;
}

// One button sends and stops. With a job running nothing new is sent: a press either cancels the
// answer streaming in this mode or does nothing.
void AiAssistantPanel::OnSend() {
    if (job_) {
        // stopPressed_ lets Cancel through once per job. The job object is kept after it, and
        // OnJobFinished later reads the flag to tell a stop by the user from a broken stream. A
        // Prepare job has streaming_ false and cannot be stopped here.
        if (jobMode_ == mode_ && streaming_ && !stopPressed_) {
            job_->Cancel();
            stopPressed_ = true;
            SetStatus(strings::kAiStopping);
            UpdateEnabledState();
        }
        return;
    }
    AiJobRequest request;
    // Leaving before ClearCard and input_->clear() keeps the typed question, and any card
    // BuildRequest has just put up.
    if (!BuildRequest(request))
        return;
    ClearCard();
    if (mode_ == kAiModeChat || mode_ == kAiModeDocumentChat)
        input_->clear();
    if (mode_ != kAiModeMindMap) {
        TranscriptEntry entry;
        // A summary's question is the panel's own prompt and not the user's words, so ask stays
        // empty.
        if (mode_ != kAiModeSummary)
            entry.ask = request.question;
        entry.pending = true;
        // The entry must exist before the job starts, because OnStreamText, RevealTyping and
        // ApplyAnswer write to the last entry of the job's mode.
        entries_[static_cast<size_t>(mode_)].push_back(entry);
        RenderTranscript();
    }
    SetStatus(strings::kAiGenerating);
    StartJob(std::move(request));
    // Comes after StartJob, as it reads job_ and jobKind_ to decide on the generating text and the
    // arc.
    UpdateMindMapWaiting();
}

// Fills in language, kind, question and document path; StartJob adds the session fields. Chat and
// pasted text return early because they need no document. False means there is nothing to send, or
// that SendableDocumentPath has shown the reason.
bool AiAssistantPanel::BuildRequest(AiJobRequest& request) {
    request.language = GetAiLanguageCode(languageKey_);
    switch (mode_) {
    case kAiModeChat:
        request.kind = AiJobKind::Chat;
        request.question = input_->GetText();
        request.history = chatHistory_;
        return !request.question.isEmpty();
    case kAiModeDocumentChat:
        request.kind = AiJobKind::DocumentChat;
        request.question = input_->GetText();
        break;
    case kAiModeSummary:
        // OnSummarizeDocument raises this flag around its call of OnSend; with it down, Summary
        // takes the text in its box.
        if (!summarizeDocument_) {
            // Pasted text is summarized as a chat of its own, without the AI Chat history.
            const QString text = summaryInput_->GetText();
            request.kind = AiJobKind::Chat;
            request.question = PastedTextPrompt(GetAiLanguageName(languages_, languageKey_), text);
            return !text.isEmpty();
        }
        request.kind = AiJobKind::DocumentSummary;
        request.question = kDocumentSummaryPrompt;
        break;
    case kAiModeMindMap:
        request.kind = AiJobKind::MindMap;
        request.question = kMindMapPrompt;
        break;
    default: return false;
    }
    // Tested before the document, so an empty question box ends quietly instead of raising a card
    // about opening or saving.
    if (request.question.isEmpty())
        return false;
    request.documentPath = SendableDocumentPath();
    return !request.documentPath.isEmpty();
}

void AiAssistantPanel::OnSummarizeDocument() {
    if (job_ || mode_ != kAiModeSummary)
        return;
    summarizeDocument_ = true;
    OnSend();
    // OnSend has built its request by the time it returns, so the flag can drop here; left up, the
    // send button would summarize the document instead of the pasted text.
    summarizeDocument_ = false;
}

void AiAssistantPanel::OnClearSummary() {
    // The running summary writes to the last Summary entry, so the entries must not be emptied
    // under it.
    if (job_ && jobMode_ == kAiModeSummary)
        return;
    summaryInput_->clear();
    entries_[kAiModeSummary].clear();
    ClearCard();
    RenderTranscript();
}

void AiAssistantPanel::OnRegenerate(int entryIndex) {
    const auto& entries = entries_[static_cast<size_t>(mode_)];
    if (job_ || mode_ == kAiModeMindMap || entryIndex < 0 || static_cast<size_t>(entryIndex) >= entries.size())
        return;
    if (mode_ == kAiModeSummary) {
        // With no pasted text the summary asked for was the document's.
        if (summaryInput_->GetText().isEmpty())
            OnSummarizeDocument();
        else
            OnSend();
        return;
    }
    // OnSend takes its question from the box, so the old one goes back there and replaces what was
    // being typed. The earlier entry stays, and the repeat is added at the end.
    input_->setPlainText(entries[static_cast<size_t>(entryIndex)].ask);
    OnSend();
}

// Sends the document ahead without a question. No transcript entry is made; success shows in
// readyDocumentPath_, which ends the card with the Start button.
void AiAssistantPanel::StartPrepare() {
    if (job_)
        return;
    AiJobRequest request;
    request.kind = AiJobKind::Prepare;
    request.documentPath = SendableDocumentPath();
    if (request.documentPath.isEmpty())
        return;
    ClearCard();
    SetStatus(strings::kAiUploading);
    StartJob(std::move(request));
}

// Adds the session data to the request and notes in the job fields what OnJobFinished will need.
// That method works from these copies, since mode, account and document can have changed by then.
void AiAssistantPanel::StartJob(AiJobRequest request) {
    request.sessionId = sessionId_;
    request.sessionSha256 = sessionSha256_;
    request.staleSessionId = staleSessionId_;
    request.uploaded = uploaded_;
    // Read here because request is moved into the job further down and must not be used after
    // that.
    jobKind_ = request.kind;
    jobMode_ = mode_;
    jobQuestion_ = request.question;
    jobDocumentPath_ = request.documentPath;
    jobAccountEpoch_ = accountEpoch_;
    jobHistoryPath_ = ChatHistoryPath();
    stopPressed_ = false;
    streaming_ = request.kind != AiJobKind::Prepare;
    // Text left from the job before must not run into the new entry.
    pendingText_.clear();
    // Replacing the job drops what the one before has not handed on yet.
    job_ = std::make_unique<AiJob>(host_.service ? host_.service() : nullptr, std::move(request), JobCallbacks(), this);
    UpdateEnabledState();
}

// The callbacks hold a bare this pointer, which is why the destructor releases job_ before the
// members they touch are gone.
AiJobCallbacks AiAssistantPanel::JobCallbacks() {
    AiJobCallbacks callbacks;
    callbacks.fragment = [this](const QString& text) { OnStreamText(text); };
    callbacks.reset = [this] { OnStreamReset(); };
    callbacks.uploadStarted = [this] { SetStatus(strings::kAiUploading); };
    callbacks.finished = [this](const AiJobResult& result) { OnJobFinished(result); };
    return callbacks;
}

// Null for a mode without entries, so callers have to test it. The pointer is for use at once:
// adding or removing entries of the mode can make it invalid.
TranscriptEntry* AiAssistantPanel::LastEntry(int mode) {
    auto& entries = entries_[static_cast<size_t>(mode)];
    return entries.empty() ? nullptr : &entries.back();
}

// Fragments are not shown as they come. They queue in pendingText_, and the typing timer moves
// them into the entry piece by piece through RevealTyping.
void AiAssistantPanel::OnStreamText(const QString& text) {
    if (!job_ || !LastEntry(jobMode_))
        return;
    pendingText_ += text;
    // Starting a running QTimer begins its interval again, so fast fragments would keep putting
    // off the next tick.
    if (!typingTimer_.isActive())
        typingTimer_.start();
}

// Takes back what is shown and what is still queued, so that the text arriving next begins an
// empty answer.
void AiAssistantPanel::OnStreamReset() {
    typingTimer_.stop();
    pendingText_.clear();
    if (TranscriptEntry* entry = LastEntry(jobMode_)) {
        entry->answer.clear();
        RenderTranscript();
    }
}

void AiAssistantPanel::RevealTyping() {
    TranscriptEntry* entry = LastEntry(jobMode_);
    const int backlog = static_cast<int>(pendingText_.size());
    // Once the queue is dry the timer stops itself; the next fragment starts it again in
    // OnStreamText.
    if (backlog < 1 || !entry) {
        pendingText_.clear();
        typingTimer_.stop();
        return;
    }
    const int step = TypingStep(backlog);
    entry->answer += pendingText_.left(step);
    pendingText_.remove(0, step);
    // The entry grows even when another mode is on view, and SwitchTab draws it on the way back.
    if (jobMode_ == mode_)
        RenderTranscript();
}

// Hands over the queued rest without waiting for ticks. OnJobFinished calls it before it looks at
// the result, so a failed answer keeps all the text that had arrived.
void AiAssistantPanel::FlushTyping() {
    typingTimer_.stop();
    if (TranscriptEntry* entry = LastEntry(jobMode_); entry && !pendingText_.isEmpty())
        entry->answer += pendingText_;
    pendingText_.clear();
}

void AiAssistantPanel::KeepSession(const AiJobResult& result) {
    if (!result.staleSessionId.isEmpty())
        staleSessionId_ = result.staleSessionId;
    // The session of the result replaces the panel's even when it is empty, whereas the stale id
    // above is only ever replaced by another one.
    sessionId_ = result.sessionId;
    sessionSha256_ = result.sessionSha256;
    // The record is rewritten for a fresh upload or a session gone stale; an answer within a known
    // session leaves the file untouched.
    const bool added = result.uploaded && !result.sessionId.isEmpty();
    if (added || !result.staleSessionId.isEmpty())
        UpdateSessionRecord(added ? result.sessionId : QString(), result.sessionSha256, result.staleSessionId);
}

// Common end of each kind of job: the job is released, its text flushed, its flags reset and its
// session kept, and only then is the result sorted into Prepare, failure, mind map or answer.
void AiAssistantPanel::OnJobFinished(const AiJobResult& result) {
    // Goes first because UpdateEnabledState and UpdateMindMapWaiting take a held job_ for a
    // running one and would leave the button and the arc in their busy state.
    job_.reset();
    FlushTyping();
    streaming_ = false;
    // Copied before the flag is lowered: ApplyJobFailure needs the old value, while
    // UpdateEnabledState needs the new one to name the button.
    const bool stopped = stopPressed_;
    stopPressed_ = false;
    SetStatus(0);
    // A request of the previous account adds nothing to this account's sessions or chat.
    const bool sameAccount = jobAccountEpoch_ == accountEpoch_;
    if (jobKind_ != AiJobKind::Chat && sameAccount)
        KeepSession(result);
    UpdateEnabledState();
    if (jobKind_ == AiJobKind::Prepare) {
        if (!result.ok) {
            ShowErrorCard(result.errorKind, result.errorText);
            return;
        }
        if (sameAccount)
            readyDocumentPath_ = jobDocumentPath_;
        // With readyDocumentPath_ set, an empty document chat now gets its plain welcome in place
        // of the upload card.
        RenderTranscript();
        input_->setFocus();
        return;
    }
    UpdateMindMapWaiting();
    if (!result.ok) {
        ApplyJobFailure(result, stopped);
        return;
    }
    // Chats and pasted summaries carry no document path and leave the ready document as it was.
    if (!jobDocumentPath_.isEmpty() && sameAccount)
        readyDocumentPath_ = jobDocumentPath_;
    if (jobKind_ == AiJobKind::MindMap) {
        ShowMindMapResult(result);
        return;
    }
    ApplyAnswer(result);
    // A summary of pasted text is also of kind Chat, so the mode is tested as well to keep it out
    // of the AI Chat history.
    if (jobKind_ == AiJobKind::Chat && jobMode_ == kAiModeChat && !result.reply.content.isEmpty()) {
        if (sameAccount)
            RememberChatTurn(jobQuestion_, result.reply.content);
        // Written whichever account is signed in now, because the path was fixed for the asking
        // account when the job started.
        AiChatHistoryFile(jobHistoryPath_).Append({jobQuestion_, result.reply.content});
    }
    RenderTranscript();
}

void AiAssistantPanel::ApplyAnswer(const AiJobResult& result) {
    if (TranscriptEntry* entry = LastEntry(jobMode_)) {
        // The final reply replaces the streamed text and is not added to it, so the entry ends
        // with the reply's wording even where the stream differed.
        entry->answer = result.reply.content;
        entry->pending = false;
        entry->sourcePages = result.reply.sourcePages;
    }
}

void AiAssistantPanel::ShowMindMapResult(const AiJobResult& result) {
    if (result.reply.nodes.empty()) {
        // The service answered in words instead: they are shown, and the map is reported missing.
        if (jobMode_ == mode_)
            ShowTextCard(result.reply.content);
        ShowFailureMessage(QString());
        return;
    }
    // Named after the document the job was started for, which need not be the one open now:
    // "report.pdf" gives "report-mindmap".
    const QString stem = ExportStem(jobDocumentPath_);
    if (!stem.isEmpty())
        mindMap_->SetExportBaseName(stem + QStringLiteral("-mindmap"));
    std::vector<MindMapItem> items;
    items.reserve(result.reply.nodes.size());
    for (const cloud::AiReplyNode& node : result.reply.nodes)
        items.push_back({node.id, node.label, node.parent});
    mindMap_->SetTree(result.reply.root, items);
    // HasTree is true from here on, so a card standing in the map's place gives way to the map.
    ShowModeViews();
    UpdateMindMapWaiting();
    RecalcLayout();
}

// open() returns at once, so the panel stays usable, and the box deletes itself when closed. Its
// title names the mode of the job, not the one on view.
void AiAssistantPanel::ShowFailureMessage(const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Information, LoadLangString(kModeLabels[jobMode_]),
                        text.isEmpty() ? LoadLangString(strings::kCloudOperationFailed) : text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Works out the text, the arc and the timer afresh from the job, the mode and the tree, so it has
// to be called after any of these changes. While a new map replaces one on show, the arc stays
// off.
void AiAssistantPanel::UpdateMindMapWaiting() {
    const bool generating = job_ && jobKind_ == AiJobKind::MindMap;
    mindMap_->SetStatusText(generating ? LoadLangString(strings::kAiGenerating)
                                       : AiPanelText(ai_texts::kMindMapWelcome));
    const bool spin = generating && mode_ == kAiModeMindMap && !mindMap_->HasTree();
    mindMap_->SetBusy(spin);
    if (spin && !spinnerTimer_.isActive())
        spinnerTimer_.start();
    else if (!spin)
        spinnerTimer_.stop();
    if (!spin)
        mindMap_->SetSpinnerAngle(0);
}

void AiAssistantPanel::TurnSpinner() {
    spinnerAngle_ = (spinnerAngle_ + kSpinnerStep) % 360;
    mindMap_->SetSpinnerAngle(spinnerAngle_);
}

// Adds each stored turn twice: to the entries on screen and to the context sent with the next
// question. It appends to both, so OnUserChanged empties them first.
void AiAssistantPanel::LoadChatHistory() {
    for (const AiChatExchange& turn : AiChatHistoryFile(ChatHistoryPath()).Load()) {
        TranscriptEntry entry;
        entry.ask = turn.ask;
        entry.answer = turn.answer;
        entries_[kAiModeChat].push_back(std::move(entry));
        RememberChatTurn(turn.ask, turn.answer);
    }
}

void AiAssistantPanel::RememberChatTurn(const QString& ask, const QString& answer) {
    chatHistory_.push_back({QStringLiteral("user"), ask});
    chatHistory_.push_back({QStringLiteral("assistant"), answer});
    // The limit counts messages, and a turn adds two, so 20 keeps the last ten turns. With an
    // eleventh there are 22 and the oldest two go, which keeps a user message at the front.
    while (chatHistory_.size() > kChatHistoryLimit)
        chatHistory_.erase(chatHistory_.begin());
}

// Ends a failed request in one of two ways: an interrupted stream only marks its entry, while
// other errors close the entry with a reason and tell the user.
void AiAssistantPanel::ApplyJobFailure(const AiJobResult& result, bool stopped) {
    TranscriptEntry* entry = LastEntry(jobMode_);
    // The part that arrived stays. What the service kept wins over what was shown only when
    // it kept something.
    if (entry && !result.reply.content.isEmpty())
        entry->answer = result.reply.content;
    // No card or message box for these two. The entry keeps its partial text, marked stopped if
    // the user pressed Stop and truncated if the stream ended by itself.
    if (result.errorKind == kCloudStreamBroken || result.errorKind == kCloudCancelled) {
        if (entry) {
            entry->pending = false;
            entry->stopped = stopped;
            entry->truncated = !stopped;
        }
        RenderTranscript();
        return;
    }
    const QString reason = result.errorText.isEmpty() ? CloudErrorMessage(result.errorKind) : result.errorText;
    // A question answered in part stays in the transcript with its answer; one that got
    // nothing comes back into the box to be sent again.
    const bool answeredInPart = entry && !entry->answer.isEmpty();
    const bool typedQuestion = jobMode_ == kAiModeChat || jobMode_ == kAiModeDocumentChat;
    // The box is refilled only when it is empty and its mode is on view, so a question typed since
    // then is not overwritten.
    if (typedQuestion && jobMode_ == mode_ && !answeredInPart && input_->GetText().isEmpty())
        input_->setPlainText(jobQuestion_);
    if (entry) {
        entry->pending = false;
        // A closed entry is one that Retry may take away: OnCardAction removes it before it sends
        // again.
        entry->closed = true;
        entry->failure = reason;
    }
    RenderTranscript();
    // A card appears in the mode on view, so a failure that belongs to another mode, or to the
    // mind map, is told in a message box instead.
    if (jobMode_ == mode_ && jobMode_ != kAiModeMindMap)
        ShowErrorCard(result.errorKind, result.errorText);
    else
        ShowFailureMessage(reason);
}

void AiAssistantPanel::OnSourcePage(int pageNumber) {
    // Zero and negative pages are ignored, and so is the click when the host has given no way to
    // turn pages.
    if (pageNumber > 0 && host_.goToPage)
        host_.goToPage(pageNumber);
}

void AiAssistantPanel::OnCardAction(AiCardAction action) {
    switch (action) {
    case AiCardAction::Reprocess:
        // Gives the session up: its id goes along as stale with the next request and leaves the
        // record, and the next job starts without a session. The id is cleared last because the
        // two steps before still use it.
        if (!sessionId_.isEmpty()) {
            staleSessionId_ = sessionId_;
            UpdateSessionRecord(QString(), QByteArray(), sessionId_);
            sessionId_.clear();
            sessionSha256_.clear();
        }
        [[fallthrough]];
    case AiCardAction::Retry:
        ClearCard();
        // A question typed after the failure is sent in place of the failed one; the old question
        // returns only to an empty box.
        if ((mode_ == kAiModeChat || mode_ == kAiModeDocumentChat) && input_->GetText().isEmpty() &&
            !jobQuestion_.isEmpty())
            input_->setPlainText(jobQuestion_);
        // OnSend adds a new entry, so the failed one goes first. A stopped or truncated answer is
        // not closed and stays in the transcript.
        if (TranscriptEntry* entry = LastEntry(mode_); entry && entry->closed)
            entries_[static_cast<size_t>(mode_)].pop_back();
        // A pasted summary had kind Chat and takes the other branch, where its text is still in
        // the summary box.
        if (mode_ == kAiModeSummary && jobKind_ == AiJobKind::DocumentSummary)
            OnSummarizeDocument();
        else
            OnSend();
        break;
    case AiCardAction::Start: StartPrepare(); break;
    case AiCardAction::OpenPdf:
        // The main window's File > Open: once a document is open the panel follows it.
        SendToolbarCommand(this, command_ids::kFileOpen);
        break;
    case AiCardAction::None: ClearCard(); break;
    }
}

void AiAssistantPanel::RenderTranscript() {
    // Mind map shows its tree, or its own welcome, instead of a transcript.
    if (mode_ == kAiModeMindMap)
        return;
    const auto& entries = entries_[static_cast<size_t>(mode_)];
    transcript_->SetEntries(entries);
    // An empty transcript gets its welcome, but a notice or an error card already up is not
    // replaced by it. With entries only a welcome goes, so an error card stays beside the
    // conversation.
    if (entries.empty()) {
        if (!transcript_->CardShown() || cardWelcome_)
            ShowWelcomeCard();
    } else if (cardWelcome_) {
        ClearCard();
    }
}

// The welcome flag marks a card that RenderTranscript may replace or remove by itself. Both fields
// are set before ShowModeViews, which reads the flag.
void AiAssistantPanel::ShowCard(const TranscriptCard& card, bool welcome) {
    cardWelcome_ = welcome;
    cardMode_ = mode_;
    transcript_->SetCard(card);
    ShowModeViews();
}

void AiAssistantPanel::ClearCard() {
    cardWelcome_ = false;
    cardMode_ = -1;
    transcript_->SetCard({});
    ShowModeViews();
}

void AiAssistantPanel::ShowModeViews() {
    if (!transcript_ || !mindMap_)
        return;
    // In the mind map's mode a notice or an error card (no document, save first, a failed
    // answer) stands in the map's place until there is a map to show; the map's own empty
    // state is its welcome.
    const bool mapMode = mode_ == kAiModeMindMap;
    const bool cardInsteadOfMap = mapMode && transcript_->CardShown() && !cardWelcome_ && !mindMap_->HasTree();
    transcript_->setVisible(!mapMode || cardInsteadOfMap);
    // The two conditions are opposites, so one of the views is visible and never both.
    mindMap_->setVisible(mapMode && !cardInsteadOfMap);
}

// Not marked as a welcome, so RenderTranscript leaves the notice standing until ClearCard takes it
// down or another card replaces it.
void AiAssistantPanel::ShowTextCard(const QString& text) {
    TranscriptCard card;
    card.kind = kCardWarning;
    card.body = text;
    ShowCard(card, false);
}

void AiAssistantPanel::ShowOpenDocumentCard() {
    TranscriptCard card;
    card.kind = kCardWarning;
    card.title = LoadLangString(strings::kAiModeReadsDocument);
    card.body = LoadLangString(strings::kAiOpenDocumentFirst);
    card.buttons.push_back({AiPanelText(ai_texts::kOpenPdf), static_cast<int>(AiCardAction::OpenPdf), true, false});
    ShowCard(card, true);
}

// Document chat has three cases: no document asks for one, a document with a path that is not yet
// ready offers Start, and a ready or unsaved one gets the same muted welcome as the other modes.
void AiAssistantPanel::ShowWelcomeCard() {
    if (mode_ == kAiModeDocumentChat) {
        const QString path = DocumentPath(document_);
        if (!document_) {
            ShowOpenDocumentCard();
            return;
        }
        if (!path.isEmpty() && path != readyDocumentPath_) {
            TranscriptCard card;
            card.kind = kCardWelcome;
            card.title = LoadLangString(strings::kAiChatWithDocument);
            card.badgeTitle = QFileInfo(path).fileName();
            card.badgeSubtitle = FormatDocumentInfo(document_, path);
            card.body = LoadLangString(strings::kAiFirstUploadExplained);
            card.buttons.push_back(
                {LoadLangString(strings::kAiStart), static_cast<int>(AiCardAction::Start), true, true});
            ShowCard(card, true);
            return;
        }
    }
    TranscriptCard card;
    card.title = LoadLangString(kModeLabels[mode_]);
    card.body = ModeWelcome(mode_);
    card.muted = true;
    ShowCard(card, true);
}

// The error decides the button: silence of the server offers Retry, a document no longer ready
// offers Reprocess, and the rest show their text alone. Text that came with the error is preferred
// to the general message for its kind.
void AiAssistantPanel::ShowErrorCard(int errorKind, const QString& errorText) {
    const QString message = errorText.isEmpty() ? CloudErrorMessage(errorKind) : errorText;
    TranscriptCard card;
    card.kind = kCardWarning;
    switch (errorKind) {
    case kCloudNetwork:
    case kCloudTimeout:
    case kCloudUnavailable:
        card.title = LoadLangString(strings::kAiServerSilent);
        card.body = message;
        card.buttons.push_back({LoadLangString(strings::kAiRetry), static_cast<int>(AiCardAction::Retry), true, false});
        break;
    case kCloudNotReady:
        card.title = LoadLangString(strings::kAiNoLongerIndexed);
        card.body = LoadLangString(strings::kAiReprocessExplained);
        card.buttons.push_back(
            {LoadLangString(strings::kAiReprocess), static_cast<int>(AiCardAction::Reprocess), true, false});
        break;
    default: card.body = message.isEmpty() ? LoadLangString(strings::kCloudOperationFailed) : message; break;
    }
    ShowCard(card, false);
}

void AiAssistantPanel::SetStatus(unsigned stringId) {
    if (stringId == statusId_)
        return;
    // Stored first, as StatusText and RecalcLayout both read it; with 0 the text is empty and the
    // layout hides the label and gives its height to the content.
    statusId_ = stringId;
    status_->setText(StatusText());
    RecalcLayout();
}

void AiAssistantPanel::UpdateEnabledState() {
    // Only the mode that owns the job is locked. In the others the boxes stay open for typing
    // while the job runs.
    const bool busyHere = job_ && jobMode_ == mode_;
    input_->setEnabled(!busyHere);
    summaryInput_->setEnabled(!busyHere);
    summarizeLink_->setEnabled(!job_);
    clearLink_->setEnabled(!busyHere);
    // Mind map keeps the mode bar while it draws: its answer does not stream into a transcript.
    modeBar_->setEnabled(!busyHere || mode_ == kAiModeMindMap);
    if (busyHere && streaming_) {
        send_->setText(LoadLangString(stopPressed_ ? strings::kAiStopping : strings::kAiStop));
        send_->setEnabled(!stopPressed_);
    } else {
        send_->setText(mode_ == kAiModeMindMap ? AiPanelText(ai_texts::kGenerateMindMap)
                                               : LoadLangString(strings::kAiSendCommand));
        // One job runs at a time, so outside the job's mode the button keeps its usual text but
        // stays off until the job has ended.
        send_->setEnabled(!job_);
    }
    RecalcLayout();
}

// Places the parts from the size, the mode and the button texts. top and bottom start at the
// header and the lower margin and close in as each block takes its height and a gap; the
// transcript or the map gets what is left between them.
void AiAssistantPanel::RecalcLayout() {
    const int inner = std::max(width() - 2 * kMargin, 0);
    // Header: the mode's title, the answer language and the close box.
    const int languageWidth = std::min(kLanguageWidth, inner / 3);
    // In a narrow panel the language box takes a third of the inner width: 300 gives 100, and from
    // 360 on it keeps its full 120.
    const int languageLeft = CloseBox().left() - kGap - languageWidth;
    languageBox_->setGeometry(languageLeft, (kHeaderHeight - kLanguageHeight) / 2, languageWidth, kLanguageHeight);
    titleBox_ = QRect(kMargin, 0, std::max(languageLeft - kGap - kMargin, 0), kHeaderHeight);
    int top = kHeaderHeight + kGap;
    int bottom = height() - kMargin;
    summaryBox_ = QRect();
    // Bottom up: the question box (or the Generate button), then the mode bar across the
    // whole width, so that every mode's label reads whole.
    if (mode_ == kAiModeChat || mode_ == kAiModeDocumentChat) {
        const int inputTop = bottom - kInputHeight;
        input_->setGeometry(kMargin, inputTop, std::max(inner - kSendWidth - kGap, 0), kInputHeight);
        send_->setGeometry(width() - kMargin - kSendWidth, bottom - kSendHeight, kSendWidth, kSendHeight);
        bottom = inputTop - kGap;
    } else if (mode_ == kAiModeMindMap) {
        // Measured from the text on the button now, so UpdateEnabledState has to set that text
        // before the layout runs.
        const int buttonWidth = send_->fontMetrics().horizontalAdvance(send_->text()) + kLabelPadding;
        send_->setGeometry(width() - kMargin - buttonWidth, bottom - kGenerateHeight, buttonWidth, kGenerateHeight);
        bottom -= kGenerateHeight + kGap;
    } else {
        summaryBox_ = QRect(kMargin, top, inner, kSummaryBoxHeight);
        const QRect row(summaryBox_.left() + kSummaryInset, summaryBox_.top() + 4,
                        summaryBox_.width() - 2 * kSummaryInset, kSummaryRowHeight);
        const int clearWidth = clearLink_->fontMetrics().horizontalAdvance(clearLink_->text()) + kGap;
        const int summarizeWidth = summarizeLink_->fontMetrics().horizontalAdvance(summarizeLink_->text()) + kGap;
        // QRect::right() is the last column inside, hence the 1: a row from 20 with width 100 ends
        // at 119, and a link 60 wide starts at 60 and closes flush with it.
        clearLink_->setGeometry(row.right() + 1 - clearWidth, row.top(), clearWidth, row.height());
        summarizeLink_->setGeometry(clearLink_->x() - kGap * 2 - summarizeWidth, row.top(), summarizeWidth,
                                    row.height());
        summaryLabel_->setGeometry(row.left(), row.top(), std::max(summarizeLink_->x() - kGap - row.left(), 0),
                                   row.height());
        const int sendTop = summaryBox_.bottom() - kSummaryInset - kSendHeight;
        send_->setGeometry(row.right() + 1 - kSendWidth, sendTop, kSendWidth, kSendHeight);
        // Fills the space between the link row and the send button with 4 pixels free above and
        // below, and shrinks to no height rather than a negative one.
        summaryInput_->setGeometry(row.left(), row.bottom() + 4, row.width(), std::max(sendTop - row.bottom() - 8, 0));
        top = summaryBox_.bottom() + 1 + kGap;
    }
    const int barHeight = AiSegmentedBar::PreferredHeight();
    // In a very low panel the bar stops at top instead of climbing over the header or the summary
    // box.
    modeBar_->setGeometry(kMargin, std::max(bottom - barHeight, top), inner, barHeight);
    bottom -= barHeight + kGap;
    // In Mind map without a tree the view itself says it is generating.
    const bool statusShown = statusId_ != 0 && !(mode_ == kAiModeMindMap && !mindMap_->HasTree());
    status_->setVisible(statusShown);
    if (statusShown) {
        status_->setGeometry(kMargin, bottom - kStatusHeight, inner, kStatusHeight);
        bottom -= kStatusHeight + kGap;
    }
    QWidget* content = mode_ == kAiModeMindMap ? static_cast<QWidget*>(mindMap_) : transcript_;
    content->setGeometry(kMargin, top, inner, std::max(bottom - top, 0));
    update();
}

void AiAssistantPanel::paintEvent(QPaintEvent*) {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QPainter painter(this);
    painter.fillRect(rect(), StyleColor(style.backgroundColor));
    if (!titleBox_.isEmpty()) {
        QFont title = font();
        if (!style.fontFace.isEmpty())
            title.setFamily(style.fontFace);
        title.setPointSizeF(style.titleFontSize > 0 ? style.titleFontSize : title.pointSizeF());
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(StyleColor(style.textColor));
        painter.drawText(
            titleBox_, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(LoadLangString(kModeLabels[mode_]), Qt::ElideRight, titleBox_.width()));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCloseBox(painter, CloseBox(), StyleColor(closeBox_.Hot() ? style.accentTintColor : style.backgroundColor),
                  StyleColor(style.secondaryTextColor), kCloseInset);
    if (!summaryBox_.isEmpty()) {
        painter.setPen(StyleColor(style.borderAltColor));
        painter.setBrush(StyleColor(style.surfaceColor));
        // Moving the edges in by half a pixel puts the one pixel outline on pixel centres, so
        // antialiasing does not smear it over two.
        painter.drawRoundedRect(QRectF(summaryBox_).adjusted(0.5, 0.5, -0.5, -0.5), kSummaryRadius, kSummaryRadius);
        // Must match the row in RecalcLayout, which also starts 4 below the box top: a box at 100
        // has its row at 104 to 131 and the line at 132.
        const int rowBottom = summaryBox_.top() + 4 + kSummaryRowHeight;
        painter.setPen(StyleColor(style.dividerColor));
        painter.drawLine(summaryBox_.left() + kSummaryInset, rowBottom, summaryBox_.right() - kSummaryInset, rowBottom);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), StyleColor(style.dividerColor));
}

bool AiAssistantPanel::event(QEvent* event) {
    // The theme manager makes each theme the application's palette, which reaches the panel
    // as a palette change; the frame's theme-changed event counts as well.
    const QEvent::Type type = event->type();
    if (type == ThemeChangedEventType() || type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange)
        OnThemeChanged();
    // Passed on in each case, so QWidget still does its own work for palette changes.
    return QWidget::event(event);
}

void AiAssistantPanel::OnThemeChanged() {
    // Reloaded before anything else, since ApplyStyle and the repaints that follow take their
    // colours from the shared style.
    AiPanelStyle::Reload();
    // Sets palettes on child widgets only and not on the panel, so it does not bring a new palette
    // change back into event().
    ApplyStyle();
    transcript_->RefreshAfterThemeChange();
    modeBar_->update();
    update();
}

void AiAssistantPanel::ApplyStyle() {
    const AiPanelStyle& style = AiPanelStyle::Get();
    for (AiInputEdit* box : {input_, summaryInput_}) {
        QPalette colours = box->palette();
        // The ground is set group by group because a disabled box has a colour of its own, while
        // an inactive window keeps the active one.
        colours.setColor(QPalette::Active, QPalette::Base, StyleColor(style.surfaceColor));
        colours.setColor(QPalette::Inactive, QPalette::Base, StyleColor(style.surfaceColor));
        colours.setColor(QPalette::Disabled, QPalette::Base, StyleColor(style.disabledInputColor));
        colours.setColor(QPalette::Text, StyleColor(style.textColor));
        // Has to follow the call above: setColor without a group writes all groups, the disabled
        // one included. The faint colour is blended over the disabled ground, which makes it
        // opaque.
        colours.setColor(QPalette::Disabled, QPalette::Text, BlendOver(style.faintTextColor, style.disabledInputColor));
        colours.setColor(QPalette::PlaceholderText, BlendOver(style.faintTextColor, style.surfaceColor));
        box->setPalette(colours);
    }
    for (QLabel* label : {status_, summaryLabel_}) {
        QPalette muted = label->palette();
        muted.setColor(QPalette::WindowText, StyleColor(style.secondaryTextColor));
        label->setPalette(muted);
    }
}

void AiAssistantPanel::resizeEvent(QResizeEvent*) { RecalcLayout(); }

void AiAssistantPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        closeBox_.Press(CloseBox(), event->position().toPoint());
}

void AiAssistantPanel::mouseReleaseEvent(QMouseEvent* event) {
    // The panel closes when the button comes up, not when it goes down. Release runs before the
    // callback is tested, so the box is told of the release even without a host callback.
    if (event->button() == Qt::LeftButton && closeBox_.Release(CloseBox(), event->position().toPoint()) && host_.close)
        host_.close();
}

void AiAssistantPanel::mouseMoveEvent(QMouseEvent* event) {
    // Only a change of the hover state needs painting, and then just the box itself.
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox());
}

void AiAssistantPanel::leaveEvent(QEvent*) {
    // No move event follows once the pointer has left, so a point outside the box is passed to put
    // the highlight out.
    if (closeBox_.Move(CloseBox(), QPoint(-1, -1)))
        update(CloseBox());
}
