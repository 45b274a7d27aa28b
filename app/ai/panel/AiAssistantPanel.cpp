#include "ai/panel/AiAssistantPanel.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ai/panel/AiChatHistory.h"
#include "ai/panel/AiInputEdit.h"
#include "ai/panel/DocumentInfoText.h"
#include "ai/panel/TypingEffect.h"
#include "ai/panel/AiSegmentedBar.h"
#include "ai/transcript/AiTranscriptView.h"
#include "base/host/iVktEdt_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "ui/kit/CVktEdt_PushButton.h"
#include "view/PermissionGate.h"

using namespace cloud;

namespace {

const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kLine(0xE5, 0xE7, 0xEB);
const QColor kCloseHot(0xE5, 0xE7, 0xEB);
const QColor kCross(0x37, 0x41, 0x51);
const QColor kStatusText(0x6B, 0x72, 0x80);
constexpr int kCloseInset = 7;
constexpr int kGap = 8;
constexpr int kStatusHeight = 20;
constexpr int kSendWidth = 72;
constexpr int kSendHeight = 32;
// The exchanges of AI Chat sent along as context.
constexpr size_t kChatHistoryLimit = 20;

constexpr unsigned kModeLabels[kAiModeCount] = {strings::kAiModeChat, strings::kAiModeDocumentChat,
                                                strings::kAiModeSummary, strings::kAiModeMindMap};

bool ModeAvailable(int mode) { return mode == kAiModeChat || mode == kAiModeDocumentChat; }

QString DocumentPath(iVktEdt_Document* document) {
    const char16_t* path = document ? document->GetPathName() : nullptr;
    return path ? QString::fromUtf16(path) : QString();
}

}  // namespace

AiAssistantPanel::AiAssistantPanel(iVktEdt_Document* document, AiPanelHost host, QWidget* parent)
    : QWidget(parent), document_(document), host_(std::move(host)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    modeBar_ = new AiSegmentedBar(this);
    QStringList labels;
    for (unsigned label : kModeLabels)
        labels << LoadLangString(label);
    modeBar_->SetLabels(labels);
    for (int mode = 0; mode < kAiModeCount; ++mode) {
        if (!ModeAvailable(mode))
            modeBar_->SetSegmentUnavailable(mode, LoadLangString(strings::kAiModeUnavailable));
    }
    modeBar_->SetSelected(mode_);
    connect(modeBar_, &AiSegmentedBar::SegmentClicked, this, &AiAssistantPanel::SwitchTab);

    transcript_ = new AiTranscriptView(this);
    connect(transcript_, &AiTranscriptView::PageChosen, this, &AiAssistantPanel::OnSourcePage);
    card_ = new AiCardWidget(this);
    connect(card_, &AiCardWidget::ActionChosen, this, &AiAssistantPanel::OnCardAction);
    status_ = new QLabel(this);
    QPalette muted = status_->palette();
    muted.setColor(QPalette::WindowText, kStatusText);
    status_->setPalette(muted);
    status_->hide();
    input_ = new AiInputEdit(this);
    connect(input_, &AiInputEdit::SendRequested, this, &AiAssistantPanel::OnSend);
    send_ = new CVktEdt_PushButton(LoadLangString(strings::kAiSendCommand), this);
    connect(send_, &QAbstractButton::clicked, this, &AiAssistantPanel::OnSend);

    typingTimer_.setInterval(kTypingTickMs);
    connect(&typingTimer_, &QTimer::timeout, this, &AiAssistantPanel::RevealTyping);
    LoadChatHistory();
    SwitchTab(mode_);
}

AiAssistantPanel::~AiAssistantPanel() {
    // Stops the transfer and waits for the worker before any member it reports to goes.
    ++generation_;
    job_.reset();
}

const AiCard& AiAssistantPanel::ShownCard() const { return card_->Card(); }

QString AiAssistantPanel::StatusText() const { return statusId_ ? LoadLangString(statusId_) : QString(); }

QRect AiAssistantPanel::CloseBox() const {
    return QRect(width() - kMargin - kCloseSide, (kHeaderHeight - kCloseSide) / 2, kCloseSide, kCloseSide);
}

void AiAssistantPanel::SwitchTab(int mode) {
    if (mode < 0 || mode >= kAiModeCount || !ModeAvailable(mode))
        return;
    mode_ = mode;
    input_->setPlaceholderText(
        LoadLangString(mode == kAiModeChat ? strings::kAiChatPlaceholder : strings::kAiAskPlaceholder));
    if (cardMode_ != mode)
        ClearCard();
    modeBar_->SetSelected(mode);
    RenderTranscript();
    UpdateEnabledState();
}

QString AiAssistantPanel::SendableDocumentPath() {
    if (!document_) {
        AiCard card;
        card.warning = true;
        card.title = LoadLangString(strings::kAiModeReadsDocument);
        card.body = LoadLangString(strings::kAiOpenDocumentFirst);
        ShowCard(card, true);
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

void AiAssistantPanel::OnSend() {
    if (job_) {
        if (jobMode_ == mode_ && streaming_ && !stopPressed_) {
            job_->Cancel();
            stopPressed_ = true;
            SetStatus(strings::kAiStopping);
            UpdateEnabledState();
        }
        return;
    }
    const QString text = input_->GetText();
    if (text.isEmpty())
        return;
    AiJobRequest request;
    request.question = text;
    if (mode_ == kAiModeChat) {
        request.kind = AiJobKind::Chat;
        request.history = chatHistory_;
    } else {
        request.kind = AiJobKind::DocumentChat;
        request.documentPath = SendableDocumentPath();
        if (request.documentPath.isEmpty())
            return;
    }
    ClearCard();
    input_->clear();
    TranscriptEntry entry;
    entry.ask = text;
    entry.pending = true;
    entries_[static_cast<size_t>(mode_)].push_back(entry);
    RenderTranscript();
    SetStatus(strings::kAiGenerating);
    StartJob(std::move(request));
}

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

void AiAssistantPanel::StartJob(AiJobRequest request) {
    request.sessionId = sessionId_;
    request.sessionSha256 = sessionSha256_;
    request.staleSessionId = staleSessionId_;
    request.uploaded = uploaded_;
    jobKind_ = request.kind;
    jobMode_ = mode_;
    jobQuestion_ = request.question;
    jobDocumentPath_ = request.documentPath;
    stopPressed_ = false;
    streaming_ = request.kind != AiJobKind::Prepare;
    pendingText_.clear();
    const int generation = ++generation_;
    job_ = std::make_unique<AiJob>(host_.service ? host_.service() : nullptr, std::move(request),
                                   CallbacksFor(generation));
    UpdateEnabledState();
}

AiJobCallbacks AiAssistantPanel::CallbacksFor(int generation) {
    AiJobCallbacks callbacks;
    callbacks.fragment = [this, generation](const QString& text) {
        QMetaObject::invokeMethod(this, [this, generation, text] { OnStreamText(generation, text); },
                                  Qt::QueuedConnection);
    };
    callbacks.reset = [this, generation] {
        QMetaObject::invokeMethod(this, [this, generation] { OnStreamReset(generation); }, Qt::QueuedConnection);
    };
    callbacks.uploadStarted = [this, generation] {
        QMetaObject::invokeMethod(this, [this, generation] { OnUploadStarted(generation); }, Qt::QueuedConnection);
    };
    callbacks.finished = [this, generation](const AiJobResult& result) {
        QMetaObject::invokeMethod(this, [this, generation, result] { OnJobFinished(generation, result); },
                                  Qt::QueuedConnection);
    };
    return callbacks;
}

TranscriptEntry* AiAssistantPanel::LastEntry(int mode) {
    auto& entries = entries_[static_cast<size_t>(mode)];
    return entries.empty() ? nullptr : &entries.back();
}

void AiAssistantPanel::OnStreamText(int generation, const QString& text) {
    if (generation != generation_ || !job_ || !LastEntry(jobMode_))
        return;
    pendingText_ += text;
    if (!typingTimer_.isActive())
        typingTimer_.start();
}

void AiAssistantPanel::OnStreamReset(int generation) {
    if (generation != generation_)
        return;
    typingTimer_.stop();
    pendingText_.clear();
    if (TranscriptEntry* entry = LastEntry(jobMode_)) {
        entry->answer.clear();
        RenderTranscript();
    }
}

void AiAssistantPanel::OnUploadStarted(int generation) {
    if (generation == generation_)
        SetStatus(strings::kAiUploading);
}

void AiAssistantPanel::RevealTyping() {
    TranscriptEntry* entry = LastEntry(jobMode_);
    const int backlog = static_cast<int>(pendingText_.size());
    if (backlog < 1 || !entry) {
        pendingText_.clear();
        typingTimer_.stop();
        return;
    }
    const int step = TypingStep(backlog);
    entry->answer += pendingText_.left(step);
    pendingText_.remove(0, step);
    if (jobMode_ == mode_)
        RenderTranscript();
}

void AiAssistantPanel::FlushTyping() {
    typingTimer_.stop();
    if (TranscriptEntry* entry = LastEntry(jobMode_); entry && !pendingText_.isEmpty())
        entry->answer += pendingText_;
    pendingText_.clear();
}

void AiAssistantPanel::KeepSession(const AiJobResult& result) {
    if (!result.staleSessionId.isEmpty()) {
        staleSessionId_ = result.staleSessionId;
        uploaded_.erase(staleSessionId_);
    }
    sessionId_ = result.sessionId;
    sessionSha256_ = result.sessionSha256;
    if (result.uploaded && !result.sessionId.isEmpty())
        uploaded_[result.sessionId] = result.sessionSha256;
}

void AiAssistantPanel::OnJobFinished(int generation, const AiJobResult& result) {
    if (generation != generation_)
        return;
    job_.reset();
    FlushTyping();
    streaming_ = false;
    stopPressed_ = false;
    SetStatus(0);
    if (jobKind_ != AiJobKind::Chat)
        KeepSession(result);
    UpdateEnabledState();
    if (jobKind_ == AiJobKind::Prepare) {
        if (!result.ok) {
            ShowErrorCard(result.errorKind, result.errorText);
            return;
        }
        readyDocumentPath_ = jobDocumentPath_;
        RenderTranscript();
        input_->setFocus();
        return;
    }
    if (!result.ok) {
        ApplyJobFailure(result);
        return;
    }
    if (TranscriptEntry* entry = LastEntry(jobMode_)) {
        entry->answer = result.reply.content;
        entry->pending = false;
        entry->sourcePages = result.reply.sourcePages;
    }
    if (jobKind_ == AiJobKind::DocumentChat)
        readyDocumentPath_ = jobDocumentPath_;
    if (jobKind_ == AiJobKind::Chat && jobMode_ == kAiModeChat && !result.reply.content.isEmpty()) {
        RememberChatTurn(jobQuestion_, result.reply.content);
        AiChatHistoryFile(host_.chatHistoryPath).Append({jobQuestion_, result.reply.content});
    }
    RenderTranscript();
}

void AiAssistantPanel::LoadChatHistory() {
    for (const AiChatExchange& turn : AiChatHistoryFile(host_.chatHistoryPath).Load()) {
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
    while (chatHistory_.size() > kChatHistoryLimit)
        chatHistory_.erase(chatHistory_.begin());
}

void AiAssistantPanel::ApplyJobFailure(const AiJobResult& result) {
    TranscriptEntry* entry = LastEntry(jobMode_);
    if (result.errorKind == kCloudStreamBroken || result.errorKind == kCloudCancelled) {
        // Stopped or cut off: the part that arrived stays, marked as cut short. What the
        // service kept wins over what was shown only when it kept something.
        if (entry) {
            if (!result.reply.content.isEmpty())
                entry->answer = result.reply.content;
            entry->pending = false;
            entry->truncated = true;
        }
        RenderTranscript();
        return;
    }
    if (jobMode_ == mode_ && input_->GetText().isEmpty())
        input_->setPlainText(jobQuestion_);
    if (entry) {
        entry->pending = false;
        entry->closed = true;
        entry->answer.clear();
    }
    RenderTranscript();
    if (jobMode_ == mode_)
        ShowErrorCard(result.errorKind, result.errorText);
}

void AiAssistantPanel::OnSourcePage(int pageNumber) {
    if (pageNumber > 0 && host_.goToPage)
        host_.goToPage(pageNumber);
}

void AiAssistantPanel::OnCardAction(AiCardAction action) {
    switch (action) {
    case AiCardAction::Reprocess:
        if (!sessionId_.isEmpty()) {
            staleSessionId_ = sessionId_;
            uploaded_.erase(sessionId_);
            sessionId_.clear();
            sessionSha256_.clear();
        }
        [[fallthrough]];
    case AiCardAction::Retry:
        ClearCard();
        if (input_->GetText().isEmpty() && !jobQuestion_.isEmpty())
            input_->setPlainText(jobQuestion_);
        if (TranscriptEntry* entry = LastEntry(mode_); entry && entry->closed)
            entries_[static_cast<size_t>(mode_)].pop_back();
        OnSend();
        break;
    case AiCardAction::Start:
        StartPrepare();
        break;
    case AiCardAction::None:
        ClearCard();
        break;
    }
}

void AiAssistantPanel::RenderTranscript() {
    const auto& entries = entries_[static_cast<size_t>(mode_)];
    transcript_->SetEntries(entries);
    if (entries.empty()) {
        if (!card_->HasCard() || cardWelcome_)
            ShowWelcomeCard();
    } else if (cardWelcome_) {
        ClearCard();
    }
}

void AiAssistantPanel::ShowCard(const AiCard& card, bool welcome) {
    cardWelcome_ = welcome;
    cardMode_ = mode_;
    card_->SetCard(card);
    RecalcLayout();
    // The card takes room from the transcript: its last entry, which the card is about, stays
    // in sight.
    transcript_->ScrollToEnd();
}

void AiAssistantPanel::ClearCard() {
    cardWelcome_ = false;
    cardMode_ = -1;
    card_->Clear();
    RecalcLayout();
}

void AiAssistantPanel::ShowTextCard(const QString& text) {
    AiCard card;
    card.warning = true;
    card.body = text;
    ShowCard(card, false);
}

void AiAssistantPanel::ShowWelcomeCard() {
    AiCard card;
    card.title = LoadLangString(kModeLabels[mode_]);
    card.body = LoadLangString(mode_ == kAiModeChat ? strings::kAiChatWelcome : strings::kAiDocumentChatWelcome);
    if (mode_ == kAiModeDocumentChat) {
        const QString path = DocumentPath(document_);
        if (!document_) {
            card.warning = true;
            card.title = LoadLangString(strings::kAiModeReadsDocument);
            card.body = LoadLangString(strings::kAiOpenDocumentFirst);
        } else if (!path.isEmpty() && path != readyDocumentPath_) {
            card.title = LoadLangString(strings::kAiChatWithDocument);
            card.badge = QFileInfo(path).fileName() + u'\n' + FormatDocumentInfo(document_, path);
            card.body = LoadLangString(strings::kAiFirstUploadExplained);
            card.buttonLabel = LoadLangString(strings::kAiStart);
            card.action = AiCardAction::Start;
        }
    }
    ShowCard(card, true);
}

void AiAssistantPanel::ShowErrorCard(int errorKind, const QString& errorText) {
    const QString message = errorText.isEmpty() ? CloudErrorMessage(errorKind) : errorText;
    AiCard card;
    card.warning = true;
    switch (errorKind) {
    case kCloudNetwork:
    case kCloudTimeout:
    case kCloudUnavailable:
        card.title = LoadLangString(strings::kAiServerSilent);
        card.body = message;
        card.buttonLabel = LoadLangString(strings::kAiRetry);
        card.action = AiCardAction::Retry;
        break;
    case kCloudNotReady:
        card.title = LoadLangString(strings::kAiNoLongerIndexed);
        card.body = LoadLangString(strings::kAiReprocessExplained);
        card.buttonLabel = LoadLangString(strings::kAiReprocess);
        card.action = AiCardAction::Reprocess;
        break;
    default:
        card.body = message.isEmpty() ? LoadLangString(strings::kCloudOperationFailed) : message;
        break;
    }
    ShowCard(card, false);
}

void AiAssistantPanel::SetStatus(unsigned stringId) {
    if (stringId == statusId_)
        return;
    statusId_ = stringId;
    status_->setText(StatusText());
    status_->setVisible(stringId != 0);
    RecalcLayout();
}

void AiAssistantPanel::UpdateEnabledState() {
    const bool busyHere = job_ && jobMode_ == mode_;
    input_->setEnabled(!busyHere);
    modeBar_->setEnabled(!busyHere);
    if (busyHere && streaming_) {
        send_->setText(LoadLangString(stopPressed_ ? strings::kAiStopping : strings::kAiStop));
        send_->setEnabled(!stopPressed_);
    } else {
        send_->setText(LoadLangString(strings::kAiSendCommand));
        send_->setEnabled(!job_);
    }
}

void AiAssistantPanel::RecalcLayout() {
    const int inner = std::max(width() - 2 * kMargin, 0);
    modeBar_->setGeometry(kMargin, (kHeaderHeight - AiSegmentedBar::kHeight) / 2,
                          std::max(CloseBox().left() - 2 * kMargin, 0), AiSegmentedBar::kHeight);
    int bottom = height() - kMargin;
    const int inputTop = bottom - kInputHeight;
    input_->setGeometry(kMargin, inputTop, std::max(inner - kSendWidth - kGap, 0), kInputHeight);
    send_->setGeometry(width() - kMargin - kSendWidth, bottom - kSendHeight, kSendWidth, kSendHeight);
    bottom = inputTop - kGap;
    if (status_->isVisible()) {
        status_->setGeometry(kMargin, bottom - kStatusHeight, inner, kStatusHeight);
        bottom -= kStatusHeight + kGap;
    }
    if (card_->HasCard()) {
        const int cardHeight = card_->heightForWidth(inner) > 0 ? card_->heightForWidth(inner)
                                                                 : card_->sizeHint().height();
        card_->setGeometry(kMargin, bottom - cardHeight, inner, cardHeight);
        bottom -= cardHeight + kGap;
    }
    transcript_->setGeometry(kMargin, kHeaderHeight + kGap, inner, std::max(bottom - kHeaderHeight - kGap, 0));
}

void AiAssistantPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCloseBox(painter, CloseBox(), closeBox_.Hot() ? kCloseHot : kBackground, kCross, kCloseInset);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), kLine);
}

void AiAssistantPanel::resizeEvent(QResizeEvent*) { RecalcLayout(); }

void AiAssistantPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        closeBox_.Press(CloseBox(), event->position().toPoint());
}

void AiAssistantPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && closeBox_.Release(CloseBox(), event->position().toPoint()) &&
        host_.close)
        host_.close();
}

void AiAssistantPanel::mouseMoveEvent(QMouseEvent* event) {
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox());
}

void AiAssistantPanel::leaveEvent(QEvent*) {
    if (closeBox_.Move(CloseBox(), QPoint(-1, -1)))
        update(CloseBox());
}
